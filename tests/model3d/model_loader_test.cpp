// The loader on small model files written here: where top-level meshes and further roots go, stand-in names, the
// bone limit, rotation keys, key blocks that cannot be read, tables without empty entries, the length of a set, and
// the texture names a model may and may not open.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gfx/texture.hpp"
#include "model3d/material.hpp"
#include "model3d/model_loader.hpp"
#include "model_fixture.hpp"
#include "platform/xfile/xfile_data.hpp"

namespace {

using Names = std::vector<std::string>;

// The loader needs this header line ahead of the templates: text encoding, format 3.3, 32-bit
// floats. Without it the data is no model file, as "not a model" shows further down.
std::string x_file(const std::string& body) {
    return "xof 0303txt 0032\n" + body;
}

// A triangle in the plane z = 0; its material names the texture when one is given.
std::string triangle(const std::string& name, const std::string& texture = "") {
    // Face colour with alpha, then power, specular and emissive colour. The doubled semicolon
    // closes both the last number and the colour that holds it, so the count of semicolons matters
    // here.
    std::string m = "Material { 1.0; 0.5; 0.5; 1.0;; 1.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;;";
    if (!texture.empty()) m += " TextureFilename { \"" + texture + "\"; }";
    return "Mesh " + name +
           " {\n 3; 0.0; 0.0; 0.0;, 1.0; 0.0; 0.0;, 0.0; 1.0; 0.0;;\n 1; 3; 0, 1, 2;;\n"
           " MeshMaterialList { 1; 1; 0;; " +
           m + " } }\n}\n";
}

// Writes the numbers in the order given, with commas between them and ";;" after the last: {1, 0}
// becomes "1.000000, 0.000000;;". The first semicolon ends the array, the second the matrix around
// it. An empty list would give no ending at all.
std::string matrix_text(const std::vector<float>& m) {
    std::string out;
    for (size_t i = 0; i < m.size(); i++) out += std::to_string(m[i]) + (i + 1 < m.size() ? ", " : ";;");
    return out;
}

// A frame one unit along x, named, with what goes inside it.
std::string frame(const std::string& name, const std::string& inside = "") {
    // Rows are written one after another, so the translation is the last row, entries 12 to 14;
    // the 1 in entry 12 is the step along x.
    return "Frame " + name + " {\n FrameTransformMatrix { " +
           matrix_text({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1}) + " }\n" + inside + "}\n";
}

// Counts the used slots over the whole key-track table by summing their flags. The table is shared
// by all models, so the number belongs to one model only while no other animated model is alive in
// the test.
uint32_t live_tracks() {
    uint32_t n = 0;
    for (uint32_t i = 0; i < 65536; i++) n += AnimationTable::table[i].used;
    return n;
}

// The file holds three roots' worth of data in the order mesh, frame, mesh. The order matters: the
// first mesh makes FRAME_ROOT before Later is met, so FRAME_ROOT becomes the first root and the
// one the tables are built from.
TEST_F(ModelFiles, TopLevelMeshesGoToARootOfTheirOwnAndOnlyTheFirstRootIsTheModel) {
    CModel* m = from_text(x_file(triangle("First") + frame("Later", triangle("Inner")) + triangle("Second")));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->roots.count, 2);
    EXPECT_STREQ(m->roots.head->name, "FRAME_ROOT");
    EXPECT_STREQ(m->roots.tail->name, "Later");
    // The second top-level mesh goes to the first root too; the root holds one mesh, so it gets a frame of its own.
    EXPECT_EQ(table_names(m->frames, m->GetFrameCount()), (Names{"FRAME_ROOT", "Second"}));
    // Inner hangs under Later, outside the first root's tree, so it is missing from the table
    // although it was in the file.
    EXPECT_EQ(table_names(m->meshes, m->GetMeshCount()), (Names{"First", "Second"}));
    // Both are drawn; posing and placing reach the first root's tree alone.
    m->CreateShaders(0, -1);
    // Render gives the number of triangles drawn. First and Second have one each; with Inner it
    // would be 3.
    EXPECT_EQ(m->Render(), 2u);
    CMatrix moved;
    moved.Identity();
    moved.matrix[13] = 5.0f;
    m->Animate(10.0f, 10.0f, 1);
    m->UpdateMatrix(&moved);
    // The frame made for Second adds no height of its own, so entry 13 is just the 5 of the
    // placement handed down from the root.
    EXPECT_EQ(m->frames[1]->worldMatrix.matrix[13], 5.0f);
    EXPECT_EQ(static_cast<CFrame*>(m->roots.tail)->worldMatrix.matrix[13], 0.0f); // never placed
}

