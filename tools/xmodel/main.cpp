// xmodel: writes a model's description (an X file in the text form, as in demo/models/) in the forms the model
// engine reads, all holding the same objects:
//   xmodel <description.x> <output folder> <stem>
// writes <stem>_txt.x (text, 32-bit floats), <stem>_bin.x (binary, 32-bit), <stem>_bin64.x (binary, 64-bit),
// <stem>_tzip.x and <stem>_bzip.x (the text and binary forms compressed). Each is read back and compared.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/xfile/xfile.hpp"

namespace xf = plat::xfile;

namespace {

// One row per output file. The last three values are copied into the document's header before it
// is written, so the rows differ in encoding but not in content.
struct Form {
    const char* suffix;
    xf::Form form;
    bool doubles, compressed;
};
constexpr Form kForms[] = {
    {"_txt.x", xf::Form::kText, false, false},    {"_bin.x", xf::Form::kBinary, false, false},
    {"_bin64.x", xf::Form::kBinary, true, false}, {"_tzip.x", xf::Form::kText, false, true},
    {"_bzip.x", xf::Form::kBinary, false, true},
};

// The stream-buffer iterators take raw bytes without skipping white space. An empty file gives an
// empty vector and true; false means that the file could not be opened.
bool read(const std::string& path, std::vector<uint8_t>* out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

// The bytes go to a ".part" file beside the target, which takes the final name after the write
// succeeded, so a failed write leaves an older file at that path as it was.
bool write(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string part = path + ".part";
    {
        // The stream lives in its own block so that it is flushed and closed before the rename.
        std::ofstream f(part, std::ios::binary);
        if (!f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
            return false;
    }
    return std::rename(part.c_str(), path.c_str()) == 0;
}

xf::Templates model_templates() {
    xf::Templates t;
    t.RegisterStandard();
    t.RegisterSkinning();
    return t;
}

// Same objects, names, values and children in the same order.
bool same(const xf::Data& a, const xf::Data& b) {
    // The child counts are compared here, before the loop uses one index for both lists.
    if (a.type != b.type || a.name != b.name || a.view != b.view || a.strings != b.strings ||
        a.children.size() != b.children.size())
        return false;
    for (size_t i = 0; i < a.children.size(); i++) {
        const xf::Child &x = a.children[i], &y = b.children[i];
        // The double negation asks whether both children have an object or both lack one; the
        // pointers themselves differ, as the two trees were built separately.
        if (x.reference != y.reference || x.name != y.name || !x.object != !y.object) return false;
        // A reference is compared by its name and not followed, so the recursion goes down through
        // the contained objects alone.
        if (!x.reference && x.object && !same(*x.object, *y.object)) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: xmodel <description.x> <output folder> <stem>\n");
        return 2;
    }
    std::vector<uint8_t> source;
    if (!read(argv[1], &source)) {
        std::fprintf(stderr, "xmodel: cannot read %s\n", argv[1]);
        return 1;
    }
    xf::Templates templates = model_templates();
    xf::Document doc;
    std::string why;
    if (!xf::read_file(source.data(), source.size(), templates, &doc, &why)) {
        std::fprintf(stderr, "xmodel: %s: %s\n", argv[1], why.c_str());
        return 1;
    }
    for (const Form& f : kForms) {
        // The one document is reused for all the rows; nothing but these header fields changes
        // from one row to the next.
        doc.header.form = f.form;
        doc.header.doubles = f.doubles;
        doc.header.compressed = f.compressed;
        std::vector<uint8_t> bytes;
        const std::string path = std::string(argv[2]) + "/" + argv[3] + f.suffix;
        if (!xf::write_file(doc, templates, &bytes)) {
            std::fprintf(stderr, "xmodel: %s cannot be written in the form of %s\n", argv[1], path.c_str());
            return 1;
        }
        // A fresh template set for reading back keeps the check independent of whatever the first
        // set holds after reading the source.
        xf::Templates again = model_templates();
        xf::Document back;
        // The number of top objects must match before the loop below indexes both lists; the loop
        // then stops at the first difference.
        bool equal = xf::read_file(bytes.data(), bytes.size(), again, &back, &why) && back.top.size() == doc.top.size();
        for (size_t i = 0; equal && i < doc.top.size(); i++) equal = same(*doc.top[i], *back.top[i]);
        if (!equal) {
            std::fprintf(stderr, "xmodel: %s does not read back as it was written\n", path.c_str());
            return 1;
        }
        // Saving comes after the comparison, so a form that does not read back is never written.
        // Files of earlier rows stay in the folder when a later row fails.
        if (!write(path, bytes)) {
            std::fprintf(stderr, "xmodel: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
