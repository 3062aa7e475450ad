#!/bin/sh
# Checks a package of make deb: lintian finds no error and no warning (its
# informational tags are shown, not failed on), and what lintian does not
# look at: both programs built with the stack protector, and the copyright
# file carrying LICENSE's words.
#   tools/check_deb.sh build/deb/quorvel_*.deb
set -eu
deb=$1
top=$(cd "$(dirname "$0")/.." && pwd)

lintian --fail-on error,warning --display-info "$deb"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for program in quorvel quorvel-screens; do
  if ! readelf --dyn-syms -W "$root/usr/bin/$program" | grep -q __stack_chk_fail; then
    echo "$deb: usr/bin/$program is not built with the stack protector"
    exit 1
  fi
done
# The licence is the copyright file's last paragraph, each line indented by
# one blank and an empty line written as " ." (its first two lines, the
# title and the copyright line, are fields of their own there).
sed -n '/^License: /,$p' "$root/usr/share/doc/quorvel/copyright" | sed '1d; s/^ //; s/^\.$//' >"$root/licence"
tail -n +5 "$top/LICENSE" | cmp -s - "$root/licence" || {
  echo "$deb: the copyright file's licence differs from LICENSE"
  diff "$root/licence" "$top/LICENSE" || true
  exit 1
}
echo "$deb: lintian finds no error or warning; stack protector and licence in place"
