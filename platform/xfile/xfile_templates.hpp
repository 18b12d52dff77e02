// Template declarations: the layout of each kind of data object, registered before a file is read (the standard
// set and the skinning set are built in) or declared by the file itself.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/xfile/xfile_tokens.hpp"

namespace plat::xfile {

enum class Primitive : uint8_t { kNone, kWord, kDword, kFloat, kDouble, kByte, kString };

struct Member {
    Primitive primitive = Primitive::kNone; // kNone: a member of the template named by `type`
    std::string type;
    std::string name;
    // Array dimensions: a number, or the name of an earlier member of the same template.
    struct Dim {
        uint32_t count = 0;
        std::string member;
    };
    std::vector<Dim> dims;
};

struct Template {
    std::string name;
    std::vector<Member> members;
};

// Both sides of a walk over a template's values: the reader takes them from tokens, the writer from a packed view.
class ValueVisitor {
public:
    virtual ~ValueVisitor() = default;
    // One value; `whole` receives it as a whole number (what sizes later arrays). False ends the walk.
    virtual bool Value(Primitive p, uint32_t* whole) = 0;
    // Punctuation of the text form: between two array elements (whole objects or single values), and after each
    // member; depth 0 for the object's own members.
    virtual void Between(int /*depth*/, bool /*records*/) {}
    virtual void MemberEnd(int /*depth*/) {}
    // At most how many values can still come.
    virtual uint64_t Bound() = 0;
};

class Templates;
// Visits every value of one object of the template, arrays sized by earlier members; false when a size is wrong (an
// array longer than the values left), a member's template is unknown, templates nest too deep, or the visitor stops.
bool walk_values(const Templates& templates, const Template& t, ValueVisitor& v);

class Templates {
public:
    // The standard templates of models: frames, meshes and their parts, materials, animations.
    bool RegisterStandard();
    // The three templates of skinned meshes.
    bool RegisterSkinning();
    // Declarations in the text form, with or without the 16-byte file header.
    bool Register(const char* text, size_t size);
    // Reads one declaration after its "template" name; false on a malformed one. A template already known keeps
    // its first layout.
    bool Declare(Tokenizer& tokens);
    const Template* Find(const std::string& name) const;

private:
    std::vector<Template> list_;
};

} // namespace plat::xfile
