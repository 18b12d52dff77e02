// Reading an X file into its tree of data objects.
#include <cstring>
#include <unordered_map>

#include "platform/bytes.hpp"
#include "platform/xfile/mszip.hpp"
#include "platform/xfile/xfile.hpp"

namespace plat::xfile {

namespace {

// Top-level objects have depth 0, so depth 64 is still read and depth 65 is refused. The bound
// keeps a file of endlessly nested braces from using up the stack through object()'s recursion.
constexpr int kMaxDepth = 64;

bool digits(const uint8_t* p, int n) {
    for (int i = 0; i < n; i++)
        if (p[i] < '0' || p[i] > '9') return false;
    return true;
}

// Values from the tokens into a packed view.
class TokenValues : public ValueVisitor {
public:
    // Holds references only: the values land in d's view and strings in the order walk_values()
    // asks for them.
    TokenValues(Tokenizer& tokens, Data* d) : tokens_(tokens), d_(d) {}
    bool Value(Primitive p, uint32_t* whole) override {
        while (tokens_.peek().kind == Tok::kSemicolon || tokens_.peek().kind == Tok::kComma) tokens_.next();
        // Separators were passed over just before, so "1;2;", "1,2" and a binary list without
        // punctuation give the same view. Their number and kind are not checked.
        Token t = tokens_.next();
        switch (p) {
        case Primitive::kWord:
        case Primitive::kDword:
        case Primitive::kByte: {
            if (t.kind != Tok::kInteger) return false;
            // The cast keeps the low 32 bits, so a text -1 becomes 0xFFFFFFFF, the same bits a
            // binary file would hold. For a WORD, 0x12345 is cut to 0x2345 both in whole and in
            // the view, so an array sized by it agrees with what was stored.
            const uint32_t v = static_cast<uint32_t>(t.integer);
            *whole = p == Primitive::kWord ? (v & 0xFFFF) : p == Primitive::kByte ? (v & 0xFF) : v;
            put(&v, p == Primitive::kWord ? 2 : p == Primitive::kByte ? 1 : 4);
            return true;
        }
        case Primitive::kFloat:
        case Primitive::kDouble: {
            // Text files may write 1 where 1.0 is meant, so an integer token is taken for a float
            // too. The reverse is refused above: a whole-number member does not accept 1.0.
            if (t.kind != Tok::kInteger && t.kind != Tok::kFloat) return false;
            const double v = t.kind == Tok::kFloat ? t.number : static_cast<double>(t.integer);
            if (p == Primitive::kDouble) {
                put(&v, 8);
            } else {
                const float f = static_cast<float>(v);
                put(&f, 4);
            }
            return true;
        }
        case Primitive::kString: {
            if (t.kind != Tok::kString) return false;
            // The index is taken before the push, so it is the slot the text is about to fill: the
            // first string of an object is 0, the next 1.
            const uint32_t index = static_cast<uint32_t>(d_->strings.size());
            d_->strings.push_back(std::move(t.text));
            put(&index, 4);
            return true;
        }
        default:
            return false;
        }
    }
    // walk_values() checks array counts against this and derives its step budget from it, so a
    // huge count is refused before any element is read.
    uint64_t Bound() override { return tokens_.values_left(); }

private:
    void put(const void* v, size_t n) { // little-endian machines only, as the view is read back with bytes.hpp
        const uint8_t* b = static_cast<const uint8_t*>(v);
        d_->view.insert(d_->view.end(), b, b + n);
    }
    Tokenizer& tokens_;
    Data* d_;
};

class Reader {
public:
    Reader(Tokenizer& tokens, Templates& templates, Document* doc)
        : tokens_(tokens), templates_(templates), doc_(doc) {}

