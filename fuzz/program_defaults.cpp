// What every fuzz program, libFuzzer's or the seed replayer, sets before its first input: the game's console lines
// (each archive a boot list names, a picture's layer count) go nowhere, so that a run of millions of inputs shows
// only the fuzzer's own lines on the error stream; and a report of undefined behaviour carries its stack, which the
// sanitizer leaves out by default (UBSAN_OPTIONS set by hand still adds to this or overrides it).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

namespace {

[[maybe_unused]] const bool quiet = [] {
    std::fflush(stdout);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    return true;
}();

} // namespace
