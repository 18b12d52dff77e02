#include "quest/screens/map_status_labels.hpp"

#include <iterator>

#include "battle/rules/btl_status.hpp"

// Each label names what the battle rules make the status do: the raises of the three stat pairs and the other helps
// stand in the good list; the bad list holds what the cure of ailments takes away (the lowerings among them) and the
// states that stop a unit or leave it open.
const MAP_STATUS_LABEL map_status_good[] = {
    {kStatusAttackUp, {"攻", "攻撃", "攻撃アップ"}},  {kStatusSpeedUp, {"速", "加速", "速さアップ"}},
    {kStatusDefenceUp, {"堅", "堅守", "守備アップ"}}, {kStatusTenth, {"壁", "鉄壁", "鉄壁"}},
    {kStatusReflect, {"反", "反射", "呪文反射"}},     {kStatusTension, {"気", "気合", "テンション"}},
    {kStatusEvasion, {"避", "回避", "回避アップ"}},   {kStatusProtector, {"守", "守護", "かばう"}},
    {kStatusDoubleHeal, {"癒", "回復", "回復２倍"}},  {kStatusHalve, {"半", "半減", "ダメ半減"}},
    {kStatusDoubleSpell, {"連", "連呪", "呪文２回"}}, {kStatusGuardOnce, {"防", "防御", "ガード"}},
    {kStatusDodge, {"見", "見切", "見切り"}},
};
const int32_t map_status_good_count = static_cast<int32_t>(std::size(map_status_good));

const MAP_STATUS_LABEL map_status_bad[] = {
    {kStatusAttackDown, {"弱", "弱体", "攻撃ダウン"}},
    {kStatusSpeedDown, {"鈍", "鈍足", "速さダウン"}},
    {kStatusDefenceDown, {"脆", "脆弱", "守備ダウン"}},
    {kStatusBlind, {"暗", "暗闇", "目くらまし"}},
    {kStatusConfused, {"混", "混乱", "混乱"}},
    {kStatusParalysed, {"痺", "麻痺", "マヒ"}},
    {kStatusPoison, {"毒", "毒", "毒"}},
    {kStatusSleep, {"眠", "眠り", "眠り"}},
    {kStatusNoSpells, {"封", "魔封", "魔封じ"}},
    {kStatusCharmed, {"魅", "魅了", "魅了"}},
    {41, {"凍", "凍結", "凍結"}},
    {42, {"止", "停止", "時間停止"}},
    {43, {"踊", "踊り", "踊り"}},
    {kStatusArmourBroken, {"鎧", "鎧砕", "鎧くだき"}},
    {kStatusExposed, {"隙", "無防", "無防備"}},
};
const int32_t map_status_bad_count = static_cast<int32_t>(std::size(map_status_bad));

const char* const map_status_strength[4] = {"５", "２０", "５０", "１００"};
