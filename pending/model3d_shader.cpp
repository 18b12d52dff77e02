// Stand-in for the model engine's shaders until it is built: no effect text can be made yet.
#include "model3d/shader.hpp"
#include "pending/call_record.hpp"

void CShader::OnLostDevice() {
    stand_in_record("CShader::OnLostDevice");
}
void CShader::OnResetDevice() {
    stand_in_record("CShader::OnResetDevice");
}
bool CShader::GenerateSource(uint32_t, uint32_t, uint32_t, uint32_t) {
    stand_in_record("CShader::GenerateSource");
    return false;
}
