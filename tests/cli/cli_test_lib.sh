# Sourced by the kovaro-cli tests: takes the binary from $1, works in a
# fresh folder that goes away at exit, and counts failed checks.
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
