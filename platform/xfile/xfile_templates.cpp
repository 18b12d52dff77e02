// The layouts of the data objects: parsing declarations, and the two built-in sets.
#include "platform/xfile/xfile_templates.hpp"

#include <cstring>

namespace plat::xfile {

namespace {

// The layouts every model file is read with. The standard templates' identifiers are not needed: objects are known
// by their template's name in both forms.
constexpr char kStandard[] = R"(
template Header { WORD major; WORD minor; DWORD flags; }
template Vector { FLOAT x; FLOAT y; FLOAT z; }
template Coords2d { FLOAT u; FLOAT v; }
template Matrix4x4 { array FLOAT matrix[16]; }
template ColorRGBA { FLOAT red; FLOAT green; FLOAT blue; FLOAT alpha; }
template ColorRGB { FLOAT red; FLOAT green; FLOAT blue; }
template IndexedColor { DWORD index; ColorRGBA indexColor; }
template TextureFilename { STRING filename; }
template Material { ColorRGBA faceColor; FLOAT power; ColorRGB specularColor; ColorRGB emissiveColor; [...] }
template MeshFace { DWORD nFaceVertexIndices; array DWORD faceVertexIndices[nFaceVertexIndices]; }
template MeshTextureCoords { DWORD nTextureCoords; array Coords2d textureCoords[nTextureCoords]; }
template MeshMaterialList { DWORD nMaterials; DWORD nFaceIndexes; array DWORD faceIndexes[nFaceIndexes]; [Material] }
template MeshNormals { DWORD nNormals; array Vector normals[nNormals]; DWORD nFaceNormals;
                       array MeshFace faceNormals[nFaceNormals]; }
template MeshVertexColors { DWORD nVertexColors; array IndexedColor vertexColors[nVertexColors]; }
template Mesh { DWORD nVertices; array Vector vertices[nVertices]; DWORD nFaces; array MeshFace faces[nFaces]; [...] }
template FrameTransformMatrix { Matrix4x4 frameMatrix; }
template Frame { [...] }
template FloatKeys { DWORD nValues; array FLOAT values[nValues]; }
template TimedFloatKeys { DWORD time; FloatKeys tfkeys; }
template AnimationKey { DWORD keyType; DWORD nKeys; array TimedFloatKeys keys[nKeys]; }
template AnimationOptions { DWORD openclosed; DWORD positionquality; }
template Animation { [...] }
template AnimationSet { [Animation] }
template AnimTicksPerSecond { DWORD AnimTicksPerSecond; }
)";

// In SkinWeights one count, nWeights, sizes both arrays, so a vertex index and its weight share a
// position in the two lists. In VertexDuplicationIndices nIndices sizes the array, and
// nOriginalVertices is only a value.
constexpr char kSkinning[] = R"(
template XSkinMeshHeader { WORD nMaxSkinWeightsPerVertex; WORD nMaxSkinWeightsPerFace; WORD nBones; }
template VertexDuplicationIndices { DWORD nIndices; DWORD nOriginalVertices; array DWORD indices[nIndices]; }
template SkinWeights { STRING transformNodeName; DWORD nWeights; array DWORD vertexIndices[nWeights];
                       array FLOAT weights[nWeights]; Matrix4x4 matrixOffset; }
)";

struct PrimitiveName {
    const char* name;
    Primitive primitive;
};
// Several names share a primitive because only the packed width matters here: SWORD and WORD both
// take 2 bytes. A name not in this table is taken for a template's name.
constexpr PrimitiveName kPrimitives[] = {
    {"WORD", Primitive::kWord},     {"SWORD", Primitive::kWord},     {"DWORD", Primitive::kDword},
    {"SDWORD", Primitive::kDword},  {"FLOAT", Primitive::kFloat},    {"DOUBLE", Primitive::kDouble},
    {"CHAR", Primitive::kByte},     {"UCHAR", Primitive::kByte},     {"BYTE", Primitive::kByte},
    {"STRING", Primitive::kString}, {"CSTRING", Primitive::kString}, {"UNICODE", Primitive::kString},
    {"LPSTR", Primitive::kString},
};

