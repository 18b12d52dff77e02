// The columns of the master-data tables: one named field per column, at an offset of the record, with a type and
// a count (arrays are written as comma-separated values, text arrays separated by '|').
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/para_layout.hpp"

namespace paradat {

enum class Type { u8, i8, u16, i16, u32, i32, text };

struct Field {
    const char* name;
    uint32_t off;
    Type type;
    uint32_t count = 1; // array length, or for text the field length in bytes
    uint32_t texts = 1; // for text: how many fields of that length follow each other
};

struct TableDef {
    const char* file; // demo/para/<file>.tsv
    uint32_t k;       // directory pair
    std::vector<Field> fields;
};

uint32_t type_size(Type t);
// Bytes a field covers in the record.
uint32_t field_bytes(const Field& f);
const std::vector<TableDef>& table_defs();
const TableDef* table_def(const std::string& file);

} // namespace paradat