// M1 stays on A itself. M2 finds A's place taken and gets a frame named after it, which comes
// before B in the table because M2 was read first. M3 is alone in B and needs no extra frame.
TEST_F(ModelFiles, AFrameWithSeveralMeshesKeepsThemAllAndTheTablesHaveNoEmptyEntry) {
    CModel* m = from_text(x_file(frame("A", triangle("M1") + triangle("M2") + frame("B", triangle("M3")))));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(table_names(m->frames, m->GetFrameCount()), (Names{"A", "M2", "B"}));
    EXPECT_EQ(table_names(m->meshes, m->GetMeshCount()), (Names{"M1", "M2", "M3"}));
    m->CreateShaders(0, -1);
    EXPECT_EQ(m->Render(), 3u);
}

// Frames and meshes without a name become NO_NAME, while an animation set keeps an empty one. The
// "" is a real entry: table_names would write "(empty)" for a null pointer.
TEST_F(ModelFiles, UnnamedObjectsTakeTheirStandInNames) {
    CModel* m = from_text(x_file("Frame {\n" + triangle("") + "}\nAnimationSet { }\n"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(table_names(m->frames, m->GetFrameCount()), (Names{"NO_NAME"}));
    EXPECT_EQ(table_names(m->meshes, m->GetMeshCount()), (Names{"NO_NAME"}));
    EXPECT_EQ(table_names(m->animationSets, m->GetAnimationSetCount()), (Names{""}));
}

TEST_F(ModelFiles, AMeshOfFortyEightBonesIsSkinnedAndOneOfFortyNineIsLeftOut) {
    auto skinned = [](int bones) {
        std::string s =
            "Frame Root {\nMesh Skin {\n 3; 0.0; 0.0; 0.0;, 1.0; 0.0; 0.0;, 0.0; 1.0; 0.0;;\n 1; 3; 0, 1, 2;;\n";
        // Each bone moves one vertex, taken in turn by b % 3, with full weight and an identity
        // offset matrix: bone 47 goes to vertex 2, bone 48 to vertex 0. The two meshes therefore
        // differ only in the one bone more.
        for (int b = 0; b < bones; b++)
            s += " SkinWeights { \"B" + std::to_string(b) + "\"; 1; " + std::to_string(b % 3) + "; 1.0; " +
                 matrix_text({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}) + " }\n";
        return x_file(s + "}\n}\n");
    };
    CModel* m48 = from_text(skinned(48));
    ASSERT_NE(m48, nullptr);
    ASSERT_EQ(m48->GetMeshCount(), 1u);
    EXPECT_TRUE(m48->meshes[0]->IsBoneMesh());
    std::vector<std::string> lines;
    {
        DebugLog log(folder);
        CModel* m49 = from_text(skinned(49));
        // Too many bones cost the model its mesh, not the load: the model comes back with its Root
        // frame and an empty mesh table.
        ASSERT_NE(m49, nullptr);
        EXPECT_EQ(m49->GetMeshCount(), 0u);
        EXPECT_EQ(m49->GetFrameCount(), 1u);
        lines = log.lines();
    }
    EXPECT_TRUE(DebugLog::in_order(
        lines, {"<--- メッシュのロード [ Skin ]", "１つのメッシュに使えるボーン数は 48 までです", "} : Success!"}));
}

// The file gives a rotation as w, x, y, z; the loader stores x, y, z, w with x, y and z negated,
// which is the inverse turn. The first key 1.0, 0.5, 0, 0 is thus kept as -0.5, 0, 0, 1.0, without
// being scaled to unit length.
TEST_F(ModelFiles, RotationKeysAreKeptTurnedTheOtherWayWithTheLastOneRepeated) {
    CModel* m =
        from_text(x_file(frame("Bone") + "AnimationSet Turn {\n Animation {\n  { Bone }\n  AnimationKey { 0; 3;\n"
                                         "   0; 4; 1.0, 0.5, 0.0, 0.0;;,\n   10; 4; 0.0, 0.0, 1.0, 0.0;;,\n"
                                         "   30; 4; 0.5, 0.5, 0.5, 0.5;;; }\n }\n}\n"));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->GetFrameCount(), 1u);
    ASSERT_EQ(m->frames[0]->animationCount, 1u);
    const CAnimation* a = m->frames[0]->animations[0];
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->name, "Bone");
    const float want[4][4] = {{-0.5f, -0.0f, -0.0f, 1.0f},
                              {-0.0f, -1.0f, -0.0f, 0.0f},
                              {-0.5f, -0.5f, -0.5f, 0.5f},
                              {-0.5f, -0.5f, -0.5f, 0.5f}};
    // Four rows for three keys, the last two alike. Exact comparison works because the values are
    // only moved and negated, and -0.0 equals 0.0.
    for (int i = 0; i < 4; i++)
        for (int k = 0; k < 4; k++) EXPECT_EQ(a->rotations[i][k], want[i][k]) << i << "," << k;
    // The rotation track holds each key's time with its index as the value.
    const KeyTrack& t = AnimationTable::table[a->tracks[CAnimation::kRotation]];
    // The repeated row is no key of its own: the track counts 3, and its last value, 2, is the
    // index of the last real rotation.
    ASSERT_EQ(t.keyCount, 3u);
    EXPECT_EQ(t.keys[2].time, 30.0f);
    EXPECT_EQ(t.keys[2].value, 2.0f);
    EXPECT_EQ(m->GetAnimationLength(0), 30u);
    // The file has no position or scale block for this bone, so those channels stay without a
    // track.
    for (int i : {CAnimation::kTx, CAnimation::kSz}) EXPECT_EQ(a->tracks[i], AnimationTable::kNoTrack);
}

