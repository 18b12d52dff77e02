// Posing a model each frame: a chain of 40 bones, each with translation, scale and rotation tracks, animated with
// a halfway blend of two sets and its world matrices propagated; and culling 1,000 mesh boxes against a camera's
// frustum. Floors: a plain copy of the 40 world matrices, and of the 1,000 boxes.
// Measured (release build): posing the chain 8.2 us against a 62 ns floor (about 130 times the floor, 0.05% of a
// 60 Hz frame); culling the 1,000 boxes 260 us against 1.9 us (about 140 times, most of it the edge crossings of
// the boxes that share no outside plane with the frustum; 1.6% of a frame).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "model3d/animation.hpp"
#include "model3d/animation_table.hpp"
#include "model3d/camera_table.hpp"
#include "model3d/collision_math.hpp"
#include "model3d/frame.hpp"
#include "platform/gpu/xmath.hpp"
#include "shell/common/memory.hpp"

namespace frame_tree_bench {

constexpr int kBones = 40;
constexpr int kBoxes = 1000;

CAnimation* bone_animation(int bone, float speed) {
    auto* a = new CAnimation();
    char name[16];
    std::snprintf(name, sizeof(name), "Bone%d", bone);
    a->SetName(name);
    for (int i = 0; i < 6; i++) {
        a->tracks[i] = AnimationTable::Create(8);
        for (uint32_t k = 0; k < 8; k++)
            AnimationTable::SetKey(a->tracks[i], k, 160.0f * k, (i >= 3 ? 1.0f : 0.0f) + 0.1f * speed * k);
    }
    a->tracks[CAnimation::kRotation] = AnimationTable::Create(8);
    a->rotations = static_cast<float(*)[4]>(EngineAlloc(9 * 4 * sizeof(float)));
    for (uint32_t k = 0; k < 9; k++) {
        const float angle = 0.2f * speed * static_cast<float>(k < 8 ? k : 7);
        a->rotations[k][0] = 0;
        a->rotations[k][1] = std::sin(angle / 2);
        a->rotations[k][2] = 0;
        a->rotations[k][3] = std::cos(angle / 2);
        if (k < 8) AnimationTable::SetKey(a->tracks[CAnimation::kRotation], k, 160.0f * k, static_cast<float>(k));
    }
    return a;
}

struct Model {
    Model() {
        AnimationTable::Initialize();
        walk = new CAnimationSet();
        run = new CAnimationSet();
        CFrame* parent = nullptr;
        for (int b = 0; b < kBones; b++) {
            walk->AddChild(bone_animation(b, 1.0f));
            run->AddChild(bone_animation(b, 2.5f));
            auto* f = new CFrame();
            char name[16];
            std::snprintf(name, sizeof(name), "Bone%d", b);
            f->SetName(name);
            const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1};
            f->SetLocalMatrix(m);
            if (parent)
                parent->AddChild(f);
            else
                root = f;
            parent = f;
            frames.push_back(f);
        }
        for (CFrame* f : frames) {
            f->AllocateAnimations(2);
            f->SetAnimation(0, walk);
            f->SetAnimation(1, run);
            f->SetAnimationBlend(0, 1, 0.5f);
        }
        model.Identity();
        copies.resize(kBones);
    }
    CFrame* root = nullptr;
    CAnimationSet* walk;
    CAnimationSet* run;
    std::vector<CFrame*> frames;
    std::vector<CMatrix> copies;
    CMatrix model;
};

Model& model() {
    static Model m;
    return m;
}

void BM_CopyWorldMatrices(benchmark::State& state) {
    Model& m = model();
    for (auto _ : state) {
        for (int b = 0; b < kBones; b++)
            std::memcpy(m.copies[b].matrix, m.frames[b]->worldMatrix.matrix, 16 * sizeof(float));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyWorldMatrices);

void BM_AnimateBlendedBoneChain(benchmark::State& state) {
    Model& m = model();
    float t = 0;
    for (auto _ : state) {
        m.root->Animate(t, t * 1.5f, AnimationTable::kLinear);
        m.root->UpdateMatrix(&m.model, &m.model);
        t = t < 1100 ? t + 16.7f : 0;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AnimateBlendedBoneChain);

struct Boxes {
    Boxes() : boxes(kBoxes * CollisionMath::kBoxFloats), copy(boxes.size()) {
        const float n = 1, f = 1000;
        const float proj[16] = {1, 0, 0, 0, 0, 1.7f, 0, 0, 0, 0, f / (f - n), 1, 0, 0, -n * f / (f - n), 0};
        plat::gpu::matrix_inverse(CameraTable::currentInverse.matrix, proj);
        const float mn[3] = {-1, -1, 0}, mx[3] = {1, 1, 1};
        CollisionMath::BuildFrustumPlanes(mn, mx);
        CFrame holder;
        for (int i = 0; i < kBoxes; i++) {
            // Spread around the camera: some ahead, some behind, some to the sides, some straddling a plane.
            holder.worldMatrix.Identity();
            holder.worldMatrix.matrix[12] = static_cast<float>((i * 37) % 401) - 200;
            holder.worldMatrix.matrix[13] = static_cast<float>((i * 53) % 101) - 50;
            holder.worldMatrix.matrix[14] = static_cast<float>((i * 71) % 601) - 100;
            const float lo[3] = {-5, -5, -5}, hi[3] = {5, 5, 5};
            CollisionMath::BuildBox(&boxes[i * CollisionMath::kBoxFloats], lo, hi, &holder);
        }
    }
    std::vector<float> boxes, copy;
};

Boxes& boxes() {
    static Boxes b;
    return b;
}

void BM_CopyBoxes(benchmark::State& state) {
    Boxes& b = boxes();
    for (auto _ : state) {
        std::memcpy(b.copy.data(), b.boxes.data(), b.boxes.size() * sizeof(float));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyBoxes);

void BM_CullThousandBoxes(benchmark::State& state) {
    Boxes& b = boxes();
    int seen = 0;
    for (auto _ : state) {
        seen = 0;
        for (int i = 0; i < kBoxes; i++) seen += CollisionMath::BoxInFrustum(&b.boxes[i * CollisionMath::kBoxFloats]);
        benchmark::DoNotOptimize(seen);
    }
    state.counters["seen"] = seen;
}
BENCHMARK(BM_CullThousandBoxes);

} // namespace frame_tree_bench