Primitive primitive_of(const std::string& name) {
    for (const PrimitiveName& p : kPrimitives)
        if (name == p.name) return p.primitive;
    return Primitive::kNone;
}

bool is_name(const Token& t, const char* text) {
    return t.kind == Tok::kName && t.text == text;
}

// "[ ... ]" or "[ Name [GUID], ... ]": which children an object may have. Ours takes any.
bool skip_restriction(Tokenizer& tokens) {
    // The caller has only peeked at the bracket, so it is taken here. "[...]" then arrives as
    // three dots and the closing bracket.
    tokens.next(); // [
    for (int n = 0;; n++) {
        const Token t = tokens.next();
        if (t.kind == Tok::kCBracket) return true;
        if (t.kind != Tok::kName && t.kind != Tok::kGuid && t.kind != Tok::kDot && t.kind != Tok::kComma) return false;
        // Bounds the tokens of one restriction; the end of the input is already refused above,
        // being none of the accepted kinds.
        if (n > 4096) return false;
    }
}

// Reads one member up to and including its semicolon. For "array FLOAT matrix[16];" it gives
// primitive kFloat, name "matrix" and one dimension with count 16. The name may be left out, as in
// "FLOAT;".
bool read_member(Tokenizer& tokens, const std::vector<Member>& before, Member* m) {
    bool array = false;
    if (is_name(tokens.peek(), "array")) {
        array = true;
        tokens.next();
    }
    Token type = tokens.next();
    if (type.kind != Tok::kName) return false;
    m->primitive = primitive_of(type.text);
    m->type = type.text;
    if (tokens.peek().kind == Tok::kName) m->name = tokens.next().text;
    // Each further bracket adds a dimension, and walk_members() multiplies them: [3][4] is read as
    // 12 elements in a row.
    while (array && tokens.peek().kind == Tok::kOBracket) {
        tokens.next();
        Token dim = tokens.next();
        Member::Dim d;
        if (dim.kind == Tok::kInteger && dim.integer >= 0 && dim.integer <= 0xFFFFFFFF) {
            d.count = static_cast<uint32_t>(dim.integer);
        } else if (dim.kind == Tok::kName) {
            // Only an earlier whole-number member can size an array.
            bool found = false;
            // before holds the members already read, so a size is always known by the time the
            // walk reaches the array. A member that is an array itself cannot serve, since it has
            // no single value.
            for (const Member& b : before)
                if (b.name == dim.text && b.dims.empty() &&
                    (b.primitive == Primitive::kDword || b.primitive == Primitive::kWord))
                    found = true;
            if (!found) return false;
            d.member = dim.text;
        } else {
            return false;
        }
        if (tokens.next().kind != Tok::kCBracket) return false;
        m->dims.push_back(d);
    }
    // The word array promises at least one dimension; without one the member would be read as a
    // single value.
    if (array && m->dims.empty()) return false;
    return tokens.next().kind == Tok::kSemicolon;
}

} // namespace

bool Templates::Declare(Tokenizer& tokens) {
    Template t;
    Token name = tokens.next();
    if (name.kind != Tok::kName || tokens.next().kind != Tok::kOBrace) return false;
    t.name = name.text;
    // Templates are told apart by name, so the identifier is passed over, and may be missing.
    if (tokens.peek().kind == Tok::kGuid) tokens.next();
    for (;;) {
        // p refers to the tokenizer's lookahead, which next() gives away, so it may be used only
        // until the next token is taken.
        const Token& p = tokens.peek();
        if (p.kind == Tok::kCBrace) {
            tokens.next();
            break;
        }
        if (p.kind == Tok::kOBracket) {
            if (!skip_restriction(tokens)) return false;
            continue;
        }
        // Bounds the members a file can make each later walk go through.
        if (t.members.size() >= 256) return false;
        Member m;
        if (!read_member(tokens, t.members, &m)) return false;
        // A member of a template type names one already declared (or itself declared later by the file, which
        // then reads the values); a template cannot hold itself.
        if (m.primitive == Primitive::kNone && m.type == t.name) return false;
        t.members.push_back(std::move(m));
    }
    // A repeated declaration is still parsed to its closing brace, so the tokens after it line up,
    // and then dropped. A file that declares its own Mesh thus leaves a registered Mesh as it was.
    if (!Find(t.name)) list_.push_back(std::move(t));
    return true;
}

