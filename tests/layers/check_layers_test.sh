#!/bin/sh
# The layer check on a copy of the sources: clean as they are, and failing,
# with the place named, on each planted fault.
#   usage: check_layers_test.sh CHECK_SCRIPT SRC_DIR
check=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

fresh() {
  rm -rf "$tmp/src"
  cp -R "$src" "$tmp/src"
}

# expect NAME WANTED_TEXT: the check must fail and print the text.
expect() {
  out=$(sh "$check" "$tmp/src" 2>&1)
  rc=$?
  if [ "$rc" -ne 1 ] || ! printf '%s\n' "$out" | grep -qF -- "$2"; then
    echo "FAIL $1: exit $rc, wanted \"$2\" in:"
    printf '%s\n' "$out"
    status=1
  else
    echo "ok   $1"
  fi
}

fresh
if ! sh "$check" "$tmp/src"; then
  echo "FAIL the sources as they are"
  status=1
fi

# A file format reaching up to the screen.
fresh
printf '#include "console/console.h"\n' >>"$tmp/src/ctl/ctl_lines.cpp"
expect "include up from ctl" 'ctl/ctl_lines.cpp:'

# Sideways: the two editors do not link each other.
fresh
printf '#include "fileedit/file_editor.h"\n' >>"$tmp/src/msgedit/msg_editor.h"
expect "include sideways" '"fileedit/file_editor.h": msgedit does not link fileedit'

# The terminal and the files are two houses.
fresh
printf '#include "terminal/key.h"\n' >>"$tmp/src/files/dos_files.h"
expect "files to terminal" 'files does not link terminal'

# A link that makes a file format reach the screen fails even where no
# include uses it yet.
fresh
sed -i 's/target_link_libraries(qv_ctl PUBLIC qv_config)/target_link_libraries(qv_ctl PUBLIC qv_config qv_console)/' \
  "$tmp/src/ctl/CMakeLists.txt"
expect "screen linked into ctl" 'ctl reaches console, but holds no screen'

# A folder without its CMake list has no place in the tree.
fresh
mkdir "$tmp/src/stray"
printf '#include "base/failure.h"\n' >"$tmp/src/stray/stray.cpp"
expect "folder without CMake" 'folder stray has no CMakeLists.txt'

exit $status
