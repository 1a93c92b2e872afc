#!/usr/bin/env bash
# Copies the toolkit's static archive and makes the named functions weak in their own members, so
# that our definitions take every call, the library's own calls too; each stock body stays
# callable under an alias of ours.  Usage: override.sh IN.a OUT.a SYMBOL=ALIAS ...
set -euo pipefail
in=$1 out=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$in" "$work/lib.a"
cd "$work"
for pair in "$@"; do
    sym=${pair%%=*}
    alias=${pair#*=}
    member=$(nm -A --defined-only lib.a 2>/dev/null | awk -v s="$sym" '$NF == s && $(NF-1) == "T" && !found { n = split($1, a, ":"); print a[n-1]; found = 1 }')
    [ -n "$member" ] || { echo "override.sh: $sym is not in $in" >&2; exit 1; }
    [ -f "$member" ] || ar x lib.a "$member"
    # The section and offset of the stock body, for the alias.
    read -r value ndx < <(readelf -sW "$member" | awk -v s="$sym" '$8 == s && !found { print $2, $7; found = 1 }')
    section=$(readelf -SW "$member" | sed -n 's/^ *\[ *'"$ndx"'\] \([^ ]*\) .*/\1/p')
    [ -n "$section" ] || { echo "override.sh: no section for $sym in $member" >&2; exit 1; }
    objcopy -W "$sym" --add-symbol "$alias=$section:0x$value,global,function" "$member"
    echo "$member" >> members
done
sort -u members | xargs ar r lib.a
mv lib.a "$out"
