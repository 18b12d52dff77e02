// Model files for the tests: the demo models the build wrote, read whole, and a tree printed as text so that two
// trees compare with a readable difference.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bytes.hpp"
#include "platform/xfile/xfile.hpp"

namespace model_files {

namespace xf = plat::xfile;

inline std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// <game folder>/models/<name>, as the demo build wrote it.
inline std::vector<uint8_t> demo_model(const std::string& name) {
    const char* game = std::getenv("QX_GAME_DIR");
    return read_bytes(std::string(game ? game : ".") + "/models/" + name);
}

inline std::vector<uint8_t> description(const std::string& name) {
    const char* src = std::getenv("QX_SOURCE_DIR");
    return read_bytes(std::string(src ? src : ".") + "/demo/models/" + name);
}

inline xf::Templates model_templates() {
    xf::Templates t;
    t.RegisterStandard();
    t.RegisterSkinning();
    return t;
}

// Reads with the model templates; an empty document when refused.
inline xf::Document read_model(const std::vector<uint8_t>& bytes, std::string* why = nullptr) {
    xf::Templates t = model_templates();
    xf::Document d;
    std::string reason;
    xf::read_file(bytes.data(), bytes.size(), t, &d, &reason);
    if (why) *why = reason;
    return d;
}

inline void print(const xf::Data& d, int depth, std::string* out) {
    out->append(std::string(size_t(depth) * 2, ' ') + d.type + " '" + d.name + "' [");
    char hex[4];
    for (uint8_t b : d.view) std::snprintf(hex, sizeof(hex), "%02x", b), out->append(hex);
    out->append("]");
    for (const std::string& s : d.strings) out->append(" \"" + s + "\"");
    out->append("\n");
    for (const xf::Child& c : d.children) {
        if (c.reference)
            out->append(std::string(size_t(depth + 1) * 2, ' ') + "{ " + c.name +
                        (c.object ? " }\n" : " } unresolved\n"));
        else if (c.object)
            print(*c.object, depth + 1, out);
    }
}

// The whole tree as text: one line an object.
inline std::string tree_text(const xf::Document& doc) {
    std::string out;
    for (const xf::Data* d : doc.top) print(*d, 0, &out);
    return out;
}

// The first object of the type anywhere in the document.
inline const xf::Data* find_type(const xf::Document& doc, const std::string& type) {
    for (const auto& o : doc.objects)
        if (o->type == type) return o.get();
    return nullptr;
}

} // namespace model_files
