#include "quest/screens/map_status_labels.hpp"

#include <iterator>

// Each label names what the battle rules make the status do. The raises of the three stat pairs (attack 9, speed
// 12, defence 17) and the other helps stand in the good list; the bad list holds what the cure of ailments takes
// away (the lowerings 10, 13 and 18 among them: blindness 24 halves the hit chance, 35 costs HP every turn) and
// the states that stop a unit or leave it open.
const MAP_STATUS_LABEL map_status_good[] = {
    {9, {"攻", "攻撃", "攻撃アップ"}},  {12, {"速", "加速", "速さアップ"}}, {17, {"堅", "堅守", "守備アップ"}},
    {52, {"壁", "鉄壁", "鉄壁"}},       {56, {"反", "反射", "呪文反射"}},   {69, {"気", "気合", "テンション"}},
    {71, {"避", "回避", "回避アップ"}}, {78, {"守", "守護", "かばう"}},     {85, {"癒", "回復", "回復２倍"}},
    {88, {"半", "半減", "ダメ半減"}},   {89, {"連", "連呪", "呪文２回"}},   {166, {"防", "防御", "ガード"}},
    {167, {"見", "見切", "見切り"}},
};
const int32_t map_status_good_count = static_cast<int32_t>(std::size(map_status_good));

const MAP_STATUS_LABEL map_status_bad[] = {
    {10, {"弱", "弱体", "攻撃ダウン"}}, {13, {"鈍", "鈍足", "速さダウン"}}, {18, {"脆", "脆弱", "守備ダウン"}},
    {24, {"暗", "暗闇", "目くらまし"}}, {33, {"混", "混乱", "混乱"}},       {34, {"痺", "麻痺", "マヒ"}},
    {35, {"毒", "毒", "毒"}},           {37, {"眠", "眠り", "眠り"}},       {39, {"封", "魔封", "魔封じ"}},
    {40, {"石", "石化", "石化"}},       {41, {"凍", "凍結", "凍結"}},       {42, {"止", "停止", "時間停止"}},
    {43, {"踊", "踊り", "踊り"}},       {74, {"鎧", "鎧砕", "鎧くだき"}},   {75, {"隙", "無防", "無防備"}},
};
const int32_t map_status_bad_count = static_cast<int32_t>(std::size(map_status_bad));

const char* const map_status_strength[4] = {"５", "２０", "５０", "１００"};
