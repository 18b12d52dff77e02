/*
 * Checks parsed event scripts and appends a message for each finding to the caller's list, going
 * on after an error so that one run shows as many as it can. Scripts are taken in order: a
 * repeated name is reported first, then a fresh checker walks the script's lines, so no state
 * passes from one script to the next. A text line is tested for stray digits; a command line is
 * looked up in the event command table, and its argument and its place among the open sections are
 * checked. Sections left open and a joining event that adds nobody can be judged just at the end
 * of a script.
 */
#include "lint.hpp"

#include <cstring>

#include "battle/scene/flow/nakama_join_table.hpp"
#include "platform/text.hpp"
#include "ui/event/event_choice_table.hpp"
#include "ui/event/event_commands.hpp"
#include "ui/event/mes_names.hpp"

namespace {

// These two are exclusive: a name of 1023 bytes passes and one of 1024 does not. The limits below
// are inclusive, so an entry of exactly 63 bytes passes.
constexpr size_t kNameLimit = 1024, kArgLimit = 4096;
constexpr size_t kChoiceEntries = 32, kChoiceEntryBytes = 63, kLabelBytes = 251;

// Walks the table up to the entry with a negative code, which ends it. The comparison is exact,
// byte for byte, so case matters.
const EVENT_COMMAND* command_of(const std::string& name) {
    for (const EVENT_COMMAND* c = event_commands; c->code >= 0; c++)
        if (name == c->name) return c;
    return nullptr;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool digits(const std::string& s, size_t at, size_t n) {
    // Must come before the loop, which would otherwise index past the end for a token cut off by
    // the end of the line.
    if (at + n > s.size()) return false;
    for (size_t i = 0; i < n; i++)
        if (!is_digit(s[at + i])) return false;
    return true;
}

// ASCII digits of a text line outside the markup tokens (NAnn, SInnnn, WAnnnn, a [tag]) pair with the next byte
// into a blank cell.
bool stray_digits(const std::string& s) {
    // The loop has no step of its own, so each branch has to advance i or return. In "NA012" the
    // token NA01 is skipped and the 2 is reported.
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The second byte of a Shift-JIS character can have the value of an ASCII letter or
        // bracket, so both bytes are skipped together. Otherwise such a byte could be taken for
        // the start of a token or tag.
        if (plat::sjis_lead(c)) {
            i += 2;
        } else if (s.compare(i, 2, "NA") == 0 && digits(s, i + 2, 2)) {
            i += 4;
        } else if ((s.compare(i, 2, "SI") == 0 || s.compare(i, 2, "WA") == 0) && digits(s, i + 2, 4)) {
            i += 6;
        } else if (c == '[') {
            // Steps by whole characters here too, so that a second byte equal to ']' does not end
            // the tag. A tag without its bracket runs to the end of the line.
            for (i++; i < s.size() && s[i] != ']';) i += plat::sjis_lead(static_cast<unsigned char>(s[i])) ? 2 : 1;
            i++;
        } else if (is_digit(s[i])) {
            return true;
        } else {
            i++;
        }
    }
    return false;
}

// Keeps empty parts: "A::B" gives three entries, and an empty string gives one empty entry.
std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    size_t at = 0;
    for (;;) {
        const size_t colon = s.find(':', at);
        out.push_back(s.substr(at, colon == std::string::npos ? std::string::npos : colon - at));
        if (colon == std::string::npos) return out;
        at = colon + 1;
    }
}

// The companion whose joining the event plays; 0 for any other event.
int32_t joining_kind(int id) {
    for (const NAKAMA_JOIN_EVENT& j : nakama_join_events)
        if (j.event == id) return j.kind;
    return 0;
}

bool is_picture(int32_t c) {
    return (c >= 6 && c <= 10) || (c >= 15 && c <= 20) || (c >= 39 && c <= 46) ||
           (c >= kEvCgAinFirst && c <= kEvCgAoutLast) || c == kEvMwcg || c == kEvMxcg;
}

