#!/usr/bin/env bash
# Runs one test program of the sanitized build. The leak checker stops every thread at exit with a tracer of its own;
# under load that tracer now and then crashes by itself ("Tracer caught signal"), after every test has passed. Only
# then is the program run again, up to three runs in all, and should the tracer have crashed in each, a fourth run
# without the leak checker, which says so; any other failure, a leak report included, stands as it is.
set -u
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
tracer_crashed() {
    [ "$status" -ne 0 ] && grep -q '^Tracer caught signal' "$out" &&
        grep -q 'LeakSanitizer has encountered a fatal error' "$out" && ! grep -q '^\[  FAILED  \]' "$out"
}
for attempt in 1 2 3; do
    "$@" 2>&1 | tee "$out"
    status=${PIPESTATUS[0]}
    tracer_crashed || exit "$status"
    [ "$attempt" -lt 3 ] && echo "sanitized_run: the leak checker's tracer crashed at exit; running the program again"
done
echo "sanitized_run: the leak checker's tracer crashed at exit in three runs; a last run without the leak checker"
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@"
