// The executor tables. A row names a code (or a wait kind, or a choice state) and what runs it.
#include <array>
#include <cstddef>

#include "ui/event/event_commands.hpp"
#include "ui/event/event_driver.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/event/event_runner.hpp"

namespace {

struct ExecRow {
    int32_t code;
    EventExec exec;
};
struct WaitRow {
    int32_t kind;
    EventWaitStep step;
};
struct ChoiceRow {
    int32_t state;
    EventChoiceStep step;
};

constexpr ExecRow kExecRows[] = {
    {kEvMesAdd, event_exec_mes_add},
    {kEvCall, event_exec_call},
};

// Kinds 10 and 16 (the tavern and the arena) and 23 and 24 (a shake nothing starts) have nothing that ends them:
// they end on the next frame. Kinds 12-15 and 17-22 end at the next confirm.
constexpr WaitRow kWaitRows[] = {
    {1, event_wait_time},     {2, event_wait_se},       {9, event_wait_frame},    {10, event_wait_frame},
    {12, event_wait_confirm}, {13, event_wait_confirm}, {14, event_wait_confirm}, {15, event_wait_confirm},
    {16, event_wait_frame},   {17, event_wait_confirm}, {18, event_wait_confirm}, {19, event_wait_confirm},
    {20, event_wait_confirm}, {21, event_wait_confirm}, {22, event_wait_confirm}, {23, event_wait_frame},
    {24, event_wait_frame},
};

constexpr ChoiceRow kChoiceRows[] = {{0, nullptr}};

constexpr auto kExec = [] {
    std::array<EventExec, kEvCodeCount> t{};
    for (const ExecRow& r : kExecRows) t[static_cast<std::size_t>(r.code)] = r.exec;
    return t;
}();
constexpr auto kWait = [] {
    std::array<EventWaitStep, kEventWaitKinds> t{};
    for (const WaitRow& r : kWaitRows) t[static_cast<std::size_t>(r.kind)] = r.step;
    return t;
}();
constexpr auto kChoice = [] {
    std::array<EventChoiceStep, kEventChoiceStates> t{};
    for (const ChoiceRow& r : kChoiceRows) t[static_cast<std::size_t>(r.state)] = r.step;
    return t;
}();

EVENT_RUNNER& R = event_runner;

} // namespace

EventExec event_exec_of(int32_t code) {
    return code >= 0 && code < kEvCodeCount ? kExec[static_cast<std::size_t>(code)] : nullptr;
}

EventWaitStep event_wait_of(int32_t kind) {
    return kind >= 0 && kind < kEventWaitKinds ? kWait[static_cast<std::size_t>(kind)] : nullptr;
}

EventChoiceStep event_choice_of(int32_t state) {
    return state >= 0 && state < kEventChoiceStates ? kChoice[static_cast<std::size_t>(state)] : nullptr;
}

// CALL: the called script runs from its first line (its window type examined), and its end comes back to the line
// after the CALL. Each nesting keeps its own way back; past the deepest, the innermost way back is replaced.
void event_exec_call(int32_t) {
    if (R.mes_add < 0) { // a name no script has: nothing to call
        R.line++;
        return;
    }
    if (R.call_depth >= kEventCallDepth) R.call_depth = kEventCallDepth - 1;
    R.calls[R.call_depth++] = {R.event, R.line + 1};
    R.event = R.mes_add;
    R.line = 0;
    event_window_type();
}

// M_ADD: the named event is played after this one.
void event_exec_mes_add(int32_t) {
    if (R.mes_add >= 0) event_queue_push(R.mes_add);
    R.line++;
}