// One kind of section: the line that opened it (0 while closed).
struct Section {
    // How the section is spelled in messages.
    const char* name;
    int opened = 0;
};

// Checks one script. It holds a reference to the script and a pointer to the error list, so both
// must outlive it. The section and joining state is not reset, so run() is meant for one call per
// object.
class ScriptCheck {
public:
    ScriptCheck(const SourceScript& s, std::vector<std::string>* errors) : s_(s), errors_(errors) {}

    void run() {
        // The checks after the loop still run for an empty script, so a joining event without
        // lines gets two messages.
        if (s_.lines.empty()) fail(s_.line, "the script has no lines");
        for (const SourceLine& l : s_.lines) line(l);
        // A joining that adds nobody leaves the player waiting through it for a companion who never comes.
        if (const int32_t kind = joining_kind(s_.id); kind != 0 && !adds_)
            fail(s_.line, "the joining event " + plat::cp932_to_utf8(s_.name) + " of kind " + std::to_string(kind) +
                              " has no NAKAMA_ADD");
        for (const Section* sec : {&wife_, &chr_, &vsel_, &fsel_, &psel_})
            if (sec->opened) fail(sec->opened, std::string("the ") + sec->name + " section opened here is not closed");
    }

private:
    void fail(int line, const std::string& what) { errors_->push_back(source_error(s_.file, line, what)); }

    // Further openers of an open section are accepted and the first line is kept. There is no
    // nesting count: a single closer ends the section.
    void open(Section& sec, int line) {
        if (!sec.opened) sec.opened = line;
    }
    void open_once(Section& sec, int line, const std::string& name) {
        if (sec.opened)
            fail(line, name + " inside the " + sec.name + " section opened at line " + std::to_string(sec.opened));
        // After a report the newer opener takes over, so later messages point to its line.
        sec.opened = line;
    }
    void inside(Section& sec, int line, const std::string& name) {
        if (!sec.opened) fail(line, name + " outside a " + sec.name + " section");
    }
    // A closer without an opener is reported through inside(), and the section simply stays
    // closed.
    void close(Section& sec, int line, const std::string& name) {
        inside(sec, line, name);
        sec.opened = 0;
    }

    void line(const SourceLine& l) {
        const std::string& t = l.text;
        // An empty line reads as a null character here and so counts as text.
        if (t[0] != '#') {
            if (stray_digits(t)) fail(l.line, "ASCII digits in a text line (write them full-width)");
            return;
        }
        if (t.compare(0, 4, "#END") == 0 && (t.size() < 5 || t[4] != 'I')) return;
        // The first colon separates name and argument; later ones stay in the argument. "#SEL:a:b"
        // has its colon at 4, so the name is the 3 bytes from 1 and the argument is "a:b".
        const size_t colon = t.find(':');
        const std::string name = t.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
        const std::string arg = colon == std::string::npos ? "" : t.substr(colon + 1);
        const std::string shown = plat::cp932_to_utf8(name);
        // This and the unknown name below end the check of the line before command(), so such a
        // line neither opens nor closes a section.
        if (name.size() >= kNameLimit || arg.size() >= kArgLimit) return fail(l.line, "a command line too long");
        const EVENT_COMMAND* cmd = command_of(name);
        if (!cmd) return fail(l.line, "unknown command " + shown);
        command(l.line, *cmd, shown, arg, colon != std::string::npos);
    }

