// Units on the battle grid made in a line, and a bound world to put them in. The battle rules are pure logic over
// the save block's records: tests build their units here, script the random sources (random_script.hpp) and read
// what the stand-ins of the battle scene and the quests recorded.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

// Binds and zeroes the save block, empties the stand-ins' calls and answers and the battle rules' shared lists and
// logs, and switches the damage numbers on. The current place is the home field (no mission, no stage mask), its
// first-time notices read.
void battle_world_clear();
// One frame of the battle scene's effects as the field runs them: the dispatch, then the unit drawing, which steps
// each unit's attached effect (without a picture).
void battle_effects_frame();

// A unit in a line, written into the bound save block:
//   BattleUnit(683).side(2).level(5).cell(3, 2).stat(0, 500).status(35, 3).make()
// It starts as UnitSpec (data_fixtures.hpp) makes a unit of the kind, with a maximum HP of 100 and MP of 10 unless
// stat() says otherwise; its battle values are its final values (stat() sets both, battle() the battle value
// alone), HP and MP start at the battle maxima, and it stands (state 4). A party unit (side 1) joins deploy_list and a
// guest (side 12) deploy_guest_list unless listed(false). Party units and guests take the player's bank, every other
// side the stage bank, unless slot() says otherwise.
class BattleUnit {
public:
    explicit BattleUnit(int32_t kind = 8) : kind_(kind) {}
    BattleUnit& side(uint32_t v) { return set(side_, v); }
    BattleUnit& id(int32_t v) { return set(id_, v); }
    BattleUnit& slot(int32_t v) { return set(slot_, v); }
    BattleUnit& level(int64_t v) { return set(level_, v); }
    BattleUnit& cell(int32_t col, int32_t row) { return set(cell_, std::make_pair(col, row)); }
    BattleUnit& state(uint32_t v) { return set(state_, v); }
    BattleUnit& stat(int32_t index, int64_t value);
    BattleUnit& battle(int32_t index, int64_t value);
    BattleUnit& hp(int64_t v) { return set(hp_, v); }
    BattleUnit& mp(int64_t v) { return set(mp_, v); }
    BattleUnit& status(int32_t id, int32_t turns = 100, int32_t level = 1, int32_t value = 0);
    BattleUnit& action_class(uint32_t v) { return set(class_, static_cast<int64_t>(v)); }
    BattleUnit& away() { return set(away_, true); }
    BattleUnit& marked() { return set(marked_, true); } // the encounter mark
    BattleUnit& listed(bool v) { return set(listed_, v); }
    // The special skill list (abilities the unit has) and the selected skill, its active action.
    BattleUnit& specials(const std::vector<int32_t>& ids) { return set(specials_, ids); }
    BattleUnit& skill(int32_t id) { return set(skill_, id); }
    // Entries 0.. of the current skill set (set 0).
    BattleUnit& skills(const std::vector<int32_t>& ids) { return set(skills_, ids); }
    // An equipment counter by attribute, as the recompute of the unit counts them from what it wears.
    BattleUnit& counter(uint32_t n, uint16_t value) {
        counters_.emplace_back(n, value);
        return *this;
    }
    // The automatic-unit flag: the unit acts on its own (as enemies do).
    BattleUnit& automatic() { return set(automatic_, true); }
    // Items worn, each from the bag into the slot of its type (as UnitSpec::equip).
    BattleUnit& equip(const std::vector<int32_t>& items) { return set(items_, items); }
    uint8_t* make() const;

private:
    template <typename T, typename V> BattleUnit& set(T& field, V v) {
        field = v;
        return *this;
    }
    int32_t kind_;
    uint32_t side_ = 1, state_ = 4;
    int32_t id_ = -1, slot_ = -1, skill_ = 0;
    int64_t level_ = 1, hp_ = -1, mp_ = -1, class_ = -1;
    std::pair<int32_t, int32_t> cell_{0, 0};
    bool away_ = false, marked_ = false, listed_ = true, automatic_ = false;
    std::vector<std::pair<int32_t, int64_t>> stats_, battle_;
    std::vector<int32_t> specials_, items_, skills_;
    std::vector<std::pair<uint32_t, uint16_t>> counters_;
    struct Status {
        int32_t id, turns, level, value;
    };
    std::vector<Status> statuses_;
};

// The unit id of a record (-1 for none).
int32_t unit_id(const uint8_t* unit);
// Writes the stage strip's attribute of a battle cell (the strip's first visible column as it stands).
void strip_cell_attr_set(int32_t cell, uint32_t attr);
// Puts the unit into deploy_list / deploy_guest_list.
void deploy_list_add(const uint8_t* unit);
void deploy_guest_list_add(const uint8_t* unit);
