// The names of the scene machine's states and the in-game controller's sub-states, for tests that read and write
// them as text (the roads that replays expect).
#pragma once
#include <cstdint>
#include <iterator>
#include <string>

#include "mainscene/main_mode.hpp"
#include "shell/main/ingame.hpp"
#include "shell/main/scene.hpp"

// Pairs a state's number with its spelling in the source. STATE_NAME fills both from one token: #
// turns the argument into text without expanding it, so STATE_NAME(kSceneTitle) holds the text
// "kSceneTitle", prefix included. Renaming a state therefore changes the text that tests read and
// write.
struct StateName {
    int32_t value;
    // Points to a string literal, which lives as long as the program, so nobody frees it.
    const char* name;
};

// clang-format off
#define STATE_NAME(state) StateName{state, #state}
// clang-format on
inline constexpr StateName kSceneStateNames[] = {
    STATE_NAME(kSceneBoot),       STATE_NAME(kSceneBootDone),    STATE_NAME(kSceneFadeWait),
    STATE_NAME(kSceneFadeWaitB),  STATE_NAME(kSceneLogoStartB),  STATE_NAME(kSceneLogoStart),
    STATE_NAME(kSceneLogo),       STATE_NAME(kSceneLogoEnd),     STATE_NAME(kSceneToTitle),
    STATE_NAME(kSceneTitleReset), STATE_NAME(kSceneTitleResetB), STATE_NAME(kSceneEventReset),
    STATE_NAME(kSceneTitleEntry), STATE_NAME(kSceneModeSelect),  STATE_NAME(kSceneSlotScan),
    STATE_NAME(kSceneTitleStart), STATE_NAME(kSceneTitle),       STATE_NAME(kSceneReleaseWait),
    STATE_NAME(kScenePassA),      STATE_NAME(kScenePassB),       STATE_NAME(kScenePassC),
    STATE_NAME(kScenePassD),      STATE_NAME(kSceneStop),        STATE_NAME(kSceneGameRelease),
    STATE_NAME(kSceneGameStart),  STATE_NAME(kSceneGameFree),    STATE_NAME(kSceneGameStepA),
    STATE_NAME(kSceneGameStepB),  STATE_NAME(kSceneIdle),        STATE_NAME(kSceneIdleFreeA),
    STATE_NAME(kSceneIdleFreeB),  STATE_NAME(kSceneIdleEnd),     STATE_NAME(kSceneEventLeave),
    STATE_NAME(kSceneResumeStep), STATE_NAME(kSceneResume),      STATE_NAME(kSceneGalleryStart),
    STATE_NAME(kSceneGallery),    STATE_NAME(kSceneGalleryEnd),  STATE_NAME(kSceneFreeToIdle),
    STATE_NAME(kSceneFreeToGame), STATE_NAME(kSceneLoadSlot),    STATE_NAME(kSceneFreeToStart),
    STATE_NAME(kSceneFadeIn),     STATE_NAME(kSceneFadedIn),     STATE_NAME(kSceneEditorStart),
    STATE_NAME(kSceneEditor),     STATE_NAME(kSceneInGameStart), STATE_NAME(kSceneInGame),
};
// Kept apart from the scene table because a bare number does not tell which machine it belongs to;
// the caller picks the table by picking the function.
inline constexpr StateName kInGameStateNames[] = {
    STATE_NAME(kInGameContinue),   STATE_NAME(kInGameRelease),      STATE_NAME(kInGameNewGame),
    STATE_NAME(kInGameMainStart),  STATE_NAME(kInGameMain),         STATE_NAME(kInGamePause),
    STATE_NAME(kInGameEventHold),  STATE_NAME(kInGameEventRequest), STATE_NAME(kInGameEventRun),
    STATE_NAME(kInGameEventHoldB), STATE_NAME(kInGameEventCheck),   STATE_NAME(kInGameEventDone),
    STATE_NAME(kInGameEnding),     STATE_NAME(kInGameEndingRun),    STATE_NAME(kInGameReload),
};
// For turning numbers into names only: state_value does not search this table, so "MAIN_MODE_MENU"
// gives false there.
inline constexpr StateName kMainModeNames[] = {
    STATE_NAME(MAIN_MODE_MENU),       STATE_NAME(MAIN_MODE_QUEST),      STATE_NAME(MAIN_MODE_FIELD),
    STATE_NAME(MAIN_MODE_BUTAI),      STATE_NAME(MAIN_MODE_RENKIN),     STATE_NAME(MAIN_MODE_SIRO),
    STATE_NAME(MAIN_MODE_TIZU),       STATE_NAME(MAIN_MODE_MAMONO),     STATE_NAME(MAIN_MODE_EXPSEL),
    STATE_NAME(MAIN_MODE_SAVE),       STATE_NAME(MAIN_MODE_KAIWA_TEST), STATE_NAME(MAIN_MODE_BUTAI2),
    STATE_NAME(MAIN_MODE_REFRESH),    STATE_NAME(MAIN_MODE_NEXT_STAGE), STATE_NAME(MAIN_MODE_BAR_LAYOUT),
    STATE_NAME(MAIN_MODE_DROP_EVENT),
};
#undef STATE_NAME

// The state's name, or its number when it has none.
inline std::string state_name(const StateName* table, size_t n, int32_t value) {
    // The first entry with the value wins, so if two states shared a number, the earlier one would
    // give the name. The table arrives as a bare pointer, so n must be its true entry count.
    for (size_t i = 0; i < n; i++)
        if (table[i].value == value) return table[i].name;
    // A number without an entry comes back as decimal text, -1 as "-1", so the result is never
    // empty. state_value does not turn such text back into a number.
    return std::to_string(value);
}
inline std::string scene_state_name(int32_t v) {
    // std::size takes the count from the array itself, so a state added to the table is found
    // without a change here.
    return state_name(kSceneStateNames, std::size(kSceneStateNames), v);
}
inline std::string ingame_state_name(int32_t v) {
    return state_name(kInGameStateNames, std::size(kInGameStateNames), v);
}
inline std::string main_mode_name(int32_t v) {
    return state_name(kMainModeNames, std::size(kMainModeNames), v);
}

// The value of a state's name from either table; false for a name of neither.
inline bool state_value(const std::string& name, int32_t* value) {
    // Compares the text, not the pointers, and needs the whole name in the same case. The comma
    // stores the value first and then returns true. Scene names are tried before in-game ones, and
    // the caller is not told which table matched.
    for (const StateName& s : kSceneStateNames)
        if (name == s.name) return *value = s.value, true;
    for (const StateName& s : kInGameStateNames)
        if (name == s.name) return *value = s.value, true;
    // Here *value has not been written, so the caller keeps what it held before.
    return false;
}
