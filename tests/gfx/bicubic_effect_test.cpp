// The demo data's scaling effect text names what the engine asks of it.
#include <gtest/gtest.h>

#include <string>

#include "effect_archive.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/gpu/effect.hpp"

namespace {

namespace gpu = plat::gpu;

// Compiles the effect text on a null device, looks up one technique and two parameters by name,
// then starts the technique to count its passes. The effect is made from the device and the device
// from the Direct3D object, so they are released in the opposite order, and null devices are
// switched off last.
TEST(BicubicEffectText, NamesTheTechniqueItsPassAndBothParameters) {
    std::string text = demo_effect_text();
    ASSERT_FALSE(text.empty());
    gpu::use_null_devices(true);
    gpu::Direct3D* d3d = gpu::create_direct3d(32);
    gpu::PresentParameters pp{};
    pp.BackBufferWidth = 64;
    pp.BackBufferHeight = 64;
    pp.BackBufferFormat = gpu::FMT_X8R8G8B8;
    pp.Windowed = 1;
    gpu::Device* dev = nullptr;
    ASSERT_EQ(d3d->CreateDevice(0, gpu::DEVTYPE_HAL, nullptr, gpu::CREATE_MIXED_VERTEXPROCESSING, &pp, &dev), gpu::OK);
    gpu::Effect* fx = nullptr;
    std::string errors;
    // The messages gathered in errors are printed if the text does not compile.
    ASSERT_EQ(gpu::CreateEffect(dev, text.data(), static_cast<uint32_t>(text.size()), nullptr, nullptr,
                                gpu::SHADER_DEBUG, nullptr, &fx, &errors),
              gpu::OK)
        << errors;
    EXPECT_NE(fx->GetTechniqueByName("TShader"), nullptr);
    EXPECT_NE(fx->GetParameterByName(nullptr, "vSize"), nullptr);
    EXPECT_NE(fx->GetParameterByName(nullptr, "d2u"), nullptr);
    uint32_t passes = 0;
    // Begin counts the passes of the technique currently set, so SetTechnique has to come first.
    ASSERT_EQ(fx->SetTechnique(fx->GetTechniqueByName("TShader")), gpu::OK);
    ASSERT_EQ(fx->Begin(&passes, 0), gpu::OK);
    EXPECT_EQ(passes, 1u);
    fx->End();
    fx->Release();
    dev->Release();
    d3d->Release();
    gpu::use_null_devices(false);
}

} // namespace
