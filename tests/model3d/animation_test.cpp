// Key tracks sampled in the four modes, the table's limits, and animations turned into poses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "model3d/animation.hpp"
#include "model3d/animation_table.hpp"
#include "platform/gpu/xmath.hpp"
#include "shell/common/memory.hpp"

namespace {

namespace gpu = plat::gpu;

struct Tracks : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(AnimationTable::Initialize()); }
    void TearDown() override {
        AnimationTable::Release();
        AnimationTable::capacity = 0;
    }
    static uint32_t track(std::initializer_list<std::pair<float, float>> keys) {
        uint32_t h = AnimationTable::Create(static_cast<uint32_t>(keys.size()));
        uint32_t i = 0;
        for (auto [t, v] : keys) AnimationTable::SetKey(h, i++, t, v);
        return h;
    }
};

TEST_F(Tracks, SamplesEachModeAtAndBetweenItsKeys) {
    const uint32_t one = track({{5, 7}});
    const uint32_t line = track({{0, 0}, {10, 5}});
    const uint32_t flat = track({{0, 1}, {4, 3}, {8, 3}, {12, 0}});
    struct Case {
        uint32_t track, mode;
        float t, want;
    } cases[] = {
        {one, AnimationTable::kLinear, -3, 7},
        {one, AnimationTable::kLinear, 5, 7},
        {one, AnimationTable::kHermite, 9, 7},
        {line, AnimationTable::kLinear, 4, 2},
        {line, AnimationTable::kLinear, -1, 0},
        {line, AnimationTable::kLinear, 12, 5},
        {line, AnimationTable::kStep, 9, 0},
        {line, AnimationTable::kPolynomial, 4, 0}, // nothing fills it
        {line, 7, 4, -1},
        {flat, AnimationTable::kStep, 6, 3},
        {flat, AnimationTable::kLinear, 6, 3},
        {flat, AnimationTable::kHermite, 6, 3}, // equal neighbours exact
        {flat, AnimationTable::kLinear, 2, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnimationTable::Interpolate(c.track, c.mode, c.t, -1.0f), c.want) << c.track << " " << c.t;
    // The Hermite mode passes through its keys and stays between them for a monotone run.
    const uint32_t ramp = track({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    EXPECT_NEAR(AnimationTable::Interpolate(ramp, AnimationTable::kHermite, 1.5f, -1), 1.5f, 1e-5f);
}

TEST_F(Tracks, BadDataAndNoTrackGiveAnswersInsteadOfFaults) {
    // -1 and free entries: the fallback, nothing written, nothing freed.
    EXPECT_EQ(AnimationTable::Interpolate(AnimationTable::kNoTrack, 1, 3, 9.5f), 9.5f);
    AnimationTable::SetKey(AnimationTable::kNoTrack, 0, 1, 1);
    EXPECT_FALSE(AnimationTable::Free(AnimationTable::kNoTrack));
    EXPECT_FALSE(AnimationTable::Free(123));
    EXPECT_EQ(AnimationTable::Create(0), AnimationTable::kNoTrack); // a track of no keys cannot be sampled
    // A duplicated key time steps rather than dividing by zero; unsorted keys fall back to key 0.
    const uint32_t dup = track({{0, 0}, {5, 1}, {5, 4}, {10, 4}});
    EXPECT_TRUE(std::isfinite(AnimationTable::Interpolate(dup, AnimationTable::kLinear, 5, 0)));
    for (uint32_t mode : {AnimationTable::kStep, AnimationTable::kLinear, AnimationTable::kHermite})
        EXPECT_EQ(AnimationTable::Interpolate(dup, mode, 5, -1), 1.0f) << mode; // the earlier of the two keys
    EXPECT_EQ(AnimationTable::Interpolate(dup, AnimationTable::kLinear, 2.5f, -1), 0.5f);
    EXPECT_EQ(AnimationTable::Interpolate(dup, AnimationTable::kLinear, 7.5f, -1), 4.0f);
    const uint32_t unsorted = track({{0, 2}, {8, 4}, {3, 6}, {10, 8}});
    EXPECT_TRUE(std::isfinite(AnimationTable::Interpolate(unsorted, AnimationTable::kLinear, 9, 0)));
    // Two keys in the Hermite mode: the tangents have no run to measure, so the curve stays finite and in range.
    const uint32_t two = track({{0, 0}, {10, 10}});
    const float mid = AnimationTable::Interpolate(two, AnimationTable::kHermite, 5, -1);
    EXPECT_TRUE(mid >= 0.0f && mid <= 10.0f) << mid;
}

TEST_F(Tracks, AFullTableRefusesAndAFreedEntryIsReused) {
    AnimationTable::Release();
    AnimationTable::capacity = 3;
    ASSERT_TRUE(AnimationTable::Initialize());
    uint32_t h[3];
    for (uint32_t& x : h) x = AnimationTable::Create(2);
    EXPECT_EQ(h[2], 2u);
    EXPECT_EQ(AnimationTable::Create(1), AnimationTable::kNoTrack);
    EXPECT_TRUE(AnimationTable::Free(h[1]));
    EXPECT_FALSE(AnimationTable::Free(h[1]));
    EXPECT_EQ(AnimationTable::Create(4), 1u);
    // Keys are linked in a circle both ways.
    const KeyTrack& k = AnimationTable::table[1];
    EXPECT_EQ(k.keys[0].prev, &k.keys[3]);
    EXPECT_EQ(k.keys[3].next, &k.keys[0]);
}

TEST_F(Tracks, TheDefaultTableHolds65536TracksAndThenRefuses) {
    for (uint32_t i = 0; i < 65536; i++) ASSERT_NE(AnimationTable::Create(1), AnimationTable::kNoTrack) << i;
    EXPECT_EQ(AnimationTable::Create(1), AnimationTable::kNoTrack);
}

TEST(AnimationTableSize, APresetTheHeapCannotGiveFailsTheStart) {
    AnimationTable::capacity = 0xFFFFFFFFu;
    EXPECT_FALSE(AnimationTable::Initialize());
    AnimationTable::capacity = 0;
    engine_alloc_fail_at(1);
    EXPECT_FALSE(AnimationTable::Initialize());
    engine_alloc_fail_at(0);
}

// --- animations ----------------------------------------------------------------------------------------------------

void axis_angle(float* q, float x, float y, float z, float angle) {
    const float s = std::sin(angle / 2);
    q[0] = x * s;
    q[1] = y * s;
    q[2] = z * s;
    q[3] = std::cos(angle / 2);
}

// Rotation keys at times 0, 10, 20, 30 turning about z by 0, 30, 60, 90 degrees.
CAnimation* turning(float mode_scale = 1.0f) {
    auto* a = new CAnimation();
    a->tracks[CAnimation::kRotation] = AnimationTable::Create(4);
    a->rotations = static_cast<float(*)[4]>(EngineAlloc(5 * 4 * sizeof(float)));
    for (uint32_t i = 0; i < 4; i++) {
        AnimationTable::SetKey(a->tracks[CAnimation::kRotation], i, 10.0f * i * mode_scale, static_cast<float>(i));
        axis_angle(a->rotations[i], 0, 0, 1, static_cast<float>(M_PI / 6 * i));
    }
    std::memcpy(a->rotations[4], a->rotations[3], sizeof(a->rotations[4]));
    return a;
}

float z_angle(const CMatrix& m) {
    return std::atan2(m.matrix[1], m.matrix[0]);
}

const float kBaseT[3] = {1, 2, 3};
const float kBaseS[3] = {2, 2, 2};

TEST_F(Tracks, ARotationTrackSlerpsBetweenNeighbouringQuaternions) {
    CAnimation* a = turning();
    CMatrix id, out;
    id.Identity();
    a->Evaluate(&out, 22.5f, AnimationTable::kLinear, kBaseT, kBaseS, &id); // index 2.25: 60 + 0.25 x 30 degrees
    EXPECT_NEAR(z_angle(out) * 180 / M_PI, 67.5, 1e-3);
    EXPECT_NEAR(std::hypot(out.matrix[0], out.matrix[1]), 2.0, 1e-5);    // rest scale kept
    EXPECT_FLOAT_EQ(out.matrix[12], 1);                                  // rest translation kept
    a->Evaluate(&out, 99, AnimationTable::kLinear, kBaseT, kBaseS, &id); // past the end: the last quaternion
    EXPECT_NEAR(z_angle(out) * 180 / M_PI, 90, 1e-3);

    float t[3], s[3], q[4];
    a->EvaluateParts(t, s, q, 22.5f, AnimationTable::kLinear, kBaseT, kBaseS, &id);
    float want[4];
    axis_angle(want, 0, 0, 1, static_cast<float>(67.5 * M_PI / 180));
    for (int i = 0; i < 4; i++) EXPECT_NEAR(q[i], want[i], 1e-5);
    EXPECT_EQ(s[0], 2.0f);
    EXPECT_EQ(t[2], 3.0f);
    a->Release();
}

TEST_F(Tracks, TheHermiteRotationIndexStaysOnTheQuaternions) {
    // Uneven times overshoot the index in the Hermite mode (times 0, 100, 101, 102).
    auto* a = new CAnimation();
    const uint32_t h = AnimationTable::Create(4);
    a->tracks[CAnimation::kRotation] = h;
    a->rotations = static_cast<float(*)[4]>(EngineAlloc(5 * 4 * sizeof(float)));
    const float times[4] = {0, 100, 101, 102};
    for (uint32_t i = 0; i < 4; i++) {
        AnimationTable::SetKey(h, i, times[i], static_cast<float>(i));
        axis_angle(a->rotations[i], 0, 0, 1, 0.1f * i);
    }
    std::memcpy(a->rotations[4], a->rotations[3], sizeof(a->rotations[4]));
    CMatrix id, out;
    id.Identity();
    for (float t = 0.5f; t < 102; t += 3.5f) {
        a->Evaluate(&out, t, AnimationTable::kHermite, kBaseT, kBaseS, &id);
        EXPECT_TRUE(std::isfinite(out.matrix[0])) << t;
    }
    // The sampled index runs far past the last key (12.75 at time 50); the pose stays on the quaternions there
    // are, turned no further than the last key's 0.3 radians, nor back past the first's 0.
    EXPECT_GT(AnimationTable::Interpolate(h, AnimationTable::kHermite, 50, 0), 3.0f);
    for (float t = 0.5f; t < 102; t += 0.5f) {
        float parts_t[3], parts_s[3], q[4];
        a->EvaluateParts(parts_t, parts_s, q, t, AnimationTable::kHermite, kBaseT, kBaseS, &id);
        const float angle = 2 * std::atan2(q[2], q[3]);
        EXPECT_GE(angle, -1e-6f) << t;
        EXPECT_LE(angle, 0.3f + 1e-6f) << t;
    }
    a->Release();
}

TEST_F(Tracks, PartialTriplesCountAsMissingAndTranslationOnlyKeepsTheRestPose) {
    auto* a = new CAnimation();
    for (int i = CAnimation::kTx; i <= CAnimation::kTz; i++) {
        a->tracks[i] = AnimationTable::Create(2);
        AnimationTable::SetKey(a->tracks[i], 0, 0, 0);
        AnimationTable::SetKey(a->tracks[i], 1, 10, 10.0f * (i + 1));
    }
    a->tracks[CAnimation::kSx] = AnimationTable::Create(1); // x alone: the rest scale stands
    AnimationTable::SetKey(a->tracks[CAnimation::kSx], 0, 0, 5);
    CMatrix rest, out;
    rest.Identity();
    float q[4];
    axis_angle(q, 0, 0, 1, 0.5f);
    gpu::matrix_from_quat(rest.matrix, q);
    a->Evaluate(&out, 5, AnimationTable::kLinear, kBaseT, kBaseS, &rest);
    EXPECT_FLOAT_EQ(out.matrix[12], 5);
    EXPECT_FLOAT_EQ(out.matrix[13], 10);
    EXPECT_FLOAT_EQ(out.matrix[14], 15);
    EXPECT_NEAR(out.matrix[0], 2 * rest.matrix[0], 1e-6);
    EXPECT_NEAR(out.matrix[1], 2 * rest.matrix[1], 1e-6);
    a->Release(); // its tracks are freed with it
    for (uint32_t i = 0; i < 4; i++) EXPECT_EQ(AnimationTable::table[i].used, 0) << i;
}

TEST_F(Tracks, ASetOwnsItsAnimationsAndKeepsItsLength) {
    auto* set = new CAnimationSet();
    EXPECT_EQ(set->GetLength(), 0u);
    set->SetLength(4800);
    EXPECT_EQ(set->GetLength(), 4800u);
    CAnimation* a = turning();
    set->AddChild(a);
    set->Release(); // the animation and its track go with the set
    EXPECT_EQ(AnimationTable::table[0].used, 0);
}

} // namespace
