// Writing a tree of data objects as an X file: the text form with the usual punctuation, the binary form with its
// values gathered into lists, and either one compressed.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/bytes.hpp"
#include "platform/xfile/mszip.hpp"
#include "platform/xfile/xfile.hpp"

namespace plat::xfile {

namespace {

enum : uint16_t {
    kBinName = 1,
    kBinString = 2,
    kBinIntegerList = 6,
    kBinFloatList = 7,
    kBinOBrace = 10,
    kBinCBrace = 11,
    kBinSemicolon = 20,
};

// The shortest of a few spellings that reads back as the same float.
std::string float_text(float f) {
    // Room for the longest %.6f of a float: sign, 39 digits, point, 6 decimals and the terminator
    // make 48.
    char buf[48];
    // 0.5 stays "0.500000"; 1e-7 would read back as 0 from "0.000000", so it becomes
    // "1.00000001e-07". A NaN equals nothing and so ends with the last format.
    for (const char* fmt : {"%.6f", "%.9g"}) {
        std::snprintf(buf, sizeof(buf), fmt, static_cast<double>(f));
        if (static_cast<float>(std::strtod(buf, nullptr)) == f) break;
    }
    return buf;
}

// Text is appended as it comes, while binary numbers wait in list_ until the kind changes or
// something else must follow them. list_ has to be empty whenever a brace is written, since word()
// does not flush.
class Writer {
public:
    Writer(const Templates& templates, const Header& h, std::vector<uint8_t>* out)
        : templates_(templates), h_(h), out_(out) {}

    // Writes the type, the optional name, then the values and the children in braces, recursing
    // with one more level of indent. False stops the whole write, with the body left half done.
    bool object(const Data& d, int depth) {
        if (h_.form == Form::kText) {
            indent(depth);
            text(d.type);
            if (!d.name.empty()) text(" " + d.name);
            text(" {\n");
        } else {
            name(d.type);
            if (!d.name.empty()) name(d.name);
            word(kBinOBrace);
        }
        // An object not marked known, or whose template is not found, gets no values, only its
        // children.
        const Template* t = d.known ? templates_.Find(d.type) : nullptr;
        if (t) {
            ViewValues values(*this, d);
            depth_ = depth;
            if (h_.form == Form::kText) indent(depth + 1);
            // The template must use up the view exactly: too few bytes fail inside Value, and
            // left-over bytes fail here.
            if (!walk_values(templates_, *t, values) || values.left()) return false;
            // The last list must go out before the children, whose braces would otherwise land
            // ahead of it.
            flush();
            if (h_.form == Form::kText) trim_indent();
        }
        for (const Child& c : d.children) {
            if (c.reference) {
                if (h_.form == Form::kText) {
                    indent(depth + 1);
                    text("{ " + c.name + " }\n");
                } else {
                    word(kBinOBrace);
                    name(c.name);
                    word(kBinCBrace);
                }
            } else if (c.object && !object(*c.object, depth + 1)) {
                return false;
            }
        }
        if (h_.form == Form::kText) {
            indent(depth);
            text("}\n");
        } else {
            word(kBinCBrace);
        }
        return true;
    }

private:
    // Values from a packed view, written as they come.
    class ViewValues : public ValueVisitor {
    public:
        ViewValues(Writer& w, const Data& d) : w_(w), d_(d) {}
        bool Value(Primitive p, uint32_t* whole) override {
            // A string takes 4 bytes too: the view holds its index into d.strings, not its
            // characters.
            const size_t each = p == Primitive::kWord ? 2 : p == Primitive::kByte ? 1 : p == Primitive::kDouble ? 8 : 4;
            // at_ moves only after this check, so it never passes the size and the subtraction
            // cannot wrap.
            if (d_.view.size() - at_ < each) return false;
            const uint8_t* v = d_.view.data() + at_;
            at_ += each;
            switch (p) {
            case Primitive::kWord:
                *whole = rd_u16(v, 0);
                return w_.integer(*whole);
            case Primitive::kByte:
                *whole = v[0];
                return w_.integer(*whole);
            case Primitive::kDword:
                *whole = rd_u32(v, 0);
                return w_.integer(*whole);
            case Primitive::kFloat:
                return w_.real(rd_f32(v, 0));
            case Primitive::kDouble: {
                double x;
                std::memcpy(&x, v, 8);
                return w_.real(x);
            }
            case Primitive::kString: {
                const uint32_t i = rd_u32(v, 0);
                return i < d_.strings.size() && w_.string(d_.strings[i]);
            }
            default:
                return false;
            }
        }
        // Records get a line each; plain values break after every eighth, so 20 of them end lines
        // at the 8th and 16th commas. Deeper levels stay on one line.
        void Between(int depth, bool records) override { w_.punct(',', depth == 0 && (records || ++run_ % 8 == 0)); }
        void MemberEnd(int depth) override {
            run_ = 0;
            w_.punct(';', depth == 0);
        }
        // No value takes less than one byte, so the bytes left bound how many can still come.
        uint64_t Bound() override { return d_.view.size() - at_; }
        size_t left() const { return d_.view.size() - at_; }