    // Names are passed as UTF-8 for the messages, while arg stays in the script's own encoding for
    // the table lookups and byte limits. The first two checks end the line's examination; the
    // later ones report and go on, so one line can give several messages.
    void command(int line, const EVENT_COMMAND& cmd, const std::string& shown, const std::string& arg, bool has_arg) {
        const int32_t c = cmd.code;
        // Once set it stays set, so a single such command anywhere in the script satisfies the
        // joining check in run().
        adds_ = adds_ || c == kEvNakamaAdd;
        if ((c >= kEvMapOpen && c <= kEvMapNew) || c == kEvDanAdd || c == kEvGoldAddX || c == kEvGoldSubX)
            return fail(line, shown + " acts the same whatever its argument says: the game does not read it");
        if ((c == kEvBtl || c == kEvBtlIn) && has_arg) return fail(line, shown + " takes no argument");
        if ((c == kEvSel || c == kEvSelLoop || c == kEvYomeSel || c == kEvKenMake) && !event_choice_find(s_.id))
            fail(line, shown + " in a script that has no row of the choice table");
        if (c == kEvMesAdd || c == kEvWorkMes || c == kEvNextMes || c == kEvCall) {
            bool known = false;
            // Both sides are compared as raw bytes; a command without an argument is looked up as
            // an empty name.
            for (const char* n : mes_names) known = known || arg == n;
            if (!known) fail(line, shown + " names no script: " + plat::cp932_to_utf8(arg));
        }
        if (c == kEvSel || c == kEvVsel || c == kEvFsel) {
            const std::vector<std::string> entries = split(arg);
            if (entries.size() > kChoiceEntries) fail(line, "more than 32 entries");
            for (const std::string& e : entries)
                if (e.size() > kChoiceEntryBytes) fail(line, "an entry longer than 63 bytes");
        }
        if (is_picture(c) && arg.size() > kLabelBytes) fail(line, "a picture name longer than 251 bytes");
        sections(line, c, shown);
    }

    // Moves the five section states along. They are independent, so sections of different kinds
    // may overlap freely. The wife_ and chr_ kinds may be opened repeatedly, the other three may
    // not. Commands that match no branch leave the state as it is.
    void sections(int line, int32_t c, const std::string& shown) {
        if (c >= kEvWifeFirst && c <= kEvWifeLast)
            open(wife_, line);
        else if (c == kEvWifeElse)
            inside(wife_, line, shown);
        else if (c == kEvWifeClose)
            close(wife_, line, shown);
        else if (c >= kEvChrFirst && c <= kEvChrLast)
            open(chr_, line);
        else if (c == kEvChrElse)
            inside(chr_, line, shown);
        else if (c == kEvChrClose)
            close(chr_, line, shown);
        else if (c == kEvVsel)
            open_once(vsel_, line, shown);
        else if (c == kEvVselLoop || (c >= kEvVselCaseFirst && c <= kEvVselCaseLast))
            inside(vsel_, line, shown);
        else if (c == kEvVend)
            close(vsel_, line, shown);
        else if (c == kEvFsel)
            open_once(fsel_, line, shown);
        else if (c >= kEvFselOn && c <= kEvFselCaseLast)
            inside(fsel_, line, shown);
        else if (c == kEvFend)
            close(fsel_, line, shown);
        else if (c >= kEvPselFirst && c <= kEvPselLast)
            open_once(psel_, line, shown);
        else if (c >= kEvPselCaseFirst && c <= kEvPselCaseLast)
            inside(psel_, line, shown);
        else if (c == kEvPend)
            close(psel_, line, shown);
    }

    const SourceScript& s_;
    std::vector<std::string>* errors_;
    // Whether an adding command has been seen so far.
    bool adds_ = false;
    Section wife_{"@"}, chr_{"@@"}, vsel_{"VSEL"}, fsel_{"FSEL"}, psel_{"PSEL"};
};

} // namespace

void lint_scripts(const std::vector<SourceScript>& scripts, std::vector<std::string>* errors) {
    for (size_t i = 0; i < scripts.size(); i++) {
        // Each script is compared with those before it, so the message stands at the later one.
        // Scripts with a negative id may share a name.
        for (size_t j = 0; j < i; j++)
            if (scripts[j].name == scripts[i].name && scripts[i].id >= 0)
                errors->push_back(source_error(scripts[i].file, scripts[i].line,
                                               "a second script named " + plat::cp932_to_utf8(scripts[i].name) +
                                                   " (the first at " + scripts[j].file + ":" +
                                                   std::to_string(scripts[j].line) + ")"));
        // Runs for a repeated script as well, so its own mistakes show in the same pass.
        ScriptCheck(scripts[i], errors).run();
    }
}
