// The build's host tools (the archive and image packers), run by the tests that compare the game's formats with
// what the tools write. The tool's path comes from the environment variable the test's CMake entry sets.
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <string>

// The tool's exit status; -1 when the variable is not set.
inline int run_tool(const char* variable, const std::string& args) {
    const char* tool = std::getenv(variable);
    if (!tool) return -1;
    int status = std::system((std::string(tool) + " " + args + " 2>/dev/null").c_str());
    return status == -1 ? -1 : WEXITSTATUS(status);
}

// A host tool built beside the game folder (QX_GAME_DIR/../tools/<name>), run with its messages into `err_file`;
// its exit status, -1 when it did not end normally.
inline int run_built_tool(const std::string& name, const std::string& args, const std::string& err_file) {
    const char* dir = std::getenv("QX_GAME_DIR");
    const std::string tool = dir ? std::string(dir) + "/../tools/" + name : name;
    const int status = std::system((tool + " " + args + " 2>" + err_file).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
