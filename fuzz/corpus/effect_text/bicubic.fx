// bicubic stretch
float4 vSize;           /* texture size */
float4 d2u = {0, 0, 0, 0};
texture tex0;
sampler s0 = sampler_state { Texture = <tex0>; AddressU = WRAP; };
struct VS_OUT { float4 pos : POSITION; float2 t0 : TEXCOORD0; };
float4 PS(VS_OUT i) : COLOR { return tex2D(s0, i.t0); }
technique TShader {
    pass P0 { PixelShader = compile ps_2_0 PS(); }
}
technique Plain { pass A {} pass B {} }
