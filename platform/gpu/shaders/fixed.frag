#version 330 core
// The fixed-function texture stages: each enabled stage combines its two arguments with its operation, colour and
// alpha apart; a stage with no texture samples white. Then the alpha test and vertex fog, whose factor comes from
// the specular alpha (0 without specular, so fogged pixels take the fog colour and keep their alpha).
in vec4 v_diffuse;
in vec4 v_specular;
in vec4 v_tex0, v_tex1, v_tex2, v_tex3, v_tex4, v_tex5, v_tex6, v_tex7;

uniform sampler2D u_sampler0;
uniform sampler2D u_sampler1;
uniform sampler2D u_sampler2;
uniform sampler2D u_sampler3;
// The device compiles one program per combination of these settings, given as constants ahead of this text
// (stage_programs.cpp); the shader also builds on its own, with them as uniforms.
#ifndef STAGES_FIXED
uniform ivec4 u_bound;
uniform ivec4 u_colorop;
uniform ivec4 u_colorarg1;
uniform ivec4 u_colorarg2;
uniform ivec4 u_alphaop;
uniform ivec4 u_alphaarg1;
uniform ivec4 u_alphaarg2;
uniform ivec4 u_texindex;
uniform int u_specular_add;
uniform int u_fog;
uniform int u_alpha_func;
#endif
uniform vec4 u_tfactor;
uniform vec3 u_fog_color;
uniform float u_alpha_ref;

out vec4 o_color;

vec2 coords(int index) {
    vec4 t = v_tex0;
    if (index == 1) t = v_tex1;
    else if (index == 2) t = v_tex2;
    else if (index == 3) t = v_tex3;
    else if (index == 4) t = v_tex4;
    else if (index == 5) t = v_tex5;
    else if (index == 6) t = v_tex6;
    else if (index == 7) t = v_tex7;
    return t.xy;
}

vec4 argument(int arg, vec4 tex, vec4 current) {
    int sel = arg & 7;
    vec4 r = current;
    if (sel == 0) r = v_diffuse;
    else if (sel == 2) r = tex;
    else if (sel == 3) r = u_tfactor;
    else if (sel == 4) r = v_specular;
    if ((arg & 0x10) != 0) r = 1.0 - r;
    if ((arg & 0x20) != 0) r = vec4(r.a);
    return r;
}

vec4 operation(int op, vec4 a, vec4 b) {
    if (op == 2) return a;
    if (op == 3) return b;
    if (op == 4) return a * b;
    if (op == 5) return clamp(2.0 * a * b, 0.0, 1.0);
    if (op == 6) return clamp(4.0 * a * b, 0.0, 1.0);
    if (op == 7) return clamp(a + b, 0.0, 1.0);
    if (op == 8) return clamp(a + b - 0.5, 0.0, 1.0);
    if (op == 9) return clamp(2.0 * (a + b - 0.5), 0.0, 1.0);
    if (op == 10) return clamp(a - b, 0.0, 1.0);
    return a * b;
}

vec4 stage(int s, vec4 tex, vec4 current) {
    vec4 c = operation(u_colorop[s], argument(u_colorarg1[s], tex, current), argument(u_colorarg2[s], tex, current));
    float a = current.a;
    if (u_alphaop[s] != 1)
        a = operation(u_alphaop[s], argument(u_alphaarg1[s], tex, current), argument(u_alphaarg2[s], tex, current)).a;
    return vec4(c.rgb, a);
}

bool passes(float alpha) {
    float a = floor(alpha * 255.0 + 0.5);
    if (u_alpha_func == 1) return false;
    if (u_alpha_func == 2) return a < u_alpha_ref;
    if (u_alpha_func == 3) return a == u_alpha_ref;
    if (u_alpha_func == 4) return a <= u_alpha_ref;
    if (u_alpha_func == 5) return a > u_alpha_ref;
    if (u_alpha_func == 6) return a != u_alpha_ref;
    if (u_alpha_func == 7) return a >= u_alpha_ref;
    return true;
}

void main() {
    vec4 current = v_diffuse;
    if (u_colorop[0] != 1) {
        vec4 t = u_bound[0] == 1 ? texture(u_sampler0, coords(u_texindex[0])) : vec4(1.0);
        current = stage(0, t, current);
        if (u_colorop[1] != 1) {
            t = u_bound[1] == 1 ? texture(u_sampler1, coords(u_texindex[1])) : vec4(1.0);
            current = stage(1, t, current);
            if (u_colorop[2] != 1) {
                t = u_bound[2] == 1 ? texture(u_sampler2, coords(u_texindex[2])) : vec4(1.0);
                current = stage(2, t, current);
                if (u_colorop[3] != 1) {
                    t = u_bound[3] == 1 ? texture(u_sampler3, coords(u_texindex[3])) : vec4(1.0);
                    current = stage(3, t, current);
                }
            }
        }
    }
    if (u_specular_add == 1) current.rgb = clamp(current.rgb + v_specular.rgb, 0.0, 1.0);
    if (!passes(current.a)) discard;
    if (u_fog == 1) current.rgb = mix(u_fog_color, current.rgb, v_specular.a);
    o_color = current;
}
