/*
 * Compares two byte records and names the differences through a table of fields. record_eq settles
 * equal records with one memcmp; otherwise compare walks the fields, goes into sub-records by
 * recursion and then reports what no field covers. All levels share one Comparison, whose
 * explained flags keep a byte from being reported twice. record_field_at goes the other way, from
 * a printed field name to its place in the record.
 */
#include "record_compare.hpp"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxLines = 24;
constexpr size_t kMaxBytesShown = 8;

struct Comparison {
    std::span<const uint8_t> got, want;
    std::vector<bool> explained; // bytes a printed line already accounts for
    std::vector<std::string> lines;
    size_t more = 0;

    // Past kMaxLines the differences are only counted, so a wholly different record still gives a
    // short message.
    void add(std::string line) {
        if (lines.size() < kMaxLines)
            lines.push_back(std::move(line));
        else
            more++;
    }
    bool differs(size_t at) const { return got[at] != want[at] && !explained[at]; }
    // The first byte of [at, at + n) that differs and is not yet accounted for, or n.
    size_t first_difference(size_t at, size_t n) const {
        for (size_t i = 0; i < n; i++)
            if (differs(at + i)) return i;
        return n;
    }
    void explain(size_t at, size_t n) { std::fill(explained.begin() + at, explained.begin() + at + n, true); }
};

std::string number(const uint8_t* p, uint32_t size) {
    uint64_t v = 0;
    for (uint32_t i = 0; i < size; i++) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    std::string s = std::to_string(v);
    // With the top bit set the signed reading is added: a 2-byte FE FF prints as "65534 (-2)",
    // from 65534 - 65536. Eight bytes are cast instead, as a shift by 64 is undefined. Single
    // bytes stay unsigned.
    if (size > 1 && (v >> (8 * size - 1)) != 0) {
        int64_t negative = size == 8 ? static_cast<int64_t>(v) : static_cast<int64_t>(v) - (int64_t{1} << (8 * size));
        s += " (" + std::to_string(negative) + ")";
    }
    return s;
}

std::string hex(const uint8_t* p, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; i++) {
        if (i) s += ' ';
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

bool is_number(uint32_t size) {
    return size == 1 || size == 2 || size == 4 || size == 8;
}

void compare(Comparison& c, std::span<const RecordField> fields, size_t base, size_t length,
             const std::string& prefix) {
    // Smallest fields first, so that a field inside a larger block names the change.
    std::vector<size_t> order(fields.size());
    std::iota(order.begin(), order.end(), 0);
    // The size that counts is that of the whole array, size times count, multiplied in 64 bits.
    // Fields of equal size keep their table order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return uint64_t{fields[a].size} * fields[a].count < uint64_t{fields[b].size} * fields[b].count;
    });
    for (size_t k : order) {
        const RecordField& f = fields[k];
        for (uint32_t i = 0; i < f.count; i++) {
            size_t at = base + f.off + size_t{i} * f.size;
            // An element cut off by the end is left to the pass without fields: 4 bytes at offset
            // 8 with length 10 would end at 12, so bytes 8 and 9 are reported by offset.
            if (f.off + size_t{i + 1} * f.size > length) break; // beyond the compared bytes
            size_t first = c.first_difference(at, f.size);
            if (first == f.size) continue;
            std::string name = prefix + f.name + (f.count > 1 ? "[" + std::to_string(i) + "]" : "");
            if (!f.sub.empty()) {
                // The element's start becomes the new base, since sub-fields count their offsets
                // from there. The call accounts for every differing byte of the element, so
                // nothing is left to mark here.
                compare(c, f.sub, at, f.size, name + ".");
                continue;
            }
            if (is_number(f.size)) {
                c.add(name + ": " + number(&c.got[at], f.size) + " != " + number(&c.want[at], f.size));
            } else {
                size_t n = std::min(kMaxBytesShown, f.size - first);
                c.add(name + "+" + std::to_string(first) + ": " + hex(&c.got[at + first], n) +
                      " != " + hex(&c.want[at + first], n));
            }
            // Marks the whole element and not just the bytes printed, so a larger field over it
            // stays silent unless it differs elsewhere.
            c.explain(at, f.size);
        }
    }
    // What no field covers, by its offset from the start of the record.
    for (size_t at = base; at < base + length; at++) {
        if (!c.differs(at)) continue;
        size_t end = at;
        while (end < base + length && c.differs(end)) end++;
        size_t n = std::min(kMaxBytesShown, end - at);
        c.add(prefix + "+" + std::to_string(at - base) + " (no field): " + hex(&c.got[at], n) +
              " != " + hex(&c.want[at], n));
        c.explain(at, end - at);
        // The loop's own step then passes over end, which was just found not to differ or lies
        // past the range.
        at = end;
    }
}

} // namespace

::testing::AssertionResult record_eq(std::span<const RecordField> fields, std::span<const uint8_t> got,
                                     std::span<const uint8_t> want) {
    size_t common = std::min(got.size(), want.size());
    if (got.size() == want.size() && std::memcmp(got.data(), want.data(), common) == 0)
        return ::testing::AssertionSuccess();
    // The flags cover only the common length, the part that compare looks at; a surplus in either
    // record shows in the size line alone.
    Comparison c{got, want, std::vector<bool>(common, false), {}, 0};
    if (got.size() != want.size()) c.add("size: " + std::to_string(got.size()) + " != " + std::to_string(want.size()));
    compare(c, fields, 0, common, "");
    ::testing::AssertionResult r = ::testing::AssertionFailure();
    r << "the records differ (got != expected):";
    for (const std::string& l : c.lines) r << "\n  " << l;
    if (c.more) r << "\n  ... and " << c.more << " more";
    return r;
}

bool record_field_at(std::span<const RecordField> fields, std::string_view name, uint32_t* off, uint32_t* size) {
    // For "CHR_PARA[245].LEVEL" the head is "CHR_PARA[245]", the index 245 and the rest "LEVEL".
    // Without a dot the head is the whole name, and without brackets the index is 0, the first
    // element.
    size_t dot = name.find('.');
    std::string_view head = name.substr(0, dot);
    uint32_t index = 0;
    size_t open = head.find('[');
    if (open != std::string_view::npos) {
        if (head.back() != ']') return false;
        std::string digits(head.substr(open + 1, head.size() - open - 2));
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
        index = static_cast<uint32_t>(std::stoul(digits));
        head = head.substr(0, open);
    }
    for (const RecordField& f : fields) {
        if (head != f.name || index >= f.count) continue;
        uint32_t at = f.off + index * f.size;
        if (dot == std::string_view::npos) {
            *off = at;
            *size = f.size;
            return true;
        }
        // The recursion gives the offset inside the element, to which the element's own offset is
        // added. The outputs are written only on success.
        if (!record_field_at(f.sub, name.substr(dot + 1), off, size)) return false;
        *off += at;
        return true;
    }
    return false;
}
