#version 330 core
// The "TShader" technique: a bicubic (Catmull-Rom) filter over the 4 x 4 texels around each pixel. The tap half a
// texel up and left of the pixel (set 5) gives the position; the texels are sampled at their centres, so the
// stage's addressing mode decides what lies beyond the edges.
in vec4 v_diffuse;
in vec4 v_specular;
in vec4 v_tex5;

uniform sampler2D u_sampler0;
uniform vec4 vSize; // texture width and height
uniform vec4 d2u;   // two texels in u: the step to the neighbourhood's right half

out vec4 o_color;

vec4 weights(float t) {
    float t2 = t * t, t3 = t2 * t;
    return vec4(-0.5 * t3 + t2 - 0.5 * t, 1.5 * t3 - 2.5 * t2 + 1.0, -1.5 * t3 + 2.0 * t2 + 0.5 * t,
                0.5 * t3 - 0.5 * t2);
}

void main() {
    vec2 size = max(vSize.xy, vec2(1.0));
    vec2 pos = v_tex5.xy * size; // texel units from the first texel's centre
    vec2 base = floor(pos);
    vec2 f = pos - base;
    vec4 wx = weights(f.x), wy = weights(f.y);
    vec2 step_right = vec2(d2u.x, 0.0);
    vec4 sum = vec4(0.0);
    for (int y = 0; y < 4; y++) {
        vec2 left = (base + vec2(-1.0, float(y) - 1.0) + 0.5) / size;
        vec2 next = left + vec2(1.0, 0.0) / size;
        vec4 row = wx.x * texture(u_sampler0, left) + wx.y * texture(u_sampler0, next) +
                   wx.z * texture(u_sampler0, left + step_right) + wx.w * texture(u_sampler0, next + step_right);
        sum += wy[y] * row;
    }
    o_color = clamp(sum, 0.0, 1.0);
}
