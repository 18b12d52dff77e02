#!/usr/bin/env bash
# The sanitized build's test wrapper runs a program once more only when the leak checker's tracer crashed at exit
# after every test passed (after three such crashes, once without the leak checker); any other failure stands, and
# the program's output always reaches the log.
set -uo pipefail
source "$(dirname "$0")/stand_ins.sh"
runner=$QX_SOURCE_DIR/cmake/sanitized_run.sh

# The runtime's two lines when its tracer crashes; in the table below they stand as TRACER, and ';' ends a line.
tracer_crash='Tracer caught signal 11: addr=0x1a60 pc=0x1 sp=0x2;==1==LeakSanitizer has encountered a fatal error.'
# A program that prints $2 and exits with $1 on its first run, and passes on any later run; runs counted in $runs.
fake() {
    runs=$(mktemp "$TEST_TMP/runs.XXXX")
    prog=$(mktemp "$TEST_TMP/prog.XXXX")
    printf '#!%s\necho run >> "%s"\nif [ "$(wc -l < "%s")" -eq 1 ]; then printf "%%s\\n" "$FIRST_OUT"; exit %s; fi\necho second\n' \
        "$BASH" "$runs" "$runs" "$1" > "$prog"
    chmod +x "$prog"
    out=$(FIRST_OUT=$2 bash "$runner" "$prog" 2>&1)
    status=$?
    count=$(wc -l < "$runs")
}

# name | first exit | first output | expected status | expected runs
while IFS='|' read -r name code text want_status want_runs; do
    text=${text//TRACER/$tracer_crash}
    fake "$code" "${text//;/$'\n'}"
    expect_status "$want_status" "$name"
    [ "$count" -eq "$want_runs" ] || fail "$name" "ran $count time(s), expected $want_runs"
    expect_output "$(cut -d';' -f1 <<<"$text" | sed 's/[][()*.]/./g')" "$name: first output shown"
done <<'EOF_CASES'
passes|0|[  PASSED  ] 3 tests.|0|1
tracer crash after passing tests|1|[  PASSED  ] 3 tests.;TRACER|0|2
failed test beside a tracer crash|1|[  FAILED  ] A.B;TRACER|1|1
leak report|1|[  PASSED  ] 3 tests.;==1==ERROR: LeakSanitizer: detected memory leaks|1|1
plain failure|2|[  FAILED  ] A.B|2|1
EOF_CASES

# A tracer that crashes in every run: three runs, then one without the leak checker, whose result stands.
runs=$(mktemp "$TEST_TMP/runs.XXXX")
prog=$(mktemp "$TEST_TMP/prog.XXXX")
printf '#!%s\necho run >> "%s"\ncase "${ASAN_OPTIONS:-}" in *detect_leaks=0*) echo unchecked; exit 0;; esac\nprintf "%%s\\n" "[  PASSED  ] 3 tests." "Tracer caught signal 11: addr=0x1a60 pc=0x1 sp=0x2" "==1==LeakSanitizer has encountered a fatal error."\nexit 1\n' \
    "$BASH" "$runs" > "$prog"
chmod +x "$prog"
out=$(bash "$runner" "$prog" 2>&1)
status=$?
expect_status 0 "tracer crashing every run"
[ "$(wc -l < "$runs")" -eq 4 ] || fail "tracer crashing every run" "ran $(wc -l < "$runs") time(s), expected 4"
expect_output "a last run without the leak checker" "tracer crashing every run: says so"

finish
