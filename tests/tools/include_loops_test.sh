#!/bin/bash
# The include-loop finder over small trees of its own: a loop must fail it and be named, a tree
# without one must pass. Usage: include_loops_test.sh SCRIPT
set -u
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# write FILE INCLUDED...: FILE (under the case's tree) including each INCLUDED by its path.
write() {
    local file=$1; shift
    mkdir -p "$(dirname "$file")"
    : > "$file"
    for included in "$@"; do echo "#include \"$included\"" >> "$file"; done
}

# check NAME EXPECTED_STATUS EXPECTED_LINE: runs the script over the case's folder `src`.
check() {
    local name=$1 expected=$2 line=$3 output status
    output=$(python3 "$script" "$work/$name" src)
    status=$?
    if [ "$status" -ne "$expected" ] || ! grep -qxF -- "$line" <<< "$output"; then
        echo "FAIL $name: status $status (expected $expected), output:"
        echo "$output"
        failures=$((failures + 1))
    fi
}

# Two headers including each other.
(cd "$work" && mkdir two && cd two && write src/a.h src/b.h && write src/b.h src/a.h)
check two 1 "  2: src/a src/b"

# A loop of three through a .cpp and an include relative to the including file.
(cd "$work" && mkdir three && cd three &&
    write src/a.cpp src/b.h && write src/b.h c.h && write src/c.h src/a.h && write src/a.h)
check three 1 "  3: src/a src/b src/c"

# A chain and a diamond, no loop; a file including itself is no loop either.
(cd "$work" && mkdir none && cd none &&
    write src/a.h src/b.h src/c.h && write src/b.h src/d.h && write src/c.h src/d.h &&
    write src/d.h src/d.h)
check none 0 "loops 0, files in loops 0, largest 0"

exit $((failures > 0))
