#!/usr/bin/env bash
# Traces one launch from outside, with strace, and checks in the trace that each engine file's
# copy is flushed after its last write and before it is renamed over the file, and that each file
# and its folder are on disk before the next step begins:
#   trace-engine-writes.sh BUILD_FOLDER TEST_PROGRAM LAUNCHER GAME
# Under Wine the launcher's own process writes and flushes the copies and its Wine server renames
# them, so the trace follows both: the server of the build's Wine world, and the test program
# that starts the launcher with every process it starts.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tools/wine-env.sh"
folder=$(cd "$1" && pwd)
korvane_enter_wine_world "$folder"
server=$(korvane_world_server | head -n 1)
if [ -z "$server" ]; then
    echo "trace-engine-writes: the Wine world of $folder has no server running" >&2
    exit 1
fi

work=$(mktemp -d)
trace=$work/trace
strace_pid=""
cleanup() {
    [ -z "$strace_pid" ] || kill -TERM "$strace_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# The server and the system processes that the program brings up run on after it: strace is
# ended once the program has, and takes that signal at any moment (-I 1). Traced, every process
# is several times slower, so the test waits three times as long for each step.
strace -I 1 -f -qq -y -s 400 -o "$trace" -e trace=write,pwrite64,writev,fsync,fdatasync,rename,renameat,renameat2,execve \
    -p "$server" -- env GTEST_FILTER=LaunchTest.FilesGainTheSectionOrKeyAndKeepEverythingElse KORVANE_WAIT_SCALE=3 \
    bash -c '"$@"; echo $? >"'"$work"'/status"' program "$here/../../tools/wine-run.sh" "$folder" "$2" "$3" "$4" &
strace_pid=$!
while [ ! -s "$work/status" ]; do
    if ! kill -0 "$strace_pid" 2>/dev/null; then
        echo "trace-engine-writes: strace ended before the test program" >&2
        exit 1
    fi
    sleep 0.2
done
kill -TERM "$strace_pid"
wait "$strace_pid" || true
strace_pid=""
if [ "$(cat "$work/status")" != 0 ]; then
    echo "trace-engine-writes: the traced launch failed" >&2
    exit 1
fi
python3 "$here/check-engine-trace.py" "$trace"
