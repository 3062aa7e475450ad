#!/bin/sh
# Fails when an #include in the sources reaches a folder its own folder does
# not link. The tree is the CMake one: each src/FOLDER/CMakeLists.txt links
# its library qv_FOLDER to the ones below it, and a file may include its own
# folder and every folder its library reaches through those links. So the
# build and this check cannot disagree. On top of the tree, the folders of
# the file formats and the commands must reach nothing of the screen.
#   usage: check_layers.sh [SRC_DIR]
src=${1:-$(dirname "$0")/../src}

# Folders that hold no screen: none of them may reach these.
screenless='base files records config tosser ctl commands'
screen='terminal console'

# One line per folder: the folder, then the folders its library links.
links() {
  for dir in "$src"/*/; do
    dir=${dir%/}
    name=${dir##*/}
    cm="$dir/CMakeLists.txt"
    if [ ! -f "$cm" ]; then
      echo "$name ?"
      continue
    fi
    # target_link_libraries(qv_NAME PUBLIC qv_a qv_b ...), maybe over lines.
    deps=$(tr '\n' ' ' <"$cm" |
      sed -n "s/.*target_link_libraries( *qv_$name \([^)]*\)).*/\1/p" |
      tr ' ' '\n' | sed -n 's/^qv_//p' | tr '\n' ' ')
    echo "$name $deps"
  done
  # main.cpp stands above everything.
  echo "main.cpp cli"
}

{
  links | sed 's/^/LINK /'
  find "$src" \( -name '*.h' -o -name '*.cpp' \) | sort | while read -r file; do
    rel=${file#"$src"/}
    grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | sed "s|^|INC $rel:|"
  done
} | awk -v screenless="$screenless" -v screen="$screen" '
  function reach(from, to,    i, n, d) {
    if (from == to) return 1
    if (seen[from, to] != "") return seen[from, to]
    seen[from, to] = 0
    n = split(deps[from], d, " ")
    for (i = 1; i <= n; i++) if (reach(d[i], to)) { seen[from, to] = 1; return 1 }
    return 0
  }
  $1 == "LINK" {
    known[$2] = 1
    if ($3 == "?") { nocmake[$2] = 1; next }
    d = ""
    for (i = 3; i <= NF; i++) d = d " " $i
    deps[$2] = d
    next
  }
  $1 == "INC" {
    sub(/^INC /, "")
    split($0, parts, ":")
    rel = parts[1]; line = parts[2]
    own = rel; sub(/\/.*/, "", own)
    if (!(own in known)) { printf "%s:%s: folder %s is unknown\n", rel, line, own; bad = 1; next }
    if (own in nocmake) {
      if (!(own in told)) printf "%s: folder %s has no CMakeLists.txt linking its library\n", rel, own
      told[own] = 1; bad = 1; next
    }
    match($0, /"[^"]*"/); inc = substr($0, RSTART + 1, RLENGTH - 2)
    if (inc !~ /\//) next   # a header beside the file
    to = inc; sub(/\/.*/, "", to)
    if (!(to in known)) { printf "%s:%s: \"%s\" is in no folder of src\n", rel, line, inc; bad = 1; next }
    if (!reach(own, to)) {
      printf "%s:%s: \"%s\": %s does not link %s\n", rel, line, inc, own, to; bad = 1
    }
  }
  END {
    ns = split(screenless, sl, " "); nc = split(screen, sc, " ")
    for (i = 1; i <= ns; i++) for (j = 1; j <= nc; j++)
      if ((sl[i] in known) && reach(sl[i], sc[j])) {
        printf "%s/CMakeLists.txt: %s reaches %s, but holds no screen\n", sl[i], sl[i], sc[j]; bad = 1
      }
    exit bad
  }'
