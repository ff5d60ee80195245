#!/bin/bash
# kovaro-cli export and stitch end to end: default names, exit statuses and
# the files they leave. Usage: export_stitch_test.sh path/to/kovaro-cli
set -u
cli=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failures=0

check() {  # description, then the command that must succeed
    local what=$1
    shift
    if ! "$@"; then
        echo "FAILED: $what" >&2
        failures=$((failures + 1))
    fi
}

status_of() { "$@" >/dev/null 2>&1; echo $?; }

"$cli" simulate spr -o cap.kvr || exit 1

check "export prints the default name" test "$("$cli" export cap.kvr 2>/dev/null)" = "cap_export.csv"
check "a taken name is numbered" test "$("$cli" export cap.kvr 2>/dev/null)" = "cap_export (1).csv"
check "every CSV line ends in CR LF" test "$(grep -c $'\r$' cap_export.csv)" = "$(wc -l <cap_export.csv)"
check "one line per packet and a header" test "$(wc -l <cap_export.csv)" = "$(( $("$cli" decode cap.kvr --format csv | wc -l) + 1 ))"
check "the header starts with the time" test "$(head -c 15 cap_export.csv)" = '"Timestamp[us]"'

check "a record-file slice" test "$("$cli" export cap.kvr --kvr --from packet:2 --to packet:5 2>/dev/null)" = "cap_export.kvr"
check "the slice opens" "$cli" info cap_export.kvr
check "the slice is whole blocks" test $(( $(stat -c %s cap_export.kvr) % 64 )) = 0
check "a sound file has no unusable blocks" test "$("$cli" info cap.kvr | grep '^unusable blocks' | awk '{print $3}')" = 0
head -c 5000 cap.kvr >cut.kvr
check "a cut file tells of its unreadable end" test "$("$cli" info cut.kvr | grep '^unusable blocks' | awk '{print $3}')" = 1

check "an unset marker is an error" test "$(status_of "$cli" export cap.kvr --from marker:A)" = 1
check "a bad bound is an error" test "$(status_of "$cli" export cap.kvr --to packet:x)" = 1
check "a backwards range is an error" test "$(status_of "$cli" export cap.kvr --from packet:5 --to packet:2)" = 1
check "a missing file is an error" test "$(status_of "$cli" export missing.kvr)" = 1
check "the record file is never the output" test "$(status_of "$cli" export cap.kvr -o cap.kvr)" = 1
check "the record file is left alone" "$cli" info cap.kvr
check "an output in a missing folder is an error" test "$(status_of "$cli" export cap.kvr -o no/such.csv)" = 1

for n in 1 2 3; do cp cap.kvr "rec_000$n.kvr"; done
cp cap.kvr other_0004.kvr
check "stitch prints the default name" test "$("$cli" stitch rec_0001.kvr 2>/dev/null)" = "./Stitched_rec_0001-0003.kvr"
check "stitching concatenates" cmp Stitched_rec_0001-0003.kvr <(cat rec_0001.kvr rec_0002.kvr rec_0003.kvr)
check "--through stops early" test "$("$cli" stitch rec_0001.kvr --through 2 2>/dev/null)" = "./Stitched_rec_0001-0002.kvr"
check "an unknown --through is an error" test "$(status_of "$cli" stitch rec_0001.kvr --through 7)" = 1
check "a last file has nothing to follow" test "$(status_of "$cli" stitch rec_0003.kvr)" = 1
check "an unnumbered base is an error" test "$(status_of "$cli" stitch cap.kvr)" = 1
check "an input is never the output" test "$(status_of "$cli" stitch rec_0001.kvr -o rec_0002.kvr)" = 1
check "the inputs are left alone" cmp rec_0002.kvr cap.kvr

exit $((failures > 0))
