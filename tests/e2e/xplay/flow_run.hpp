// A flow played on the real program: the built program in a game folder of its own (the demo data set and the
// flow's start files), started under a virtual X server of the test's own with the start-up dialog answered, driven
// through its window by the flow's steps (flow_script.hpp), ended, and checked against the flow's expected files
// (run_folders.hpp). The program and the server are stopped on every path: at the end, at the first failed step,
// and (by the kernel) when the test process itself dies.
#pragma once
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

#include "flow_script.hpp"

struct Flow {
    std::string name;             // names the pictures written beside the test's output
    std::filesystem::path folder; // start/, expected/ and answers.txt (the dialogs' answers), each when it exists
    std::vector<FlowStep> steps;
};

// The processes a play started, for the harness's own tests.
struct FlowProcesses {
    pid_t program = -1, server = -1;
    std::string server_lock;
};

// Plays the flow; each failure is reported to the running test and names its step. After a failed step the play
// ends there. With `update`, the pictures of expected/ are written from the run instead of compared.
FlowProcesses play_flow(const Flow& flow, bool update);
