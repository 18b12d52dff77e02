// The mesh base's effect parameters and its segment test.
#include <cmath>
#include <cstring>

#include "gfx/game3d.hpp"
#include "gfx/light_table.hpp"
#include "model3d/base_mesh.hpp"
#include "model3d/camera_table.hpp"
#include "model3d/collision_buffer.hpp"
#include "model3d/collision_math.hpp"
#include "model3d/effect_flags.hpp"
#include "model3d/mesh_index.hpp"
#include "model3d/shader.hpp"
#include "model3d/vertex_buffer.hpp"
#include "platform/bytes.hpp"
#include "platform/gpu/xmath.hpp"

namespace gpu = plat::gpu;

namespace {

// Render states are stored as 32-bit words. The bits are copied, not converted: 0x3F800000 comes
// back as 1.0, where a cast would give 1065353216.
float state_float(uint32_t state) {
    const uint32_t bits = Game3D::renderStates[state];
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// The point through m as (x, y, z, 1) and the direction through its upper 3 x 3.
void through(float* out, const float* v, const float* m, bool point) {
    // Row vector times matrix, with the translation in elements 12 to 14. out must not be the same
    // array as v, because v is still read after the first component is written.
    for (int c = 0; c < 3; c++) out[c] = v[0] * m[c] + v[1] * m[4 + c] + v[2] * m[8 + c] + (point ? m[12 + c] : 0.0f);
}

} // namespace

void CBaseMesh::set_parameters(const float* world) {
    if (!shader) return;
    float identity[16];
    gpu::matrix_identity(identity);
    // A null world marks the skinned mesh: with the identity in its place, wvp is just the
    // view-projection and the lights and camera stay in world space.
    const bool skinned = world == nullptr;
    const float* w = skinned ? identity : world;
    float wvp[16], wv[16], inverse[16], turn[16];
    gpu::matrix_multiply(wvp, w, CameraTable::currentViewProjection.matrix);
    gpu::matrix_multiply(wv, w, CameraTable::currentView.matrix);
    // A world matrix that cannot be inverted, such as one with a zero scale, falls back to the
    // identity so that the values below are still defined.
    if (!gpu::matrix_inverse(inverse, w)) gpu::matrix_identity(inverse);
    std::memcpy(turn, inverse, sizeof(turn));
    turn[12] = turn[13] = turn[14] = 0.0f;
    if (paramFlags & EffectParam::kFog) {
        const float s = state_float(gpu::RS_FOGSTART), e = state_float(gpu::RS_FOGEND);
        // Fog start and end equal: no span to fade over, the fog is all or nothing past the end.
        const float span = e - s != 0.0f ? e - s : 1.0f;
        // A factor and an offset that turn view depth z into (end - z) / span. With start 10 and
        // end 50 they are -0.025 and 1.25, so z = 10 gives 1, z = 30 gives 0.5 and z = 50 gives 0.
        const float fog[2] = {-1.0f / span, e / span};
        // The third column of world times view: its dot product with (x, y, z, 1) is the view
        // depth of a mesh point.
        const float depth[4] = {wv[2], wv[6], wv[10], wv[14]};
        shader->SetFloatArray("FogParameter", fog, 2);
        shader->SetVector("FogTransform", depth);
    }
    if ((paramFlags & EffectParam::kEdit) && !skinned) {
        shader->SetVector("AddPos", addPos);
        shader->SetVector("UvPara", uvPara);
        // matrixEdit is a bare pointer read at each call, so the caller's matrix must outlive the
        // drawing or be reset to null.
        shader->SetMatrix("MatrixEdit", matrixEdit ? matrixEdit->matrix : identity);
    }
    if (paramFlags & EffectParam::kSlide) {
        shader->SetFloat("SlideTextureU", slideU);
        shader->SetFloat("SlideTextureV", slideV);
    }
    if (paramFlags & EffectParam::kExtrusion) shader->SetFloat("VertexExtrusion", vertexExtrusion);
    if (paramFlags & EffectParam::kMorph) shader->SetFloat("MorphWeight", morphWeight);
    if (paramFlags & EffectParam::kCameraPos) {
        float camera[4] = {0, 0, 0, 0};
        // The camera is moved into mesh space, where the vertices are, instead of moving each
        // vertex out to the world.
        through(camera, CameraTable::currentPosition, inverse, true);
        shader->SetVector("vCameraPos", camera);
    }
    if (paramFlags & EffectParam::kTransform) shader->SetMatrix("mTransform", wvp);
    if (paramFlags & EffectParam::kWorld) shader->SetMatrix("mWorld", w);
    if (paramFlags & EffectParam::kWorldView) shader->SetMatrix("mWorldView", wv);
    if (paramFlags & EffectParam::kLights) {
        uint8_t block[LIGHT_BLOCK_SIZE];
        light_table.Pack(block);
        auto floats = [&](uint32_t at) { return reinterpret_cast<const float*>(block + at); };
        int32_t use[4], directional[4];
        std::memcpy(use, block + LIGHT_BLOCK_ENABLED, sizeof(use));
        std::memcpy(directional, block + LIGHT_BLOCK_DIRECTIONAL, sizeof(directional));
        shader->SetVector("LightAmbient", floats(LIGHT_BLOCK_AMBIENT));
        shader->SetVector("LightSpecular", floats(LIGHT_BLOCK_SPECULAR));
        shader->SetBoolArray("LightIsUse", use, 4);
        shader->SetBoolArray("LightIsDirectional", directional, 4);
        shader->SetFloatArray("LightAttenuation", floats(LIGHT_BLOCK_ATTENUATION), 4);
        shader->SetVectorArray("LightColor", floats(LIGHT_BLOCK_DIFFUSE), 4);
        // Lights not in use keep a zero entry, so the four slots stay in step with the other light
        // arrays.
        float parameter[16] = {};
        for (int l = 0; l < 4; l++) {
            if (!use[l]) continue;
            float* p = parameter + 4 * l;
            if (directional[l]) {
                // Each light's vector takes 16 bytes in the block, hence the step of 16 * l.
                const float* d = floats(LIGHT_BLOCK_DIRECTION + 16 * l);
                if (skinned) {
                    std::memcpy(p, d, 12);
                } else {
                    through(p, d, turn, false);
                    // The inverse carries the inverse scale: under a world scale of 2 a unit
                    // direction comes out 0.5 long, so its length is restored.
                    gpu::vec3_normalize(p, p);
                }
            } else {
                through(p, floats(LIGHT_BLOCK_POSITION + 16 * l), inverse, true);
            }
        }
        shader->SetVectorArray("LightParameter", parameter, 4);
    }
}

bool CBaseMesh::HitTest(const float* start, const float* end, const void*, bool wantNormals) {
    // Emptied before any early return, so a test that cannot run does not leave the previous hits
    // behind.
    if (collision) collision->Reset();
    if (!collision || !vertexBuffer || !indexBuffer) return false;
    const float* w = worldMatrix.matrix;
    float inverse[16];
    // The segment is taken into mesh space once, which spares transforming every vertex. Without
    // an inverse there is no such segment and the test reports no hit.
    if (!gpu::matrix_inverse(inverse, w)) return false;
    float s[3], e[3], d[3], lo[3], hi[3];
    through(s, start, inverse, true);
    through(e, end, inverse, true);
    for (int i = 0; i < 3; i++) d[i] = e[i] - s[i], lo[i] = std::fmin(s[i], e[i]), hi[i] = std::fmax(s[i], e[i]);
    const float length = std::sqrt(gpu::vec3_dot(d, d));
    // Written as a negated comparison so that a NaN length is turned away too.
    if (!(length > 0.0f)) return false; // a segment of no length crosses nothing
    const MeshVertex* v = vertexBuffer->GetVertices();
    const uint16_t* idx = indexBuffer->GetIndices();
    const uint32_t count = vertexBuffer->GetCount();
    for (uint32_t t = 0; t + 2 < indexBuffer->GetCount(); t += 3) {
        if (idx[t] >= count || idx[t + 1] >= count || idx[t + 2] >= count) continue;
        const float* p[3] = {v[idx[t]].position, v[idx[t + 1]].position, v[idx[t + 2]].position};
        bool apart = false;
        // A cheap rejection before the exact test: a triangle is skipped when all three corners
        // lie beyond the same side of the segment's box on one axis. With x from 0 to 2, corners
        // at x = 3, 4 and 5 are apart.
        for (int a = 0; a < 3 && !apart; a++)
            apart = (p[0][a] < lo[a] && p[1][a] < lo[a] && p[2][a] < lo[a]) ||
                    (p[0][a] > hi[a] && p[1][a] > hi[a] && p[2][a] > hi[a]);
        if (apart) continue;
        float at, bu, bv;
        // at is a distance along the segment in mesh units, so anything outside 0 to length lies
        // on the line but off the segment.
        if (!CollisionMath::SegmentTriangle(s, e, p[0], p[1], p[2], &at, &bu, &bv) || at < 0.0f || at > length)
            continue;
        float local[3], placed[3], normal[3] = {}, placedNormal[3] = {};
        // Dividing by length turns the distance into a fraction of d: at = 2.5 on a length of 10
        // gives a quarter of the way.
        for (int i = 0; i < 3; i++) local[i] = s[i] + d[i] * (at / length);
        through(placed, local, w, true);
        // When normals are not asked for, both stay zero in the stored hit.
        if (wantNormals) {
            float e1[3], e2[3];
            for (int i = 0; i < 3; i++) e1[i] = p[1][i] - p[0][i], e2[i] = p[2][i] - p[0][i];
            gpu::vec3_cross(normal, e1, e2);
            gpu::vec3_normalize(normal, normal);
            through(placedNormal, normal, w, false);
        }
        // Hits are added in index order, not by distance from the start, and the loop goes on
        // after the first one.
        collision->Add(local, placed, normal, placedNormal);
    }
    return collision->GetCount() > 0;
}
