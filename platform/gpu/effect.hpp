// Shader effects as the engine uses them: created from an effect text, techniques, passes and parameters found by
// name, Begin / BeginPass / EndPass / End around draws. The text is parsed for its parameters and techniques only;
// a technique this layer knows ("TShader", the bicubic stretch) draws with its own GLSL program, any other draws
// with the fixed-function stages.
#pragma once
#include <array>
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
    Result SetTechnique(EffectHandle technique);
    EffectHandle GetCurrentTechnique() const { return technique_ < 0 ? nullptr : techniques_[technique_].name.c_str(); }
    Result SetVector(EffectHandle parameter, const float* v4);
    Result SetFloat(EffectHandle parameter, float f);
    Result SetMatrix(EffectHandle parameter, const Matrix* m);
    Result GetVector(EffectHandle parameter, float* v4) const;
    Result Begin(uint32_t* passes, uint32_t flags);
    Result BeginPass(uint32_t pass);
    Result CommitChanges();
    Result EndPass();
    Result End();
    Result OnLostDevice();
    Result OnResetDevice();

    // --- the layer's own ---
    struct Parameter {
        std::string name;
        uint32_t floats; // 1, 2, 3, 4 or 16; 0 for textures and samplers
        std::array<float, 16> value{};
    };
    struct Technique {
        std::string name;
        uint32_t passes;
    };
    Effect(Device* dev, std::vector<Parameter> params, std::vector<Technique> techniques);
    ~Effect() override;
    const char* technique_name() const { return technique_ < 0 ? "" : techniques_[technique_].name.c_str(); }
    const Parameter* parameter(const char* name) const;

private:
    Parameter* find(EffectHandle h);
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
