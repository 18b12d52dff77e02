// The frame tree: rest pose parts, animation selection and blending, propagation, traversals, queries, the dump.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game_folder.hpp"
#include "model3d/animation.hpp"
#include "model3d/animation_table.hpp"
#include "model3d/frame.hpp"
#include "platform/gpu/xmath.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace frame_test {

namespace gpu = plat::gpu;

// A mesh that counts what reaches it and draws a fixed number of primitives.
class FakeMesh : public CBaseFrame {
public:
    explicit FakeMesh(uint32_t drawn = 0) : drawn_(drawn) {}
    void UpdateMatrix(const CMatrix* parentWorld, const CMatrix* model) override {
        worldMatrix = *parentWorld;
        lastModel = model;
    }
    void Animate(float a, float, uint32_t) override { animated.push_back(a); }
    uint32_t Render() override { return drawn_; }
    void Dump() override {
        for (int32_t i = 0; i < model_dump_depth; i++) LogPrintf("　");
        LogPrintf("MESH");
        LogBreak();
    }
    std::vector<float> animated;
    const CMatrix* lastModel = nullptr;

private:
    uint32_t drawn_;
};

CFrame* frame(const char* text) {
    auto* f = new CFrame();
    f->SetName(text);
    return f;
}

// An animation moving its frame along x from 0 at time 0 to 10 at time 10 and scaling it from 1 to 3.
CAnimation* moving(const char* frameName, float xScale = 1.0f) {
    auto* a = new CAnimation();
    a->SetName(frameName);
    for (int i = 0; i < 6; i++) {
        a->tracks[i] = AnimationTable::Create(2);
        const bool scale = i >= CAnimation::kSx;
        AnimationTable::SetKey(a->tracks[i], 0, 0, scale ? 1.0f : 0.0f);
        AnimationTable::SetKey(a->tracks[i], 1, 10, scale ? 3.0f : (i == CAnimation::kTx ? 10.0f * xScale : 0.0f));
    }
    return a;
}

// The same frame turning about z by 90 degrees over ten ticks, in place.
CAnimation* turning(const char* frameName) {
    auto* a = new CAnimation();
    a->SetName(frameName);
    a->tracks[CAnimation::kRotation] = AnimationTable::Create(2);
    AnimationTable::SetKey(a->tracks[CAnimation::kRotation], 0, 0, 0);
    AnimationTable::SetKey(a->tracks[CAnimation::kRotation], 1, 10, 1);
    a->rotations = static_cast<float(*)[4]>(EngineAlloc(3 * 4 * sizeof(float)));
    const float h = static_cast<float>(M_SQRT1_2);
    const float q[3][4] = {{0, 0, 0, 1}, {0, 0, h, h}, {0, 0, h, h}};
    std::memcpy(a->rotations, q, sizeof(q));
    return a;
}

CAnimationSet* set_of(const char* text, std::initializer_list<CAnimation*> members) {
    auto* s = new CAnimationSet();
    s->SetName(text);
    for (CAnimation* a : members) s->AddChild(a);
    return s;
}

struct Frames : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(AnimationTable::Initialize()); }
    void TearDown() override { AnimationTable::Release(); }
};

