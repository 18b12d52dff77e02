technique TShader { pass P0 { } }
