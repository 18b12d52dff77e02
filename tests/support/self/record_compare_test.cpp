// The record comparison names what differs: the field and both values, an element by its index, a field of a
// record inside a record, and bytes that no field covers by their offset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bytes.hpp"
#include "record_fields.hpp"

namespace {

using Bytes = std::vector<uint8_t>;

// Turns the comparison's result into text, so that a test can check the whole message with one
// EXPECT_EQ. "<equal>" stands for success, which keeps it apart from a failure that has an empty
// message.
std::string failure(std::span<const RecordField> fields, const Bytes& got, const Bytes& want) {
    ::testing::AssertionResult r = record_eq(fields, got, want);
    return r ? std::string("<equal>") : std::string(r.message());
}

// Each case changes one place in an all-zero record. NAME_TABLE has 32-byte elements, so offset 32
// + 2 is reported as element 1, byte 2, with eight bytes shown from there. A 32-bit -1 is printed
// unsigned, with the signed reading in brackets. The two neighbouring bytes at 48 and 49, which no
// field covers, share one line.
TEST(RecordCompare, NamesEachFieldThatDiffersWithBothValues) {
    const Bytes want(SYS_SAVE_SIZE, 0);
    EXPECT_EQ(failure(kSysSaveFields, want, want), "<equal>");
    struct Case {
        const char* what;
        void (*change)(uint8_t*);
        const char* line;
    } cases[] = {
        {"a number", [](uint8_t* r) { plat::wr_u32(r, OFF_SYS_SAVE_BGM_VOLUME, 6); }, "BGM_VOLUME: 6 != 0"},
        {"an element", [](uint8_t* r) { r[OFF_SYS_SAVE_MJAUTO + 3] = 1; }, "MJAUTO[3]: 1 != 0"},
        {"a negative number", [](uint8_t* r) { plat::wr_i32(r, OFF_SYS_SAVE_LOG_ON, -1); },
         "LOG_ON: 4294967295 (-1) != 0"},
        {"bytes", [](uint8_t* r) { r[OFF_SYS_SAVE_NAME_TABLE + 32 + 2] = 0x83; },
         "NAME_TABLE[1]+2: 83 00 00 00 00 00 00 00 != 00 00 00 00 00 00 00 00"},
        {"a field inside a block", [](uint8_t* r) { r[OFF_SYS_SAVE_QUEST_TEST_MODE] = 1; }, "QUEST_TEST_MODE: 1 != 0"},
        {"no field", [](uint8_t* r) { r[48] = 7, r[49] = 8; }, "+48 (no field): 07 08 != 00 00"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that an earlier change does not show up in a later
        // message.
        Bytes got = want;
        c.change(got.data());
        EXPECT_EQ(failure(kSysSaveFields, got, want), std::string("the records differ (got != expected):\n  ") + c.line)
            << c.what;
    }
}

TEST(RecordCompare, ARecordInsideARecordAndADifferentSize) {
    // Two unit records behind a 16-byte head.
    const RecordField fields[] = {{"COUNT", 0, 4}, {"UNITS", 16, CHR::SIZE, 2, kChrParaFields}};
    Bytes want(16 + 2 * CHR::SIZE, 0), got = want;
    // The second unit starts at 16 + CHR::SIZE, so this is the LEVEL of UNITS[1].
    plat::wr_i64(got.data(), 16 + CHR::SIZE + CHR::OFF_LEVEL, 5);
    plat::wr_i64(want.data(), 16 + CHR::SIZE + CHR::OFF_LEVEL, 4);
    // GROWTH has 8-byte elements, so 8 * 3 is the start of element 3, and a 2 in its lowest byte
    // reads as the number 2. It is written last but expected first, because the lines follow the
    // record's order.
    got[16 + CHR::OFF_GROWTH + 8 * 3] = 2;
    EXPECT_EQ(failure(fields, got, want),
              "the records differ (got != expected):\n  UNITS[0].GROWTH[3]: 2 != 0\n  UNITS[1].LEVEL: 5 != 4");
    // Cut down to 20 and 16 bytes, the records hold only zeros, so the size is the one difference
    // left to report.
    got.resize(20);
    want.resize(16);
    EXPECT_EQ(failure(fields, got, want), "the records differ (got != expected):\n  size: 20 != 16");
}

// Covers the three forms a name takes in a slot file: a field inside the head, a byte offset into
// a block, and a field of an indexed unit.
TEST(RecordCompare, ASlotFileNamesItsHeadAndUnitFields) {
    Bytes want(SAVE::GAME_PARA_SIZE, 0), got = want;
    plat::wr_u32(got.data(), SHEAD::OFF_CHR_STORED, 3);
    got[SAVE::OFF_SYS_PARA + 100] = 1;
    plat::wr_u32(got.data(), SAVE::OFF_CHR_PARA + 245 * CHR::SIZE + CHR::OFF_IN_USE, 1);
    EXPECT_EQ(failure(kGameParaFields, got, want),
              "the records differ (got != expected):\n"
              "  SAVE_HEAD.CHR_STORED: 3 != 0\n"
              "  SYS_PARA+100: 01 00 00 00 00 00 00 00 != 00 00 00 00 00 00 00 00\n"
              "  CHR_PARA[245].IN_USE: 1 != 0");
}

// Looks up names in the form the failure messages use, and expects the field's offset and size. An
// index gives one element: MJAUTO[3] is 1 byte at the field's start + 3. An index past the end,
// one that is not a number and an unknown name are all refused.
TEST(RecordCompare, FindsAFieldByTheNameItsFailuresGive) {
    struct Case {
        const char* name;
        bool found;
        uint32_t off, size;
    } cases[] = {
        {"BGM_VOLUME", true, OFF_SYS_SAVE_BGM_VOLUME, 4},
        {"MJAUTO[3]", true, OFF_SYS_SAVE_MJAUTO + 3, 1},
        {"NAME_TABLE[1]", true, OFF_SYS_SAVE_NAME_TABLE + 32, 32},
        {"MJAUTO[8]", false, 0, 0},
        {"MJAUTO[x]", false, 0, 0},
        {"NO_SUCH", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Set to 0 for each case, because the refused names expect both to read 0 after the call.
        uint32_t off = 0, size = 0;
        EXPECT_EQ(record_field_at(kSysSaveFields, c.name, &off, &size), c.found) << c.name;
        EXPECT_EQ(off, c.off) << c.name;
        EXPECT_EQ(size, c.size) << c.name;
    }
    uint32_t off = 0, size = 0;
    // ASSERT, because the offset and size checked next mean nothing when the lookup fails.
    ASSERT_TRUE(record_field_at(kGameParaFields, "CHR_PARA[245].LEVEL", &off, &size));
    // The offsets add up through the nesting: the start of the unit array, 245 whole units, then
    // LEVEL within the unit.
    EXPECT_EQ(off, SAVE::OFF_CHR_PARA + 245 * CHR::SIZE + CHR::OFF_LEVEL);
    EXPECT_EQ(size, 8u);
    // The outer name exists and the inner one does not, so a match on the first part alone is not
    // enough.
    EXPECT_FALSE(record_field_at(kGameParaFields, "SAVE_HEAD.NOTHING", &off, &size));
}

} // namespace
