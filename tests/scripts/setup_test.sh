#!/usr/bin/env bash
# scripts/setup on a PATH of stand-ins (apt-get, sudo, id, dpkg-query, sleep) and the few real tools it uses:
# it waits for a busy apt lock, gives up with a clear line, and explains itself without root, sudo or apt.
set -uo pipefail
source "$(dirname "$0")/stand_ins.sh"
setup=$QX_SOURCE_DIR/scripts/setup

# make_bin DIR: the real tools scripts/setup needs, and the stand-ins below, which log their calls to $calls.
make_bin() {
    local bin=$1
    mkdir -p "$bin"
    link_tools "$bin" bash env grep mktemp rm cat head
    stand_in "$bin" id 'echo "${STAND_IN_UID:-1000}"'
    stand_in "$bin" sudo 'exec "$@"'
    stand_in "$bin" sleep ':'
    # Everything counts as installed except the packages named in $STAND_IN_MISSING.
    stand_in "$bin" dpkg-query 'p=${!#}; case " $STAND_IN_MISSING " in *" $p "*) exit 1;; esac; echo -n "install ok installed"'
    # Fails with apt's lock message while $STAND_IN_LOCKED_RUNS says so (a count, decremented per call).
    stand_in "$bin" apt-get '
n=$(cat "$STAND_IN_DIR/locked_runs" 2>/dev/null || echo 0)
if [ "$n" -gt 0 ]; then
    echo $((n - 1)) > "$STAND_IN_DIR/locked_runs"
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)" >&2
    echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
    exit 100
fi
[ -z "${STAND_IN_APT_FAILS:-}" ] || { echo "E: Unable to locate package $STAND_IN_APT_FAILS" >&2; exit 100; }'
}

# run_setup NAME [ARGS...]: runs scripts/setup in a fresh folder; sets $out (its messages), $status and $calls.
run_setup() {
    STAND_IN_DIR=$(mktemp -d "$TEST_TMP/$1.XXXX")
    shift
    make_bin "$STAND_IN_DIR/bin"
    echo "${LOCKED:-0}" > "$STAND_IN_DIR/locked_runs"
    calls=$STAND_IN_DIR/calls
    : > "$calls"
    rm -f "$STAND_IN_DIR/bin/${REMOVE:-none}"
    out=$(PATH="$STAND_IN_DIR/bin" STAND_IN_DIR="$STAND_IN_DIR" STAND_IN_MISSING="${MISSING:-}" \
        STAND_IN_UID="${USER_ID:-1000}" STAND_IN_APT_FAILS="${APT_FAILS:-}" QX_APT_WAIT="${WAIT:-600}" \
        "$BASH" "$setup" "$@" 2>&1)
    status=$?
}

# Nothing missing: no root, sudo or apt-get is asked for.
MISSING= run_setup installed
expect_status 0 "nothing missing"
expect_no_call "sudo" "nothing missing"
expect_no_call "apt-get" "nothing missing"

# The game alone does not ask for the test tools; everything does.
MISSING= run_setup game_only game
expect_call "dpkg-query .*libsdl2-dev" "game packages"
expect_no_call "dpkg-query .*libgtest-dev" "game packages"
expect_no_call "dpkg-query .*clang-14" "game packages"
MISSING= run_setup all_packages
expect_call "dpkg-query .*libgtest-dev" "all packages"

# A user with sudo installs through it; root installs directly.
MISSING="libsdl2-dev xvfb" run_setup with_sudo
expect_status 0 "with sudo"
expect_call "sudo env DEBIAN_FRONTEND=noninteractive apt-get update" "with sudo"
expect_call "apt-get install -y -qq --no-install-recommends libsdl2-dev xvfb" "with sudo"
MISSING="xvfb" USER_ID=0 run_setup as_root
expect_status 0 "as root"
expect_no_call "sudo" "as root"
expect_call "apt-get install .* xvfb" "as root"

# A busy lock is waited for, then the install goes on.
MISSING="xvfb" LOCKED=3 run_setup busy_lock
expect_status 0 "busy lock"
expect_output "another package run holds apt's lock; waiting for it" "busy lock"
expect_call "sleep" "busy lock"
expect_call "apt-get install .* xvfb" "busy lock"

# A lock that stays busy: a clear line naming the holder, within the wait.
MISSING="xvfb" LOCKED=1000 WAIT=30 run_setup lock_stays
expect_status 1 "lock stays"
expect_output "gave up after 30s: another package run still holds apt's lock \(held by process 4242 \(unattended-upgr\)\)" "lock stays"
expect_no_call "apt-get install" "lock stays"

# Without root and without sudo: one line that says so and what to install.
MISSING="libsdl2-dev xvfb" REMOVE=sudo run_setup no_sudo
expect_status 1 "no sudo"
expect_output "^scripts/setup: needs Debian 12 or a derivative, and root or sudo; this user is not root and has no sudo. As root run: apt-get install libsdl2-dev xvfb$" "no sudo"
expect_no_call "apt-get" "no sudo"
expect_lines 1 "no sudo"

# Without apt: one line that names the system it needs and the packages.
MISSING="xvfb" REMOVE=apt-get run_setup no_apt game
expect_status 1 "no apt"
expect_output "^scripts/setup: needs Debian 12 or a derivative, and root or sudo; this system has no apt-get or dpkg. Install by hand .*: build-essential .* libsdl2-dev .* xvfb xauth imagemagick$" "no apt"
expect_lines 1 "no apt"

# Any other failure of apt-get shows apt's own messages.
MISSING="xvfb" APT_FAILS=xvfb run_setup apt_fails
expect_status 1 "apt fails"
expect_output "E: Unable to locate package xvfb" "apt fails"
expect_output "apt-get update failed" "apt fails"

finish
