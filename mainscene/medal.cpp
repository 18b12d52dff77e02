// The medal card and the exchange stock in the world record.
#include "mainscene/medal.hpp"

#include "data/bag.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"

namespace {

// Keeps the medal card and the exchange stock as words and cells of the world record. The mode
// word decides whether progress is a plain counter or a set of filled cells, and handed_in() hides
// that difference from the rules. Callers ask medal_can_add() or medal_exchange_ok() first and
// then call medal_add(), which does not check the number of medals found.
constexpr int32_t kExchangeCost = 3;

// Reads sys_para unchecked, like the other helpers here; the public functions test it first.
bool card_mode() {
    return plat::rd_u32(sys_para, SP::OFF_MEDAL_MODE) != 0;
}
uint8_t* cells() {
    return sys_para + SP::OFF_MEDAL_CELLS;
}
int32_t filled_cells() {
    int32_t n = 0;
    for (int32_t i = 0; i < kMedalPlaces; i++) n += cells()[i] != 0;
    return n;
}
// kMedalPlaces when every cell is filled.
int32_t first_empty_cell() {
    int32_t i = 0;
    while (i < kMedalPlaces && cells()[i] != 0) i++;
    return i;
}
// What the hand-in rules compare: the recount on a card of cells, the counter otherwise.
int64_t handed_in() {
    return plat::rd_i32(sys_para, card_mode() ? SP::OFF_MEDAL_RECOUNT : SP::OFF_MEDAL_COUNTER);
}

} // namespace

int32_t medal_count() {
    if (!sys_para) return 0;
    return card_mode() ? filled_cells() : plat::rd_i32(sys_para, SP::OFF_MEDAL_COUNTER);
}

bool medal_is_full() {
    return medal_count() >= kMedalPlaces;
}

int32_t medal_can_add() {
    if (!sys_para) return 0;
    const int64_t in = handed_in();
    // With 7 found and 6 handed in one more can go in; with 7 and 7 none can.
    return in < kMedalPlaces && plat::rd_i32(sys_para, SP::OFF_MEDALS) > in;
}

int32_t medal_reward_item(int32_t place) {
    if (!sys_para) return 0;
    // A negative place means the next free one.
    if (place < 0) place = first_empty_cell();
    const uint8_t* list = list_data_find(kMedalRewardList);
    if (!list || place >= list_data_count(list)) return 0;
    return list_data_id(list, place);
}

void medal_add() {
    if (!sys_para) return;
    if (handed_in() < kMedalPlaces) {
        if (card_mode()) {
            const int32_t cell = first_empty_cell();
            if (cell < kMedalPlaces) cells()[cell] = 1;
            // Counted afresh from the cells, so the stored number cannot drift away from them.
            plat::wr_i32(sys_para, SP::OFF_MEDAL_RECOUNT, filled_cells());
        } else {
            plat::wr_i32(sys_para, SP::OFF_MEDAL_COUNTER, plat::rd_i32(sys_para, SP::OFF_MEDAL_COUNTER) + 1);
        }
        return;
    }
    const int32_t stock = plat::rd_i32(sys_para, SP::OFF_MEDALS_BEYOND25);
    // A stock of 7 goes to 4, then 1, and then stays at 1.
    if (stock >= kExchangeCost) plat::wr_i32(sys_para, SP::OFF_MEDALS_BEYOND25, stock - kExchangeCost);
}

int32_t medal_exchange_ok() {
    if (!sys_para || plat::rd_i32(sys_para, SP::OFF_MEDALS_BEYOND25) < kExchangeCost) return 0;
    const uint8_t* list = list_data_find(kMedalExchangeList);
    for (int32_t i = 0; i < list_data_count(list); i++)
        if (bag_can_add(list_data_id(list, i))) return 1;
    return 0;
}
