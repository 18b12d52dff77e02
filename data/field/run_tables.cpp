// The enemy kinds of the generated floors: per record the common kinds of its level block and perhaps a rare one,
// and the three chapter picks, all from the pick tables of the master data.
#include "data/run_tables.hpp"

#include <algorithm>
#include <iterator>
#include <vector>

#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "shell/common/random.hpp"

namespace {

constexpr int64_t kLevelCap = 2000;
constexpr int32_t kRecords = 100;
// Fields 0-2 of a record hold the common kinds, field 3 the rare one and field 4 the chapter pick.
constexpr int32_t kCommonFields = 3, kRareField = 3, kPickField = 4;
constexpr int32_t kChapterPickRecords[3] = {25, 50, 75};
constexpr int32_t kPicksLow = 1, kPicksHigh = 101, kRarePicksFirst = 240, kRarePicksLast = 269;
constexpr int32_t kChapterPicks = 280;
constexpr int32_t kRareSearchSteps = 99, kRareTries = 5;
// A draw that keeps meeting used candidates gives up after this many and takes the first unused one.
constexpr int32_t kRedrawLimit = 1000;

// Byte offset of a 4-byte field. Records are addressed by their number directly, and the code
// below fills numbers 1 to 100.
uint32_t field_off(int32_t record, int32_t field) {
    return SP::OFF_FLOOR_KINDS + SP::FLOOR_KIND_FIELDS * 4 * static_cast<uint32_t>(record) + 4 * field;
}
int32_t field(int32_t record, int32_t f) {
    return plat::rd_i32(sys_para, field_off(record, f));
}
void set_field(int32_t record, int32_t f, int32_t v) {
    plat::wr_i32(sys_para, field_off(record, f), v);
}
// A draw from 0 to n - 1, so n must be above zero. For n = 100 the low 16 bits give 0-35 very
// slightly more often, as 65536 is no multiple of 100.
int32_t roll(int32_t n) {
    return static_cast<int32_t>((rnd_get() & 0xFFFF) % static_cast<uint32_t>(n));
}

// Late chapters take their three picks from the rare kinds instead, each a different one.
void late_chapter_picks() {
    std::vector<int32_t> candidates;
    for (int32_t r = kRarePicksFirst; r <= kRarePicksLast; r++)
        for (int32_t v = 0; v < 2; v++)
            if (int32_t kind = pick20_value(r, v)) candidates.push_back(kind);
    // Duplicates stay in the candidates, where they make a kind likelier; the sorted copy only
    // counts how many different kinds there are.
    std::vector<int32_t> distinct = candidates;
    std::sort(distinct.begin(), distinct.end());
    if (std::unique(distinct.begin(), distinct.end()) - distinct.begin() < 3) return; // keep the chapter's own
    std::vector<int32_t> taken;
    const int32_t n = static_cast<int32_t>(candidates.size());
    auto used = [&](int32_t kind) { return std::find(taken.begin(), taken.end(), kind) != taken.end(); };
    for (int32_t record : kChapterPickRecords) {
        int32_t kind = candidates[static_cast<size_t>(roll(n))];
        for (int32_t tries = 1; used(kind) && tries < kRedrawLimit; tries++)
            kind = candidates[static_cast<size_t>(roll(n))];
        // At most two kinds are taken by now and at least three different ones exist, so the
        // search must find one.
        if (used(kind)) kind = *std::find_if(candidates.begin(), candidates.end(), [&](int32_t k) { return !used(k); });
        taken.push_back(kind);
        set_field(record, kPickField, kind);
    }
}

// Gives a right answer only once the pick fields of this build are set, which is why the rares are
// gathered after them.
bool is_chapter_pick(int32_t kind) {
    return std::any_of(std::begin(kChapterPickRecords), std::end(kChapterPickRecords),
                       [&](int32_t record) { return field(record, kPickField) == kind; });
}

// Every fifth record takes a rare kind, each kind once.
void rare_every_fifth(std::vector<int32_t>& rares) {
    const int32_t n = static_cast<int32_t>(rares.size());
    if (n == 0) return;
    for (int32_t record = 5; record <= 95; record += 5) {
        int32_t at = (roll(n) + 1) % n;
        // A zero marks an entry already handed out. The list holds at most 60 entries (30 rows of
        // 2), so 99 steps get round all of it.
        for (int32_t step = 0; step < kRareSearchSteps && rares[static_cast<size_t>(at)] == 0; step++)
            at = (at + 1) % n;
        if (rares[static_cast<size_t>(at)] == 0) continue;
        set_field(record, kRareField, rares[static_cast<size_t>(at)]);
        rares[static_cast<size_t>(at)] = 0;
    }
}

// The rare kinds still left go to records without one.
void rare_everywhere(std::vector<int32_t>& rares) {
    for (int32_t& kind : rares) {
        if (kind == 0) continue;
        int32_t record = 0;
        for (int32_t t = 0; t < kRareTries && record == 0; t++) {
            // Draws records 1 to 99, so record 100 gets no rare kind. Record number 0 means that
            // none has been found yet.
            const int32_t r = roll(kRecords - 1) + 1;
            if (field(r, kRareField) == 0) record = r;
        }
        const int32_t start = roll(kRecords - 1);
        for (int32_t i = 0; i < kRecords - 1 && record == 0; i++) {
            // Scans all 99 records from a random start and wraps: start 98 looks at record 99
            // first, then at record 1.
            const int32_t r = (start + i) % (kRecords - 1) + 1;
            if (field(r, kRareField) == 0) record = r;
        }
        if (record == 0) continue;
        set_field(record, kRareField, kind);
        kind = 0;
    }
}

void shuffle_commons() {
    for (int32_t pass = 0; pass < 2; pass++)
        for (int32_t k = 1; k <= kRecords; k++) {
            // Both sides of the swap use the same field, so a kind changes its record but keeps
            // its column, and none is lost or doubled.
            const int32_t f = roll(kCommonFields);
            const int32_t other = roll(kRecords) + 1;
            const int32_t a = field(k, f), b = field(other, f);
            set_field(k, f, b);
            set_field(other, f, a);
        }
}

} // namespace

