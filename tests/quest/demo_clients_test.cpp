// The quest board's clients in the demo data: every kind a quest can name as its client has a name and the
// pictures the screens load for it, and every client says its requests and its thanks and stands in them.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/ui_calls.hpp"
#include "demo_para.hpp"
#include "mainscene/etc_list.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_clients.hpp"
#include "shell/common/archive.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/event/mes_data.hpp"

namespace {

class DemoClients : public DemoPara {
protected:
    void TearDown() override {
        event_sel_kind = 0;
        for (int32_t s = 0; s < kMesFileSlots; s++) mes_file_free(s);
        DemoPara::TearDown();
    }
};

// The kinds of quest the generator makes.
constexpr int32_t kGeneratedFirst = 12, kGeneratedLast = 18;

// The clients the generated quests draw (each offering one of the kinds the generator makes).
std::set<int32_t> generated_clients() {
    std::set<int32_t> clients;
    for (int32_t c = kClientFirst; c < kClientFirst + kClientCount; c++)
        for (int32_t kind = kGeneratedFirst; kind <= kGeneratedLast; kind++)
            if (quest_area_fixed_def(c, kind) != 0) clients.insert(c);
    return clients;
}

// Those and the clients the fixed quests name.
std::set<int32_t> quest_clients() {
    std::set<int32_t> clients = generated_clients();
    for (int32_t d = 1; const uint8_t* def = quest_para_get(d); d++)
        if (plat::rd_i32(def, QUESTP::OFF_LEVEL) > 0) clients.insert(plat::rd_i32(def, QUESTP::OFF_AREA));
    return clients;
}

// A client's script: the request a quest plays when it is chosen, or the thanks when it is won.
struct ClientScript {
    int32_t client, event;
};

// The scripts of every generated quest's client, and of the fixed quests.
std::vector<ClientScript> client_scripts() {
    std::vector<ClientScript> scripts;
    for (int32_t client : generated_clients())
        for (int32_t kind = kGeneratedFirst; kind <= kGeneratedLast; kind++) {
            if (quest_area_fixed_def(client, kind) == 0) continue;
            scripts.push_back({client, quest_area_fixed_def(client, kind)});
            scripts.push_back({client, quest_area_fixed_def2(client, kind)});
        }
    for (int32_t d = 1; const uint8_t* def = quest_para_get(d); d++) {
        if (plat::rd_i32(def, QUESTP::OFF_LEVEL) <= 0) continue;
        for (uint32_t off : {QUESTP::OFF_EVENT_ACCEPT, QUESTP::OFF_EVENT_WIN})
            scripts.push_back({plat::rd_i32(def, QUESTP::OFF_AREA), plat::rd_i32(def, off)});
    }
    return scripts;
}

std::string trace(const ClientScript& s) {
    return "client " + std::to_string(s.client) + " event " + std::to_string(s.event);
}

// The board's list loads the client's pictures (its standing picture, with its field and small ones) and its window
// names the client; a script's line said under the client's name shows its talk picture, so the name must find
// the client and not another kind of the same name.
TEST_F(DemoClients, EveryClientHasItsNameAndItsPictures) {
    const std::set<int32_t> clients = quest_clients();
    ASSERT_GT(clients.size(), 20u);
    for (int32_t client : clients) {
        SCOPED_TRACE("client " + std::to_string(client));
        const std::string name = etc_kind_name(client);
        EXPECT_FALSE(name.empty());
        if (!name.empty()) {
            EXPECT_EQ(event_chr_find(name.c_str()), client) << name;
        }
        for (const std::string& label :
             {std::string(chr_cid_sd(client)), std::string(chr_cid_nora(client)), std::string(chr_cid_z_sd(client)),
              std::string(chr_cid_zk_sd(client)), std::string(chr_cid_serifu(client))})
            EXPECT_TRUE(cls_filectrl_exists(label.c_str())) << label;
        // The figure its scripts stand in the scene, with its shadow.
        event_sel_kind = static_cast<uint32_t>(client);
        for (const std::string& label : {std::string(chr_cid_sd_b_cur()), std::string(chr_cid_sd_b_k_cur())})
            EXPECT_TRUE(cls_filectrl_exists(label.c_str())) << label;
    }
}

// The name a script line is said under: what stands before its opening bracket (empty for a command or a line
// no one says), walked by characters of the game's code page.
std::string speaker_of(const char* line) {
    if (!line || line[0] == '#') return {};
    const std::string open = "「";
    for (const char* p = line; *p;) {
        if (std::strncmp(p, open.c_str(), open.size()) == 0) return std::string(line, p);
        const auto lead = static_cast<uint8_t>(*p);
        p += ((lead >= 0x81 && lead <= 0x9F) || lead >= 0xE0) && p[1] ? 2 : 1;
    }
    return {};
}

// A quest plays its client's request when it is chosen and its thanks when it is won: both are scripts, said by
// the client under its own name.
TEST_F(DemoClients, EveryClientAsksAndThanksUnderItsOwnName) {
    mes_data_init();
    for (const ClientScript& script : client_scripts()) {
        SCOPED_TRACE(trace(script));
        const int32_t lines = mes_line_count(script.event);
        EXPECT_GT(lines, 0);
        int32_t said = 0;
        for (int32_t n = 0; n < lines; n++) {
            const std::string speaker = speaker_of(mes_line_get(script.event, n));
            if (speaker.empty()) continue;
            said++;
            EXPECT_EQ(event_chr_find(speaker.c_str()), script.client) << mes_line_get(script.event, n);
        }
        EXPECT_GT(said, 0);
    }
}

// The kind a small figure command stands in the scene (left, middle or right), 0 for any other line.
int32_t figure_of(const char* line) {
    for (const char* command : {"#SDL:", "#SDM:", "#SDR:"})
        if (line && std::strncmp(line, command, std::strlen(command)) == 0)
            return event_chr_find(line + std::strlen(command));
    return 0;
}

// The client stands in its scene before it says its first line, over the board or the thanks' background alike.
TEST_F(DemoClients, EveryClientStandsInItsRequestAndItsThanks) {
    mes_data_init();
    for (const ClientScript& script : client_scripts()) {
        SCOPED_TRACE(trace(script));
        const int32_t lines = mes_line_count(script.event);
        int32_t n = 0;
        while (n < lines && speaker_of(mes_line_get(script.event, n)).empty() &&
               figure_of(mes_line_get(script.event, n)) != script.client)
            n++;
        EXPECT_LT(n, lines) << "no line stands the client in the scene";
        if (n < lines) {
            EXPECT_EQ(figure_of(mes_line_get(script.event, n)), script.client) << mes_line_get(script.event, n);
        }
    }
}

} // namespace
