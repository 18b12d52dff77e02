#!/usr/bin/env bash
# Runs one test program of the sanitized build. The leak checker stops every thread at exit with a tracer of its own;
# under load that tracer now and then crashes by itself ("Tracer caught signal"), after every test has passed. Only
# then is the program run again, up to three runs in all; any other failure, a leak report included, stands as it is.
set -u
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
for attempt in 1 2 3; do
    "$@" 2>&1 | tee "$out"
    status=${PIPESTATUS[0]}
    if [ "$status" -ne 0 ] && grep -q '^Tracer caught signal' "$out" &&
        grep -q 'LeakSanitizer has encountered a fatal error' "$out" && ! grep -q '^\[  FAILED  \]' "$out"; then
        [ "$attempt" -lt 3 ] && echo "sanitized_run: the leak checker's tracer crashed at exit; running the program again"
        continue
    fi
    break
done
exit "$status"
