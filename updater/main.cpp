/*
 * Runs the updater and returns its result as the exit status.
 */
#include "updater/update_main.hpp"

int main() {
    return update_main();
}