TEST_F(Frames, TheRestPoseSplitsIntoTranslationRowLengthsAndRotation) {
    CFrame* f = frame("Bone");
    // Rotated 90 degrees about z, scaled 2 along its first row, moved to (4, 5, 6).
    const float m[16] = {0, 2, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1};
    f->SetLocalMatrix(m);
    EXPECT_EQ(std::vector<float>(f->baseTranslation, f->baseTranslation + 3), (std::vector<float>{4, 5, 6}));
    EXPECT_EQ(std::vector<float>(f->baseScale, f->baseScale + 3), (std::vector<float>{2, 1, 1}));
    const float rot[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(f->baseRotation.matrix[i], rot[i]) << i;
    EXPECT_EQ(std::memcmp(f->localMatrix.matrix, m, sizeof(m)), 0);
    f->Release();
}

// The matrix's own split gives the reciprocals of the axis lengths; the rest pose keeps the lengths themselves, so
// that a pose built from its parts (scale, then rotation, then translation) is the rest pose again, also for an
// animation that only moves the frame.
TEST_F(Frames, ARestPoseRebuiltFromItsPartsIsTheRestPose) {
    const float m[16] = {0, 2, 0, 0, -4, 0, 0, 0, 0, 0, 0.5f, 0, 7, 8, 9, 1}; // turned, scaled 2, 4 and a half
    CMatrix rest, rot;
    std::memcpy(rest.matrix, m, sizeof(m));
    float t[3], reciprocal[3];
    rest.Decompose(t, reciprocal, &rot);
    EXPECT_EQ(std::vector<float>(reciprocal, reciprocal + 3), (std::vector<float>{0.5f, 0.25f, 2.0f}));
    CFrame* f = frame("Bone");
    f->SetLocalMatrix(m);
    EXPECT_EQ(std::vector<float>(f->baseScale, f->baseScale + 3), (std::vector<float>{2, 4, 0.5f}));
    auto* moves = new CAnimation();
    moves->SetName("Bone");
    for (int i = CAnimation::kTx; i <= CAnimation::kTz; i++) {
        moves->tracks[i] = AnimationTable::Create(1);
        AnimationTable::SetKey(moves->tracks[i], 0, 0, 1.0f + i);
    }
    CAnimationSet* set = set_of("Walk", {moves});
    f->AllocateAnimations(1);
    f->SetAnimation(0, set);
    f->Animate(3, 3, AnimationTable::kLinear);
    for (int i = 0; i < 12; i++) EXPECT_NEAR(f->localMatrix.matrix[i], m[i], 1e-6) << i;
    EXPECT_EQ(f->localMatrix.matrix[12], 1.0f);
    f->Release();
    set->Release();
}

TEST_F(Frames, WorldMatricesFollowTheTreeAndTheModelMatrixReachesTheMeshes) {
    CFrame* root = frame("Root");
    CFrame* child = frame("Child");
    auto* mesh = new FakeMesh(7);
    const float up[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 10, 0, 1};
    const float right[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1};
    root->SetLocalMatrix(up);
    child->SetLocalMatrix(right);
    root->AddChild(child);
    child->SetMesh(mesh);
    auto* second = new FakeMesh(100);
    child->SetMesh(second); // the first mesh stays
    EXPECT_EQ(child->mesh, mesh);
    second->Release();

    CMatrix model;
    model.Identity();
    model.matrix[14] = 1;
    root->UpdateMatrix(&model, &model);
    EXPECT_FLOAT_EQ(child->worldMatrix.matrix[12], 3);
    EXPECT_FLOAT_EQ(child->worldMatrix.matrix[13], 10);
    EXPECT_FLOAT_EQ(child->worldMatrix.matrix[14], 1);
    EXPECT_EQ(mesh->lastModel, &model);
    EXPECT_FLOAT_EQ(mesh->worldMatrix.matrix[13], 10);
    EXPECT_EQ(root->Render(), 7u);
    EXPECT_EQ(root->GetMatrix(), &root->worldMatrix);

    CFrame* frames[4];
    CBaseFrame* meshes[4];
    uint32_t nf = 0, nm = 0;
    root->CollectFrames(frames, &nf);
    root->CollectMeshes(meshes, &nm);
    ASSERT_EQ(nf, 2u);
    EXPECT_EQ(frames[0], root);
    EXPECT_EQ(frames[1], child);
    ASSERT_EQ(nm, 1u);
    EXPECT_EQ(meshes[0], mesh);
    root->Release(); // child and mesh go with it (ASan would report them otherwise)
}

TEST_F(Frames, WithoutAnimationsAnimateLeavesTheWholeTreeAlone) {
    CFrame* root = frame("Root");
    CFrame* child = frame("Child");
    auto* mesh = new FakeMesh();
    root->AddChild(child);
    child->SetMesh(mesh);
    child->localMatrix.matrix[12] = 42; // not the rest pose: must survive
    root->AllocateAnimations(0);
    root->Animate(5, 5, AnimationTable::kLinear);
    EXPECT_EQ(child->localMatrix.matrix[12], 42);
    EXPECT_TRUE(mesh->animated.empty());
    root->Release();
}

TEST_F(Frames, TheSelectedAnimationsDecideTheLocalPose) {
    CAnimationSet* walk = set_of("Walk", {moving("Bone")});
    CAnimationSet* run = set_of("Run", {moving("bone", 2.0f)}); // names match without regard to case
    CAnimationSet* other = set_of("Idle", {moving("Elsewhere")});
    CFrame* f = frame("Bone");
    f->AllocateAnimations(3);
    f->SetAnimation(0, walk);
    f->SetAnimation(1, run);
    f->SetAnimation(2, other);
    EXPECT_EQ(f->animations[2], nullptr);
    EXPECT_EQ(f->FindAnimation("BONE"), 0); // the first entry named so
    CBaseObject* got = nullptr;
    EXPECT_FALSE(f->GetChildOfType(2, ModelTypeId::AnimationSet, &got));
    EXPECT_FALSE(f->GetChildOfType(0, ModelTypeId::Frame, &got));
    char copy[32];
    std::strcpy(copy, ModelTypeId::AnimationSet); // the same text at another address is another kind
    EXPECT_FALSE(f->GetChildOfType(0, copy, &got));
    ASSERT_TRUE(f->GetChildOfTypeByName("bone", ModelTypeId::AnimationSet, &got));
    EXPECT_EQ(got, f->animations[0]);
    got->Release();

    struct Case {
        uint32_t a, b;
        float w, want_x;
    } cases[] = {
        {0, 1, 0.0f, 5},  // A alone at time A (5)
        {0, 1, 1.0f, 16}, // B alone at time B (8): 2 x 8
        {0, 2, 0.3f, 5},  // B missing, 0 < w < 1: A alone
        {2, 1, 0.3f, 16}, // A missing: B alone, unblended
        {2, 1, 0.0f, 0},  // A missing, w 0: rest pose
        {0, 2, 1.0f, 0},  // B missing, w 1: rest pose
        {2, 2, 0.5f, 0},  // both missing: rest pose
        {0, 1, 0.5f, 10.5f},
    };
    for (const Case& c : cases) {
        f->SetAnimationBlend(c.a, c.b, c.w);
        f->Animate(5, 8, AnimationTable::kLinear);
        EXPECT_NEAR(f->localMatrix.matrix[12], c.want_x, 1e-5) << c.a << " " << c.b << " " << c.w;
    }
    // Halfway: the average scale of 2 (time 5) and 2.6 (time 8).
    EXPECT_NEAR(f->localMatrix.matrix[0], 2.3, 1e-5);
    f->Release();
    for (CAnimationSet* s : {walk, run, other}) s->Release();
}

TEST_F(Frames, HalfwayBlendTurnsHalfTheWayBetweenTheTwoRotations) {
    CAnimationSet* still = set_of("Still", {moving("Arm")});
    CAnimationSet* turn = set_of("Turn", {turning("Arm")});
    CFrame* f = frame("Arm");
    f->AllocateAnimations(2);
    f->SetAnimation(0, still);
    f->SetAnimation(1, turn);
    f->SetAnimationBlend(0, 1, 0.5f);
    f->Animate(0, 10, AnimationTable::kLinear); // A: no turn, scale 1, at 0; B: 90 degrees, rest scale 1
    EXPECT_NEAR(std::atan2(f->localMatrix.matrix[1], f->localMatrix.matrix[0]) * 180 / M_PI, 45, 1e-3);
    EXPECT_NEAR(f->localMatrix.matrix[15], 1, 1e-6);
    f->Release();
    still->Release();
    turn->Release();
}

TEST_F(Frames, AnimateReachesChildrenAndMeshesWithTheSameTimes) {
    CAnimationSet* walk = set_of("Walk", {moving("Leg")});
    CFrame* root = frame("Root");
    CFrame* leg = frame("Leg");
    auto* mesh = new FakeMesh();
    root->AddChild(leg);
    leg->SetMesh(mesh);
    for (CFrame* f : {root, leg}) {
        f->AllocateAnimations(1);
        f->SetAnimation(0, walk);
    }
    root->Animate(2, 9, AnimationTable::kLinear);
    EXPECT_FLOAT_EQ(leg->localMatrix.matrix[12], 2);
    EXPECT_EQ(root->localMatrix.matrix[12], 0); // no animation of its name: the rest pose
    EXPECT_EQ(mesh->animated, std::vector<float>{2});
    root->Release();
    walk->Release();
}

TEST(FrameDump, IndentsEachLevelWithAFullWidthSpace) {
    TempGameFolder g;
    LogConfigure("engine.html", "QX", false);
    LogOpen();
    CFrame* root = frame("Root");
    CFrame* child = frame("Child");
    CFrame* grandchild = frame("Grandchild");
    root->AddChild(child);
    child->AddChild(grandchild);
    grandchild->SetMesh(new FakeMesh());
    root->Dump();
    root->Release();
    LogClose();
    LogConfigure(nullptr, nullptr, false);
    EXPECT_EQ(model_dump_depth, 0);
    std::vector<unsigned char> bytes = g.read("engine.html");
    const std::string html(bytes.begin(), bytes.end());
    const std::string want = "[ Root ]<BR>\n　[ Child ]<BR>\n　　[ Grandchild ]<BR>\n　　　MESH<BR>\n";
    EXPECT_NE(html.find(want), std::string::npos) << html;
}

} // namespace frame_test
