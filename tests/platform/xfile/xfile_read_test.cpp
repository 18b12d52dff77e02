// The model-file reader: hand-written files of the binary and compressed forms read to the objects they spell out;
// the demo models in every form read to one tree; damaged files of every kind are refused whole, and no cut of a
// file is read past its end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hex_fixture.hpp"
#include "model_files.hpp"

namespace {

using namespace model_files;

std::vector<float> floats(const xf::Data& d, size_t from, size_t n) {
    std::vector<float> out;
    for (size_t i = 0; i < n; i++) out.push_back(plat::rd_f32(d.view.data(), from + 4 * i));
    return out;
}

TEST(XFileRead, AHandWrittenBinaryFileReadsToTheObjectsItSpells) {
    std::string why;
    const xf::Document doc = read_model(hex_fixture("formats/xfile_binary.hex"), &why);
    ASSERT_EQ(doc.top.size(), 1u) << why;
    const xf::Data& root = *doc.top[0];
    EXPECT_EQ(root.type, "Frame");
    EXPECT_EQ(root.name, "Root");
    ASSERT_EQ(root.children.size(), 3u);
    const xf::Data& matrix = *root.children[0].object;
    EXPECT_EQ(matrix.type, "FrameTransformMatrix");
    ASSERT_EQ(matrix.view.size(), 64u); // what the loader takes as a frame's rest pose
    EXPECT_EQ(floats(matrix, 48, 4), (std::vector<float>{2, 3, 4, 1}));
    const xf::Data& mesh = *root.children[1].object;
    EXPECT_EQ(mesh.type, "Mesh");
    EXPECT_EQ(mesh.name, "Tri");
    // nVertices, 3 positions, nFaces, one face of 3 corners.
    ASSERT_EQ(mesh.view.size(), 4u + 36 + 4 + 16);
    EXPECT_EQ(plat::rd_u32(mesh.view.data(), 0), 3u);
    EXPECT_EQ(floats(mesh, 4 + 12, 3), (std::vector<float>{1, 0, 0}));
    EXPECT_EQ(plat::rd_u32(mesh.view.data(), 40), 1u);
    EXPECT_EQ(plat::rd_u32(mesh.view.data(), 56), 2u);
    const xf::Data& skin = *mesh.children[0].object;
    EXPECT_EQ(skin.type, "SkinWeights");
    ASSERT_EQ(skin.strings, (std::vector<std::string>{"Bone0"}));
    EXPECT_EQ(skin.view.size(), 4u + 4 + 12 + 12 + 64);
    EXPECT_EQ(floats(skin, 20, 3), (std::vector<float>{1.0f, 0.5f, 0.0f}));
    const xf::Child& ref = root.children[2];
    EXPECT_TRUE(ref.reference);
    EXPECT_EQ(ref.name, "Root");
    EXPECT_EQ(ref.object, &root);
}

TEST(XFileRead, AHandWrittenCompressedFileReadsLikeItsText) {
    const xf::Document packed = read_model(hex_fixture("formats/xfile_compressed.hex"));
    ASSERT_TRUE(packed.header.compressed);
    const std::string text = "xof 0303txt 0032\nFrame Root {\n Frame Tip {\n Header { 1; 0; 1; }\n }\n}\n";
    const xf::Document plain = read_model(std::vector<uint8_t>(text.begin(), text.end()));
    ASSERT_FALSE(plain.top.empty());
    EXPECT_EQ(tree_text(packed), tree_text(plain));
}

TEST(XFileRead, EveryFormOfTheDemoModelsReadsToTheTreeOfItsDescription) {
    for (const char* model : {"bar", "cube"}) {
        std::string why;
        const xf::Document source = read_model(description(std::string(model) + ".x"), &why);
        ASSERT_FALSE(source.top.empty()) << model << ": " << why;
        const std::string want = tree_text(source);
        for (const char* form : {"_txt.x", "_bin.x", "_bin64.x", "_tzip.x", "_bzip.x"}) {
            const std::vector<uint8_t> bytes = demo_model(model + std::string(form));
            ASSERT_GT(bytes.size(), 16u) << model << form << " was not written";
            const xf::Document doc = read_model(bytes, &why);
            EXPECT_EQ(tree_text(doc), want) << model << form << ": " << why;
        }
        // The forms differ in their bytes, not only in their headers.
        EXPECT_NE(demo_model(model + std::string("_bin.x")).size(), demo_model(model + std::string("_bin64.x")).size());
    }
    const xf::Document bar = read_model(demo_model("bar_bin64.x"));
    EXPECT_TRUE(bar.header.doubles);
    // 64-bit floats are read as 32-bit ones: the frame matrices keep the size the loader takes.
    const xf::Data* matrix = find_type(bar, "FrameTransformMatrix");
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->view.size(), 64u);
}

