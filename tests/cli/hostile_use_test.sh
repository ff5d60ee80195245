#!/bin/bash
# kovaro-cli under hostile and unlucky use: inputs that are not files, times
# and numbers out of range, files that would be overwritten, cut or random
# files, signals, and standard output on a full disk.
# Usage: hostile_use_test.sh path/to/kovaro-cli
source "$(dirname "$0")/cli_test_lib.sh"

# Runs a command; its exit status goes to $status, its stderr to err.txt.
run() { "$@" >out.txt 2>err.txt; status=$?; }
said() { grep -q -- "$1" err.txt; }
header_of() { "$cli" info "$1" | sed -n 's/^header  *//p'; }

"$cli" simulate spr -o cap.kvr || exit 1

# Scenario paths that are not files, and times that are not times.
mkdir folder
for input in folder /dev/zero; do
    run "$cli" simulate "$input" -o x.kvr
    check "simulate $input fails cleanly" test "$status" = 1
    check "simulate $input says why" said "cannot read '$input': not a regular file"
done
for time in nanms infs 1e308ms +1e400us; do
    printf '0ms attach\n%s SOP GoodCRC\n' "$time" >scenario.txt
    run "$cli" simulate scenario.txt -o x.kvr
    check "$time is refused" test "$status" = 1
    check "$time is refused with its line" said "scenario.txt:2: time out of range"
done
printf '0ms attach\nduration infs\n' >scenario.txt
run "$cli" simulate scenario.txt -o x.kvr
check "an endless duration is refused" said "scenario.txt:2: time out of range"
for option in "--duration nan" "--duration inf" "--size-mb 1e400"; do
    run "$cli" simulate spr -o x.kvr $option
    check "simulate $option is refused" said "out of range\|not a number"
done
run "$cli" fields cap.kvr --packet 99999999999999999999
check "a packet number past every integer is refused" said "out of range"

# Recording keeps an earlier recording unless told otherwise, finishes its
# file when the terminal closes, and talks like a terminal program.
"$cli" record --device sim:spr --duration 1 --folder . >record.txt 2>&1 || echo "FAILED: first recording" >&2
cp RAViveriv.kvr earlier.kvr
run "$cli" record --device sim:spr --duration 1 --folder .
check "a second recording of the same name is refused" test "$status" = 1
check "the refusal names the file" said "RAViveriv.kvr' exists; give --overwrite"
check "the earlier recording is untouched" cmp RAViveriv.kvr earlier.kvr
run "$cli" record --device sim:spr --duration 1 --folder . --overwrite
check "--overwrite replaces it" test "$status" = 0
check "the terminal is not told to push a button" test "$(grep -c 'Push "Run"' record.txt)" = 0
"$cli" record --device sim:spr --folder . --caption hup >/dev/null 2>&1 &
recorder=$!
sleep 1.5
kill -HUP $recorder
wait $recorder
check "a closed terminal ends the recording normally" test $? = 0
check "a closed terminal leaves a finished file" test "$(header_of hup.kvr)" = complete

# Ctrl-C (here SIGTERM: background jobs ignore SIGINT) finishes a simulation's file.
"$cli" simulate long --duration 3600 -o long.kvr 2>err.txt &
simulation=$!
sleep 0.5
kill -TERM $simulation
wait $simulation
check "an interrupted simulation exits 130" test $? = 130
check "an interrupted simulation says so" said "interrupted; 'long.kvr' is finished"
check "an interrupted simulation leaves a finished file" test "$(header_of long.kvr)" = complete

# Gaps and repeated numbers in a series are joined, but not without a word.
for n in 1 3 4; do cp cap.kvr "rec_000$n.kvr"; done
cp cap.kvr rec_0004.KVR
run "$cli" stitch rec_0001.kvr
check "a stitch across a gap still joins" test "$status" = 0
check "a gap is told" said "no file numbered 0002 between 'rec_0001.kvr' and 'rec_0003.kvr'"
check "a repeated number is told" said "'rec_0004.KVR' and 'rec_0004.kvr' carry the same number"

# What info tells of cut, empty and random files.
head -c 10000 cap.kvr >cut.kvr
run "$cli" info cut.kvr
check "a cut file shows its real size" grep -q "^file bytes  *10000$" out.txt
check "a cut file shows the partial block" grep -q "^partial block  *16 bytes at the end" out.txt
check "a cut file shows what the header claims" grep -q "^stream bytes .* but the file holds only 9856" out.txt
: >empty.kvr
run "$cli" info empty.kvr
check "an empty file is not a record file" test "$status" = 1
check "an empty file is said to be empty" said "not a record file: it holds 0 bytes"
head -c 64000 /dev/urandom >random.kvr
run "$cli" info random.kvr
check "random bytes show unreadable blocks" grep -q "^unusable blocks  *[1-9]" out.txt

# Every command checks what it wrote, and every failure gives its reason.
for command in "info cap.kvr" "decode cap.kvr" "decode cap.kvr --format jsonl" "fields cap.kvr --packet 1" \
               "fields --dump-tables" "export cap.kvr -o full.csv" "stitch rec_0003.kvr -o full.kvr"; do
    run "$cli" $command
    status_before_full=$status
    "$cli" $command >/dev/full 2>err.txt
    check "$command on a full disk fails" test $? = 1
    check "$command on a full disk says so" said "cannot write output: No space left on device"
    check "$command works otherwise" test "$status_before_full" = 0
done
run "$cli" simulate spr -o /dev/full
check "a full disk is named" said "cannot create '/dev/full': No space left on device"
run "$cli" info missing.kvr
check "a missing file is named" said "cannot read 'missing.kvr': No such file or directory"
cp cap.kvr locked.kvr
chmod 000 locked.kvr
chmod 755 .
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
if [ "$(id -u)" != 0 ]; then
    run "$cli" info locked.kvr
    check "a permission problem is named" said "cannot read 'locked.kvr': Permission denied"
elif command -v setpriv >/dev/null && as_nobody "$cli" --help >/dev/null 2>&1; then
    run as_nobody "$cli" info locked.kvr  # root reads anything; a user without rights does not
    check "a permission problem is named" said "cannot read 'locked.kvr': Permission denied"
fi

# A capture larger than the memory left: a message and exit 1, never an abort.
# The limit is what a small capture needs (the libraries take their share)
# and some 24 MB more.
limit=32000
until (ulimit -v $limit && "$cli" info cap.kvr >/dev/null 2>&1) || [ $limit -gt 4000000 ]; do
    limit=$((limit + 16000))
done
limit=$((limit + 24000))
"$cli" simulate long --size-mb 100 -o big.kvr 2>/dev/null || echo "FAILED: simulating a big capture" >&2
for command in "fields big.kvr --packet 0"; do
    (ulimit -v $limit && "$cli" $command) >out.txt 2>err.txt
    status=$?
    check "$command short of memory exits 1" test "$status" = 1
    check "$command short of memory says how far it got" said "'big.kvr': not enough memory to load more than [1-9][0-9]* packets"
done
# The summary keeps only the newest packets resident: it fits where the capture does not.
(ulimit -v $limit && "$cli" info big.kvr) >out.txt 2>err.txt
check "info of a capture larger than memory works" test $? = 0
check "info counts every packet" test "$(sed -n 's/^packets  *//p' out.txt)" = "$("$cli" decode big.kvr --format jsonl | wc -l)"
rm -f big.kvr

exit $((failures > 0))
