/*
 * Splits the UTF-8 text of a source into lines, turns them into CP932 and gathers them under the
 * script header above them. A problem is added to the error list with its line number and reading
 * goes on, so one run can report several. Scripts are appended to the caller's list, which may
 * already hold those of earlier files.
 */
#include "script_source.hpp"

#include "platform/text.hpp"
#include "ui/event/mes_names.hpp"

namespace {

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

int id_of(const std::string& name) {
    for (int i = 0; i < kMesNames; i++)
        if (name == mes_names[i]) return i;
    return -1;
}

// What of a CP932 line the game cannot show: half-width katakana (read as lead bytes) and characters that came
// from outside CP932 (the user-defined area).
bool cp932_clean(const std::string& s) {
    // A tab inside a line is refused as below 0x20, since trim takes off only those at the ends.
    // The byte after a lead byte is skipped, as its value might be refused if it stood alone.
    for (size_t i = 0; i < s.size(); i++) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0xF0 && c <= 0xF9) return false;
        if (plat::sjis_lead(c)) {
            i++;
            continue;
        }
        if (c >= 0x80 || c < 0x20) return false;
    }
    return true;
}

} // namespace

std::string source_error(const std::string& file, int line, const std::string& what) {
    return file + ":" + std::to_string(line) + ": " + what;
}

void read_source(const std::string& path, const std::string& text, std::vector<SourceScript>* scripts,
                 std::vector<std::string>* errors) {
    SourceScript* current = nullptr;
    size_t at = 0;
    for (int n = 1; at <= text.size(); n++) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string raw = trim(text.substr(at, end - at));
        // Stepping past the end stops the loop: "a\nb" has size 3, its second line ends at 3 and
        // at becomes 4.
        at = end + 1;
        if (raw.empty() || raw.rfind("//", 0) == 0) continue;
        std::string cp = plat::utf8_to_cp932(raw);
        if (!cp932_clean(cp)) {
            errors->push_back(source_error(path, n, "a character the game's text cannot hold"));
            continue;
        }
        if (raw.rfind("===", 0) == 0) {
            SourceScript s;
            s.name = trim(cp.substr(3));
            s.id = id_of(s.name);
            s.file = path;
            s.line = n;
            if (s.name.empty())
                errors->push_back(source_error(path, n, "a script without a name"));
            else if (s.id < 0)
                errors->push_back(source_error(path, n, "no message id has the name " + trim(raw.substr(3))));
            // Pushed even with a bad name, so that its lines are not reported as lines before the
            // first script. current is taken anew after the push_back, which may move the
            // elements.
            scripts->push_back(s);
            current = &scripts->back();
            continue;
        }
        if (!current) {
            errors->push_back(source_error(path, n, "a line before the first script"));
            continue;
        }
        current->lines.push_back({cp, path, n});
    }
}
