/*
 * Turns the text of a flow into a list of steps, or into the first reason why it cannot be played.
 * parse_flow_script hands the text line by line to parse_line, which reads wait, window and
 * meanwhile by rules of their own and takes the other verbs through a table of word counts and
 * then through check. The helpers that parse or check a step return an empty string for success
 * and the reason otherwise; the line number is put before it only at the top. Words stay strings
 * in the step: numbers are converted here only to check them.
 */
#include "flow_script.hpp"

#include <cstdlib>
#include <sstream>

#include "platform/menu.hpp"
#include "screen_capture.hpp"
#include "x_window.hpp"

namespace {

// The counts are of the words after the verb. wait, window and meanwhile have no entry, since
// parse_line deals with them before the lookup.
struct Verb {
    std::string_view name;
    size_t min_args, max_args;
};
constexpr Verb kVerbs[] = {
    {"key", 1, 2},        {"keydown", 1, 1},  {"keyup", 1, 1}, {"move", 2, 2},    {"click", 1, 3},
    {"buttondown", 1, 1}, {"buttonup", 1, 1}, {"drag", 5, 5},  {"capture", 1, 5}, {"close", 0, 0},
    {"wheel", 1, 1},      {"start", 0, 0},    {"tap", 1, 3},   {"set", 3, 3},     {"terminate", 0, 0},
};

struct Condition {
    std::string_view name;
    size_t args; // words after the condition's name; log lines are the rest of the line
};
// A picture may also take four more words, which parse_wait allows apart from this table. The
// "time" of a bare "wait 5s" is not listed, so it cannot be written as a condition.
constexpr Condition kConditions[] = {
    {"log", 1}, {"log_part", 1}, {"settled", 0}, {"change", 0}, {"picture", 1}, {"frames", 1}, {"file", 1}, {"exit", 1},
};

bool whole_number(const std::string& w, long* v) {
    // strtol stops at once on an empty word, which would then pass as 0.
    if (w.empty()) return false;
    char* end = nullptr;
    *v = std::strtol(w.c_str(), &end, 10);
    return *end == '\0';
}

// "20s", "1.5s": seconds above zero.
bool seconds(const std::string& w, double* v) {
    if (w.size() < 2 || w.back() != 's') return false;
    std::string n = w.substr(0, w.size() - 1);
    char* end = nullptr;
    *v = std::strtod(n.c_str(), &end);
    // Zero is refused, so a bound of 0 can mean "none written" in parse_wait. A word such as
    // "frames" also ends in s, but strtod stops before its end and it is read as a condition.
    return *end == '\0' && *v > 0 && *v <= 600;
}

bool png_name(const std::string& w) {
    return w.size() > 4 && w.substr(w.size() - 4) == ".png" && w.find('/') == std::string::npos;
}

bool button_name(const std::string& w) {
    return w == "left" || w == "middle" || w == "right";
}

bool position(const std::string& xw, const std::string& yw) {
    long x = 0, y = 0;
    return whole_number(xw, &x) && whole_number(yw, &y) && x >= 0 && x < kCaptureWidth &&
           y >= -plat::kMenuStripHeight && y < kCaptureHeight;
}

// Drops a comment: '#' at the start or after a blank.
std::string without_comment(const std::string& line) {
    // A '#' inside a word stays, as in "a#b". After a blank it cuts even a log text: "wait log
    // item #3" waits for "item".
    for (size_t i = 0; i < line.size(); i++)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

std::string trimmed(const std::string& s) {
    // The '\r' lets a script with Windows line ends read the same.
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Words from `first` on are x y w h of a part inside the picture.
bool part_inside(const std::vector<std::string>& a, size_t first) {
    long x = 0, y = 0, w = 0, h = 0;
    // The size is compared first, so a short list is never indexed past its end.
    const bool numbers = a.size() == first + 4 && whole_number(a[first], &x) && whole_number(a[first + 1], &y) &&
                         whole_number(a[first + 2], &w) && whole_number(a[first + 3], &h);
    // The far edge may touch the border: x 1200 with w 80 ends at 1280 and fits, w 81 does not.
    return numbers && x >= 0 && y >= 0 && w >= 1 && h >= 1 && x + w <= kCaptureWidth && y + h <= kCaptureHeight;
}

std::string parse_wait(std::istringstream& words, FlowStep* step) {
    std::string first;
    if (!(words >> first)) return "wait for what?";
    double bound = 0;
    // The time is optional. When a word follows it, that word replaces it in `first` and is looked
    // up as the condition.
    if (seconds(first, &bound)) {
        step->bound = bound;
        if (!(words >> first)) {
            step->args = {"time"};
            return {};
        }
    }
    const Condition* cond = nullptr;
    for (const Condition& c : kConditions)
        if (c.name == first) cond = &c;
    if (!cond) return "no such thing to wait for: " + first;
    if (step->bound == 0) step->bound = first == "exit" ? kExitBound : kWaitBound;
    step->args = {first};
    // The text is kept as one word with its inner blanks as written, because it is compared with
    // lines of a log.
    if (first == "log" || first == "log_part") {
        std::string rest;
        std::getline(words, rest);
        rest = trimmed(rest);
        if (rest.empty()) return first + " takes the text of a line";
        step->args.push_back(rest);
        return {};
    }
    for (std::string w; words >> w;) step->args.push_back(w);
    // A picture may be waited for in a part of the window, as a capture takes one.
    const bool picture_part = first == "picture" && step->args.size() == 6;
    if (step->args.size() != cond->args + 1 && !picture_part)
        return "wait " + first + " takes " + std::to_string(cond->args) + (cond->args == 1 ? " word" : " words");
    long n = 0;
    if (first == "picture" && !png_name(step->args[1])) return "a picture is named <name>.png";
    if (picture_part && !part_inside(step->args, 2)) return "a picture's part is x y w h inside the picture";
    if (first == "frames" && (!whole_number(step->args[1], &n) || n < 1)) return "frames takes a count from 1";
    if (first == "exit" && (!whole_number(step->args[1], &n) || n < 0 || n > 255)) return "exit takes a code 0-255";
    if (first == "file" &&
        (step->args[1].empty() || step->args[1][0] == '/' || step->args[1].find("..") != std::string::npos))
        return "a file is named inside the game folder";
    return {};
}

// Judges the values of a verb from the table. The word count must have been checked before, since
// the words are indexed here without looking at the size.
std::string check(const FlowStep& s) {
    const std::vector<std::string>& a = s.args;
    if (s.verb == "move" && !position(a[0], a[1])) return "a position is x 0-1279 and y -20-719";
    if (s.verb == "click" || s.verb == "tap" || s.verb == "buttondown" || s.verb == "buttonup" || s.verb == "drag") {
        if (!button_name(a[0])) return "a button is left, middle or right";
        // The table's range of 1 to 3 words lets an x without a y through; it is stopped here.
        if ((s.verb == "click" || s.verb == "tap") && a.size() == 2)
            return s.verb + " takes a button, or a button and x and y";
        if (a.size() >= 3 && !position(a[1], a[2])) return "a position is x 0-1279 and y -20-719";
        if (s.verb == "drag" && !position(a[3], a[4])) return "a position is x 0-1279 and y -20-719";
    }
    if (s.verb == "capture" && !png_name(a[0])) return "a capture is named <name>.png";
    if (s.verb == "capture" && a.size() > 1 && (a.size() != 5 || !part_inside(a, 1)))
        return "a capture's part is x y w h inside the picture";
    long n = 0;
    if (s.verb == "set" && (a[0].empty() || a[0][0] == '/' || a[0].find("..") != std::string::npos))
        return "set names a file inside the game folder";
    if (s.verb == "set" && !whole_number(a[2], &n)) return "set takes a file, a field and a number";
    if (s.verb == "wheel" && (!whole_number(a[0], &n) || n == 0 || n < -100 || n > 100))

        return "wheel takes notches, -100 to 100 but not 0";
    if ((s.verb == "key" || s.verb == "keydown" || s.verb == "keyup") && key_symbol(a[0]) == 0) return "no key " + a[0];
    if (s.verb == "key" && a.size() == 2 && (!whole_number(a[1], &n) || n < 1 || n > 100))
        return "a key is pressed 1 to 100 times";
    return {};
}

// Appends at most one step to `out`, and only once the whole line has passed. A blank line or a
// mere comment adds nothing and is no error.
std::string parse_line(const std::string& raw, int number, std::vector<FlowStep>* out) {
    FlowStep step;
    step.line = number;
    step.text = trimmed(without_comment(raw));
    std::istringstream words(step.text);
    if (!(words >> step.verb)) return {};
    if (step.verb == "wait") {
        std::string e = parse_wait(words, &step);
        if (!e.empty()) return e;
        out->push_back(step);
        return {};
    }
    if (step.verb == "window") {
        // The title is the rest of the line; none is the game's own window.
        std::string title;
        std::getline(words, title);
        if (!trimmed(title).empty()) step.args.push_back(trimmed(title));
        step.bound = kWaitBound;
        out->push_back(step);
        return {};
    }
    if (step.verb == "meanwhile") {
        // The frames, then a step of its own on the rest of the line: a key, a click or a tap.
        std::string frames, rest;
        long n = 0;
        words >> frames;
        std::getline(words, rest);
        if (!whole_number(frames, &n) || n < 1 || n > 600) return "meanwhile takes frames, 1 to 600, then a step";
        std::vector<FlowStep> answer;
        // The inner step goes through the same parser into a list of its own, so its words meet
        // the usual checks. An empty rest gives no step and is refused by the size below.
        std::string e = parse_line(rest, number, &answer);
        if (!e.empty()) return e;
        if (answer.size() != 1 || (answer[0].verb != "key" && answer[0].verb != "click" && answer[0].verb != "tap"))
            return "meanwhile's step is a key, a click or a tap";
        // The inner step is flattened behind the frames: "meanwhile 30 key Return 2" gives 30,
        // key, Return, 2.
        step.args = {frames, answer[0].verb};
        step.args.insert(step.args.end(), answer[0].args.begin(), answer[0].args.end());
        out->push_back(step);
        return {};
    }
    const Verb* verb = nullptr;
    for (const Verb& v : kVerbs)
        if (v.name == step.verb) verb = &v;
    if (!verb) return "no such step: " + step.verb;
    for (std::string w; words >> w;) step.args.push_back(w);
    if (step.args.size() < verb->min_args || step.args.size() > verb->max_args) {
        std::string n = std::to_string(verb->min_args);
        if (verb->max_args != verb->min_args) n += " to " + std::to_string(verb->max_args);
        return step.verb + " takes " + n + (verb->max_args == 1 ? " word" : " words");
    }
    std::string e = check(step);
    if (!e.empty()) return e;
    out->push_back(step);
    return {};
}

} // namespace

// Stops at the first bad line; `out` then still holds the steps before it. `error` is written only
// on failure.
bool parse_flow_script(std::string_view text, std::vector<FlowStep>* out, std::string* error) {
    out->clear();
    std::istringstream lines{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Blank and comment lines are counted too, so the number matches the one an editor shows.
        std::string e = parse_line(line, ++number, out);
        if (!e.empty()) {
            *error = "line " + std::to_string(number) + ": " + e;
            return false;
        }
    }
    return true;
}
