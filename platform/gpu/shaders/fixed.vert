#version 330 core
// Vertices as the engine sends them. Pre-transformed ones carry render-target pixels whose centres sit on whole
// numbers, so half a pixel is added before the move to clip space; rhw is kept for perspective-correct mapping, and
// their z (0..1) is the depth itself, as for every other vertex.
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_diffuse;
layout(location = 2) in vec4 a_specular;
layout(location = 3) in vec4 a_tex[8];

uniform int u_pretransformed;
uniform vec2 u_target_size;
uniform float u_pixel_nudge; // points and lines: a hair up and left, so a pixel corner goes to the upper-left pixel
uniform mat4 u_world_view_proj;

out vec4 v_diffuse;
out vec4 v_specular;
// One varying per coordinate set, so that those a fragment stage never reads are dropped when linking.
out vec4 v_tex0, v_tex1, v_tex2, v_tex3, v_tex4, v_tex5, v_tex6, v_tex7;

void main() {
    if (u_pretransformed == 1) {
        float w = a_position.w > 0.0 ? 1.0 / a_position.w : 1.0;
        vec2 ndc = (a_position.xy + 0.5 - u_pixel_nudge) / u_target_size * 2.0 - 1.0;
        gl_Position = vec4(ndc * w, (2.0 * a_position.z - 1.0) * w, w);
    } else {
        // Row vectors times world, view and projection; depth 0..1 and y pointing up as the engine expects.
        vec4 c = u_world_view_proj * vec4(a_position.xyz, 1.0);
        gl_Position = vec4(c.x, -c.y, 2.0 * c.z - c.w, c.w);
    }
    v_diffuse = a_diffuse;
    v_specular = a_specular;
    v_tex0 = a_tex[0];
    v_tex1 = a_tex[1];
    v_tex2 = a_tex[2];
    v_tex3 = a_tex[3];
    v_tex4 = a_tex[4];
    v_tex5 = a_tex[5];
    v_tex6 = a_tex[6];
    v_tex7 = a_tex[7];
}
