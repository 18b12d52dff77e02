// The option bits of a generated effect, in three groups (vertex kind, lighting, texture coordinates), and the one
// table that picks both the parts of the effect's text and those of its vertex twin, the GLSL program the device
// draws the effect with.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ShaderOption {
constexpr uint32_t kStatic = 0x0001;
constexpr uint32_t kMorph = 0x0002;
constexpr uint32_t kSkin = 0x0004;
constexpr uint32_t kUnlit = 0x0008;
constexpr uint32_t kLight1 = 0x0010;
constexpr uint32_t kLight2 = 0x0020;
constexpr uint32_t kLight3 = 0x0040;
constexpr uint32_t kLight4 = 0x0080;
constexpr uint32_t kModelUV = 0x0200;
constexpr uint32_t kToon = 0x0400;
constexpr uint32_t kReflect = 0x0800;
constexpr uint32_t kScreenUV = 0x1000;
} // namespace ShaderOption

enum class OptionGroup : uint8_t { kVertexKind, kLighting, kTexCoord };

struct ShaderOptionRow {
    uint32_t bit;
    OptionGroup group;
    const char* name; // for the effect files of the tests and the log
    const char* twin; // the definition the vertex twin reads
    uint32_t lights;  // lighting rows: how many lights
};

// Within a group, the first row given wins.
inline constexpr ShaderOptionRow kShaderOptionRows[] = {
    {ShaderOption::kStatic, OptionGroup::kVertexKind, "static", "#define MODEL_STATIC\n", 0},
    {ShaderOption::kMorph, OptionGroup::kVertexKind, "morph", "#define MODEL_MORPH\n", 0},
    {ShaderOption::kSkin, OptionGroup::kVertexKind, "skin", "#define MODEL_SKIN\n", 0},
    {ShaderOption::kUnlit, OptionGroup::kLighting, "unlit", "#define MODEL_LIGHTS 0\n", 0},
    {ShaderOption::kLight1, OptionGroup::kLighting, "light1", "#define MODEL_LIGHTS 1\n", 1},
    {ShaderOption::kLight2, OptionGroup::kLighting, "light2", "#define MODEL_LIGHTS 2\n", 2},
    {ShaderOption::kLight3, OptionGroup::kLighting, "light3", "#define MODEL_LIGHTS 3\n", 3},
    {ShaderOption::kLight4, OptionGroup::kLighting, "light4", "#define MODEL_LIGHTS 4\n", 4},
    {ShaderOption::kModelUV, OptionGroup::kTexCoord, "model_uv", "#define MODEL_TEX_MODEL\n", 0},
    {ShaderOption::kToon, OptionGroup::kTexCoord, "toon", "#define MODEL_TEX_TOON\n", 0},
    {ShaderOption::kReflect, OptionGroup::kTexCoord, "reflect", "#define MODEL_TEX_REFLECT\n", 0},
    {ShaderOption::kScreenUV, OptionGroup::kTexCoord, "screen_uv", "#define MODEL_TEX_SCREEN\n", 0},
};

// Options with exactly one bit of each group.
struct ShaderOptions {
    uint32_t vertexKind;
    uint32_t lighting;
    uint32_t texCoord;
    uint32_t influences; // skinning: 1 to 4 bones a vertex
    uint32_t palette;    // skinning: bone matrices of the effect
    uint32_t lights;     // 0 unlit
};

// Each group's first bit in table order (none: static, unlit, model coordinates); skinning without influences or
// palette is static, toon coordinates are unlit, and a vertex takes at most four bones.
ShaderOptions shader_options_normalise(uint32_t options, uint32_t maxInfluences, uint32_t paletteSize);
// The definitions ahead of the vertex twin's text; false when they do not fit.
bool shader_twin_definitions(const ShaderOptions& o, char* out, size_t capacity);
