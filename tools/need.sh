#!/bin/sh
# Installs the Debian packages that NEED (run, test, bench, ci; see
# tools/debian_packages.txt) wants and this machine lacks, saying which:
# with apt-get as root, through sudo otherwise. Where neither can, it prints
# the one line to run and stops with status 1. On a machine without dpkg it
# says nothing: the build itself tells what it cannot find.
#
#   tools/need.sh NEED...
#
# QV_NO_INSTALL=1 only tells what is missing, and stops as above.
set -u
here=$(cd "$(dirname "$0")" && pwd)
list=$here/debian_packages.txt

if [ $# -eq 0 ]; then
  echo "usage: $0 run|test|bench|ci..." >&2
  exit 2
fi
command -v dpkg-query >/dev/null 2>&1 || exit 0

# The packages of the needs asked for, each once, in the list's order.
wanted=$(awk -v needs=" $* " '
  /^[[:space:]]*(#|$)/ { next }
  { for (i = 2; i <= NF; i++) if (index(needs, " " $i " ")) { print $1; next } }' "$list")
[ -n "$wanted" ] || exit 0

# One look at them all; a package dpkg never heard of is missing too.
# shellcheck disable=SC2086
installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' $wanted 2>/dev/null | awk '$1 == "ii" { print $2 }')
missing=
for p in $wanted; do
  case " $(echo $installed) " in
    *" $p "*) ;;
    *) missing="$missing $p" ;;
  esac
done
missing=${missing# }
[ -n "$missing" ] || exit 0

# As root apt-get itself, else through sudo; the line to run says which.
if [ "$(id -u)" = 0 ]; then
  run= how=
elif command -v sudo >/dev/null 2>&1; then
  run=sudo how="sudo "
else
  run=none how="as root: "
fi
stop() {
  echo "quorvel: $*; install them with:" >&2
  echo "  ${how}apt-get install -y$(printf ' %s' $missing)" >&2
  exit 1
}
[ "${QV_NO_INSTALL:-}" = "" ] || stop "missing Debian packages: $missing"
[ "$run" != none ] || stop "missing Debian packages: $missing, and neither root nor sudo here to install them"
echo "quorvel: installing the Debian packages $* needs: $missing (${run:+sudo }apt-get)" >&2
export DEBIAN_FRONTEND=noninteractive
# shellcheck disable=SC2086
if ! $run apt-get update -q >&2 || ! $run apt-get install -y -q $missing >&2; then
  stop "could not install $missing"
fi