    // Runs until the tokens end. Templates are declared as they are met, so a declaration counts
    // only for the objects after it; an object that comes before it is skipped as unknown.
    bool body(std::string* why) {
        for (;;) {
            Token t = tokens_.next();
            if (t.kind == Tok::kEnd) break;
            if (t.kind == Tok::kSemicolon || t.kind == Tok::kComma) continue;
            if (t.kind != Tok::kName) return fail(why, "a top-level object is not a name");
            // The binary form's template word arrives as this same name token, so one test serves
            // both forms.
            if (t.text == "template") {
                if (!templates_.Declare(tokens_)) return fail(why, "a malformed template");
                continue;
            }
            Data* d = object(std::move(t.text), 0);
            if (!d) return fail(why, why_);
            doc_->top.push_back(d);
        }
        // Has to wait for the last object, as a reference may name one that stands later in the
        // file.
        resolve();
        return true;
    }

private:
    bool fail(std::string* why, const char* text) {
        if (why) *why = text;
        return false;
    }
    // Keeps the reason in why_ and gives the null that object() and skip() return on failure. Each
    // enclosing object() passes that null up unchanged, so body() reports the reason set at the
    // innermost fault.
    Data* stop(const char* text) {
        why_ = text;
        return nullptr;
    }

    // After the template's name: [name] { [GUID] values children }
    Data* object(std::string type, int depth) {
        if (depth > kMaxDepth) return stop("objects nest too deep");
        // Stored before its children are read, which puts parents ahead of children in objects.
        // The vector may grow during the recursion, but d stays valid because each Data has its
        // own allocation.
        doc_->objects.push_back(std::make_unique<Data>());
        Data* d = doc_->objects.back().get();
        d->type = std::move(type);
        if (tokens_.peek().kind == Tok::kName) d->name = tokens_.next().text;
        if (tokens_.next().kind != Tok::kOBrace) return stop("an object without its brace");
        if (tokens_.peek().kind == Tok::kGuid) tokens_.next();
        // The pointer leads into the template list, which a new declaration can move. It holds
        // here because only body() declares templates, between top-level objects, and never while
        // an object is being read.
        const Template* t = templates_.Find(d->type);
        if (!t) return skip(d);
        d->known = true;
        TokenValues values(tokens_, d);
        // Values come first and children after them: the walk takes exactly what the template
        // lists, and what follows up to the closing brace must be separators, references or child
        // objects.
        if (!walk_values(templates_, *t, values)) return stop("values that do not fit the template");
        for (;;) {
            Token c = tokens_.next();
            switch (c.kind) {
            case Tok::kCBrace:
                return d;
            case Tok::kSemicolon:
            case Tok::kComma:
                continue;
            // A brace without a type name before it is a reference such as { Body }. Only the name
            // is kept; object stays null until resolve().
            case Tok::kOBrace: {
                Token name = tokens_.next();
                if (name.kind != Tok::kName) return stop("a reference without a name");
                if (tokens_.peek().kind == Tok::kGuid) tokens_.next();
                if (tokens_.next().kind != Tok::kCBrace) return stop("a reference without its brace");
                Child ch;
                ch.reference = true;
                ch.name = std::move(name.text);
                d->children.push_back(std::move(ch));
                continue;
            }
            case Tok::kName: {
                Data* child = object(std::move(c.text), depth + 1);
                if (!child) return nullptr;
                Child ch;
                ch.object = child;
                d->children.push_back(std::move(ch));
                continue;
            }
            default:
                return stop("an object ends badly");
            }
        }
    }

    // An object of a template nobody declared: passed over, braces counted.
    Data* skip(Data* d) {
        // Starts at 1 because object() has already taken the opening brace. References and nested
        // objects inside bring their own pairs, and a brace inside a quoted text is part of a
        // string token, so neither upsets the count.
        for (int open = 1; open > 0;) {
            const Token t = tokens_.next();
            // An error must end the loop as well as the end: the tokenizer can stay at the faulty
            // byte and answer the same error again.
            if (t.kind == Tok::kEnd || t.kind == Tok::kError) return stop("an unknown object runs off the end");
            if (t.kind == Tok::kOBrace) open++;
            if (t.kind == Tok::kCBrace) open--;
        }
        return d;
    }

