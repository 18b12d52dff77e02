// The quest board's clients in the demo data: every kind a quest can name as its client has a name and the
// pictures the screens load for it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "demo_archives.hpp"
#include "mainscene/etc_list.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_clients.hpp"
#include "shell/common/archive.hpp"
#include "ui/event/event_runner.hpp"

namespace {

class DemoClients : public DemoArchives {
protected:
    void SetUp() override {
        DemoArchives::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        para_dat_load();
        ASSERT_TRUE(para_dat_loaded());
    }
    void TearDown() override {
        para_dat_unbind();
        DemoArchives::TearDown();
    }
};

// The clients the generated quests draw (each offering one of the kinds the generator makes) and those the fixed
// quests name.
std::set<int32_t> quest_clients() {
    std::set<int32_t> clients;
    for (int32_t c = kClientFirst; c < kClientFirst + kClientCount; c++)
        for (int32_t kind = 12; kind <= 18; kind++)
            if (quest_area_fixed_def(c, kind) != 0) clients.insert(c);
    for (int32_t d = 1; const uint8_t* def = quest_para_get(d); d++)
        if (plat::rd_i32(def, QUESTP::OFF_LEVEL) > 0) clients.insert(plat::rd_i32(def, QUESTP::OFF_AREA));
    return clients;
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
    }
}

} // namespace
