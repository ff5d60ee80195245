#!/bin/bash
# kovaro-cli remote against a running Kovaro on the simulated analyzer: a
# recording named, placed, started, stopped and exported from outside, the refusals,
# the hand-over of a second start's file, and a client of another user.
# Usage: remote_control_test.sh path/to/kovaro-cli path/to/kovaro
source "$(dirname "$0")/cli_test_lib.sh"
app=$2

status_of() { "$@" >/dev/null 2>&1; echo $?; }
# Waits up to ten seconds for a command to succeed.
eventually() {
    for _ in $(seq 100); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

mkdir -p run home rec
chmod 700 run
export XDG_RUNTIME_DIR=$dir/run HOME=$dir/home QT_QPA_PLATFORM=offscreen
"$cli" simulate spr -o spr.kvr >/dev/null || exit 1

check "without Kovaro: exit 1" test "$(status_of "$cli" remote stop)" = 1
check "without Kovaro: one clear line" test "$("$cli" remote start 2>&1)" = \
    "kovaro-cli: no Kovaro is running (start kovaro first)"

"$app" --device sim >app.log 2>&1 &
app_pid=$!
trap 'kill "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null; rm -rf "$dir"' EXIT
check "Kovaro makes its socket" eventually test -S run/QTX5R8App
check "the socket is the user's alone" test "$(stat -c %a run/QTX5R8App)" = 700

"$cli" remote watch >watch.jsonl 2>watch.err &
watch_pid=$!

check "start needs a handed-over name" test "$("$cli" remote start 2>&1)" = \
    "kovaro-cli: remote start: no record file name was handed over"
check "a name with a separator is refused" test "$(status_of "$cli" remote set-file ../outside)" = 1
check "a name with a control character is refused" test "$(status_of "$cli" remote set-file $'a\tb')" = 1
check "a missing folder is refused" test "$("$cli" remote set-folder no/such 2>&1)" = \
    "kovaro-cli: remote set-folder: the record folder does not exist"
check "set-file" "$cli" remote set-file run1
check "set-folder, relative to the caller" "$cli" remote set-folder rec
# The analyzer opens at Kovaro's first tick, a second after it starts.
check "start once the analyzer is there" eventually "$cli" remote start
check "a second start is refused" test "$("$cli" remote start 2>&1)" = \
    "kovaro-cli: remote start: a recording is running"
check "the record file appears" eventually test -s rec/run1.kvr
check "a file is not opened while recording" test "$(status_of "$app" spr.kvr)" = 1
check "no export while recording" test "$("$cli" remote export 2>&1)" = \
    "kovaro-cli: remote export: a recording runs"
sleep 2
check "stop" "$cli" remote stop
check "the file is finished" eventually sh -c "'$cli' info rec/run1.kvr | grep -q '^header  *complete'"
check "it holds samples" test "$("$cli" info rec/run1.kvr | awk '/^samples/ {print $2}')" -gt 10
check "it holds packets" test "$("$cli" info rec/run1.kvr | awk '/^packets  / {print $2}')" -gt 0
check "nothing was written beside it" test "$(ls rec)" = run1.kvr
check "stop forgot the name" test "$(status_of "$cli" remote start)" = 1
check "export" "$cli" remote export
check "the export is written beside the record file" eventually test -s rec/run1_export.csv
check "the export holds the recording's packets" eventually grep -q GoodCRC rec/run1_export.csv
check "the export starts with its header" test "$(head -c 15 rec/run1_export.csv)" = '"Timestamp[us]"'

# Refused while the export window works on the document, then taken.
check "a second kovaro hands its file over and ends" eventually timeout 20 "$app" spr.kvr
check "a missing file is not handed over" test "$(timeout 20 "$app" missing.kvr 2>&1)" = \
    "kovaro: the running Kovaro did not open $dir/missing.kvr: the file does not exist"
check "the first Kovaro still runs" kill -0 "$app_pid"

if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
    other() { setpriv --reuid=65534 --regid=65534 --clear-groups env XDG_RUNTIME_DIR="$dir/run" "$@"; }
    check "another user cannot reach the socket" test "$(other "$cli" remote stop 2>&1 >/dev/null | wc -l)" = 1
    check "another user gets exit 1" test "$(status_of other "$cli" remote stop)" = 1
else
    echo "another user's client: skipped (needs root and setpriv)"
fi

# A background job of a script ignores Ctrl-C; the watch ends on TERM as on INT.
kill -TERM "$watch_pid"
wait "$watch_pid"
check "watch ends cleanly when told to" test $? = 0
check "watch printed only events" test "$(grep -vc '"event":"QTX5R8 Conn State Changed"' watch.jsonl)" = 0
check "watch said nothing on stderr" test ! -s watch.err

# Killed, Kovaro leaves its socket behind: nobody answers there, and the
# next Kovaro takes it over.
kill "$app_pid"
wait "$app_pid" 2>/dev/null
check "without Kovaro the watch fails at once" test "$("$cli" remote watch 2>&1)" = \
    "kovaro-cli: no Kovaro is running (start kovaro first)"
"$app" --device sim >app2.log 2>&1 &
app_pid=$!
check "the next Kovaro answers on the socket left behind" eventually "$cli" remote stop

exit $((failures > 0))
