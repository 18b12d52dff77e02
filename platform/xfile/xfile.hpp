// Our reader and writer of X files, the model files of the 3D engine, in their text, binary and compressed forms.
// A file is read whole: its header, its body (expanded when compressed), the templates it declares, and its data
// objects, each checked against its template before anything of it is kept. X files come from outside: every count
// is checked against what the file still holds, and a fault anywhere refuses the whole file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/xfile/xfile_data.hpp"
#include "platform/xfile/xfile_templates.hpp"

namespace plat::xfile {

// The 16-byte header ("xof 0303txt 0032"); false when it is none.
bool read_header(const uint8_t* data, size_t size, Header* out);
// The header's 16 bytes for the form.
void write_header(const Header& h, uint8_t out[16]);

// Reads the file into doc with the registered templates (the file's own declarations are added to them). False with
// the reason in why when anything is wrong.
bool read_file(const uint8_t* data, size_t size, Templates& templates, Document* doc, std::string* why);

// Writes doc in the form of its header; false when an object's values do not fit its template.
bool write_file(const Document& doc, const Templates& templates, std::vector<uint8_t>* out);

// Depth-first with the children in order: every object of the tree below top (top included).
template <class Visit> void for_each_object(Data* top, Visit visit) {
    visit(top);
    for (Child& c : top->children)
        if (!c.reference && c.object) for_each_object(c.object, visit);
}

} // namespace plat::xfile