    private:
        Writer& w_;
        const Data& d_;
        size_t at_ = 0;
        int run_ = 0; // values on the line
    };

    bool integer(uint32_t v) {
        if (h_.form == Form::kText) {
            text(std::to_string(v));
        } else {
            if (listFloats_ || list_.empty()) flush(), listFloats_ = false;
            list_.push_back(v);
            listCount_++;
        }
        return true;
    }
    bool real(double v) {
        if (h_.form == Form::kText) {
            text(float_text(static_cast<float>(v)));
        } else {
            // A list holds one kind only: after the integers 3 and 4, a float first sends out an
            // integer list with count 2.
            if (!listFloats_ || list_.empty()) flush(), listFloats_ = true;
            if (h_.doubles) {
                uint64_t bits;
                std::memcpy(&bits, &v, 8);
                // Low half first, matching the byte order of dword(), so the eight bytes form a
                // little-endian double.
                list_.push_back(static_cast<uint32_t>(bits));
                list_.push_back(static_cast<uint32_t>(bits >> 32));
            } else {
                const float f = static_cast<float>(v);
                uint32_t bits;
                std::memcpy(&bits, &f, 4);
                list_.push_back(bits);
            }
            // Counts values, not dwords: three doubles fill six entries of list_ but count as 3.
            listCount_++;
        }
        return true;
    }
    bool string(const std::string& s) {
        if (h_.form == Form::kText) {
            if (s.find('"') != std::string::npos) return false; // the text form cannot hold it
            text("\"" + s + "\"");
        } else {
            flush();
            word(kBinString);
            dword(static_cast<uint32_t>(s.size()));
            out_->insert(out_->end(), s.begin(), s.end());
            word(kBinSemicolon);
        }
        return true;
    }
    // In the text form a member of the object's own, or a record of an array of them, ends its line.
    void punct(char c, bool line) {
        // The binary form needs no separators here: lists carry counts and string() adds its own
        // semicolon.
        if (h_.form != Form::kText) return;
        out_->push_back(static_cast<uint8_t>(c));
        if (line) {
            text("\n");
            // Indents for a next value before knowing whether one comes; trim_indent() takes back
            // the last one.
            indent(depth_ + 1);
        }
    }

    void flush() {
        if (list_.empty()) return;
        word(listFloats_ ? kBinFloatList : kBinIntegerList);
        dword(listCount_);
        for (uint32_t v : list_) dword(v);
        list_.clear();
        listCount_ = 0;
    }
    void text(const std::string& s) { out_->insert(out_->end(), s.begin(), s.end()); }
    void indent(int depth) {
        for (int i = 0; i < depth; i++) text("  ");
    }
    // The indent after the last member's line is the next line's business.
    void trim_indent() {
        while (!out_->empty() && out_->back() == ' ') out_->pop_back();
        if (!out_->empty() && out_->back() != '\n') out_->push_back('\n');
    }
    void word(uint16_t w) {
        out_->push_back(static_cast<uint8_t>(w));
        out_->push_back(static_cast<uint8_t>(w >> 8));
    }
    void dword(uint32_t v) {
        for (int i = 0; i < 4; i++) out_->push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void name(const std::string& s) {
        flush();
        word(kBinName);
        dword(static_cast<uint32_t>(s.size()));
        text(s);
    }

    const Templates& templates_;
    // Held by reference, like the templates, so both must outlive the Writer.
    const Header& h_;
    std::vector<uint8_t>* out_;
    std::vector<uint32_t> list_;
    uint32_t listCount_ = 0;
    bool listFloats_ = false;
    int depth_ = 0;
};

} // namespace

// The body is built aside, so an object that cannot be written leaves out empty. The result of a
// compressed file is that of mszip_pack, called with the plain header already in out.
bool write_file(const Document& doc, const Templates& templates, std::vector<uint8_t>* out) {
    out->clear();
    std::vector<uint8_t> body;
    if (doc.header.form == Form::kText) body.push_back('\n'); // the header has a line of its own
    Writer w(templates, doc.header, &body);
    for (const Data* d : doc.top)
        if (!w.object(*d, 0)) return false;
    uint8_t head[16];
    write_header(doc.header, head);
    out->assign(head, head + 16);
    if (!doc.header.compressed) {
        out->insert(out->end(), body.begin(), body.end());
        return true;
    }
    return mszip_pack(body.data(), body.size(), out);
}

} // namespace plat::xfile