TEST(XFileRead, DamagedFilesAreRefusedWhole) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"no header", "xof 0303xyz 0032\nHeader { 1; 0; 1; }"},
        {"float size", "xof 0303txt 0016\nHeader { 1; 0; 1; }"},
        {"a count past the data", "xof 0303txt 0032\nMesh { 100; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; }"},
        {"a count past the file", "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;"},
        {"a word where a number goes", "xof 0303txt 0032\nHeader { 1; zero; 1; }"},
        {"a fraction in a whole number", "xof 0303txt 0032\nHeader { 1; 0.5; 1; }"},
        {"an open string", "xof 0303txt 0032\nSkinWeights { \"Bone; 0; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }"},
        {"an open brace", "xof 0303txt 0032\nFrame A { Frame B { }"},
        {"a stray brace", "xof 0303txt 0032\nFrame A { } }"},
        {"an unknown object left open", "xof 0303txt 0032\nThing { { }"},
        {"a broken identifier", "xof 0303txt 0032\nFrame A { <1234> }"},
        {"a template in itself", "xof 0303txt 0032\ntemplate Loop { Loop inner; }"},
        {"an array sized by no member", "xof 0303txt 0032\ntemplate T { array DWORD v[n]; }"},
        {"a reference without a name", "xof 0303txt 0032\nFrame A { { 3 } }"},
    };
    for (const Case& c : cases) {
        std::string why;
        const xf::Document doc = read_model(std::vector<uint8_t>(c.text.begin(), c.text.end()), &why);
        EXPECT_TRUE(doc.top.empty() && doc.objects.empty()) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // Objects nested deeper than any model: refused, not followed down the stack.
    std::string deep = "xof 0303txt 0032\n";
    for (int i = 0; i < 200; i++) deep += "Frame {";
    for (int i = 0; i < 200; i++) deep += "}";
    EXPECT_TRUE(read_model(std::vector<uint8_t>(deep.begin(), deep.end())).top.empty());
}

TEST(XFileRead, BinaryListsAndCompressedBlocksLongerThanTheFileAreRefused) {
    const std::vector<uint8_t> good = hex_fixture("formats/xfile_binary.hex");
    ASSERT_FALSE(read_model(good).top.empty());
    // The FLOAT_LIST of the frame matrix says 16: make it a billion.
    std::vector<uint8_t> bad = good;
    const size_t list = 16 + 11 + 10 + 2 + 26 + 2; // header, Frame, Root, {, FrameTransformMatrix, {
    ASSERT_EQ(plat::rd_u16(bad.data(), list), 7u);
    bad[list + 2] = 0x00, bad[list + 3] = 0xCA, bad[list + 4] = 0x9A, bad[list + 5] = 0x3B;
    EXPECT_TRUE(read_model(bad).top.empty());

    const std::vector<uint8_t> packed = hex_fixture("formats/xfile_compressed.hex");
    ASSERT_FALSE(read_model(packed).top.empty());
    struct Edit {
        const char* what;
        size_t at;
        uint8_t value;
    } edits[] = {
        {"the whole size past the blocks", 16, 0x50},
        {"the whole size beyond any model", 19, 0x7F},
        {"a block's size past the whole", 20, 0x40},
        {"a packed size past the file", 22, 0x60},
        {"the mark", 24, 'X'},
        {"a stored length that lies", 27, 0x1d},
    };
    for (const Edit& e : edits) {
        std::vector<uint8_t> v = packed;
        v[e.at] = e.value;
        EXPECT_TRUE(read_model(v).top.empty()) << e.what;
    }
}

TEST(XFileRead, NoCutOfAModelIsReadPastItsEnd) {
    // Under the address sanitizer a read past the end stops the test; a cut inside a list is refused.
    for (const char* name : {"bar_txt.x", "bar_bin.x", "bar_bin64.x", "bar_bzip.x"}) {
        const std::vector<uint8_t> whole = demo_model(name);
        ASSERT_FALSE(whole.empty()) << name;
        size_t read = 0;
        for (size_t n = 0; n < whole.size(); n++) {
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(n));
            if (!read_model(cut).top.empty()) read++;
        }
        // Only cuts between whole top-level objects still read.
        EXPECT_LT(read, whole.size() / 20) << name;
        EXPECT_FALSE(read_model(whole).top.empty()) << name;
    }
}

} // namespace
