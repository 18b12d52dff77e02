#version 330 core
// The vertex stage of the model engine's generated effects. The option table that writes an effect's text chooses
// the parts of this one through definitions ahead of it: the vertex kind (MODEL_STATIC, MODEL_MORPH, or MODEL_SKIN
// with MODEL_INFLUENCES and MODEL_PALETTE), the lights (MODEL_LIGHTS, 0 for unlit) and the texture coordinates
// (MODEL_TEX_MODEL, MODEL_TEX_TOON, MODEL_TEX_REFLECT, MODEL_TEX_SCREEN). Its uniforms carry the effect's parameter
// names, so what the engine sets by name reaches them. Matrices are the engine's row-vector ones uploaded as they
// lie, so M * v here is the effect's mul(v, M). There is no pixel shader: the pixels go through the texture stages
// (fixed.frag), which read the fog factor from the specular alpha.

// Where the device puts each element of a vertex declaration.
layout(location = 0) in vec4 Position;
layout(location = 1) in vec4 Color;
layout(location = 3) in vec2 TexUV;
layout(location = 11) in vec3 Normal;
#ifdef MODEL_MORPH
layout(location = 12) in vec4 TPosition;
layout(location = 13) in vec3 TNormal;
#endif
#ifdef MODEL_SKIN
layout(location = 14) in vec4 BlendWeights;
layout(location = 15) in vec4 BlendIndices; // four index bytes read as a colour
#endif

uniform mat4 mTransform;
uniform float VertexExtrusion;
uniform float FogParameter[2];
uniform vec4 FogTransform;
uniform float SlideTextureU;
uniform float SlideTextureV;
uniform vec4 MaterialDiffuse;
uniform vec4 MaterialAmbient;
#ifdef MODEL_MORPH
uniform float MorphWeight;
#endif
#ifdef MODEL_SKIN
uniform mat4 mBoneMatrixArray[MODEL_PALETTE];
#endif
#if defined(MODEL_TEX_TOON)
uniform vec4 LightParameter[4];
#elif MODEL_LIGHTS > 0
uniform vec4 LightAmbient;
uniform vec4 LightSpecular;
uniform bool LightIsUse[4];
uniform bool LightIsDirectional[4];
uniform float LightAttenuation[4];
uniform vec4 LightParameter[4];
uniform vec4 LightColor[4];
#endif
#if defined(MODEL_TEX_REFLECT) || defined(MODEL_TEX_SCREEN)
uniform mat4 mWorldView;
#endif

out vec4 v_diffuse;
out vec4 v_specular;
out vec4 v_tex0, v_tex1, v_tex2, v_tex3, v_tex4, v_tex5, v_tex6, v_tex7;

#if MODEL_LIGHTS > 0 && !defined(MODEL_TEX_TOON)
// The colour one light gives a point: a directional light shines along its parameter, a point light from it.
vec4 ComputeLight(int no, vec3 norm, vec4 pos) {
    vec4 colour = vec4(0.0);
    if (LightIsUse[no]) {
        float Pow;
        if (LightIsDirectional[no])
            Pow = -dot(LightParameter[no].xyz, norm);
        else
            Pow = -dot(normalize(pos - LightParameter[no]).xyz, norm);
        colour = max(vec4(0.0, 0.0, 0.0, 1.0), LightColor[no] * Pow);
    }
    return colour;
}
#endif

#ifdef MODEL_SKIN
// One bone's share of the skinned position and normal.
void add_bone(int bone, float weight, inout vec4 pos, inout vec3 norm) {
    pos += (mBoneMatrixArray[bone] * Position) * weight;
    norm += (mat3(mBoneMatrixArray[bone]) * Normal) * weight;
}
#endif

