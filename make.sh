#!/bin/sh
# make, on a machine that may not have it yet: the README's two commands are
# ./make.sh run and ./make.sh test. Without make, the packages of make run
# (make among them) are installed first, as every target installs its own
# (tools/need.sh); then make runs with the arguments given.
cd "$(dirname "$0")" || exit 1
command -v make >/dev/null 2>&1 || sh tools/need.sh run || exit 1
exec make "$@"
