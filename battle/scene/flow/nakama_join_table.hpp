// The story event each companion joins with, by kind. The game plays it when she joins and the message compiler
// refuses such an event that adds nobody, so the two read the same table.
#pragma once
#include <cstdint>

struct NAKAMA_JOIN_EVENT {
    int32_t kind, event;
};

inline constexpr NAKAMA_JOIN_EVENT nakama_join_events[] = {
    {17, 340},  {157, 341}, {196, 342}, {30, 343},  {25, 344},  {155, 345}, {140, 346}, {41, 347},  {205, 348},
    {126, 349}, {221, 350}, {220, 351}, {258, 352}, {259, 353}, {260, 354}, {163, 355}, {164, 356}, {35, 357},
    {11, 358},  {51, 359},  {217, 360}, {231, 361}, {219, 362}, {6, 363},   {141, 364}, {15, 365},  {36, 366},
    {37, 367},  {53, 368},  {54, 369},  {109, 370}, {5, 371},   {120, 372}, {97, 373},  {494, 526}, {236, 374},
    {42, 375},  {44, 376},  {75, 377},  {153, 378}, {242, 379}, {39, 380},  {206, 381}, {40, 382},  {101, 383},
};
