# Helpers for the tests of scripts/: stand-in commands on a PATH of their own, and checks that collect failures.
TEST_TMP=$(mktemp -d)
trap 'rm -rf "$TEST_TMP"' EXIT
failures=0

# link_tools BIN TOOL...: the real tools, found on the caller's PATH.
link_tools() {
    local bin=$1 t
    shift
    for t in "$@"; do ln -sf "$(command -v "$t")" "$bin/$t"; done
}

# stand_in BIN NAME BODY: a command that logs "NAME ARGS" to $STAND_IN_DIR/calls, then runs BODY.
stand_in() {
    printf '#!%s\necho "%s $*" >> "$STAND_IN_DIR/calls"\n%s\n' "$BASH" "$2" "$3" > "$1/$2"
    chmod +x "$1/$2"
}

fail() {
    echo "FAIL ($1): $2"
    echo "  output: ${out:-}" | head -n 20
    failures=$((failures + 1))
}
expect_status() { [ "$status" -eq "$1" ] || fail "$2" "status $status, expected $1"; }
expect_output() { grep -qE -- "$1" <<<"$out" || fail "$2" "no line matches: $1"; }
expect_lines() { [ "$(grep -c . <<<"$out")" -eq "$1" ] || fail "$2" "expected $1 line(s)"; }
expect_call() { grep -qE -- "^$1" "$calls" || fail "$2" "no call matches: $1 (calls: $(tr '\n' ';' <"$calls"))"; }
expect_no_call() { ! grep -qE -- "^$1" "$calls" || fail "$2" "unexpected call: $1"; }
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "all checks passed"
}
