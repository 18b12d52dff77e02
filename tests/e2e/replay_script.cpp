/*
 * Turns the text of a replay's input into steps sorted by frame, and refuses the whole text at the
 * first bad line. Each line has its comment cut off, is split into words and is checked against
 * the table of verbs before it becomes a step. An empty string stands for success throughout the
 * helpers; anything else is the reason, to which the caller adds the line number. Key names are
 * not checked here, so a wrong one shows only when the step is played.
 */
#include "replay_script.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>

#include "call_record.hpp"
#include "scene_names.hpp"

namespace {

struct Verb {
    std::string_view name;
    size_t args; // words after the verb; text takes the rest of the line
};
constexpr Verb kVerbs[] = {
    {"key", 1},      {"keydown", 1}, {"keyup", 1}, {"move", 2},    {"click", 1}, {"buttondown", 1},
    {"buttonup", 1}, {"wheel", 1},   {"text", 1},  {"capture", 1}, {"close", 0},
};

struct Answer {
    std::string_view name;
    int StandInScript::*field;
};
// Every whole-number answer of the stand-ins still standing (none is left).
constexpr std::array<Answer, 0> kAnswers{};

// The whole word must be a decimal number, so "12x" fails and "-3" passes. The empty word is
// refused first because strtol would stop at its terminator and make it look like 0.
bool whole_number(const std::string& w, long* v) {
    if (w.empty()) return false;
    char* end = nullptr;
    *v = std::strtol(w.c_str(), &end, 10);
    return *end == '\0';
}

bool button_name(const std::string& w) {
    return w == "left" || w == "middle" || w == "right";
}

// Reads the arguments without looking at their count, so the caller must have matched it to the
// verb's first.
std::string check(const std::string& verb, const std::vector<std::string>& args) {
    long v = 0;
    if (verb == "move" && (!whole_number(args[0], &v) || !whole_number(args[1], &v))) return "move takes x and y";
    if (verb == "wheel" && !whole_number(args[0], &v)) return "wheel takes a number of notches";
    if ((verb == "click" || verb == "buttondown" || verb == "buttonup") && !button_name(args[0]))
        return "a button is left, middle or right";
    // Five characters is the shortest name, as in "a.png"; the size test also keeps the substr
    // start from wrapping below zero.
    if (verb == "capture" && (args[0].size() < 5 || args[0].substr(args[0].size() - 4) != ".png"))
        return "a capture is named <name>.png";
    return {};
}

std::string parse_line(const std::string& line, ReplayScript* out, int number) {
    // Without a '#', find gives npos and the whole line is kept. The cut comes before the verb is
    // known, so typed text cannot hold a '#'.
    std::istringstream words(line.substr(0, line.find('#')));
    std::string first;
    if (!(words >> first)) return {};
    if (first == "stand_in") {
        std::string answer, value, extra;
        if (!(words >> answer >> value) || (words >> extra)) return "stand_in takes an answer and a value";
        long n = 0;
        int32_t state = 0;
        if (whole_number(value, &n))
            state = static_cast<int32_t>(n);
        else if (!state_value(value, &state))
            return "\"" + value + "\" is neither a number nor a state";
        auto known = [&](const Answer& a) { return a.name == answer; };
        if (std::none_of(std::begin(kAnswers), std::end(kAnswers), known)) return "no stand-in answer " + answer;
        out->stand_ins.emplace_back(answer, state);
        return {};
    }
    long frame = 0;
    if (!whole_number(first, &frame) || frame < 1) return "a line starts with a frame number from 1, or stand_in";
    ReplayStep step{static_cast<int>(frame), "", {}, number};
    if (!(words >> step.verb)) return "a frame without anything to do";
    const Verb* verb = nullptr;
    for (const Verb& v : kVerbs)
        if (v.name == step.verb) verb = &v;
    if (!verb) return "no such thing to do: " + step.verb;
    if (step.verb == "text") {
        std::string rest;
        // Spaces inside the text survive, as in "41 text a b", which gives the one argument "a b";
        // a trailing '\r' from CRLF input is dropped below.
        std::getline(words >> std::ws, rest);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
        if (rest.empty()) return "text takes the characters to type";
        step.args.push_back(rest);
    } else {
        std::string w;
        while (words >> w) step.args.push_back(w);
        if (step.args.size() != verb->args)
            return step.verb + " takes " + std::to_string(verb->args) + " word" + (verb->args == 1 ? "" : "s");
        std::string why = verb->args ? check(step.verb, step.args) : "";
        if (!why.empty()) return why;
    }
    out->steps.push_back(step);
    return {};
}

} // namespace

// On failure, out keeps the steps read before the bad line, still unsorted; on success, error is
// left untouched.
bool parse_replay_script(std::string_view text, ReplayScript* out, std::string* error) {
    *out = {};
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        std::string why = parse_line(line, out, ++number);
        if (!why.empty()) {
            *error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    // The sort must be stable: "40 move" followed by "40 click" has to move the cursor before
    // pressing.
    std::stable_sort(out->steps.begin(), out->steps.end(),
                     [](const ReplayStep& a, const ReplayStep& b) { return a.frame < b.frame; });
    return true;
}

bool set_stand_in_answer(const std::string& answer, int32_t value) {
    for (const Answer& a : kAnswers) {
        if (a.name == answer) {
            stand_in_script().*a.field = value;
            return true;
        }
    }
    return false;
}
