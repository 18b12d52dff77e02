// The hatching of a warmed egg, run by the field's player phase: the news, the name the player gives the newborn,
// and the newborn and its warmers set free.
#pragma once
#include <cstdint>

#include "castle/castle_services.hpp"

struct SPR_DATA;
struct TEX_DATA;

enum HatchState : int32_t { kHatchNews = 0, kHatchNaming = 10, kHatchNamed = 20, kHatchOver = 30 };

struct TAMAGO_HATCH {
    int32_t state;
    SPR_DATA* portrait;
    TEX_DATA* portrait_tex;
};
extern TAMAGO_HATCH tamago_hatch;

// Releases the portrait.
void tamago_hatch_free();