TEST_F(ModelFiles, KeyBlocksThatCannotBeReadArePassedOverAndLeaveNoTrackBehind) {
    // Each block reads kind, number of keys, then for each key its time, its number of values and
    // the values. Kind 0 is rotation and 2 is position. The position blocks at the end differ in
    // length and values so that it shows which one was kept.
    const std::string keys = "AnimationSet Walk {\n Animation {\n  { Bone }\n"
                             "  AnimationKey { 2; 0;; }\n"                       // no keys
                             "  AnimationKey { 0; 1; 5; 3; 1.0, 0.0, 0.0;;; }\n" // a rotation of three
                             "  AnimationKey { 3; 2; 0; 3; 0.0, 0.0, 0.0;;, 500; 3; 1.0, 1.0, 1.0;;; }\n" // unused kind
                             "  AnimationKey { 2; 2; 0; 3; 0.0, 0.0, 0.0;;, 40; 3; 1.0, 2.0, 3.0;;; }\n"
                             "  AnimationKey { 2; 2; 0; 3; 0.0, 0.0, 0.0;;, 60; 3; 4.0, 5.0, 6.0;;; }\n" // replaces it
                             " }\n}\n";
    std::vector<std::string> lines;
    {
        DebugLog log(folder);
        CModel* m = from_text(x_file(frame("Bone") + keys));
        ASSERT_NE(m, nullptr);
        // Reading the lines closes the log, so the posing and the release below are not part of
        // them.
        lines = log.lines();
        const CAnimation* a = m->frames[0]->animations[0];
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->rotations, nullptr);
        EXPECT_EQ(a->tracks[CAnimation::kRotation], AnimationTable::kNoTrack);
        EXPECT_EQ(a->tracks[CAnimation::kSx], AnimationTable::kNoTrack);
        // The last position block holds; the unused kind's times do not count toward the length.
        EXPECT_EQ(AnimationTable::Interpolate(a->tracks[CAnimation::kTz], 1, 60.0f, 0.0f), 6.0f);
        EXPECT_EQ(m->GetAnimationLength(0), 60u);
        // One track each for x, y and z of the last position block; tracks left over from the
        // earlier block would make it 6.
        EXPECT_EQ(live_tracks(), 3u); // the replaced block's tracks went
        m->Animate(30.0f, 30.0f, 1);
        // The model is released by hand so that its tracks can be counted afterwards. It has to
        // leave the fixture's list first, or TearDown would release it a second time.
        made.clear();
        m->Release();
    }
    EXPECT_EQ(live_tracks(), 0u);
    EXPECT_TRUE(DebugLog::in_order(lines, {"アニメーションキーを読み飛ばしました [ Bone ]",
                                           "アニメーションキーを読み飛ばしました [ Bone ]", "} : Success!"}));

    // A block shorter than the keys it claims (files read whole cannot hold one; a loader called directly can).
    plat::xfile::Data block;
    block.type = "AnimationKey";
    block.known = true;
    // A rotation block claiming 1000 keys but holding one: time 0, four values, 1.0 as float bits
    // and three zeros. That is 32 bytes, where 1000 keys of 24 bytes after the 8 of the head would
    // need 24008.
    const uint32_t words[] = {0, 1000, 0, 4, 0x3F800000, 0, 0, 0};
    block.view.assign(reinterpret_cast<const uint8_t*>(words), reinterpret_cast<const uint8_t*>(words) + sizeof(words));
    plat::xfile::Data animation;
    animation.type = "Animation";
    animation.known = true;
    animation.children.push_back({&block, false, ""});
    CModelLoader loader;
    auto* set = new CAnimationSet();
    auto* a = new CAnimation();
    set->AddChild(a);
    // The short block is passed over and the call still succeeds, so one bad block does not cost
    // the rest of the animation. The set's length stays 0 because no key time was taken from it.
    EXPECT_TRUE(loader.LoadAnimationKeys(animation, a, set));
    EXPECT_EQ(a->tracks[CAnimation::kRotation], AnimationTable::kNoTrack);
    EXPECT_EQ(set->GetLength(), 0u);
    set->Release();
}

