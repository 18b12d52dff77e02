// Shader effects as the engine uses them: created from an effect text, techniques, passes and parameters found by
// name or semantic, Begin / BeginPass / EndPass / End around draws. The text is parsed for its parameters and
// techniques only; a technique this layer knows ("TShader", the bicubic stretch) draws with its own GLSL program,
// an effect given a vertex twin (the model engine's generated effects) draws with shaders/model.vert under the
// twin's definitions, and any other draws with the fixed-function stages. The pixels of a twin go through the
// texture stages as for the fixed function.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/gpu/device.hpp"

namespace plat::gpu {

// A technique or parameter: the pointer an effect hands out, or simply its name.
using EffectHandle = const char*;

constexpr uint32_t SHADER_DEBUG = 0x1;

class Effect : public Unknown {
public:
    EffectHandle GetTechniqueByName(const char* name) const;
    EffectHandle GetParameterByName(EffectHandle parent, const char* name) const;
    EffectHandle GetParameterBySemantic(EffectHandle parent, const char* semantic) const;
    Result SetTechnique(EffectHandle technique);
    EffectHandle GetCurrentTechnique() const { return technique_ < 0 ? nullptr : techniques_[technique_].name.c_str(); }
    // Values go into the parameter's elements from the first on; a count beyond its elements is cut. Numbers of
    // any kind set numeric parameters (bools as 0 or 1); strings and textures take only their own kind.
    Result SetVector(EffectHandle parameter, const float* v4);
    Result SetVectorArray(EffectHandle parameter, const float* v4s, uint32_t count);
    Result SetFloat(EffectHandle parameter, float f);
    Result SetFloatArray(EffectHandle parameter, const float* f, uint32_t count);
    Result SetInt(EffectHandle parameter, int32_t n);
    Result SetIntArray(EffectHandle parameter, const int32_t* n, uint32_t count);
    Result SetBool(EffectHandle parameter, int32_t b);
    Result SetBoolArray(EffectHandle parameter, const int32_t* b, uint32_t count);
    Result SetMatrix(EffectHandle parameter, const Matrix* m);
    Result SetMatrixArray(EffectHandle parameter, const Matrix* m, uint32_t count);
    Result SetMatrixTranspose(EffectHandle parameter, const Matrix* m);
    Result SetMatrixTransposeArray(EffectHandle parameter, const Matrix* m, uint32_t count);
    Result SetString(EffectHandle parameter, const char* text);
    // The effect holds a reference to the texture while it is set; null clears it.
    Result SetTexture(EffectHandle parameter, Texture* texture);
    Result GetVector(EffectHandle parameter, float* v4) const;
    Result Begin(uint32_t* passes, uint32_t flags);
    Result BeginPass(uint32_t pass);
    Result CommitChanges();
    Result EndPass();
    Result End();
    Result OnLostDevice();
    Result OnResetDevice();

    // --- the layer's own ---
    enum class Kind : uint8_t { number, integer, boolean, texture, string };
    struct Parameter {
        std::string name;
        std::string semantic; // empty when the text gives none
        Kind kind = Kind::number;
        uint32_t floats = 0;      // of one element: 1, 2, 3, 4 or 16; 0 for textures, samplers and strings
        uint32_t elements = 1;    // array size, 1 for a single value
        std::vector<float> value; // floats x elements, integers and bools as their numbers
        Texture* texture = nullptr;
        std::string text;
    };
    struct Technique {
        std::string name;
        uint32_t passes;
    };
    Effect(Device* dev, std::vector<Parameter> params, std::vector<Technique> techniques);
    ~Effect() override;
    const char* technique_name() const { return technique_ < 0 ? "" : techniques_[technique_].name.c_str(); }
    const Parameter* parameter(const char* name) const;
    const std::vector<Parameter>& parameters() const { return params_; }
    // The vertex stage this effect draws with: shaders/model.vert under these definitions (#define lines) ahead of
    // its text; empty for none.
    void set_vertex_twin(std::string definitions) { twin_ = std::move(definitions); }
    const std::string& vertex_twin() const { return twin_; }

private:
    Parameter* find(EffectHandle h);
    // The numeric parameter's values from element 0 on; ERR_INVALIDCALL for any other kind.
    Result set_numbers(EffectHandle h, const float* values, uint32_t count, uint32_t per_element);
    std::string twin_;
    Device* device_;
    std::vector<Parameter> params_;
    std::vector<Technique> techniques_;
    int technique_ = -1;
    bool begun_ = false, in_pass_ = false;
};

// Parses the effect text. A text that does not parse gives XERR_INVALIDDATA (E_FAIL without a technique) and the
// reason, "effect(line): ..." in errors. Macros, include handlers and pools are not supported and must be null.
Result CreateEffect(Device* dev, const void* text, uint32_t length, const void* macros, void* include, uint32_t flags,
                    void* pool, Effect** out, std::string* errors);

} // namespace plat::gpu
