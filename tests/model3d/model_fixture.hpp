// Models made by the model manager as a caller makes them: the engine started (on the null device unless a test
// asks for the real one), the key-track table made, the demo models and their texture laid into the game folder's
// models/, and the debug log read back line by line.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "../gfx/engine_fixture.hpp"
#include "model3d/animation.hpp"
#include "model3d/animation_table.hpp"
#include "model3d/base_mesh.hpp"
#include "model3d/collision_math.hpp"
#include "model3d/frame.hpp"
#include "model3d/model.hpp"
#include "model3d/model_mgr.hpp"
#include "model_files.hpp"
#include "shell/common/log.hpp"

struct ModelFiles : EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        std::fill(std::begin(CollisionMath::frustum), std::end(CollisionMath::frustum), 0.0f); // every box inside
        ASSERT_TRUE(AnimationTable::Initialize());
        for (const char* stem : {"bar", "cube"})
            for (const char* form : {"_txt.x", "_bin.x", "_bin64.x", "_tzip.x", "_bzip.x"})
                copy_demo(stem + std::string(form));
        copy_demo("cube_face.png");
    }
    void TearDown() override {
        for (CModel* m : made) m->Release();
        made.clear();
        AnimationTable::Release();
        EngineFixture::TearDown();
    }
    void copy_demo(const std::string& name) {
        const std::vector<uint8_t> bytes = model_files::demo_model(name);
        ASSERT_FALSE(bytes.empty()) << name << " was not built";
        folder.write("models/" + name, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    }
    // Released by the fixture.
    CModel* keep(CModel* m) {
        if (m) made.push_back(m);
        return m;
    }
    CModel* load(const std::string& file) { return keep(model_mgr->CreateFromFile(file.c_str(), 3, 0, 0, 0)); }
    CModel* from_text(const std::string& text) {
        return keep(model_mgr->CreateFromMemory(text.data(), static_cast<uint32_t>(text.size()), 3, 0, 0, 0));
    }

    std::vector<CModel*> made;
};

// The names of a model's table entries in order.
template <class T> std::vector<std::string> table_names(T* const* table, uint32_t count) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < count; i++) out.push_back(table[i] ? table[i]->name : "(empty)");
    return out;
}

// The engine's debug log of what runs while it is alive, as plain lines (the log's colours and emphasis taken out).
class DebugLog {
public:
    explicit DebugLog(const TempGameFolder& folder) : folder_(folder) {
        LogConfigure("engine.html", "QX", false);
        LogOpen();
    }
    ~DebugLog() { close(); }
    std::vector<std::string> lines() {
        close();
        const std::vector<unsigned char> bytes = folder_.read("engine.html");
        std::string text(bytes.begin(), bytes.end());
        const size_t body = text.find("<BODY>\n");
        text = body == std::string::npos ? "" : text.substr(body + 7);
        text = std::regex_replace(text, std::regex("<FONT COLOR=\"#[0-9A-F]{6}\"><B>|</B></FONT>|<B>|</B>"), "");
        std::vector<std::string> out;
        for (size_t at = 0, end; (end = text.find("<BR>\n", at)) != std::string::npos; at = end + 5)
            out.push_back(text.substr(at, end - at));
        return out;
    }
    // Whether the lines hold each of the texts in order, each inside a line of its own or a later one.
    static ::testing::AssertionResult in_order(const std::vector<std::string>& lines,
                                               const std::vector<std::string>& texts) {
        size_t line = 0;
        for (const std::string& t : texts) {
            while (line < lines.size() && lines[line].find(t) == std::string::npos) line++;
            if (line == lines.size())
                return ::testing::AssertionFailure() << "no line holds \"" << t << "\" in its turn";
            line++;
        }
        return ::testing::AssertionSuccess();
    }

private:
    void close() {
        if (closed_) return;
        closed_ = true;
        LogClose();
        LogConfigure(nullptr, nullptr, false);
    }
    const TempGameFolder& folder_;
    bool closed_ = false;
};
