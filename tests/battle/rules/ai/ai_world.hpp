// The battle rules' world for the enemy AI's tests: a melee blow every unit knows, units in a line, and the acting
// unit's maps and target list built as the battle scene builds them before it asks the AI.
#pragma once
#include "../rules_world.hpp"
#include "battle/rules/btl_area.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_move.hpp"
#include "battle/scene/btl_scene_services.hpp"

class AiWorld : public RulesWorld {
protected:
    static constexpr int32_t kAttack = 2, kDefence = 3, kMove = 12, kReach = 13;
    static constexpr int32_t kBlow = 1; // a physical blow at any foe within the first reach value
    void SetUp() override {
        RulesWorld::SetUp();
        action(kBlow).effect(1).area(5).target_kind(3);
    }
    // An enemy (attack 60) that acts on its own with the blow, its movement and reach; a party unit of defence 20,
    // whose blow is as strong. Both sides take blows in full.
    static uint8_t* enemy(int32_t col, int32_t row, int64_t move = 3, int64_t reach = 1) {
        return unguarded(BattleUnit(30)
                             .side(2)
                             .cell(col, row)
                             .stat(kAttack, 60)
                             .stat(kMove, move)
                             .stat(kReach, reach)
                             .skill(kBlow)
                             .automatic()
                             .make());
    }
    static uint8_t* member(int32_t col, int32_t row) {
        return unguarded(BattleUnit(8).side(1).cell(col, row).stat(kAttack, 60).stat(kDefence, 20).skill(kBlow).make());
    }
    // The unit acts: its maps, marks and targets as the battle scene builds them.
    static void acting(uint8_t* u) {
        btl_actor = unit_id(u);
        btl_move_range_build(u);
        btl_target_cells_mark(u);
    }
};