// Adds templates one by one, so those before a malformed declaration stay registered although the
// answer is false. Anything other than a declaration at the top level, such as an object, is
// refused.
bool Templates::Register(const char* text, size_t size) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    if (size >= 16 && std::memcmp(p, "xof ", 4) == 0) p += 16, size -= 16;
    Tokenizer tokens(p, size, Form::kText, false);
    for (;;) {
        const Token t = tokens.next();
        if (t.kind == Tok::kEnd) return true;
        if (!is_name(t, "template") || !Declare(tokens)) return false;
    }
}

bool Templates::RegisterStandard() {
    // The 1 taken off is the literal's closing zero byte, which the tokenizer would answer with an
    // error, making the registration fail.
    return Register(kStandard, sizeof(kStandard) - 1);
}

bool Templates::RegisterSkinning() {
    return Register(kSkinning, sizeof(kSkinning) - 1);
}

// The pointer leads into list_ and holds only until a new template is added. The comparison is
// exact, upper and lower case included.
const Template* Templates::Find(const std::string& name) const {
    for (const Template& t : list_)
        if (t.name == name) return &t;
    return nullptr;
}

} // namespace plat::xfile

namespace plat::xfile {

namespace {

// Depths 0 to 8 pass. Declare() refuses a template that names itself but not two that hold each
// other, and this limit is what ends a walk through such a pair.
constexpr int kMaxNesting = 8;

// steps: element visits left; templates without values nested in arrays would otherwise spin without reading.
bool walk_members(const Templates& templates, const Template& t, ValueVisitor& v, int depth, uint64_t* steps) {
    if (depth > kMaxNesting) return false;
    struct Local {
        const std::string* name;
        uint32_t value;
    };
    // Belongs to this one call, so each MeshFace in an array sizes its indices by its own count:
    // in "3;0,1,2;" the 3 is stored here and the next member reads three values.
    std::vector<Local> locals;
    for (const Member& m : t.members) {
        const Template* sub = nullptr;
        if (m.primitive == Primitive::kNone && !(sub = templates.Find(m.type))) return false;
        uint64_t count = 1;
        for (const Member::Dim& d : m.dims) {
            uint64_t n = d.count;
            if (!d.member.empty()) {
                n = 0;
                for (const Local& l : locals)
                    if (*l.name == d.member) n = l.value;
            }
            // Both factors are at most 0xFFFFFFFF, so the 64-bit product cannot overflow before
            // the test below. A dimension of 0 makes the member empty.
            count *= n;
            if (count > 0xFFFFFFFFu) return false;
        }
        if (!m.dims.empty() && count > v.Bound()) return false; // a block shorter than its count says
        for (uint64_t i = 0; i < count; i++) {
            // Every element costs a step, whether a single value or a whole nested template: a
            // MeshFace with three indices costs 1 for itself and 4 for its values.
            if (*steps == 0) return false;
            --*steps;
            if (sub) {
                if (!walk_members(templates, *sub, v, depth + 1, steps)) return false;
            } else {
                uint32_t whole = 0;
                if (!v.Value(m.primitive, &whole)) return false;
                // Only single values are remembered, as only those can size an array. The entry
                // points at the name in the template, which does not change during a walk.
                if (m.dims.empty()) locals.push_back({&m.name, whole});
            }
            // Called between elements and not after the last, so a list of three gets two calls;
            // the member's own end follows in MemberEnd().
            if (!m.dims.empty() && i + 1 < count) v.Between(depth, sub != nullptr);
        }
        v.MemberEnd(depth);
    }
    return true;
}

} // namespace

bool walk_values(const Templates& templates, const Template& t, ValueVisitor& v) {
    // Two steps for each value that can still come leave room for nested templates, and the fixed
    // 4096 lets small objects of few or no values through.
    uint64_t steps = 2 * v.Bound() + 4096;
    return walk_members(templates, t, v, 0, &steps);
}

} // namespace plat::xfile
