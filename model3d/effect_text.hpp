// The text of a generated effect, written from normalised options.
#pragma once
#include <cstdint>

#include "model3d/shader_options.hpp"

// Bytes the text may take, its terminating NUL included.
constexpr uint32_t kEffectTextCapacity = 32768;

// Writes the text into buffer (kept NUL-terminated) with its length, and the parameter flags of the effect it
// declares; false when the text does not fit the capacity.
bool effect_text_write(const ShaderOptions& options, char* buffer, uint32_t capacity, uint32_t* length,
                       uint32_t* flags);
