#!/bin/bash
# kovaro-cli plot end to end: a simulated capture drawn as a PNG, the options
# that change the picture, and one error line with exit status 1 for every
# bad argument or input.
# Usage: plot_test.sh path/to/kovaro-cli
source "$(dirname "$0")/cli_test_lib.sh"

run() { "$@" >out.txt 2>err.txt; status=$?; }
# Width and height from the PNG header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }
is_png() { test "$(od -An -c -j1 -N3 "$1" | tr -d ' ')" = PNG; }
# How many pixels of an RGB colour the image holds (needs ImageMagick).
pixels_of() { convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:mean*w*h]' info:; }

"$cli" simulate spr -o cap.kvr >/dev/null || exit 1

run "$cli" plot cap.kvr -o whole.png
check "plot succeeds" test "$status" = 0
check "plot names its output" test "$(cat out.txt)" = whole.png
check "plot says nothing else" test ! -s err.txt
check "the output is a PNG" is_png whole.png
check "the default size is 1600x900" test "$(png_size whole.png)" = 1600x900

run "$cli" plot cap.kvr -o small.png --size 640x480 --from 0.1 --to 250ms --graphs volt,curr --no-pd
check "every option together" test "$status" = 0
check "the size is taken" test "$(png_size small.png)" = 640x480
run "$cli" plot cap.kvr -o unit.png --from -40us --to 1s
check "times with a unit" test "$status" = 0

if command -v convert >/dev/null; then
    red='rgb(255,0,0)' blue='rgb(0,0,255)' orange='rgb(255,165,0)' pd='rgb(30,30,30)'
    check "the VBUS voltage is drawn" test "$(pixels_of whole.png "$red")" -gt 500
    check "the VBUS current is drawn" test "$(pixels_of whole.png "$blue")" -gt 500
    check "the PD row is drawn" test "$(pixels_of whole.png "$pd")" -gt 5000
    run "$cli" plot cap.kvr -o volt.png --graphs volt --no-pd
    check "--graphs volt leaves out the current" test "$(pixels_of volt.png "$blue")" -lt 10
    check "--graphs volt leaves out the wattage" test "$(pixels_of volt.png "$orange")" -lt 10
    check "--no-pd leaves out the PD row" test "$(pixels_of volt.png "$pd")" = 0
    "$cli" plot cap.kvr -o late.png --from 0.5 --to 0.6 >/dev/null
    check "a later window is another picture" test "$(cmp -s whole.png late.png; echo $?)" = 1
fi

mkdir folder
printf 'not a record file' >junk.kvr
while IFS='|' read -r what args message; do
    run "$cli" plot $args
    check "$what: exit 1" test "$status" = 1
    check "$what: one line" test "$(wc -l <err.txt)" = 1
    check "$what: says why" grep -q -- "$message" err.txt
    check "$what: no output" test ! -s out.txt
done <<'CASES'
a missing file|nothing.kvr -o x.png|cannot read 'nothing.kvr'
a folder|folder -o x.png|cannot read 'folder'
not a record file|junk.kvr -o x.png|'junk.kvr' is not a record file
a size without height|cap.kvr -o x.png --size 640|--size 640: expected WIDTHxHEIGHT
a size of zero|cap.kvr -o x.png --size 0x10|--size 0x10
a huge size|cap.kvr -o x.png --size 100000x10|--size 100000x10
a size with junk|cap.kvr -o x.png --size 64x48px|--size 64x48px
an unknown graph|cap.kvr -o x.png --graphs volt,amps|--graphs volt,amps
an empty graph|cap.kvr -o x.png --graphs volt,|--graphs volt,
a time that is no time|cap.kvr -o x.png --from soon|--from soon
a time without end|cap.kvr -o x.png --to infs|--to infs
a time past every clock|cap.kvr -o x.png --to 1e300|--to 1e300
an empty window|cap.kvr -o x.png --from 1 --to 1|--from must lie before --to
a window that ends before the capture starts|cap.kvr -o x.png --to -5|--from must lie before --to
an output in no folder|cap.kvr -o nofolder/x.png|cannot write 'nofolder/x.png'
CASES

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all plot checks passed"