void main() {
    vec4 vLightColor = vec4(0.0);
    vec4 vPosLocal;
    vec3 vNormWorld;
    vec4 vPosProj;
#if defined(MODEL_MORPH)
    vPosLocal = Position - (Position - TPosition) * MorphWeight;
    vNormWorld = Normal - (Normal - TNormal) * MorphWeight;
    vPosLocal = vPosLocal + vec4(vNormWorld, 0.0) * VertexExtrusion;
    vPosProj = mTransform * vPosLocal;
#elif defined(MODEL_SKIN)
    ivec4 bone = ivec4(BlendIndices.zyxw * 255.001953);
    float rest = 1.0;
    vPosLocal = vec4(0.0);
    vNormWorld = vec3(0.0);
#if MODEL_INFLUENCES >= 2
    add_bone(bone.x, BlendWeights.x, vPosLocal, vNormWorld);
    rest -= BlendWeights.x;
#endif
#if MODEL_INFLUENCES >= 3
    add_bone(bone.y, BlendWeights.y, vPosLocal, vNormWorld);
    rest -= BlendWeights.y;
#endif
#if MODEL_INFLUENCES >= 4
    add_bone(bone.z, BlendWeights.z, vPosLocal, vNormWorld);
    rest -= BlendWeights.z;
#endif
    add_bone(bone[MODEL_INFLUENCES - 1], rest, vPosLocal, vNormWorld);
    vPosLocal = vPosLocal + vec4(vNormWorld, 0.0) * VertexExtrusion;
    vPosProj = mTransform * vec4(vPosLocal.xyz, 1.0);
#else
    vNormWorld = Normal;
    vPosLocal = Position + vec4(vNormWorld, 0.0) * VertexExtrusion;
    vPosProj = mTransform * vPosLocal;
#endif

    float fog = clamp(dot(vPosLocal, FogTransform) * FogParameter[0] + FogParameter[1], 0.0, 1.0);

#if MODEL_LIGHTS > 0 && !defined(MODEL_TEX_TOON)
    for (int i = 0; i < MODEL_LIGHTS; i++) vLightColor += ComputeLight(i, vNormWorld, vPosLocal);
    vLightColor = max(vLightColor, LightAmbient);
    vLightColor = min(vLightColor * MaterialDiffuse, vec4(1.0));
#else
    vLightColor = MaterialDiffuse;
#endif

    vec2 slide = vec2(SlideTextureU, SlideTextureV);
    vec2 uv0 = vec2(0.0);
    vec3 uv1 = vec3(0.0);
#if defined(MODEL_TEX_TOON)
    uv0 = TexUV + slide;
    uv1 = vec3(dot(LightParameter[0].xyz, vNormWorld) * 0.5 + 0.5);
#elif defined(MODEL_TEX_REFLECT)
    uv0 = TexUV + slide;
    vec3 eye = (mWorldView * vPosLocal).xyz;
    vec3 normView = mat3(mWorldView) * vNormWorld;
    uv1.xy = reflect(normalize(-eye), normView).xy * 0.5 + 0.5;
#elif defined(MODEL_TEX_SCREEN)
    vec3 normView = mat3(mWorldView) * Normal;
    float w = 1.0 / vPosProj.w;
    uv0.x = vPosProj.x * w * 0.5 + 0.5 + normView.x * SlideTextureU;
    uv0.y = vPosProj.y * w * -0.5 + 0.5 + normView.y * SlideTextureV;
#else
    uv0 = TexUV + slide;
    uv1.xy = TexUV + slide;
#endif

    // Depth 0..1 and y pointing up as the engine expects, as for the fixed stages' transformed vertices.
    gl_Position = vec4(vPosProj.x, -vPosProj.y, 2.0 * vPosProj.z - vPosProj.w, vPosProj.w);
    v_diffuse = vec4(vLightColor.rgb, MaterialDiffuse.a);
    v_specular = vec4(0.0, 0.0, 0.0, fog);
    v_tex0 = vec4(uv0, 0.0, 1.0);
    v_tex1 = vec4(uv1, 1.0);
    v_tex2 = v_tex3 = v_tex4 = v_tex5 = v_tex6 = v_tex7 = vec4(0.0, 0.0, 0.0, 1.0);
}
