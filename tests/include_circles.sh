#!/usr/bin/env bash
# Fails when the project's own includes run in a circle. A module is a header
# and its source counted as one (a/b.h and a/b.cpp are module a/b); every
# '#include "x/y.h"' of a file is an arrow from its module to x/y. tsort finds
# the circles: each one it reports is printed, and the check fails. Then the
# same over the libraries: a folder is its library (scene/ and shadows/ are
# one, the executable's app/main.cpp stands apart, tests/ is left out), so a
# library that includes a header of one built on it fails here, where the
# link checks would miss a header that declares no call (an inline function,
# a constant).
# Usage: include_circles.sh <source root>
set -euo pipefail
root=${1:?usage: include_circles.sh <source root>}
cd "$root"

# "from to" per include between two different modules of the source tree
# (build folders and git's own left out).
sources() {
    find . \( -path './.*' -o -path './build*' \) -prune -o \( -name '*.h' -o -name '*.cpp' \) -print |
        sed 's#^\./##'
}
edges=$(sources | while read -r file; do
    from=${file%.*}
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)\.h".*/\1/p' "$file" |
        while read -r to; do
            if [ -f "$to.h" ] && [ "$to" != "$from" ]; then echo "$from $to"; fi
        done
done)

report=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null || true)
if [ -n "$report" ]; then
    echo "include circles between modules (each loop's modules, as tsort lists them):"
    echo "$report"
    exit 1
fi

# The library a module belongs to.
library() {
    case $1 in
    app/main) echo umbrarium ;;
    shadows/*) echo scene ;;
    *) echo "${1%%/*}" ;;
    esac
}
layers=$(printf '%s\n' "$edges" | while read -r from to; do
    [ -n "$from" ] || continue
    case $from in tests/*) continue ;; esac
    a=$(library "$from") b=$(library "$to")
    if [ "$a" != "$b" ]; then echo "$a $b"; fi
done | sort -u)
report=$(printf '%s\n' "$layers" | tsort 2>&1 >/dev/null || true)
if [ -n "$report" ]; then
    echo "include circles between libraries (each loop's folders, as tsort lists them):"
    echo "$report"
    exit 1
fi
echo "no include circle among $(printf '%s\n' "$edges" | wc -l) arrows, nor among" \
    "$(printf '%s\n' "$layers" | wc -l) arrows between libraries"