// The length is overwritten by each animation read, not raised to the longest: A ends at 200, B is
// read after it and ends at 100, so the set says 100.
TEST_F(ModelFiles, ASetKeepsTheLengthOfItsLastAnimationEvenWhenAnEarlierOneRunsLonger) {
    const std::string set =
        "AnimationSet Both {\n"
        " Animation { { A } AnimationKey { 2; 2; 0; 3; 0.0, 0.0, 0.0;;, 200; 3; 1.0, 0.0, 0.0;;; } }\n"
        " Animation { { B } AnimationKey { 2; 2; 0; 3; 0.0, 0.0, 0.0;;, 100; 3; 0.0, 1.0, 0.0;;; } }\n"
        "}\n";
    CModel* m = from_text(x_file(frame("A", frame("B")) + set));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetAnimationLength(0), 100u);
    // The model has one set, number 0. A number past the end or below zero gives length 0.
    EXPECT_EQ(m->GetAnimationLength(1), 0u);
    EXPECT_EQ(m->GetAnimationLength(-1), 0u);
}

TEST_F(ModelFiles, AMatrixOfAnotherSizeLeavesTheRestPose) {
    CModelLoader loader;
    CFrame f;
    plat::xfile::Data m;
    m.type = "FrameTransformMatrix";
    // 60 bytes are 15 floats, one short of a matrix. The call still reports success and the frame
    // keeps its identity matrix.
    m.view.assign(60, 0);
    EXPECT_TRUE(loader.LoadTransformMatrix(m, &f));
    EXPECT_EQ(f.baseMatrix.matrix[0], 1.0f);
    // 64 bytes are the full 16 floats, so this time the zeros are taken over and replace the 1 in
    // the first entry.
    m.view.assign(64, 0);
    EXPECT_TRUE(loader.LoadTransformMatrix(m, &f));
    EXPECT_EQ(f.baseMatrix.matrix[0], 0.0f);
}

