#!/bin/bash
# kovaro-cli decode --filter and find end to end on a simulated capture.
# Usage: find_filter_test.sh path/to/kovaro-cli
source "$(dirname "$0")/cli_test_lib.sh"

status_of() { "$@" >/dev/null 2>&1; echo $?; }
types() { "$cli" decode cap.kvr --format csv --columns Type "$@" | tr -d '",' | tr '\n' ' '; }

"$cli" simulate spr -o cap.kvr >/dev/null || exit 1

check "a type filter" test "$(types --filter 'type=request|ACCEPT')" = "Request Accept Request Accept "
check "the text narrows the boxes" test "$(types --filter 'type=PS_RDY|GoodCRC,text=ps_rdy')" = "PS_RDY PS_RDY "
check "no filter prints every packet" test "$("$cli" decode cap.kvr --format csv | wc -l)" = "$("$cli" info cap.kvr >/dev/null && types | wc -w)"
check "the table keeps its header" test "$("$cli" decode cap.kvr --filter 'power=sink' --columns '#,Type' | head -1 | tr -s ' ')" = "# Type"
check "jsonl is filtered too" test "$("$cli" decode cap.kvr --format jsonl --filter 'type=Request' | wc -l)" = 2
check "an unknown name fails" test "$(status_of "$cli" decode cap.kvr --filter 'type=Requests')" = 2
check "the error lists the names" "$cli" decode cap.kvr --filter 'ch=CC3' 2>&1 >/dev/null | grep -q "valid: CC1, CC2"
check "an unknown key fails" "$cli" decode cap.kvr --filter 'colour=red' 2>&1 >/dev/null | grep -q "valid keys: ch, os"

first=$("$cli" find cap.kvr 'type=Accept')
check "find prints index and column" test "$first" = "$(printf '4\t11\tType')"
check "find from a packet" test "$("$cli" find cap.kvr 'type=Accept' --from 4 | cut -f1)" = 10
check "find backward" test "$("$cli" find cap.kvr 'type=Accept' --from 10 --backward | cut -f1)" = 4
check "no match exits 1" test "$(status_of "$cli" find cap.kvr 'type=Accept' --from 10)" = 1
check "a text match names its column" test "$("$cli" find cap.kvr 'text=ps_rdy,type=Alert' | cut -f2,3)" = "$(printf '11\tType')"
check "from outside the capture fails" test "$(status_of "$cli" find cap.kvr 'type=Accept' --from 999)" = 2
check "a bad expression fails" test "$(status_of "$cli" find cap.kvr 'error=some')" = 2

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all find and filter checks passed"
