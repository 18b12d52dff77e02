// The model engine's effects: generated or read from a file, compiled on the engine's device, and the effect's
// operations forwarded by name.
#include "model3d/shader.hpp"

#include <cstring>
#include <string>
#include <vector>

#include "gfx/game3d.hpp"
#include "gfx/texture.hpp"
#include "model3d/effect_text.hpp"
#include "model3d/shader_options.hpp"
#include "shell/common/engine_files.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace gpu = plat::gpu;

namespace {

// Wraps one platform effect, made from generated text or from a file and then driven through
// passes and parameters set by name. Both sources meet in Compile, the one place that replaces the
// effect. Without an effect the forwarding calls do nothing, Begin returns false and the parameter
// lookups return null. The matrix setters copy the caller's floats into platform matrices with
// matrices_of, where count means matrices, not floats.
std::vector<gpu::Matrix> matrices_of(const float* m, uint32_t count) {
    std::vector<gpu::Matrix> out(m ? count : 0);
    if (m) std::memcpy(out.data(), m, out.size() * sizeof(gpu::Matrix));
    return out;
}

} // namespace

CShader::~CShader() {
    if (effect) effect->Release();
}

void CShader::OnLostDevice() {
    if (effect) effect->OnLostDevice();
}

void CShader::OnResetDevice() {
    if (effect) effect->OnResetDevice();
}

bool CShader::GenerateSource(uint32_t options, uint32_t maxInfluences, uint32_t paletteSize, uint32_t* paramFlags) {
    // The effect text and the vertex twin are both made from this normalised set, which keeps the
    // two in step.
    const ShaderOptions o = shader_options_normalise(options, maxInfluences, paletteSize);
    char* text = static_cast<char*>(EngineAlloc(kEffectTextCapacity));
    if (!text) return false;
    uint32_t length = 0, flags = 0;
    // When the text cannot be written, Compile is not reached and an effect made earlier stays.
    // The length passed on is one more than the written length, to take in the terminating zero.
    bool ok = effect_text_write(o, text, kEffectTextCapacity, &length, &flags) && Compile(text, length + 1);
    EngineFree(text);
    // Written even when the compile failed, but not when the text buffer was refused above: a
    // caller should give its variable a starting value.
    if (paramFlags) *paramFlags = flags;
    // The device draws the effect with its vertex twin, chosen by the same options.
    char twin[256];
    // The effect is known to exist here, because ok is true only after Compile returned true.
    if (ok && shader_twin_definitions(o, twin, sizeof(twin))) effect->set_vertex_twin(twin);
    return ok;
}

// A file that cannot be read leaves the present effect alone; one that is read but does not
// compile leaves none. The buffer from FileLoad is freed here either way.
bool CShader::LoadFromFile(const char* fileName) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!FileLoad(fileName, &data, &size)) {
        LogRed("エフェクトファイルの読み込みに失敗しました [ %s ]", fileName);
        LogBreak();
        return false;
    }
    const bool ok = Compile(reinterpret_cast<const char*>(data), size);
    EngineFree(data);
    return ok;
}

bool CShader::Compile(const char* text, uint32_t length) {
    // The old effect goes before the new one is tried, so after a failed compile the shader has no
    // effect at all.
    if (effect) effect->Release(); // a second compile replaces the first effect
    effect = nullptr;
    std::string errors;
    const gpu::Result r =
        gpu::CreateEffect(Game3D::device, text, length, nullptr, nullptr, 0, nullptr, &effect, &errors);
    // Success needs both a good result and an effect; with either missing the pointer is set to
    // null, the state the other methods test for.
    if (gpu::succeeded(r) && effect) return true;
    effect = nullptr;
    LogRed("エフェクトの読み込みに失敗しました。");
    LogBreak();
    // The compiler's own message is logged when there is one; other failures leave just the line
    // above.
    if (!errors.empty()) {
        LogRed("  -> Shader Compile Error [ %s ]", errors.c_str());
        LogBreak();
    }
    return false;
}

// On false the pass count may not have been written, so test the result before reading it.
bool CShader::Begin(uint32_t* passes, uint32_t flags) {
    return effect && gpu::succeeded(effect->Begin(passes, flags));
}

void CShader::End() {
    if (effect) effect->End();
}

void CShader::BeginPass(uint32_t pass) {
    if (effect) effect->BeginPass(pass);
}

void CShader::EndPass() {
    if (effect) effect->EndPass();
}

void CShader::CommitChanges() {
    if (effect) effect->CommitChanges();
}

// A handle comes from the present effect, which a further Compile releases; look it up again after
// that.
gpu::EffectHandle CShader::GetParameterByName(const char* name) {
    return effect ? effect->GetParameterByName(nullptr, name) : nullptr;
}

gpu::EffectHandle CShader::GetParameterBySemantic(const char* semantic) {
    return effect ? effect->GetParameterBySemantic(nullptr, semantic) : nullptr;
}

void CShader::SetBool(const char* name, bool value) {
    if (effect) effect->SetBool(name, value ? 1 : 0);
}

void CShader::SetBoolArray(const char* name, const int32_t* values, uint32_t count) {
    if (effect) effect->SetBoolArray(name, values, count);
}

void CShader::SetFloat(const char* name, float value) {
    if (effect) effect->SetFloat(name, value);
}

void CShader::SetFloatArray(const char* name, const float* values, uint32_t count) {
    if (effect) effect->SetFloatArray(name, values, count);
}

void CShader::SetInt(const char* name, int32_t value) {
    if (effect) effect->SetInt(name, value);
}

void CShader::SetIntArray(const char* name, const int32_t* values, uint32_t count) {
    if (effect) effect->SetIntArray(name, values, count);
}

void CShader::SetMatrix(const char* name, const float* matrix) {
    // One matrix is an array of one, and the null test is made there.
    SetMatrixArray(name, matrix, 1);
}

void CShader::SetMatrixArray(const char* name, const float* matrices, uint32_t count) {
    // Null must stop here: matrices_of would return an empty list while count still went to the
    // effect.
    if (!effect || !matrices) return;
    const std::vector<gpu::Matrix> m = matrices_of(matrices, count);
    effect->SetMatrixArray(name, m.data(), count);
}

void CShader::SetMatrixTranspose(const char* name, const float* matrix) {
    SetMatrixTransposeArray(name, matrix, 1);
}

void CShader::SetMatrixTransposeArray(const char* name, const float* matrices, uint32_t count) {
    if (!effect || !matrices) return;
    const std::vector<gpu::Matrix> m = matrices_of(matrices, count);
    // The matrices are copied in the caller's order, and the turning is left to the effect.
    effect->SetMatrixTransposeArray(name, m.data(), count);
}

void CShader::SetString(const char* name, const char* text) {
    if (effect) effect->SetString(name, text);
}

void CShader::SetTexture(const char* name, CTexture* texture) {
    if (!effect) return;
    gpu::Texture* t = texture ? texture->GetTexture() : nullptr;
    effect->SetTexture(name, t);
    // GetTexture hands out a reference, given back after the effect was given the texture. A null
    // CTexture sets the parameter to null.
    if (t) t->Release();
}

void CShader::SetVector(const char* name, const float* vector) {
    if (effect) effect->SetVector(name, vector);
}

// Unlike the matrix setters, this passes the pointer on without a copy or a null test, so the
// caller must have count vectors behind it.
void CShader::SetVectorArray(const char* name, const float* vectors, uint32_t count) {
    if (effect) effect->SetVectorArray(name, vectors, count);
}
