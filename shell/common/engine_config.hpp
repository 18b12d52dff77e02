// The engine's start-up configuration.
#pragma once
#include <cstdint>

struct ENGINE_CONFIG {
    void* instance;
    char window_title[260]; // also the window-class name and the single-instance lock's name
    int32_t screen_width, screen_height;
    uint8_t windowed;
    int32_t view_width, view_height;
    float scale_x, scale_y;
    float scale2_x, scale2_y; // the pair the 2D batches read
    float draw_offset_x, draw_offset_y;
    int32_t target_fps;
    uint8_t title_stats;
    uint8_t show_cursor;
    uint32_t services; // input 0x01, sound 0x02, music 0x04, media 0x08, MCI 0x10, fibers 0x20
    uint8_t window_active;
    int64_t perf_frequency;
};

constexpr uint32_t kServiceInput = 0x01;
constexpr uint32_t kServiceSound = 0x02;
constexpr uint32_t kServiceMusic = 0x04;
constexpr uint32_t kServiceMedia = 0x08;
constexpr uint32_t kServiceMci = 0x10;
constexpr uint32_t kServiceFibers = 0x20;

extern ENGINE_CONFIG engine_config;
