// The loader's animation sets: each animation named after the frame it drives, its key blocks turned into key tracks
// and rotation quaternions. Key data comes from outside: a block is taken only when it holds every key it claims,
// each with the values its kind of key has.
#include <algorithm>
#include <new>
#include <string>

#include "model3d/animation.hpp"
#include "model3d/animation_table.hpp"
#include "model3d/model_loader.hpp"
#include "model3d/pose_parts.hpp"
#include "platform/gpu/xmath.hpp"
#include "platform/xfile/xfile_data.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace xf = plat::xfile;

namespace {

enum KeyType : uint32_t { kRotationKeys = 0, kScaleKeys = 1, kPositionKeys = 2, kMatrixKeys = 4 };

// Values of one key of the type; 0 for a type the loader does not read.
uint32_t key_values(uint32_t type) {
    switch (type) {
    case kRotationKeys:
        return 4;
    case kScaleKeys:
    case kPositionKeys:
        return 3;
    case kMatrixKeys:
        return 16;
    default:
        return 0;
    }
}

// New tracks of n keys for the animation's slots first..first+count-1, the old ones let go; false (nothing changed)
// when the table has no room.
bool make_tracks(CAnimation* a, uint32_t first, uint32_t count, uint32_t n) {
    uint32_t made[CAnimation::kTrackCount];
    for (uint32_t i = 0; i < count; i++) {
        made[i] = AnimationTable::Create(n);
        if (made[i] != AnimationTable::kNoTrack) continue;
        for (uint32_t k = 0; k < i; k++) AnimationTable::Free(made[k]);
        return false;
    }
    for (uint32_t i = 0; i < count; i++) {
        AnimationTable::Free(a->tracks[first + i]); // a second block of the same kind replaces the first
        a->tracks[first + i] = made[i];
    }
    return true;
}

// The rotation keys' quaternions and one more place for the copy of the last; null when refused.
float (*rotation_array(uint32_t n))[4] {
    const uint64_t bytes = (static_cast<uint64_t>(n) + 1) * 4 * sizeof(float);
    return bytes <= 0xFFFFFFFFu ? static_cast<float(*)[4]>(EngineAlloc(static_cast<uint32_t>(bytes))) : nullptr;
}

// Reads one AnimationKey block into the animation; false when it is damaged and passed over. maxTime grows to its last
// key.
bool read_keys(const xf::Data& block, CAnimation* a, uint32_t* maxTime) {
    xf::ViewReader r(block);
    const uint32_t type = r.u32();
    const uint32_t n = r.u32();
    const uint32_t values = key_values(type);
    if (!r.ok()) return false;
    if (values == 0) return true; // a kind of key the model does not use: no tracks, and no length either
    // Every key: time, value count, values. A block short of its keys, or a key with another count, is damaged.
    if (n == 0 || !r.has(n, 8 + 4 * static_cast<uint64_t>(values))) return false;
    xf::ViewReader check = r;
    for (uint32_t i = 0; i < n; i++) {
        check.u32();
        if (check.u32() != values) return false;
        for (uint32_t v = 0; v < values; v++) check.f32();
    }
    if (!check.ok()) return false;

    float(*rotations)[4] = nullptr;
    if (type == kRotationKeys || type == kMatrixKeys) {
        rotations = rotation_array(n);
        if (!rotations) return false;
    }
    bool made = false;
    if (type == kRotationKeys) made = make_tracks(a, CAnimation::kRotation, 1, n);
    if (type == kScaleKeys) made = make_tracks(a, CAnimation::kSx, 3, n);
    if (type == kPositionKeys) made = make_tracks(a, CAnimation::kTx, 3, n);
    if (type == kMatrixKeys) made = make_tracks(a, CAnimation::kTx, CAnimation::kTrackCount, n);
    if (!made) {
        EngineFree(rotations);
        return false;
    }
    if (rotations) {
        EngineFree(a->rotations);
        a->rotations = rotations;
    }
    for (uint32_t i = 0; i < n; i++) {
        const uint32_t time = r.u32();
        r.u32();
        const float t = static_cast<float>(time);
        float v[16];
        for (uint32_t k = 0; k < values; k++) v[k] = r.f32();
        if (type == kRotationKeys) {
            AnimationTable::SetKey(a->tracks[CAnimation::kRotation], i, t, static_cast<float>(i));
            // The file's (w, x, y, z) turned the other way round, as the row-vector matrices take it.
            const float q[4] = {-v[1], -v[2], -v[3], v[0]};
            std::copy(q, q + 4, rotations[i]);
        } else if (type == kScaleKeys || type == kPositionKeys) {
            const uint32_t first = type == kScaleKeys ? CAnimation::kSx : CAnimation::kTx;
            for (uint32_t k = 0; k < 3; k++) AnimationTable::SetKey(a->tracks[first + k], i, t, v[k]);
        } else {
            CMatrix m;
            std::copy(v, v + 16, m.matrix);
            float translation[3], scale[3];
            CMatrix rotation;
            pose_decompose(m, translation, scale, &rotation);
            plat::gpu::quat_from_matrix(rotations[i], rotation.matrix);
            for (uint32_t k = 0; k < 3; k++) {
                AnimationTable::SetKey(a->tracks[CAnimation::kSx + k], i, t, scale[k]);
                AnimationTable::SetKey(a->tracks[CAnimation::kTx + k], i, t, translation[k]);
            }
            AnimationTable::SetKey(a->tracks[CAnimation::kRotation], i, t, static_cast<float>(i));
        }
        if (time > *maxTime) *maxTime = time;
    }
    if (rotations) std::copy(rotations[n - 1], rotations[n - 1] + 4, rotations[n]);
    return true;
}

} // namespace

bool CModelLoader::LoadAnimationSet(const xf::Data& object, CAnimationSet* set) {
    name_object(set, object.name, "");
    for (const xf::Child& c : object.children) {
        if (c.reference || !c.object || c.object->type != "Animation") continue;
        CAnimation* animation = new (std::nothrow) CAnimation();
        if (!animation) {
            log_no_memory();
            return false;
        }
        set->AddChild(animation);
        LoadAnimationKeys(*c.object, animation, set);
    }
    return true;
}

bool CModelLoader::LoadAnimationKeys(const xf::Data& object, CAnimation* animation, CAnimationSet* set) {
    uint32_t maxTime = 0;
    for (const xf::Child& c : object.children) {
        // A named child is the frame the animation drives (a reference, as files write it).
        const std::string& name = c.reference ? c.name : c.object ? c.object->name : c.name;
        if (!name.empty()) {
            animation->SetName(name.c_str());
            continue;
        }
        if (!c.object || c.object->type != "AnimationKey") continue;
        if (!read_keys(*c.object, animation, &maxTime)) {
            LogRed("　　アニメーションキーを読み飛ばしました [ %s ]", animation->name);
            LogBreak();
        }
    }
    // The set keeps the length its last animation gives it, also when an earlier one ran longer.
    set->SetLength(maxTime);
    return true;
}
