#!/bin/sh
# Fails when an #include in the sources points up a layer. Each folder of
# src/ has its layer here, bottom first; a file may include its own layer
# and the ones below. A folder missing from the list fails too, so a new
# one has to be placed.
#   usage: check_layers.sh [SRC_DIR]
src=${1:-$(dirname "$0")/../src}

layers='
platform 0
console 1
records 2
config 3
ctl 4
commands 5
areaedit 5
msgedit 6
fileedit 6
setup 7
shell 8
cli 9
main.cpp 10
'

find "$src" -name '*.h' -o -name '*.cpp' | sort | while read -r file; do
  rel=${file#"$src"/}
  grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | sed "s|^|$rel:|"
done | awk -v layers="$layers" '
  BEGIN {
    n = split(layers, rows, "\n")
    for (i = 1; i <= n; i++) if (split(rows[i], f, " ") == 2) rank[f[1]] = f[2]
    bad = 0
  }
  {
    # rel:line:#include "dir/file.h"
    split($0, parts, ":")
    rel = parts[1]; line = parts[2]
    own = rel; sub(/\/.*/, "", own)
    match($0, /"[^"]*"/); inc = substr($0, RSTART + 1, RLENGTH - 2)
    if (!(own in rank)) { printf "%s:%s: folder %s has no layer in check_layers.sh\n", rel, line, own; bad = 1; next }
    if (inc !~ /\//) next   # a header beside the file
    to = inc; sub(/\/.*/, "", to)
    if (!(to in rank)) { printf "%s:%s: \"%s\" is in no known layer\n", rel, line, inc; bad = 1; next }
    if (rank[to] > rank[own]) {
      printf "%s:%s: \"%s\" points up from %s to %s\n", rel, line, inc, own, to; bad = 1
    }
  }
  END { exit bad }'
