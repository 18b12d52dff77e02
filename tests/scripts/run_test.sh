#!/usr/bin/env bash
# scripts/run builds the game alone: it asks scripts/setup for the game's packages only, configures the release
# build without tests, and starts the program (in a virtual X server when there is no display). The configured
# build holds the program, the updater, the tools of the game folder and the folder itself, and nothing else.
set -uo pipefail
source "$(dirname "$0")/stand_ins.sh"

# --- what scripts/run does, with stand-ins for setup, cmake, the X server and the program -----------------------
# run_script NAME: a copy of scripts/run in a tree of its own; sets $out, $status and $calls.
run_script() {
    STAND_IN_DIR=$(mktemp -d "$TEST_TMP/$1.XXXX")
    local tree=$STAND_IN_DIR/tree bin=$STAND_IN_DIR/bin
    mkdir -p "$tree/scripts" "$bin"
    cp "$QX_SOURCE_DIR/scripts/run" "$tree/scripts/run"
    calls=$STAND_IN_DIR/calls
    : > "$calls"
    link_tools "$bin" bash env mkdir mktemp rm cat dirname nproc chmod head
    stand_in "$tree/scripts" setup ':'
    sed -i 's|^echo "|echo "scripts/|' "$tree/scripts/setup" # logged as "scripts/setup ..."
    # The build leaves a program that logs its start and the answers it was given.
    stand_in "$bin" cmake '
[ "$1" = --build ] || exit 0
mkdir -p build/release/game
printf "#!%s\necho \"QX \$* answers=\$(cat \"\$QX_ANSWERS\" 2>/dev/null | head -n 1)\" >> \"%s\"\n" "$BASH" "$STAND_IN_DIR/calls" > build/release/game/QX
chmod +x build/release/game/QX'
    stand_in "$bin" xvfb-run 'while [ "${1#-}" != "$1" ]; do [ "$1" = -s ] && shift; shift; done; exec "$@"'
    stand_in "$bin" import ':'
    stand_in "$bin" sleep ':'
    out=$(cd "$tree" && env -u DISPLAY -u WAYLAND_DISPLAY PATH="$bin" STAND_IN_DIR="$STAND_IN_DIR" \
        ${DISPLAY_TO_USE:+DISPLAY=$DISPLAY_TO_USE} "$BASH" scripts/run 2>&1)
    status=$?
}

expect_order() { # the calls matching the patterns appear in this order
    local line=0 pattern n
    for pattern in "$@"; do
        n=$(grep -nE -- "^$pattern" "$calls" | head -n 1 | cut -d: -f1)
        if [ -z "$n" ] || [ "$n" -le "$line" ]; then
            fail "order" "'$pattern' missing or out of order (calls: $(tr '\n' ';' <"$calls"))"
            return
        fi
        line=$n
    done
}

run_script headless
expect_status 0 "headless"
expect_order "scripts/setup game$" "cmake --preset release -DQX_TESTS=OFF$" "cmake --build --preset release" \
    "xvfb-run" "QX +answers=dialog VB_KIDOU_EX"
expect_no_call "cmake .*--target" "headless"
expect_output "screen captures after 2, 5, 10 and 20 seconds" "headless"

DISPLAY_TO_USE=:7 run_script with_display
expect_status 0 "with display"
expect_order "scripts/setup game$" "cmake --preset release -DQX_TESTS=OFF$" "cmake --build --preset release" "QX"
expect_no_call "xvfb-run" "with display"

# --- what that configuration builds ----------------------------------------------------------------------------
build=$TEST_TMP/build
if ! cmake -S "$QX_SOURCE_DIR" --preset release -B "$build" -DQX_TESTS=OFF >"$TEST_TMP/configure.log" 2>&1; then
    cat "$TEST_TMP/configure.log"
    fail "configure" "the release build without tests does not configure"
    finish
fi
out=
commands=$(ninja -C "$build" -t commands all)
# Every step of the build, as the build log would show it: compiled sources, linked programs, generated data.
steps=$(grep -oE -- "(-o|-c) [^ ]+" <<<"$commands" | cut -d' ' -f2)
for pattern in "(^|/)tests/" "(^|/)bench/" "(^|/)fuzz/" "_test" "_bench" "_fuzz" "gtest|gmock|benchmark"; do
    bad=$(grep -E -- "$pattern" <<<"$steps" | head -n 3)
    [ -z "$bad" ] || fail "game build" "a test, benchmark or fuzz step: $bad"
done
for wanted in "^game/QX$" "^game/updater$"; do
    grep -qE -- "$wanted" <<<"$steps" || fail "game build" "no step for $wanted"
done
for archive in QX_BASE QX_CG QX_VOI QX_ADD; do
    grep -qE -- "arcpack pack .*/game/$archive.DAT" <<<"$commands" || fail "game build" "$archive.DAT is not packed"
done
grep -q "arcpack boot .*/game/QX_BOOT.DAT" <<<"$commands" || fail "game build" "QX_BOOT.DAT is not written"

finish
