// The text of a generated effect: declarations (with the parameter flags they give), the vertex records, the light
// function, the vertex shader by vertex kind, lighting and texture coordinates, and the technique.
#include "model3d/effect_text.hpp"

#include <cstdarg>
#include <cstdio>

#include "model3d/effect_flags.hpp"

namespace {

// Appends to a fixed buffer; once a piece does not fit, nothing more is written and the text counts as failed.
class TextOut {
public:
    TextOut(char* buffer, uint32_t capacity) : buffer_(buffer), capacity_(capacity) {}

    // All text goes through printf formatting, so a literal percent sign in a piece has to be
    // doubled.
    void put(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (full_) return;
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(buffer_ + length_, capacity_ - length_, format, args);
        va_end(args);
        // vsnprintf returns the length the piece needs without its terminator: with 10 bytes left,
        // 9 characters fit and 10 do not.
        if (n < 0 || static_cast<uint32_t>(n) >= capacity_ - length_) {
            full_ = true;
            // Cuts off the part vsnprintf did write, so the buffer ends after the last whole
            // piece.
            buffer_[length_] = '\0';
            return;
        }
        // The terminator is not counted, so the next piece overwrites it and the text stays one
        // string.
        length_ += static_cast<uint32_t>(n);
    }
    bool full() const { return full_; }
    uint32_t length() const { return length_; }

private:
    char* buffer_;
    uint32_t capacity_;
    uint32_t length_ = 0;
    bool full_ = false;
};

// A heading between two lines of dashes.
void section(TextOut& t, const char* title) {
    const char* dashes = "//-------------------------------------------------------------\n";
    t.put("%s// %s\n%s", dashes, title, dashes);
}

// Declares the parameters and reports the matching flags together. The drawing code sets
// parameters by these flags, so a declaration added here needs its flag too. The first group is
// declared for all options, and the rest depends on vertex kind, texture coordinates and lights.
void declarations(TextOut& t, const ShaderOptions& o, uint32_t* flags) {
    section(t, "VARIABLE");
    t.put("float4x4 mTransform;\t\t\t// 座標変換行列\n");
    t.put("float VertexExtrusion;\t\t\t// 法線方向への押し出し量\n");
    t.put("float FogParameter[2];\t\t\t// フォグの傾きと切片\n");
    t.put("float4 FogTransform;\t\t\t// フォグ距離を測る軸\n");
    t.put("float SlideTextureU;\t\t\t// テクスチャＵのずらし量\n");
    t.put("float SlideTextureV;\t\t\t// テクスチャＶのずらし量\n");
    t.put("float4 MaterialDiffuse;\t\t\t// マテリアルの拡散色\n");
    t.put("float4 MaterialAmbient;\t\t\t// マテリアルの環境色\n");
    *flags = EffectParam::kFog | EffectParam::kExtrusion | EffectParam::kSlide | EffectParam::kMaterial |
             EffectParam::kTransform;
    if (o.vertexKind == ShaderOption::kMorph) {
        t.put("float MorphWeight;\t\t\t// モーフの重み\n");
        *flags |= EffectParam::kMorph;
    }
    if (o.vertexKind == ShaderOption::kSkin) {
        t.put("float4x4 mBoneMatrixArray[%u];\t\t// ボーン行列のパレット\n", o.palette);
        *flags |= EffectParam::kBones;
    }
    if (o.texCoord == ShaderOption::kToon) {
        t.put("float4 LightParameter[4];\t\t// ライトの向き\n");
        *flags |= EffectParam::kLights;
    } else if (o.lights > 0) {
        t.put("float4 LightAmbient;\t\t\t// 環境光の色\n");
        t.put("float4 LightSpecular;\t\t\t// 鏡面光の色\n");
        t.put("bool LightIsUse[4];\t\t\t// ライトを使うか\n");
        t.put("bool LightIsDirectional[4];\t\t// 平行光源か\n");
        t.put("float LightAttenuation[4];\t\t// ライトの減衰\n");
        t.put("float4 LightParameter[4];\t\t// ライトの向きか位置\n");
        t.put("float4 LightColor[4];\t\t\t// ライトの色\n");
        *flags |= EffectParam::kLights;
    }
    if (o.texCoord == ShaderOption::kReflect || o.texCoord == ShaderOption::kScreenUV) {
        t.put("float4x4 mWorldView;\t\t\t// ワールドビュー行列\n");
        *flags |= EffectParam::kWorldView;
    }
    t.put("\n");
}

// Position, normal, colour and one texture coordinate are common to all vertex kinds. A morph adds
// a second position and normal, a skin adds weights and indices, and the mesh's vertex declaration
// has to supply the same semantics.
void records(TextOut& t, const ShaderOptions& o) {
    section(t, "頂点シェーダの入力");
    t.put("struct VS_INPUT\n{\n");
    t.put("\tfloat4 Position : POSITION;\n");
    t.put("\tfloat3 Normal : NORMAL;\n");
    if (o.vertexKind == ShaderOption::kMorph) {
        t.put("\tfloat4 TPosition : POSITION1;\n");
        t.put("\tfloat3 TNormal : NORMAL1;\n");
    }
    if (o.vertexKind == ShaderOption::kSkin) {
        t.put("\tfloat4 BlendWeights : BLENDWEIGHT;\n");
        t.put("\tfloat4 BlendIndices : BLENDINDICES;\n");
    }
    t.put("\tfloat4 Color : COLOR0;\n");
    t.put("\tfloat2 TexUV : TEXCOORD0;\n");
    t.put("};\n\n");
    section(t, "頂点シェーダの出力");
    t.put("struct VS_OUTPUT\n{\n");
    t.put("\tfloat4 Position : POSITION;\n");
    t.put("\tfloat4 Color : COLOR0;\n");
    t.put("\tfloat2 TexUV0 : TEXCOORD0;\n");
    t.put("\tfloat3 TexUV1 : TEXCOORD1;\n");
    t.put("\tfloat Fog : FOG;\n");
    t.put("};\n\n");
}

void light_function(TextOut& t) {
    section(t, "ライト一つ分の色");
    t.put("float4 ComputeLight( int no, float3 norm, float4 pos )\n{\n");
    t.put("\tfloat4 Color = float4( 0.0f, 0.0f, 0.0f, 0.0f );\n");
    t.put("\tif ( LightIsUse[no] )\n\t{\n");
    t.put("\t\tfloat Pow;\n");
    t.put("\t\tif ( LightIsDirectional[no] )\n\t\t{\n");
    // The parameter points from the light towards the scene, hence the minus: direction (0, -1, 0)
    // on normal (0, 1, 0) gives a dot of -1 and a Pow of 1.
    t.put("\t\t\tPow = -dot( LightParameter[no].xyz, norm );\n");
    t.put("\t\t}\n\t\telse\n\t\t{\n");
    // Subtracting the light's position gives a vector from light to vertex, so the sign works as
    // in the directional case.
    t.put("\t\t\tPow = -dot( normalize( pos - LightParameter[no] ).xyz, norm );\n");
    t.put("\t\t}\n");
    // A surface turned away has a negative Pow; the max brings its colour to 0 instead of letting
    // it darken what other lights add.
    t.put("\t\tColor = max( float4( 0.0f, 0.0f, 0.0f, 1.0f ), LightColor[no] * Pow );\n");
    t.put("\t}\n");
    t.put("\treturn Color;\n}\n\n");
}

// One bone's share: the first bone of a single-bone skin alone, the others weighted.
void bone(TextOut& t, char index, const char* weight) {
    // A null weight means the bone counts in full, so its lines assign where the weighted ones
    // accumulate.
    if (!weight) {
        t.put("\tvPosLocal = mul( In.Position, mBoneMatrixArray[IndexVector.%c] );\n", index);
        t.put("\tvNormWorld = mul( In.Normal, (float3x3)mBoneMatrixArray[IndexVector.%c] );\n", index);
        return;
    }
    t.put("\tvPosLocal += mul( In.Position, mBoneMatrixArray[IndexVector.%c] ) * %s;\n", index, weight);
    // The float3x3 cast leaves out the translation, which must not move a normal.
    t.put("\tvNormWorld += mul( In.Normal, (float3x3)mBoneMatrixArray[IndexVector.%c] ) * %s;\n", index, weight);
}

// Writes the code that fills vPosLocal, vNormWorld and vPosProj, which the fog, colour and texture
// steps read afterwards.
void position(TextOut& t, const ShaderOptions& o) {
    if (o.vertexKind == ShaderOption::kSkin) {
        // The indices arrive as a colour, with each byte scaled to 0 to 1 and red and blue
        // swapped; the intrinsic undoes both.
        t.put("\tint4 IndexVector = D3DCOLORtoUBYTE4( In.BlendIndices );\n");
        t.put("\tfloat LastWeight = 1.0f;\n");
        t.put("\tvPosLocal = float4( 0.0f, 0.0f, 0.0f, 0.0f );\n");
        t.put("\tvNormWorld = float3( 0.0f, 0.0f, 0.0f );\n");
        if (o.influences == 1) {
            bone(t, 'x', nullptr);
        } else {
            // The influences must lie between 1 and 4, as there are four component letters. For 3,
            // bones x and y take their stored weights and z takes LastWeight: 0.5 and 0.3 leave
            // 0.2.
            const char kIndex[4] = {'x', 'y', 'z', 'w'};
            for (uint32_t k = 0; k + 1 < o.influences; k++) {
                char weight[32];
                std::snprintf(weight, sizeof(weight), "In.BlendWeights.%c", kIndex[k]);
                bone(t, kIndex[k], weight);
                t.put("\tLastWeight -= In.BlendWeights.%c;\n", kIndex[k]);
            }
            bone(t, kIndex[o.influences - 1], "LastWeight");
        }
        // The normal is extended with w = 0, so extrusion moves the point without touching its w.
        t.put("\tvPosLocal += float4( vNormWorld, 0.0f ) * VertexExtrusion;\n");
        // Sets w to exactly 1, whatever rounding the weighted sum left in it.
        t.put("\tvPosProj = mul( float4( vPosLocal.xyz, 1.0f ), mTransform );\n");
    } else {
        if (o.vertexKind == ShaderOption::kMorph) {
            // A linear blend: weight 0 keeps the position and 1 gives the target. From 2 to 6 at
            // weight 0.25, it is 2 - (2 - 6) * 0.25 = 3.
            t.put("\tvPosLocal = In.Position - ( In.Position - In.TPosition ) * MorphWeight;\n");
            t.put("\tvNormWorld = In.Normal - ( In.Normal - In.TNormal ) * MorphWeight;\n");
            t.put("\tvPosLocal += float4( vNormWorld, 0.0f ) * VertexExtrusion;\n");
        } else {
            // Despite its name, the variable holds the normal as the vertex stores it here; only
            // the skin branch passes it through matrices.
            t.put("\tvNormWorld = In.Normal;\n");
            t.put("\tvPosLocal = In.Position + float4( vNormWorld, 0.0f ) * VertexExtrusion;\n");
        }
        t.put("\tvPosProj = mul( vPosLocal, mTransform );\n");
    }
    t.put("\tOut.Position = vPosProj;\n\n");
}

void colour(TextOut& t, const ShaderOptions& o) {
    t.put("\t// 色\n");
    if (o.lights == 0) {
        t.put("\tvLightColor = MaterialDiffuse;\n");
    } else {
        // The light arrays are declared with four entries, so lights may be 4 at most.
        for (uint32_t i = 0; i < o.lights; i++)
            t.put("\tvLightColor += ComputeLight( %u, vNormWorld, vPosLocal );\n", i);
        // Ambient light is a floor for each channel, not an addition: a lit value of 0.1 under an
        // ambient 0.3 becomes 0.3, while 0.5 stays.
        t.put("\tvLightColor = max( vLightColor, LightAmbient );\n");
        t.put("\tvLightColor = min( vLightColor * MaterialDiffuse, float4( 1.0f, 1.0f, 1.0f, 1.0f ) );\n");
    }
    // Alpha comes from the material alone, so lights cannot change how transparent the mesh is.
    t.put("\tOut.Color = float4( vLightColor.rgb, MaterialDiffuse.a );\n\n");
}

void texture_coordinates(TextOut& t, const ShaderOptions& o) {
    t.put("\t// テクスチャ座標\n");
    const char* slide = "float2( SlideTextureU, SlideTextureV )";
    switch (o.texCoord) {
    case ShaderOption::kToon:
        t.put("\tOut.TexUV0 = In.TexUV + %s;\n", slide);
        // Maps the dot from -1..1 to 0..1: a normal opposite to the light's direction reads the
        // texture at 0, one at right angles at 0.5.
        t.put("\tOut.TexUV1 = dot( LightParameter[0].xyz, vNormWorld ) * 0.5f + 0.5f;\n");
        break;
    case ShaderOption::kReflect:
        t.put("\tOut.TexUV0 = In.TexUV + %s;\n", slide);
        t.put("\tfloat3 vEye = mul( vPosLocal, mWorldView ).xyz;\n");
        t.put("\tfloat3 vNormView = mul( vNormWorld, (float3x3)mWorldView );\n");
        // The reflected vector's x and y lie between -1 and 1, and the same halving and shift
        // bring them into texture range.
        t.put("\tOut.TexUV1.xy = reflect( normalize( -vEye ), vNormView ).xy * 0.5f + 0.5f;\n");
        break;
    case ShaderOption::kScreenUV:
        t.put("\tfloat3 vNormView = mul( In.Normal, (float3x3)mWorldView );\n");
        t.put("\tfloat fInvW = 1.0f / vPosProj.w;\n");
        t.put("\tOut.TexUV0.x = vPosProj.x * fInvW * 0.5f + 0.5f + vNormView.x * SlideTextureU;\n");
        // The y factor is negative because clip space points up and texture space down: y / w = 1
        // lands on 0 and -1 on 1. The normal then shifts the lookup, scaled by the slide values.
        t.put("\tOut.TexUV0.y = vPosProj.y * fInvW * -0.5f + 0.5f + vNormView.y * SlideTextureV;\n");
        break;
    default:
        t.put("\tOut.TexUV0 = In.TexUV + %s;\n", slide);
        t.put("\tOut.TexUV1.xy = In.TexUV + %s;\n", slide);
        break;
    }
    t.put("\n");
}

void vertex_shader(TextOut& t, const ShaderOptions& o) {
    section(t, "頂点シェーダ");
    t.put("VS_OUTPUT VertexShader_00( VS_INPUT In )\n{\n");
    t.put("\tfloat4 vLightColor = float4( 0.0f, 0.0f, 0.0f, 0.0f );\n");
    // Zeroing the whole output gives a value to members that some options leave unset, such as
    // TexUV1 with screen coordinates.
    t.put("\tVS_OUTPUT Out = (VS_OUTPUT)0;\n");
    t.put("\tfloat4 vPosLocal;\n");
    t.put("\tfloat3 vNormWorld;\n");
    t.put("\tfloat4 vPosProj;\n\n");
    t.put("\t// 位置\n");
    position(t, o);
    t.put("\t// フォグ\n");
    // A straight line over distance, clamped: with slope -0.05 and intercept 1.5, distance 10
    // gives 1, 20 gives 0.5 and 30 gives 0.
    t.put("\tOut.Fog = clamp( dot( vPosLocal, FogTransform ) * FogParameter[0] + FogParameter[1], 0.0f, 1.0f );\n\n");
    colour(t, o);
    texture_coordinates(t, o);
    t.put("\treturn Out;\n}\n\n");
}

// The pass assigns a vertex shader and nothing else, so pixel processing is left to the state set
// outside the effect.
void technique(TextOut& t) {
    section(t, "テクニック");
    t.put("technique Technique00\n{\n");
    t.put("\tpass Pass00\n\t{\n");
    t.put("\t\tVertexShader = compile vs_2_0 VertexShader_00();\n");
    t.put("\t}\n}\n");
}

} // namespace

// Writes the sections in the order the shader language needs, names before their use. With a
// capacity of 0 it returns before touching any output. When the text does not fit it returns
// false, but length and flags are still set and the buffer holds a terminated, incomplete text, so
// the caller must check the result.
bool effect_text_write(const ShaderOptions& o, char* buffer, uint32_t capacity, uint32_t* length, uint32_t* flags) {
    if (capacity == 0) return false;
    buffer[0] = '\0';
    TextOut t(buffer, capacity);
    uint32_t f = 0;
    declarations(t, o, &f);
    records(t, o);
    light_function(t);
    vertex_shader(t, o);
    technique(t);
    *length = t.length();
    *flags = f;
    return !t.full();
}
