/*
 * Turns a client id into table answers for generated quests: variant, place, stage and events.
 * Most lookups use quest_area_index to get a table row, while the places are searched by the
 * client id itself. Finding a stage takes two steps: quest_area_pick draws a place type, and
 * quest_area_pick_map draws one of its stages. The tables are constant and nothing is kept between
 * calls, so only the random draws and the stage data change a result.
 */
#include "quest/quest_clients.hpp"

#include <vector>

#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "platform/bytes.hpp"
#include "shell/common/random.hpp"

namespace {

// Packs the set into a mask with one bit per variant, so {0, 5} becomes 1 + 32 = 33. Values must
// stay within 0..31 to fit the word.
constexpr uint32_t variants(std::initializer_list<int32_t> set) {
    uint32_t bits = 0;
    for (int32_t v : set) bits |= 1u << v;
    return bits;
}
constexpr int32_t kVariants = 23;
// Per client, the variants (0..22) a new quest may take.
constexpr uint32_t kClientVariants[kClientCount] = {
    0,
    0,
    0,
    variants({0, 5, 19, 20}),
    variants({0, 5, 19, 20}),
    variants({0, 1, 3, 5, 20, 22}),
    variants({0, 1, 3, 5, 19, 20, 22}),
    variants({5, 19, 20, 22}),
    variants({5, 20}),
    variants({5, 20}),
    variants({0, 5}),
    variants({0, 5, 9}),
    variants({0, 5, 9}),
    variants({0, 1, 3, 5, 10, 14}),
    variants({0, 1, 3, 5, 20, 22}),
    variants({0, 1, 3, 5, 20, 22}),
    variants({0, 3, 5, 20, 22}),
    variants({0, 5, 20, 22}),
    variants({0, 5, 20, 22}),
    variants({0, 5, 20, 22}),
    variants({0, 1, 5, 20, 22}),
    variants({0, 1, 5, 20}),
    variants({5, 10, 20}),
    variants({5, 9, 10, 20, 22}),
    variants({0, 1, 20}),
};

// An accept of 0 marks a column the client does not offer, so a real acceptance event must be
// non-zero.
struct EventPair {
    int16_t accept, win;
};
// Per client and column j (quest kinds j + 2 and j + 12): the events at acceptance and at victory; a client
// offers the kinds of the columns whose acceptance event is set.
constexpr EventPair kClientEvents[kClientCount][7] = {
    {{164, 165}, {166, 167}, {168, 169}, {170, 171}, {172, 173}, {174, 175}, {}},
    {{}, {176, 177}, {178, 179}, {180, 181}, {}, {}, {}},
    {},
    {{182, 183}, {}, {184, 185}, {}, {186, 187}, {188, 189}, {188, 189}},
    {{190, 191}, {}, {}, {}, {192, 193}, {194, 195}, {194, 195}},
    {{}, {196, 197}, {198, 199}, {200, 201}, {}, {}, {}},
    {{202, 203}, {204, 205}, {}, {206, 207}, {}, {}, {}},
    {{}, {208, 209}, {210, 211}, {212, 213}, {}, {}, {}},
    {{214, 215}, {216, 217}, {218, 219}, {220, 221}, {}, {}, {}},
    {{}, {222, 223}, {224, 225}, {}, {}, {}, {}},
    {{226, 227}, {}, {228, 229}, {}, {230, 231}, {}, {}},
    {{232, 233}, {}, {}, {}, {}, {}, {}},
    {{}, {234, 235}, {236, 237}, {}, {}, {}, {}},
    {{238, 239}, {}, {}, {}, {}, {240, 241}, {}},
    {{242, 243}, {244, 245}, {}, {}, {}, {}, {}},
    {{246, 247}, {248, 249}, {}, {}, {}, {}, {}},
    {{}, {250, 251}, {}, {252, 253}, {}, {}, {}},
    {{254, 255}, {256, 257}, {}, {}, {}, {}, {}},
    {{}, {258, 259}, {}, {}, {}, {}, {}},
    {{}, {}, {260, 261}, {}, {}, {}, {}},
    {{262, 263}, {}, {264, 265}, {}, {}, {}, {}},
    {{266, 267}, {268, 269}, {270, 271}, {}, {}, {}, {}},
    {{}, {}, {272, 273}, {}, {}, {}, {}},
    {{}, {276, 277}, {}, {}, {}, {}, {}},
    {{280, 281}, {282, 283}, {}, {}, {284, 285}, {}, {}},
};

struct ClientPlaces {
    int32_t client;
    int32_t places[9]; // -1 ends the list
};
// The places each client sends the party to; a negative client ends the table.
constexpr ClientPlaces kClientPlaces[] = {
    {268, {1, 2, 3, 5, 8, 9, -1}},
    {271, {1, 2, 3, 5, -1}},
    {272, {1, 5, -1}},
    {274, {3, 4, 5, -1}},
    {276, {3, 4, 5, -1}},
    {278, {3, 4, 5, -1}},
    {279, {3, 4, 5, -1}},
    {281, {1, 2, 3, 5, 9, 8, -1}},
    {282, {5, 6, 7, -1}},
    {283, {1, 4, 3, 5, -1}},
    {285, {5, 6, -1}},
    {288, {1, 2, 3, 5, 9, 8, -1}},
    {289, {5, 7, -1}},
    {292, {5, -1}},
    {-1, {-1}},
};
constexpr int32_t kPlaceFallback = 7;

// Both ends are included, and a first of 0 marks an unused run.
struct StageRun {
    int16_t first, last;
};
// Per place type 1..15, the stages in runs of consecutive ids.
constexpr int32_t kPlaceTypes = 15;
// Row 0 stays empty so that a place type indexes its row directly. Row 2 holds 111..117 and
// 121..127, 14 stages in all.
constexpr StageRun kPlaceStages[kPlaceTypes + 1][5] = {
    {},
    {{141, 147}, {151, 157}, {161, 167}},
    {{111, 117}, {121, 127}},
    {{1, 7}, {11, 17}, {21, 27}, {31, 37}},
    {{11, 17}, {41, 47}, {51, 57}, {61, 67}, {71, 77}},
    {{11, 17}},
    {{1, 7}},
    {{1, 7}},
    {{81, 87}, {91, 97}, {101, 107}},
    {{201, 207}},
    {{189, 189}},
    {{199, 199}},
    {{179, 179}},
    {{188, 188}},
    {{198, 198}},
    {{178, 178}},
};
constexpr int32_t kStageFallback = 1;

// Both kind ranges share the seven columns: for client 271, kinds 4 and 14 both reach row 3,
// column 2, which is {184, 185}. Kinds outside the two ranges and unlisted clients give nullptr; a
// column that is not offered still gives a pair, of zeros.
const EventPair* event_pair(int32_t client, int32_t kind) {
    const int32_t c = quest_area_index(client);
    int32_t j = -1;
    if (kind >= 2 && kind <= 8) j = kind - 2;
    if (kind >= 12 && kind <= 18) j = kind - 12;
    return c >= 0 && j >= 0 ? &kClientEvents[c][j] : nullptr;
}

// A stage without a parameter record counts as unusable, so the runs may name ids that have none.
bool stage_usable(int32_t stage) {
    const uint8_t* s = stage_para_get(stage);
    return s && plat::rd_u32(s, STAGEP::OFF_GENERATED_OK) != 0;
}

} // namespace

