// One effect of the model engine: its text generated from option bits (or read from a file) and compiled, the
// parameter flags it reports, and the effect's operations forwarded by parameter name. Made and listed by
// VelaShaderFx::Create, which the effect list tells of device loss and reset.
#pragma once
#include <cstdint>

#include "gfx/object_model.hpp"
#include "platform/gpu/effect.hpp"

class CTexture;

class CShader : public CBaseObject {
public:
    ~CShader() override;

    virtual void OnLostDevice();
    virtual void OnResetDevice();
    // Writes the effect's text for the options and compiles it; paramFlags gets the parameter groups it declares.
    virtual bool GenerateSource(uint32_t options, uint32_t maxInfluences, uint32_t paletteSize, uint32_t* paramFlags);
    virtual bool LoadFromFile(const char* fileName);
    // length: bytes of the text (a terminating NUL may be counted).
    virtual bool Compile(const char* text, uint32_t length);
    // False without an effect or when the effect refuses.
    virtual bool Begin(uint32_t* passes, uint32_t flags);
    virtual void End();
    virtual void BeginPass(uint32_t pass);
    virtual void EndPass();
    virtual void CommitChanges();
    // Handles are the parameters' names; null when the effect has none such, or no effect is made.
    virtual plat::gpu::EffectHandle GetParameterByName(const char* name);
    virtual plat::gpu::EffectHandle GetParameterBySemantic(const char* semantic);
    // Every setter names its parameter by text and does nothing without an effect. Matrices are 16 floats each.
    virtual void SetBool(const char* name, bool value);
    virtual void SetBoolArray(const char* name, const int32_t* values, uint32_t count);
    virtual void SetFloat(const char* name, float value);
    virtual void SetFloatArray(const char* name, const float* values, uint32_t count);
    virtual void SetInt(const char* name, int32_t value);
    virtual void SetIntArray(const char* name, const int32_t* values, uint32_t count);
    virtual void SetMatrix(const char* name, const float* matrix);
    virtual void SetMatrixArray(const char* name, const float* matrices, uint32_t count);
    virtual void SetMatrixTranspose(const char* name, const float* matrix);
    virtual void SetMatrixTransposeArray(const char* name, const float* matrices, uint32_t count);
    virtual void SetString(const char* name, const char* text);
    // The texture's device texture; null clears the parameter.
    virtual void SetTexture(const char* name, CTexture* texture);
    virtual void SetVector(const char* name, const float* vector);
    virtual void SetVectorArray(const char* name, const float* vectors, uint32_t count);

    plat::gpu::Effect* effect = nullptr; // null until a compile succeeds
};
