// The model engine's shader effects as the effect list holds them: counted objects told of device loss and reset.
#pragma once
#include <cstdint>

#include "gfx/object_model.hpp"

class CShader : public CBaseObject {
public:
    virtual void OnLostDevice();
    virtual void OnResetDevice();
    // Builds the effect's text from the option bits and compiles it; false when it cannot.
    bool GenerateSource(uint32_t options, uint32_t a, uint32_t b, uint32_t c);
};
