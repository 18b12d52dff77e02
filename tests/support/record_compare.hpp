// Byte records compared field by field: a failure names each field that differs with both values, got first
// ("BGM_VOLUME: 6 != 8", "CHR_PARA[245].LEVEL: 5 != 4", "NAME_TABLE[0]+2: 83 != 82"), and bytes that no field
// covers by their offset, instead of printing two dumps of the whole record.
//
// A record's table is one list of fields (record_fields.hpp holds the tables):
//   constexpr RecordField kMedalFields[] = {{"MEDALS", OFF_MEDALS, 4}, {"SEEN", OFF_SEEN, 1, 64}};
//   EXPECT_RECORD_EQ(kMedalFields, got, want);
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string_view>

struct RecordField {
    const char* name;
    uint32_t off;
    uint32_t size;                      // bytes of one element: 1, 2, 4 and 8 print as little-endian numbers
    uint32_t count = 1;                 // elements, printed with their index
    std::span<const RecordField> sub{}; // the element's own fields, when it is a record itself
};

// Where fields overlap, the smallest one that covers a changed byte names it.
::testing::AssertionResult record_eq(std::span<const RecordField> fields, std::span<const uint8_t> got,
                                     std::span<const uint8_t> want);

// Where a field named as failures name it ("BGM_VOLUME", "MJAUTO[3]", "CHR_PARA[245].LEVEL") lies in the record;
// false when the table has no such field.
bool record_field_at(std::span<const RecordField> fields, std::string_view name, uint32_t* off, uint32_t* size);

#define EXPECT_RECORD_EQ(fields, got, want) EXPECT_TRUE(record_eq(fields, got, want))
#define ASSERT_RECORD_EQ(fields, got, want) ASSERT_TRUE(record_eq(fields, got, want))