TEST_F(ModelFiles, DataThatIsNoModelFileGivesNoModelAndAFileWithoutFramesAnEmptyOne) {
    std::vector<std::string> lines;
    {
        DebugLog log(folder);
        EXPECT_EQ(from_text("not a model"), nullptr);
        EXPECT_EQ(model_mgr->CreateFromMemory(nullptr, 0, 3, 0, 0, 0), nullptr);
        lines = log.lines();
    }
    // Each text must be found on a later line than the one before it, so the second pair can only
    // come from the second call, the one with no data.
    EXPECT_TRUE(DebugLog::in_order(lines, {"VelaModelEx::CreateFromMemory : {",
                                           "列挙オブジェクトの作成に失敗 / ファイルがないか無効な可能性があります [ ",
                                           "VelaModelEx::CreateFromMemory : {", "列挙オブジェクトの作成に失敗"}));
    // A valid file whose animation names a frame that does not exist. Unlike the data above it
    // gives a model, but one with empty tables.
    CModel* m =
        from_text(x_file("AnimationSet Lone { Animation { { X } AnimationKey { 2; 1; 9; 3; 1.0, 1.0, 1.0;;; } } }\n"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetFrameCount(), 0u);
    EXPECT_EQ(m->GetMeshCount(), 0u);
    EXPECT_EQ(m->GetAnimationSetCount(), 0u);
    EXPECT_EQ(live_tracks(), 0u); // the set read went with its tracks
    // Drawing and posing must cope with a model that has no frame to start from.
    EXPECT_EQ(m->Render(), 0u);
    m->Animate(1.0f, 1.0f, 1);
}

// Models whose faces each have a material naming one texture, and pictures in and around models/sub/.
struct TextureNames : ModelFiles {
    void SetUp() override {
        ModelFiles::SetUp();
        // The base SetUp has to run first, since it lays this picture into the folder. All copies
        // have the same bytes, so only the name of a loaded texture tells which file it came from.
        const std::vector<unsigned char> png = folder.read("models/cube_face.png");
        folder.write("models/sub/inner.png", png);
        folder.write("top.png", png);
        folder.write("models/sub/tex/deep.png", png);
    }
    // Builds a mesh with the same triangle once for each name, face i using material i, so that
    // result i of loaded() belongs to name i. The list must not be empty, as the closing marks are
    // written with the last element. Two names give the faces " 2; 3; 0, 1, 2;, 3; 0, 1, 2;;" and
    // the material indices " 0, 1;;".
    static std::string one_material_a_face(const std::vector<std::string>& textures) {
        std::string s = "Frame Root {\nMesh Faces {\n 3; 0.0; 0.0; 0.0;, 1.0; 0.0; 0.0;, 0.0; 1.0; 0.0;;\n " +
                        std::to_string(textures.size()) + ";";
        for (size_t i = 0; i < textures.size(); i++)
            s += std::string(" 3; 0, 1, 2;") + (i + 1 < textures.size() ? "," : ";");
        s += "\n MeshMaterialList { " + std::to_string(textures.size()) + "; " + std::to_string(textures.size()) + ";";
        for (size_t i = 0; i < textures.size(); i++)
            s += " " + std::to_string(i) + (i + 1 < textures.size() ? "," : ";;");
        for (const std::string& t : textures)
            s += "\n  Material { 1.0; 1.0; 1.0; 1.0;; 1.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; TextureFilename { \"" + t +
                 "\"; } }";
        return x_file(s + "\n }\n}\n}\n");
    }
    // The file each material's texture was loaded from; "" for none.
    static std::vector<std::string> loaded(CModel* m) {
        std::vector<std::string> out;
        // Looks at the first mesh only, so the model must have one.
        CBaseMesh* mesh = m->meshes[0];
        for (uint32_t i = 0; i < mesh->GetSubsetCount(); i++)
            out.push_back(mesh->materials[i]->textures[0] ? mesh->materials[i]->textures[0]->name : "");
        return out;
    }
};

TEST_F(TextureNames, NamesThatClimbOutOrStartAtARootAreRefusedAndTheModelLoadsWithoutThem) {
    // The refusal goes by the name, not by a missing file: this path and ../cube_face.png both
    // lead to a picture that exists, and tex/../inner.png is refused although it would end up
    // beside the model.
    const std::string absolute = folder.file("models/cube_face.png"); // a real picture, reached by its full path
    const std::vector<std::string> names = {"../cube_face.png", absolute,    "C:/models/cube_face.png",
                                            "tex/../inner.png", "inner.png", "top.png",
                                            "tex/deep.png",     "..\\up.png"};
    folder.write("models/sub/faces.x", one_material_a_face(names));
    folder.write("models/sub/up.png", folder.read("top.png"));
    std::vector<std::string> lines;
    CModel* m;
    {
        DebugLog log(folder);
        m = load("models/sub/faces.x");
        lines = log.lines();
    }
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->GetMeshCount(), 1u);
    // The model's own folder first, then the game folder; a name after its last backslash, as the loader keeps it.
    EXPECT_EQ(loaded(m), (Names{"", "", "", "", "models/sub/inner.png", "top.png", "models/sub/tex/deep.png",
                                "models/sub/up.png"}));
    // Four refusals, one for each of the first four names and in their order, and the load still
    // ends in success.
    EXPECT_TRUE(
        DebugLog::in_order(lines, {"} : Load Textures : {", "テクスチャのファイル名は使えません [ ../cube_face.png ]",
                                   "テクスチャのファイル名は使えません [ " + absolute + " ]",
                                   "テクスチャのファイル名は使えません [ C:/models/cube_face.png ]",
                                   "テクスチャのファイル名は使えません [ tex/../inner.png ]", "} : Success!"}));
}

TEST_F(TextureNames, FromMemoryADrivePathIsLoadedByItsLastPartFromTheGameFolder) {
    // With no file there is no model folder to look in, so names count from the game folder alone:
    // top.png and models/sub/inner.png are found, a bare inner.png is not. Only backslashes cut a
    // path down to its last part, so C:\data\tex\top.png loads as top.png while C:/data/top.png
    // and /top.png give no texture.
    const std::vector<std::string> names = {"C:\\data\\tex\\top.png", "C:/data/top.png", "top.png",
                                            "models/sub/inner.png",   "inner.png",       "/top.png"};
    CModel* m = from_text(one_material_a_face(names));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(loaded(m), (Names{"top.png", "", "top.png", "models/sub/inner.png", "", ""}));
}

} // namespace
