// What an X file holds once read: its header, and a tree of data objects, each with its template's name, its own
// name, its values packed the way the models read them, its strings, and its children (objects or references).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat::xfile {

enum class Form : uint8_t { kText, kBinary };

struct Header {
    Form form = Form::kText;
    bool compressed = false; // the MSZIP forms "tzip" and "bzip"
    bool doubles = false;    // float size 0064
    uint16_t major = 3, minor = 3;
};

struct Data;

// A child object, or a reference by name to an object elsewhere in the file (null when none has that name).
struct Child {
    Data* object = nullptr;
    bool reference = false;
    std::string name; // the referenced name
};

// Values are packed without gaps: DWORD 4 bytes, WORD 2, CHAR, UCHAR and BYTE 1, FLOAT 4 (also in 0064 files, so
// that a model reads the same values from every form), DOUBLE 8, and a string as the 4-byte index of its text in
// `strings`.
struct Data {
    std::string type;   // the template's name
    std::string name;   // empty when the object has none
    bool known = false; // false: a template nobody declared; its values and children were skipped
    std::vector<uint8_t> view;
    std::vector<std::string> strings;
    std::vector<Child> children;
};

struct Document {
    Header header;
    std::vector<std::unique_ptr<Data>> objects; // every object, parents before their children
    std::vector<Data*> top;                     // the top-level objects in file order
};

// Bounded reads over a packed view: a read past the end answers 0 and marks the reader as failed.
class ViewReader {
public:
    ViewReader(const Data& d) : data_(d.view.data()), size_(d.view.size()), strings_(&d.strings) {}
    uint32_t u32();
    uint16_t u16();
    float f32();
    const std::string& str();
    // Whether n items of `each` bytes are still there (no overflow).
    bool has(uint64_t n, uint64_t each) const { return each == 0 || n <= (size_ - at_) / each; }
    size_t left() const { return size_ - at_; }
    bool ok() const { return ok_; }

private:
    const uint8_t* data_;
    size_t size_;
    const std::vector<std::string>* strings_;
    size_t at_ = 0;
    bool ok_ = true;
};

} // namespace plat::xfile
