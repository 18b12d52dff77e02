// Bicubic stretch of the captured screen. Each vertex carries eight taps of the 4 x 4 neighbourhood (the two left
// columns); the two right columns are the same taps moved by d2u (two texels to the right).
float4 vSize;                   // texture width and height in texels
float4 d2u = {0, 0, 0, 0};      // 2 / texture width in x
texture tex0;
sampler s0 = sampler_state { Texture = <tex0>; MinFilter = POINT; MagFilter = POINT; AddressU = WRAP; AddressV = WRAP; };

struct VS_IN {
    float4 pos : POSITIONT;
    float2 t0 : TEXCOORD0; float2 t1 : TEXCOORD1; float2 t2 : TEXCOORD2; float2 t3 : TEXCOORD3;
    float2 t4 : TEXCOORD4; float2 t5 : TEXCOORD5; float2 t6 : TEXCOORD6; float2 t7 : TEXCOORD7;
};

float4 weights(float f) {
    float4 w;
    w.x = ((-0.5 * f + 1.0) * f - 0.5) * f;
    w.y = (1.5 * f - 2.5) * f * f + 1.0;
    w.z = ((-1.5 * f + 2.0) * f + 0.5) * f;
    w.w = (0.5 * f - 0.5) * f * f;
    return w;
}

float4 PS(VS_IN i) : COLOR {
    float2 f = frac(i.t5 * vSize.xy - 0.5);
    float4 wx = weights(f.x);
    float4 wy = weights(f.y);
    float4 c0 = tex2D(s0, i.t0) * wy.x + tex2D(s0, i.t1) * wy.y + tex2D(s0, i.t2) * wy.z + tex2D(s0, i.t3) * wy.w;
    float4 c1 = tex2D(s0, i.t4) * wy.x + tex2D(s0, i.t5) * wy.y + tex2D(s0, i.t6) * wy.z + tex2D(s0, i.t7) * wy.w;
    float2 m = d2u.xy;
    float4 c2 = tex2D(s0, i.t0 + m) * wy.x + tex2D(s0, i.t1 + m) * wy.y + tex2D(s0, i.t2 + m) * wy.z +
                tex2D(s0, i.t3 + m) * wy.w;
    float4 c3 = tex2D(s0, i.t4 + m) * wy.x + tex2D(s0, i.t5 + m) * wy.y + tex2D(s0, i.t6 + m) * wy.z +
                tex2D(s0, i.t7 + m) * wy.w;
    return c0 * wx.x + c1 * wx.y + c2 * wx.z + c3 * wx.w;
}

technique TShader {
    pass P0 { PixelShader = compile ps_3_0 PS(); }
}
