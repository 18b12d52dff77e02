// Options to one bit a group, and the vertex twin's definitions from the same rows.
#include "model3d/shader_options.hpp"

#include <cstdio>

namespace {

// The row of the group's first given bit, or of its fallback when none is given.
const ShaderOptionRow& first_of(OptionGroup group, uint32_t options, uint32_t fallback) {
    for (const ShaderOptionRow& r : kShaderOptionRows)
        if (r.group == group && (options & r.bit)) return r;
    for (const ShaderOptionRow& r : kShaderOptionRows)
        if (r.bit == fallback) return r;
    return kShaderOptionRows[0];
}

const ShaderOptionRow& row_of(uint32_t bit) {
    for (const ShaderOptionRow& r : kShaderOptionRows)
        if (r.bit == bit) return r;
    return kShaderOptionRows[0];
}

} // namespace

ShaderOptions shader_options_normalise(uint32_t options, uint32_t maxInfluences, uint32_t paletteSize) {
    ShaderOptions o{};
    o.vertexKind = first_of(OptionGroup::kVertexKind, options, ShaderOption::kStatic).bit;
    if (o.vertexKind == ShaderOption::kSkin && (maxInfluences == 0 || paletteSize == 0))
        o.vertexKind = ShaderOption::kStatic;
    o.texCoord = first_of(OptionGroup::kTexCoord, options, ShaderOption::kModelUV).bit;
    if (o.texCoord == ShaderOption::kToon) options = (options & ~0x00F0u) | ShaderOption::kUnlit;
    const ShaderOptionRow& light = first_of(OptionGroup::kLighting, options, ShaderOption::kUnlit);
    o.lighting = light.bit;
    o.lights = light.lights;
    if (o.vertexKind == ShaderOption::kSkin) {
        // Four index bytes a vertex: no more bones than that can reach one.
        o.influences = maxInfluences > 4 ? 4 : maxInfluences;
        o.palette = paletteSize;
    }
    return o;
}

bool shader_twin_definitions(const ShaderOptions& o, char* out, size_t capacity) {
    const int n = std::snprintf(out, capacity, "%s%s%s", row_of(o.vertexKind).twin, row_of(o.lighting).twin,
                                row_of(o.texCoord).twin);
    if (n < 0 || static_cast<size_t>(n) >= capacity) return false;
    if (o.vertexKind != ShaderOption::kSkin) return true;
    const int m = std::snprintf(out + n, capacity - static_cast<size_t>(n),
                                "#define MODEL_INFLUENCES %u\n#define MODEL_PALETTE %u\n", o.influences, o.palette);
    return m >= 0 && static_cast<size_t>(m) < capacity - static_cast<size_t>(n);
}
