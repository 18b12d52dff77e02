// The message compiler's sources: UTF-8 text files in which "=== NAME" begins a script, every further line is one of
// its lines (blanks around it dropped, empty lines left out) and "//" at a line's start begins a comment.
#pragma once
#include <string>
#include <vector>

struct SourceLine {
    std::string text; // CP932
    std::string file;
    int line = 0;
};

struct SourceScript {
    std::string name; // CP932
    int id = -1;      // its message id, -1 for a name the game does not know
    std::string file;
    int line = 0;
    std::vector<SourceLine> lines;
};

// A message naming the file and line: "file:line: what".
std::string source_error(const std::string& file, int line, const std::string& what);

// Reads one source file after the scripts read so far; problems of the text itself go to errors.
void read_source(const std::string& path, const std::string& text, std::vector<SourceScript>* scripts,
                 std::vector<std::string>* errors);