void run_tables_build() {
    if (!sys_para) return;
    const int64_t level = std::min(plat::rd_i64(sys_para, SP::OFF_ADVENTURE_LEVEL), kLevelCap);
    // Clearing comes first because the rare placement takes a zero field as free.
    for (uint32_t i = 0; i < SP::FLOOR_KIND_RECORDS * SP::FLOOR_KIND_FIELDS; i++)
        plat::wr_u32(sys_para, SP::OFF_FLOOR_KINDS + 4 * i, 0);
    // A chapter read from a file stays a record number.
    const int32_t chapter = std::clamp(plat::rd_i32(sys_para, SP::OFF_CHAPTER), -kChapterPicks, 1 << 20);
    // Columns 0, 1 and 2 of the chapter's row go to records 25, 50 and 75; chapter 1 reads row
    // 281.
    for (int32_t i = 0; i < 3; i++)
        set_field(kChapterPickRecords[i], kPickField, pick20_value(chapter + kChapterPicks, i));
    // Runs after the chapter's own picks, which stay when there are too few different rares to
    // replace them.
    if (level >= 1001) late_chapter_picks();

    std::vector<int32_t> rares;
    for (int32_t r = kRarePicksFirst; r <= kRarePicksLast; r++)
        for (int32_t v = 0; v < 2; v++) {
            const int32_t kind = pick20_value(r, v);
            // The first column joins from level 201, the second from 301. Kinds already used as
            // chapter picks are left out, and so are zeros, which would read as handed out.
            if ((v == 0 ? level >= 201 : level >= 301) && kind != 0 && !is_chapter_pick(kind)) rares.push_back(kind);
        }
    if (level >= 201) rare_every_fifth(rares);
    // Between levels 201 and 400 the rares left over from the fifth records are dropped.
    if (level >= 401) rare_everywhere(rares);

    const int32_t first = level >= 101 ? kPicksHigh : kPicksLow;
    // Record k reads row first + k - 1: at level 150 record 7 starts from row 107, before the
    // shuffle moves its kinds.
    for (int32_t k = 1; k <= kRecords; k++)
        for (int32_t f = 0; f < kCommonFields; f++) set_field(k, f, pick20_value(first + k - 1, f));
    if (level >= 101) shuffle_commons();
}