// 268 gives 0 and 292 gives 24. Any other id gives -1, which must be tested before indexing a
// table.
int32_t quest_area_index(int32_t client) {
    return client >= kClientFirst && client < kClientFirst + kClientCount ? client - kClientFirst : -1;
}

// Expands the client's mask into a list and draws from it with one random number. An unlisted
// client or an empty mask, as in the first three rows, gives 0 without a draw.
int32_t quest_area_pick_slot(int32_t client) {
    const int32_t c = quest_area_index(client);
    if (c < 0) return 0;
    std::vector<int32_t> set;
    for (int32_t v = 0; v < kVariants; v++)
        if (kClientVariants[c] & (1u << v)) set.push_back(v);
    return set.empty() ? 0 : set[rnd_get() % set.size()];
}

int32_t quest_area_pick(int32_t client) {
    // The scan relies on the closing row with client -1 to stop.
    for (const ClientPlaces* p = kClientPlaces; p->client >= 0; p++) {
        if (p->client != client) continue;
        int32_t n = 0;
        while (n < 9 && p->places[n] >= 0) n++;
        return n ? p->places[rnd_get() % n] : kPlaceFallback;
    }
    return kPlaceFallback;
}

// Each usable stage of the place goes into one list, so a long run weighs more than a short one.
// The list is built anew on each call because usability is read from the stage data.
int32_t quest_area_pick_map(int32_t place) {
    if (place < 1 || place > kPlaceTypes) return kStageFallback;
    std::vector<int32_t> stages;
    for (const StageRun& run : kPlaceStages[place])
        for (int32_t s = run.first; run.first > 0 && s <= run.last; s++)
            if (stage_usable(s)) stages.push_back(s);
    return stages.empty() ? kStageFallback : stages[rnd_get() % stages.size()];
}

int32_t quest_area_fixed_def(int32_t client, int32_t kind) {
    const EventPair* e = event_pair(client, kind);
    return e ? e->accept : 0;
}

int32_t quest_area_fixed_def2(int32_t client, int32_t kind) {
    const EventPair* e = event_pair(client, kind);
    return e ? e->win : 0;
}
