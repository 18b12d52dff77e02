// The sound effects the game plays, kept in order through the sound layer's hook, for tests of what a screen sounds.
#pragma once
#include <algorithm>
#include <vector>

#include "shell/sound/sound.hpp"

struct SoundsHeard {
    // Keeps every effect played from now on; what was kept before is dropped.
    static void listen() {
        clear();
        se_play_seen = [](SE_ID id) { kept().push_back(id); };
    }
    static void stop() { se_play_seen = nullptr; }
    static void clear() { kept().clear(); }
    // How many times the effect was played since the last clear.
    static long count(SE_ID id) { return std::count(kept().begin(), kept().end(), id); }

private:
    static std::vector<SE_ID>& kept() {
        static std::vector<SE_ID> ids;
        return ids;
    }
};
