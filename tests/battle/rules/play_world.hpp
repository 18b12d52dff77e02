// A world for the playback of actions: the sounds played join the stand-ins' record of the battle scene's calls,
// and the playback runs frame by frame with the path of its states kept.
#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_playback.hpp"
#include "call_record.hpp"
#include "shell/sound/sound.hpp"
#include "spawn_world.hpp"
#include "ui/message/serifu.hpp"

class PlayWorld : public SpawnWorld {
protected:
    void SetUp() override {
        SpawnWorld::SetUp();
        se_play_seen = [](SE_ID id) { stand_in_record(("se_play " + std::to_string(id)).c_str()); };
        btl_play_state = kPlayIdle;
        btl_damage_count = 0;
    }
    void TearDown() override { se_play_seen = nullptr; }

    // Steps the playback until it reports the end (at most `frames` frames); the states it stood in, in order. A
    // speech balloon is read at once.
    static std::vector<int32_t> play(int32_t frames = 1000) {
        std::vector<int32_t> path;
        for (int32_t f = 0; f < frames; f++) {
            if (path.empty() || path.back() != btl_play_state) path.push_back(btl_play_state);
            if (btl_playback_update()) break;
            battle_effects_frame();
            if (serifu_active()) serifu_close();
        }
        return path;
    }
    // The calls that show something: effects, gauges, pop-ups, balloons and sounds, with unit ids written as the
    // names given.
    static std::vector<std::string> shown(const std::vector<std::pair<const uint8_t*, std::string>>& names = {}) {
        std::vector<std::string> out;
        for (std::string c : stand_in_calls()) {
            if (c.rfind("btl_eff_", 0) != 0 && c.rfind("btl_popup_", 0) != 0 && c.rfind("btl_serifu_", 0) != 0 &&
                c.rfind("se_play ", 0) != 0)
                continue;
            std::string line, word;
            std::istringstream words(c);
            while (words >> word) {
                for (const auto& [unit, name] : names)
                    if (word == std::to_string(unit_id(unit))) word = name;
                line += (line.empty() ? "" : " ") + word;
            }
            c = line;
            out.push_back(c);
        }
        return out;
    }
    // The real log with the pair's entry, as an execution leaves it: actor and target listed (with their
    // snapshots) and one result, a sure blow for 10 HP unless changed.
    static BTL_RESULT& result(const uint8_t* actor, const uint8_t* target, int32_t skill = 1) {
        btl_log_cur = &btl_log_real;
        btl_log_add_actor(unit_id(actor));
        btl_log_add_target(unit_id(target));
        plat::wr_i32(const_cast<uint8_t*>(target), CHR::OFF_LAST_ATTACKER, unit_id(actor));
        return blow(actor, target, skill);
    }
};
