// Generated effects: the options brought to one bit a group and the flags they report, the text of every row of the
// option table against its file in tests/fixtures/model3d/effects (QX_UPDATE_GOLDEN=1 writes them anew), the
// parameters each flag promises being declared, and the compile failure's two log lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../gfx/engine_fixture.hpp"
#include "game_folder.hpp"
#include "model3d/effect_flags.hpp"
#include "model3d/effect_text.hpp"
#include "model3d/shader.hpp"
#include "model3d/shader_options.hpp"
#include "platform/text.hpp"
#include "shell/common/log.hpp"

namespace effect_text_test {

// The result of one generator run. A failed write leaves ok false, so callers that need the text
// assert on ok before they read it.
struct Generated {
    std::string text; // UTF-8
    uint32_t flags = 0;
    bool ok = false;
};

// Runs the two steps a real effect goes through, normalising the options and then writing the
// text, without compiling anything. The string is built from the reported length rather than from
// a terminator, and is converted from code page 932 so it can be compared with UTF-8 files.
Generated generate(uint32_t options, uint32_t influences, uint32_t palette) {
    std::vector<char> buffer(kEffectTextCapacity);
    Generated g;
    uint32_t length = 0;
    g.ok = effect_text_write(shader_options_normalise(options, influences, palette), buffer.data(), kEffectTextCapacity,
                             &length, &g.flags);
    g.text = plat::cp932_to_utf8(std::string(buffer.data(), length));
    return g;
}

// Within a group the lowest set bit wins, and a group with no bit falls back to static, unlit or
// model coordinates. For example 0x04F6 sets morph 0x2 and skin 0x4, so morph is kept; its toon
// bit 0x400 then overrides the lighting bits 0x10 to 0x80, leaving unlit and no lights.
TEST(EffectOptions, EachGroupKeepsItsFirstBitAndTheFlagsFollow) {
    // The first three values go in; the rest are what must come out. Skinning needs both
    // influences and a palette: 0x0004 with either at 0 turns into static and reports 0x08E1
    // instead of 0x08E9.
    struct Case {
        uint32_t options, influences, palette;
        uint32_t vertex, lighting, texCoord, lights, flags;
    } cases[] = {
        {0, 0, 0, ShaderOption::kStatic, ShaderOption::kUnlit, ShaderOption::kModelUV, 0, 0x08E1},
        {0x0004, 2, 0, ShaderOption::kStatic, ShaderOption::kUnlit, ShaderOption::kModelUV, 0, 0x08E1}, // no palette
        {0x0004, 0, 26, ShaderOption::kStatic, ShaderOption::kUnlit, ShaderOption::kModelUV, 0, 0x08E1},
        {0x0004, 3, 26, ShaderOption::kSkin, ShaderOption::kUnlit, ShaderOption::kModelUV, 0, 0x08E9},
        {0x0403, 0, 0, ShaderOption::kStatic, ShaderOption::kUnlit, ShaderOption::kToon, 0, 0x08F1},
        {0x04F6, 4, 8, ShaderOption::kMorph, ShaderOption::kUnlit, ShaderOption::kToon, 0, 0x09F1}, // toon is unlit
        {0x0882, 0, 0, ShaderOption::kMorph, ShaderOption::kLight4, ShaderOption::kReflect, 4, 0x09F5},
        {0x1A28, 0, 0, ShaderOption::kStatic, ShaderOption::kUnlit, ShaderOption::kModelUV, 0, 0x08E1},
        {0x1060, 0, 0, ShaderOption::kStatic, ShaderOption::kLight2, ShaderOption::kScreenUV, 2, 0x08F5},
        {0xE100, 0, 0, ShaderOption::kStatic, ShaderOption::kUnlit, ShaderOption::kModelUV, 0, 0x08E1}, // others
    };
    for (const Case& c : cases) {
        const ShaderOptions o = shader_options_normalise(c.options, c.influences, c.palette);
        EXPECT_EQ(o.vertexKind, c.vertex) << std::hex << c.options;
        EXPECT_EQ(o.lighting, c.lighting) << std::hex << c.options;
        EXPECT_EQ(o.texCoord, c.texCoord) << std::hex << c.options;
        EXPECT_EQ(o.lights, c.lights) << std::hex << c.options;
        EXPECT_EQ(generate(c.options, c.influences, c.palette).flags, c.flags) << std::hex << c.options;
    }
    // A vertex takes at most four bones, whatever is asked.
    EXPECT_EQ(shader_options_normalise(0x0004, 9, 32).influences, 4u);
}

// Every row of the option table alone, each skinning depth, and the combinations worth a look of their own.
struct GoldenCase {
    // Doubles as the stem of the golden file, so it has to be unique among the cases.
    std::string name;
    uint32_t options, influences, palette;
};

std::vector<GoldenCase> golden_cases() {
    std::vector<GoldenCase> cases;
    // The skin row is given four influences and a palette of 26, since with zeros it would
    // normalise to static and its golden text would show no skinning.
    for (const ShaderOptionRow& r : kShaderOptionRows)
        cases.push_back(
            {r.name, r.bit, r.bit == ShaderOption::kSkin ? 4u : 0u, r.bit == ShaderOption::kSkin ? 26u : 0u});
    // Depths one to three only; four is already covered by the table's own skin row.
    for (uint32_t n = 1; n <= 3; n++) cases.push_back({"skin_" + std::to_string(n), ShaderOption::kSkin, n, 26});
    cases.push_back({"static_morph_toon", 0x0403, 0, 0});
    cases.push_back({"morph_light4_reflect", 0x0882, 0, 0});
    cases.push_back({"skin4_light4_reflect", 0x0884, 4, 32}); // the largest text
    return cases;
}

// QX_SOURCE_DIR has to be set before this is called, because a std::string cannot be built from a
// null pointer.
std::string golden_path(const std::string& name) {
    return std::string(std::getenv("QX_SOURCE_DIR")) + "/tests/fixtures/model3d/effects/" + name + ".fx";
}

// In update mode each case is written and skipped without a comparison, so such a run proves only
// that generation succeeds.
TEST(EffectText, EveryRowOfTheOptionTableWritesItsGoldenText) {
    const bool update = std::getenv("QX_UPDATE_GOLDEN") != nullptr;
    for (const GoldenCase& c : golden_cases()) {
        const Generated g = generate(c.options, c.influences, c.palette);
        ASSERT_TRUE(g.ok) << c.name;
        char head[96];
        // The header line holds the options as asked, before normalising, plus the reported flags.
        // A change in the flags alone therefore breaks the comparison even when the text stays the
        // same.
        std::snprintf(head, sizeof(head), "// options 0x%04X, influences %u, palette %u: parameter flags 0x%04X\n",
                      c.options, c.influences, c.palette, g.flags);
        const std::string file = head + g.text;
        if (update) {
            std::ofstream(golden_path(c.name), std::ios::binary) << file;
            continue;
        }
        // Binary on both sides, so line ends are compared byte for byte on every platform.
        std::ifstream in(golden_path(c.name), std::ios::binary);
        ASSERT_TRUE(in.good()) << golden_path(c.name);
        std::stringstream want;
        want << in.rdbuf();
        EXPECT_EQ(file, want.str()) << c.name;
    }
}

TEST(EffectText, TheLargestTextFitsWithRoomToSpareAndATooSmallBufferFails) {
    const Generated big = generate(0x0884, 4, 32);
    ASSERT_TRUE(big.ok);
    EXPECT_LT(big.text.size(), kEffectTextCapacity / 4);
    std::vector<char> small(512);
    uint32_t length = 0, flags = 0;
    EXPECT_FALSE(effect_text_write(shader_options_normalise(0x0884, 4, 32), small.data(), 512, &length, &flags));
    // Even after a failed write the buffer must hold a terminator within its 512 bytes.
    EXPECT_LT(std::strlen(small.data()), 512u);
}

// Each flag bit a generated effect reports names parameters its text declares, and no parameter is declared
// whose bit it leaves out.
TEST(EffectText, EveryReportedFlagHasItsParametersDeclared) {
    // The strings are declarations, with type and semicolon, so a mere use of a name in the text
    // does not count. The bone array stops at its bracket because its size follows the palette.
    struct Group {
        uint32_t bit;
        std::vector<const char*> names;
    } groups[] = {
        {EffectParam::kTransform, {"float4x4 mTransform;"}},
        {EffectParam::kWorldView, {"float4x4 mWorldView;"}},
        {EffectParam::kBones, {"float4x4 mBoneMatrixArray["}},
        {EffectParam::kLights, {"float4 LightParameter[4];"}},
        {EffectParam::kMaterial, {"float4 MaterialDiffuse;", "float4 MaterialAmbient;"}},
        {EffectParam::kSlide, {"float SlideTextureU;", "float SlideTextureV;"}},
        {EffectParam::kExtrusion, {"float VertexExtrusion;"}},
        {EffectParam::kMorph, {"float MorphWeight;"}},
        {EffectParam::kFog, {"float FogParameter[2];", "float4 FogTransform;"}},
    };
    // All 60 combinations of the three groups, one bit from each. Two influences and a palette of
    // 12 are passed throughout so that the skin kind is not turned into static.
    for (uint32_t kind : {0x1u, 0x2u, 0x4u})
        for (uint32_t light : {0x08u, 0x10u, 0x20u, 0x40u, 0x80u})
            for (uint32_t uv : {0x200u, 0x400u, 0x800u, 0x1000u}) {
                const Generated g = generate(kind | light | uv, 2, 12);
                // Comparing the two booleans for equality checks both directions: a flag without
                // its declaration fails, and so does a declaration without its flag.
                for (const Group& grp : groups)
                    for (const char* n : grp.names)
                        EXPECT_EQ((g.flags & grp.bit) != 0, g.text.find(n) != std::string::npos)
                            << std::hex << (kind | light | uv) << " " << n;
                // The lit light set comes whole.
                const bool lit = g.text.find("bool LightIsUse[4];") != std::string::npos;
                // Toon coordinates (0x400) suppress the lights whatever lighting bit is set: 0x80
                // with 0x200 declares LightIsUse, 0x80 with 0x400 does not.
                EXPECT_EQ(lit, uv != 0x400 && light != 0x08) << std::hex << (kind | light | uv);
            }
}

// Keeps the fixture's default choice of device, since these tests look at parameters and text and
// draw nothing.
struct Compiling : EngineFixture {};

TEST_F(Compiling, AGeneratedEffectHasOnePassAndItsParametersByName) {
    uint32_t flags = 0;
    CShader* fx = VelaShaderFx::Create(0x0004 | 0x0020 | 0x0800, 3, 26, &flags);
    ASSERT_NE(fx, nullptr);
    // The two-light value 0x08F5 from the options test, plus the bit 0x08 that skinning adds.
    EXPECT_EQ(flags, 0x08FDu);
    uint32_t passes = 0;
    ASSERT_TRUE(fx->Begin(&passes, 0));
    EXPECT_EQ(passes, 1u);
    fx->End();
    EXPECT_NE(fx->GetParameterByName("mBoneMatrixArray"), nullptr);
    EXPECT_EQ(fx->GetParameterByName("MorphWeight"), nullptr);
    const plat::gpu::Effect::Parameter* bones = fx->effect->parameter("mBoneMatrixArray");
    ASSERT_NE(bones, nullptr);
    // The array is sized by the palette asked for, not by the influences.
    EXPECT_EQ(bones->elements, 26u);
    // Arrays take their elements in order, and no more than they hold.
    std::vector<float> palette(27 * 16);
    // Each float equals its own index, so the last stored value shows where the copy stopped: 27
    // matrices are offered, 26 x 16 = 416 floats are kept, and the last one is 415.
    for (size_t i = 0; i < palette.size(); i++) palette[i] = static_cast<float>(i);
    fx->SetMatrixArray("mBoneMatrixArray", palette.data(), 27);
    EXPECT_EQ(bones->value.size(), 26u * 16);
    EXPECT_EQ(bones->value.back(), static_cast<float>(26 * 16 - 1));
    // The 7 checks that any nonzero integer is stored as 1.
    const int32_t use[4] = {1, 0, 7, 0};
    fx->SetBoolArray("LightIsUse", use, 4);
    EXPECT_EQ(fx->effect->parameter("LightIsUse")->value, (std::vector<float>{1, 0, 1, 0}));
    const float fog[2] = {0.5f, 0.25f};
    fx->SetFloatArray("FogParameter", fog, 2);
    EXPECT_EQ(fx->effect->parameter("FogParameter")->value, (std::vector<float>{0.5f, 0.25f}));
    // The twin is told the same choice.
    EXPECT_NE(fx->effect->vertex_twin().find("#define MODEL_SKIN\n"), std::string::npos);
    EXPECT_NE(fx->effect->vertex_twin().find("#define MODEL_LIGHTS 2\n"), std::string::npos);
    EXPECT_NE(fx->effect->vertex_twin().find("#define MODEL_PALETTE 26\n"), std::string::npos);
    VelaShaderFx::Release(fx);
}

TEST_F(Compiling, ACompileErrorLogsBothLinesAndLeavesNoEffect) {
    // Has to exist before the log opens, as engine.html is read back from this folder below.
    TempGameFolder g;
    LogConfigure("engine.html", "QX", false);
    LogOpen();
    auto* fx = new CShader();
    // The technique's brace is never closed. It stands on the second line, which is the 2 in the
    // expected log message. The size passed includes the terminating zero.
    const char broken[] = "float4 a;\ntechnique T { pass P {}";
    EXPECT_FALSE(fx->Compile(broken, sizeof(broken)));
    EXPECT_EQ(fx->effect, nullptr);
    uint32_t passes = 7;
    EXPECT_FALSE(fx->Begin(&passes, 0));
    fx->SetFloat("a", 1.0f); // nothing to forward to: nothing happens
    EXPECT_EQ(fx->GetParameterByName("a"), nullptr);
    EXPECT_FALSE(fx->LoadFromFile("missing.fx"));
    // A file compiles like a text and reports no flags of its own; the first effect is let go.
    g.write("plain.fx", std::string("float4 UvPara;\ntechnique T { pass P {} }"));
    // The same object that failed to compile can still load a good effect afterwards.
    EXPECT_TRUE(fx->LoadFromFile("plain.fx"));
    EXPECT_NE(fx->GetParameterByName("UvPara"), nullptr);
    // Only generated effects carry a vertex twin; one loaded from a file has an empty one.
    EXPECT_TRUE(fx->effect->vertex_twin().empty());
    fx->Release();
    // The log is closed before it is read so that its lines are in the file, and then its
    // configuration is cleared so that later tests do not inherit it.
    LogClose();
    LogConfigure(nullptr, nullptr, false);
    std::vector<unsigned char> bytes = g.read("engine.html");
    const std::string html(bytes.begin(), bytes.end());
    EXPECT_NE(html.find("エフェクトの読み込みに失敗しました。"), std::string::npos);
    EXPECT_NE(html.find("  -> Shader Compile Error [ effect(2): unbalanced '{' ]"), std::string::npos) << html;
    EXPECT_NE(html.find("エフェクトファイルの読み込みに失敗しました [ missing.fx ]"), std::string::npos);
}

} // namespace effect_text_test
