// Effect texts are read for what the engine asks of them: top-level parameter declarations and techniques with
// their passes. Function bodies, structs and sampler blocks are skipped over by their braces.
#include "platform/gpu/effect.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

namespace plat::gpu {

namespace {

// A string token keeps its opening quote and loses the closing one, so a quoted brace or keyword
// never equals the bare text the parser compares with.
struct Token {
    std::string text;
    int line;
};

// The floats count is per array element. Zero marks textures, samplers and strings, which own no
// numbers and are therefore refused by set_numbers.
struct TypeSize {
    const char* name;
    uint32_t floats;
    Effect::Kind kind;
};
constexpr TypeSize TYPES[] = {{"float", 1, Effect::Kind::number},      {"float2", 2, Effect::Kind::number},
                              {"float3", 3, Effect::Kind::number},     {"float4", 4, Effect::Kind::number},
                              {"float4x4", 16, Effect::Kind::number},  {"matrix", 16, Effect::Kind::number},
                              {"half4", 4, Effect::Kind::number},      {"int", 1, Effect::Kind::integer},
                              {"bool", 1, Effect::Kind::boolean},      {"texture", 0, Effect::Kind::texture},
                              {"texture2D", 0, Effect::Kind::texture}, {"sampler", 0, Effect::Kind::texture},
                              {"sampler2D", 0, Effect::Kind::texture}, {"string", 0, Effect::Kind::string}};
// More elements than this in one declared array is not an effect the engine makes or reads.
constexpr uint32_t kMostElements = 4096;

const TypeSize* type_of(const std::string& t) {
    for (const TypeSize& ts : TYPES)
        if (t == ts.name) return &ts;
    return nullptr;
}

// Looks at the first character only, which is enough to tell a name from a number, a quoted string
// or punctuation.
bool is_name(const std::string& t) {
    return !t.empty() && (std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_');
}

// Fails only on a block comment that never closes. Each token carries its line so that parse
// errors can name it.
bool tokenize(const char* p, size_t n, std::vector<Token>* out, std::string* error) {
    int line = 1;
    size_t i = 0;
    while (i < n) {
        char c = p[i];
        if (c == '\n') {
            line++, i++;
        } else if (std::isspace(static_cast<unsigned char>(c)) || c == '\0') {
            i++;
        } else if (c == '/' && i + 1 < n && p[i + 1] == '/') {
            while (i < n && p[i] != '\n') i++;
        } else if (c == '/' && i + 1 < n && p[i + 1] == '*') {
            size_t end = i + 2;
            while (end + 1 < n && !(p[end] == '*' && p[end + 1] == '/')) line += p[end++] == '\n';
            if (end + 1 >= n) {
                *error = "effect(" + std::to_string(line) + "): unterminated comment";
                return false;
            }
            i = end + 2;
        } else if (c == '"') {
            size_t end = i + 1;
            while (end < n && p[end] != '"' && p[end] != '\n') end++;
            out->push_back({std::string(p + i, end - i), line});
            i = end < n ? end + 1 : end;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.') {
            // Dots count as part of a word, so "1.5f" stays one token; a word like "float4x4" is
            // likewise never split.
            size_t end = i;
            while (end < n && (std::isalnum(static_cast<unsigned char>(p[end])) || p[end] == '_' || p[end] == '.'))
                end++;
            out->push_back({std::string(p + i, end - i), line});
            i = end;
        } else {
            out->push_back({std::string(1, c), line});
            i++;
        }
    }
    return true;
}

// The index just past the block that opens at tokens[open] ("{"), or 0 when it never closes.
size_t skip_block(const std::vector<Token>& t, size_t open) {
    // The count reaches zero at the brace matching the opening one: for "{ { } }" that is the
    // fourth token, and the index after it is returned.
    int depth = 0;
    for (size_t i = open; i < t.size(); i++) {
        if (t[i].text == "{") depth++;
        if (t[i].text == "}" && --depth == 0) return i + 1;
    }
    return 0;
}

} // namespace

// Parses the whole text before anything is created, so a failure leaves *out null. Macros, an
// include handler and a pool are refused, not ignored. The error text is written on success too,
// then empty, but stays untouched when the arguments themselves are refused.
Result CreateEffect(Device* dev, const void* text, uint32_t length, const void* macros, void* include, uint32_t,
                    void* pool, Effect** out, std::string* errors) {
    if (!out) return ERR_INVALIDCALL;
    *out = nullptr;
    if (!dev || !text || length == 0 || macros || include || pool) return ERR_INVALIDCALL;
    std::vector<Token> t;
    std::string error;
    std::vector<Effect::Parameter> params;
    std::vector<Effect::Technique> techniques;
    auto fail = [&](int line, const char* what) {
        error = "effect(" + std::to_string(line) + "): " + what;
        return XERR_INVALIDDATA;
    };
    Result r = OK;
    if (!tokenize(static_cast<const char*>(text), length, &t, &error)) r = XERR_INVALIDDATA;
    for (size_t i = 0; r == OK && i < t.size();) {
        const std::string& w = t[i].text;
        if (w == "}") {
            r = fail(t[i].line, "unbalanced '}'");
        } else if (w == "{") {
            size_t end = skip_block(t, i);
            if (!end) r = fail(t[i].line, "unbalanced '{'");
            // After a failure end is 0, which does not restart the scan, because the loop also
            // tests r.
            i = end;
        } else if (w == "technique" || w == "technique9") {
            if (i + 2 >= t.size() || !is_name(t[i + 1].text) || t[i + 2].text != "{") {
                r = fail(t[i].line, "technique without a name or a body");
                break;
            }
            size_t end = skip_block(t, i + 2);
            if (!end) {
                r = fail(t[i].line, "unbalanced '{'");
                break;
            }
            // Only "pass" directly inside the technique's braces counts, so "technique T { pass A
            // { } pass B { } }" yields 2. The range leaves out the outer braces, and skip_block
            // has shown the inner ones to balance, so depth cannot drop below zero.
            uint32_t passes = 0;
            for (size_t k = i + 3, depth = 0; k < end - 1; k++) {
                if (t[k].text == "{") depth++;
                if (t[k].text == "}") depth--;
                if (depth == 0 && t[k].text == "pass") passes++;
            }
            techniques.push_back({t[i + 1].text, passes});
            i = end;
        } else if (const TypeSize* ts = type_of(w); ts && i + 2 < t.size() && is_name(t[i + 1].text)) {
            // type name [ "[" count "]" ] then ";", "=", ":" (a semantic) or "<" (annotations)
            size_t k = i + 2;
            // A plain declaration counts as one element. With brackets the digits are read
            // instead: "12" goes through 1 to 12, while a name between the brackets gives 0 and is
            // turned down below.
            uint32_t elements = 1;
            if (t[k].text == "[" && k + 2 < t.size() && t[k + 2].text == "]") {
                elements = 0;
                for (char c : t[k + 1].text) {
                    // Testing the bound before each multiplication keeps the number from
                    // overflowing; at most 4096 * 10 + 9 can come out, which the later check
                    // rejects.
                    if (!std::isdigit(static_cast<unsigned char>(c)) || elements > kMostElements) {
                        elements = 0;
                        break;
                    }
                    elements = elements * 10 + static_cast<uint32_t>(c - '0');
                }
                k += 3;
            }
            // A size that is no plain number within bounds makes no parameter of it.
            if (elements == 0 || elements > kMostElements || k >= t.size() || !std::strchr(";=:<", t[k].text[0])) {
                // "float4 main()" ends up here because of its parenthesis. Moving on by one token
                // lets the scan reach the body's brace and skip the block there.
                i++;
                continue;
            }
            Effect::Parameter p;
            p.name = t[i + 1].text;
            p.kind = ts->kind;
            p.floats = ts->floats;
            p.elements = elements;
            // Numbers start at zero even where the text has an initialiser, which is passed over
            // unread. A float4x4 array of 2 gets 32 floats; a texture or string gets none.
            p.value.assign(static_cast<size_t>(ts->floats) * elements, 0.0f);
            if (t[k].text == ":" && k + 1 < t.size() && is_name(t[k + 1].text)) p.semantic = t[k + 1].text;
            params.push_back(std::move(p));
            // On to the end of the declaration, over any initialiser block.
            while (k < t.size() && t[k].text != ";") {
                if (t[k].text != "{") {
                    k++;
                    continue;
                }
                // A block is skipped as a unit because semicolons inside it, as in a sampler's
                // state list, do not end the declaration. One that never closes uses up the rest
                // of the text.
                size_t end = skip_block(t, k);
                k = end ? end : t.size();
            }
            i = k + 1;
        } else {
            i++;
        }
    }
    // Refusing an effect without techniques is what makes index 0 valid in the constructor.
    if (r == OK && techniques.empty()) {
        error = "effect: no technique";
        r = E_FAIL;
    }
    if (errors) *errors = error;
    if (r != OK) return r;
    *out = new Effect(dev, std::move(params), std::move(techniques));
    return OK;
}

// Takes a reference on the device, given back in the destructor, so the device outlives the
// effect's calls to it.
Effect::Effect(Device* dev, std::vector<Parameter> params, std::vector<Technique> techniques)
    : device_(dev), params_(std::move(params)), techniques_(std::move(techniques)) {
    device_->AddRef();
    technique_ = 0; // the first technique is current until another is chosen
}

// An effect destroyed in mid-pass is first taken off the device, which would otherwise be left
// with a pointer to a dead object. The device's own reference goes last, since the steps before it
// may still need the device.
Effect::~Effect() {
    if (in_pass_) device_->use_effect(nullptr);
    for (Parameter& p : params_)
        if (p.texture) p.texture->Release();
    device_->Release();
}

// The handle is the address of the stored name, so it lasts no longer than the effect. Functions
// taking a handle compare its text, not its address, so a plain name string works as well.
EffectHandle Effect::GetTechniqueByName(const char* name) const {
    if (!name) return nullptr;
    for (const Technique& t : techniques_)
        if (t.name == name) return t.name.c_str();
    return nullptr;
}

EffectHandle Effect::GetParameterByName(EffectHandle parent, const char* name) const {
    if (parent || !name) return nullptr; // only top-level parameters
    const Parameter* p = parameter(name);
    return p ? p->name.c_str() : nullptr;
}

EffectHandle Effect::GetParameterBySemantic(EffectHandle parent, const char* semantic) const {
    // Parameters declared without a semantic hold an empty one, so an empty search text would
    // match the first of them.
    if (parent || !semantic || !*semantic) return nullptr;
    for (const Parameter& p : params_)
        if (strcasecmp(p.semantic.c_str(), semantic) == 0) return p.name.c_str(); // semantics ignore case
    return nullptr;
}

const Effect::Parameter* Effect::parameter(const char* name) const {
    for (const Parameter& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

// Counterpart of parameter() for the setters, which need to write. If a name was declared twice,
// both lookups give the first.
Effect::Parameter* Effect::find(EffectHandle h) {
    if (!h) return nullptr;
    for (Parameter& p : params_)
        if (p.name == h) return &p;
    return nullptr;
}

// An unknown name leaves the current technique as it was.
Result Effect::SetTechnique(EffectHandle technique) {
    if (!technique) return ERR_INVALIDCALL;
    for (size_t i = 0; i < techniques_.size(); i++)
        if (techniques_[i].name == technique) {
            technique_ = static_cast<int>(i);
            return OK;
        }
    return ERR_INVALIDCALL;
}

// Shared by all numeric setters. A per_element of 0 means a tight run of floats; otherwise it is
// the source's step per element, which may differ from the parameter's own size. Surplus input is
// cut off, and elements beyond the given count keep their values.
Result Effect::set_numbers(EffectHandle h, const float* values, uint32_t count, uint32_t per_element) {
    Parameter* p = find(h);
    if (!p || !values || p->floats == 0) return ERR_INVALIDCALL;
    if (per_element == 0) { // a run of single values over the elements, as they lie
        // Twenty floats sent to a float4 array of 2 copy only the first 8.
        std::copy_n(values, std::min<size_t>(count, p->value.size()), p->value.begin());
        return OK;
    }
    // For vectors sent to a float3 array, each is 3: the source advances by 4 and the target by 3,
    // so every fourth component is dropped.
    const uint32_t n = std::min(count, p->elements), each = std::min(per_element, p->floats);
    for (uint32_t e = 0; e < n; e++)
        std::copy_n(values + static_cast<size_t>(e) * per_element, each, p->value.begin() + e * p->floats);
    return OK;
}

Result Effect::SetVector(EffectHandle parameter, const float* v4) {
    return set_numbers(parameter, v4, 1, 4);
}

Result Effect::SetVectorArray(EffectHandle parameter, const float* v4s, uint32_t count) {
    return set_numbers(parameter, v4s, count, 4);
}

// Components the parameter lacks read as zero, so a single float 2 comes back as 2, 0, 0, 0. A
// texture or string parameter succeeds with four zeros.
Result Effect::GetVector(EffectHandle parameter, float* v4) const {
    const Parameter* p = parameter ? this->parameter(parameter) : nullptr;
    if (!p || !v4) return ERR_INVALIDCALL;
    for (uint32_t i = 0; i < 4; i++) v4[i] = i < p->value.size() ? p->value[i] : 0.0f;
    return OK;
}

Result Effect::SetFloat(EffectHandle parameter, float f) {
    return set_numbers(parameter, &f, 1, 0);
}

Result Effect::SetFloatArray(EffectHandle parameter, const float* f, uint32_t count) {
    return set_numbers(parameter, f, count, 0);
}

namespace {
// Integers and booleans are stored as floats like all other numbers; with truth set, any nonzero
// value becomes 1.
std::vector<float> numbers_of(const int32_t* n, uint32_t count, bool truth) {
    std::vector<float> out;
    if (!n) return out;
    for (uint32_t i = 0; i < count; i++) out.push_back(truth ? (n[i] ? 1.0f : 0.0f) : static_cast<float>(n[i]));
    return out;
}
} // namespace

Result Effect::SetInt(EffectHandle parameter, int32_t n) {
    return SetIntArray(parameter, &n, 1);
}

Result Effect::SetIntArray(EffectHandle parameter, const int32_t* n, uint32_t count) {
    const std::vector<float> f = numbers_of(n, count, false);
    // Null input is passed on as null, so that set_numbers refuses it.
    return set_numbers(parameter, n ? f.data() : nullptr, count, 0);
}

Result Effect::SetBool(EffectHandle parameter, int32_t b) {
    return SetBoolArray(parameter, &b, 1);
}

Result Effect::SetBoolArray(EffectHandle parameter, const int32_t* b, uint32_t count) {
    const std::vector<float> f = numbers_of(b, count, true);
    return set_numbers(parameter, b ? f.data() : nullptr, count, 0);
}

Result Effect::SetMatrix(EffectHandle parameter, const Matrix* m) {
    return SetMatrixArray(parameter, m, 1);
}

Result Effect::SetMatrixArray(EffectHandle parameter, const Matrix* m, uint32_t count) {
    Parameter* p = find(parameter);
    // Without this test set_numbers would accept a smaller parameter and keep just the start of
    // the matrix.
    if (!p || p->floats != 16) return ERR_INVALIDCALL;
    return set_numbers(parameter, m ? &m->m[0][0] : nullptr, count, 16);
}

Result Effect::SetMatrixTranspose(EffectHandle parameter, const Matrix* m) {
    return SetMatrixTransposeArray(parameter, m, 1);
}

// Works on a copy, leaving the caller's matrices unchanged. Null has to be refused here, before
// the elements are read.
Result Effect::SetMatrixTransposeArray(EffectHandle parameter, const Matrix* m, uint32_t count) {
    if (!m) return ERR_INVALIDCALL;
    std::vector<Matrix> t(count);
    for (uint32_t i = 0; i < count; i++)
        for (int r = 0; r < 4; r++)
            for (int c = 0; c < 4; c++) t[i].m[r][c] = m[i].m[c][r];
    return SetMatrixArray(parameter, t.data(), count);
}

Result Effect::SetString(EffectHandle parameter, const char* text) {
    Parameter* p = find(parameter);
    if (!p || !text || p->kind != Kind::string) return ERR_INVALIDCALL;
    p->text = text;
    return OK;
}

Result Effect::SetTexture(EffectHandle parameter, Texture* texture) {
    Parameter* p = find(parameter);
    if (!p || p->kind != Kind::texture) return ERR_INVALIDCALL;
    // The new reference is taken before the old one is released, so setting the same texture again
    // cannot free it in between. Null just empties the parameter.
    if (texture) texture->AddRef();
    if (p->texture) p->texture->Release();
    p->texture = texture;
    return OK;
}

// Opens the sequence Begin, BeginPass, EndPass, End; a call out of turn is refused and changes
// nothing. BeginPass and EndPass may repeat before End.
Result Effect::Begin(uint32_t* passes, uint32_t) {
    if (begun_ || technique_ < 0) return ERR_INVALIDCALL;
    begun_ = true;
    if (passes) *passes = techniques_[technique_].passes;
    return OK;
}

Result Effect::BeginPass(uint32_t pass) {
    if (!begun_ || in_pass_ || pass >= techniques_[technique_].passes) return ERR_INVALIDCALL;
    in_pass_ = true;
    // The device is handed the effect itself, not a copy of its values, so parameters set during
    // the pass still reach later draws.
    device_->use_effect(this);
    return OK;
}

Result Effect::CommitChanges() {
    return in_pass_ ? OK : ERR_INVALIDCALL;
} // parameters are read at each draw

Result Effect::EndPass() {
    if (!in_pass_) return ERR_INVALIDCALL;
    in_pass_ = false;
    device_->use_effect(nullptr);
    return OK;
}

// An open pass must be ended first, otherwise the device would go on using an effect that counts
// as finished.
Result Effect::End() {
    if (!begun_ || in_pass_) return ERR_INVALIDCALL;
    begun_ = false;
    return OK;
}

// The effect holds no video memory of its own: its program lives with the device's context.
Result Effect::OnLostDevice() {
    return OK;
}
Result Effect::OnResetDevice() {
    return OK;
}

} // namespace plat::gpu
