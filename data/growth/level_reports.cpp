/*
 * Carries out a unit's level-up or job level-up and then announces it with a sound and balloon
 * lines. The gains are applied first and the player's report setting is read afterwards, so
 * silencing the messages never costs a level or a skill. Text is gathered in a Line and sent under
 * the unit's id whenever it is full or finished. Both report functions use static buffers, so they
 * must not be entered again while running.
 */
#include "data/growth/level_reports.hpp"

#include <cstring>

#include "data/chr_para_layout.hpp"
#include "data/growth/experience.hpp"
#include "data/growth/jobs.hpp"
#include "data/growth/skill_learning.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/ui_calls.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/sound/sound.hpp"

namespace {

// Both report settings use these values, but kSilent differs: a unit level-up stays quiet, while
// mastering a job is still reported in full.
enum InfoSetting : uint8_t { kFullReport = 0, kSoundOnly = 1, kSilent = 2 };
constexpr int32_t kLevelUpLine = 7; // of the unit's speech set

constexpr const char* kStatNames[10] = {"ＨＰ", "ＭＰ", "攻撃", "防御", "攻魔", "回魔", "魔防", "素早", "器用", "魅了"};
// A stat line is closed before an item once it holds this many bytes; a skill line once it holds more.
constexpr size_t kStatLineFull = 120;
// This is tested after a name is added, so a line can run past it by one name and the closing.
constexpr size_t kSkillLineFull = 96;

// One balloon line under construction; text that would not fit is left out rather than run past the buffer.
struct Line {
    char text[512] = {};
    size_t size() const { return std::strlen(text); }
    bool empty() const { return text[0] == 0; }
    void add(const char* s) {
        // A string is added whole or not at all, which avoids cutting a multi-byte character in
        // half. The strict comparison keeps a byte for the ending zero.
        if (s && size() + std::strlen(s) < sizeof(text)) std::strcat(text, s);
    }
    // Clearing the text lets the same object start the next line.
    void send(int32_t unit_id) {
        serifu_say_text(unit_id, text);
        text[0] = 0;
    }
};

void mark_new_special() {
    if (sys_para) plat::wr_u32(sys_para, SP::OFF_NEW_SPECIAL_MARK, 1);
}

// Names joined by "、" and ended by the closing; with a limit, lines are closed once they hold more than it.
void report_names(int32_t unit_id, const int32_t* ids, int32_t n, const char* closing, size_t limit) {
    Line line;
    for (int32_t i = 0; i < n; i++) {
        const char* name = skl_name(ids[i]);
        if (!name) continue;
        if (!line.empty()) line.add("、");
        line.add(name);
        // A limit of 0 puts all names on one line. A line closed here is empty again, so the next
        // name starts without a separator and nothing is sent twice at the end.
        if (limit && line.size() > limit) {
            line.add(closing);
            line.send(unit_id);
        }
    }
    if (!line.empty()) {
        line.add(closing);
        line.send(unit_id);
    }
}

void report_stats(const uint8_t* unit, const uint8_t* before) {
    int32_t unit_id = plat::rd_i32(unit, CHR::OFF_UNIT_ID);
    Line line;
    for (uint32_t s = 0; s < 10; s++) {
        // Base stats are compared, 8 bytes apart and in the order of kStatNames.
        uint32_t off = CHR::OFF_BASE + 8 * s;
        int64_t diff = sub_clamp64(plat::rd_i64(unit, off), plat::rd_i64(before, off));
        if (diff == 0) continue;
        // The line is closed only when another changed stat is waiting, so the closing after the
        // loop always has a stat before it if any changed.
        if (line.size() >= kStatLineFull) {
            line.add("あがった");
            line.send(unit_id);
        }
        if (!line.empty()) line.add("　");
        line.add(kStatNames[s]);
        line.add("が");
        char num[48] = {};
        sjis_cat_num64(num, diff, 0);
        line.add(num);
    }
    line.add("　あがった");
    line.send(unit_id);
}

} // namespace

void chr_level_up_report(uint8_t* unit) {
    if (!unit) return;
    static uint8_t before[CHR::SIZE];
    // The copy must be taken before the level is bought, as report_stats gets the gains by
    // comparing the two records.
    std::memcpy(before, unit, CHR::SIZE);
    int32_t unit_id = plat::rd_i32(unit, CHR::OFF_UNIT_ID);
    chr_buy_level(unit_id);
    static int32_t ids[kLearnListMax];
    static int64_t levels[kLearnListMax];
    int32_t n = chr_learn_skills(unit, ids, levels, kLearnSinceReport);
    // The last reported level moves up only after the skills have been collected.
    plat::wr_i64(unit, CHR::OFF_LAST_LEVEL, plat::rd_i64(unit, CHR::OFF_LEVEL));
    // New special skills are marked before the setting is read, so the mark is set even when
    // nothing is shown.
    for (int32_t i = 0; i < n; i++)
        if (skl_is_hissatsu(ids[i])) mark_new_special();

    uint8_t setting = sys_save[OFF_SYS_SAVE_OPT_LEVEL_INFO];
    if (setting == kSilent) return;
    se_play_lvup();
    if (setting == kSoundOnly) return;
    serifu_say(unit_id, kLevelUpLine);
    report_stats(unit, before);
    report_names(unit_id, ids, n, "を　覚えた", kSkillLineFull);
}

void job_level_up_report(int32_t unit_id) {
    uint8_t* unit = chr_get_by_id(unit_id);
    if (!unit) return;
    int32_t job = plat::rd_i32(unit, CHR::OFF_JOB);
    // Only a level that was really gained is reported.
    if (!job_level_up(unit, job)) return;
    int32_t level = job_level(unit, job);
    static int32_t skills[2 * kLearnListMax], specials[kLearnListMax];
    // The job's own skills come first and those of its skill set are appended behind them, which
    // is why the array has room for two lists.
    int32_t n = kind_group_skills_at(job, level, skills);
    n += kind_group_skills_at(job_skillset_id(job), level, skills + n);
    // The special forms are listed under level 10, which no job reaches; they are handed out on
    // arriving at level 8.
    int32_t m = level >= kJobLevelMastered ? kind_group_skills_at(job, 10, specials) : 0;

    static int32_t learned[2 * kLearnListMax], forms[kLearnListMax];
    // From here on only what was newly granted is named, not the full list for the level.
    int32_t new_skills = chr_grant_skills(unit, skills, n, learned);
    int32_t new_forms = chr_grant_special_forms(unit, specials, m, forms);

    uint8_t setting = sys_save[OFF_SYS_SAVE_OPT_JOB_INFO];
    // With kSilent, levels 1 to 7 end here without a sound, while level 8 goes on to the full
    // report.
    if (setting == kSoundOnly || (setting == kSilent && level < kJobLevelMastered)) {
        if (setting == kSoundOnly) se_play_les_up();
        return;
    }
    se_play_les_up();
    Line line;
    line.add(job_name(job));
    if (level < kJobLevelMastered) {
        line.add("の職業レベルが");
        char num[48] = {};
        sjis_cat_num(num, level, 0);
        line.add(num);
        line.add("になった！！");
    } else {
        line.add("の職業を極めた！！");
    }
    line.send(unit_id);
    report_names(unit_id, learned, new_skills, "を　覚えた", 0);
    report_names(unit_id, forms, new_forms, "の必殺技を覚えた！！", 0);
}
