// The program QX.
#include <string>

#include "shell/main/boot.hpp"

int main(int argc, char** argv) {
    // Any argument at all counts; the text itself is not used beyond that.
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) command_line += ' ';
        command_line += argv[i];
    }
    return WinMain(nullptr, nullptr, command_line.c_str(), 1);
}