    // References point at the first object of their name, anywhere in the file.
    void resolve() {
        std::unordered_map<std::string, Data*> named;
        // emplace leaves an existing entry alone, so of two objects with one name the earlier in
        // objects wins, which is the one that opens first in the file. Skipped objects have names
        // too and can be the target.
        for (const auto& o : doc_->objects)
            if (!o->name.empty()) named.emplace(o->name, o.get());
        for (const auto& o : doc_->objects)
            for (Child& c : o->children)
                if (c.reference) {
                    auto it = named.find(c.name);
                    c.object = it == named.end() ? nullptr : it->second;
                }
    }

    Tokenizer& tokens_;
    Templates& templates_;
    Document* doc_;
    const char* why_ = "";
};

} // namespace

bool read_header(const uint8_t* data, size_t size, Header* out) {
    // The length test comes first, as the others read up to byte 15. Bytes 4-7 hold the version,
    // 8-11 the form and 12-15 the float size, so "0303" gives major 3 and minor 3.
    if (size < 16 || std::memcmp(data, "xof ", 4) != 0 || !digits(data + 4, 4) || !digits(data + 12, 4)) return false;
    // Filled apart from out, which is therefore untouched when a later field is refused.
    Header h;
    h.major = static_cast<uint16_t>((data[4] - '0') * 10 + (data[5] - '0'));
    h.minor = static_cast<uint16_t>((data[6] - '0') * 10 + (data[7] - '0'));
    if (std::memcmp(data + 8, "txt ", 4) == 0) {
        h.form = Form::kText;
    } else if (std::memcmp(data + 8, "bin ", 4) == 0) {
        h.form = Form::kBinary;
    } else if (std::memcmp(data + 8, "tzip", 4) == 0) {
        h.form = Form::kText, h.compressed = true;
    } else if (std::memcmp(data + 8, "bzip", 4) == 0) {
        h.form = Form::kBinary, h.compressed = true;
    } else {
        return false;
    }
    if (std::memcmp(data + 12, "0032", 4) == 0) {
        h.doubles = false;
    } else if (std::memcmp(data + 12, "0064", 4) == 0) {
        h.doubles = true;
    } else {
        return false;
    }
    *out = h;
    return true;
}

void write_header(const Header& h, uint8_t out[16]) {
    const char* form = h.form == Form::kText ? (h.compressed ? "tzip" : "txt ") : (h.compressed ? "bzip" : "bin ");
    out[0] = 'x', out[1] = 'o', out[2] = 'f', out[3] = ' ';
    // Two decimal digits for each number: 3 is written as "03", and of a number above 99 only the
    // last two digits remain.
    out[4] = static_cast<uint8_t>('0' + h.major / 10 % 10);
    out[5] = static_cast<uint8_t>('0' + h.major % 10);
    out[6] = static_cast<uint8_t>('0' + h.minor / 10 % 10);
    out[7] = static_cast<uint8_t>('0' + h.minor % 10);
    std::memcpy(out + 8, form, 4);
    std::memcpy(out + 12, h.doubles ? "0064" : "0032", 4);
}

bool read_file(const uint8_t* data, size_t size, Templates& templates, Document* doc, std::string* why) {
    *doc = Document();
    if (!data || !read_header(data, size, &doc->header)) {
        if (why) *why = "not an X file header";
        return false;
    }
    // Declared outside the branch because body may point into it, and the tokenizer reads through
    // that pointer until the end of the parse.
    std::vector<uint8_t> expanded;
    const uint8_t* body = data + 16;
    size_t body_size = size - 16;
    if (doc->header.compressed) {
        if (!mszip_expand(body, body_size, &expanded)) {
            if (why) *why = "a damaged compressed block";
            return false;
        }
        body = expanded.data();
        body_size = expanded.size();
    }
    Tokenizer tokens(body, body_size, doc->header.form, doc->header.doubles);
    Reader reader(tokens, templates, doc);
    // An object tree is built up in doc as the body is read, so a fault halfway leaves part of
    // one; the reset drops it and the header with it.
    if (!reader.body(why)) {
        *doc = Document();
        return false;
    }
    return true;
}

} // namespace plat::xfile
