#!/bin/sh
# tools/need.sh against a faked machine: dpkg-query, apt-get, sudo and id
# are scripts on PATH that answer as the case wants and log what they ran.
#   need_test.sh NEED_SH
need=$1
case $need in /*) ;; *) need=$PWD/$need ;; esac
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A machine where INSTALLED are installed, with the user UID; SUDO says
# whether sudo is there; APT says whether apt-get succeeds.
machine() {
  rm -rf "$work/bin" "$work/log"
  mkdir -p "$work/bin"
  cat >"$work/bin/dpkg-query" <<EOS
#!/bin/sh
for p in \$(echo "\$@" | tr ' ' '\n' | grep -v '^-'); do
  case " $1 " in *" \$p "*) echo "ii  \$p" ;; *) echo "un  \$p" ;; esac
done
EOS
  printf '#!/bin/sh\necho %s\n' "$2" >"$work/bin/id"
  printf '#!/bin/sh\necho "apt-get $*" >>"%s/log"\nexit %s\n' "$work" "$4" >"$work/bin/apt-get"
  if [ "$3" = yes ]; then
    printf '#!/bin/sh\necho "sudo $1" >>"%s/log"\nexec "$@"\n' "$work" >"$work/bin/sudo"
  fi
  chmod +x "$work/bin"/*
}
# Runs need.sh with only the fakes and the basic tools on PATH.
run() {
  for t in sh awk tr grep cat dirname printf; do
    [ -e "$work/bin/$t" ] || ln -s "$(command -v $t)" "$work/bin/$t"
  done
  out=$(PATH="$work/bin" "$need" "$@" 2>&1)
  status=$?
  log=$(cat "$work/log" 2>/dev/null | tr '\n' '|')
}
expect() {  # what, want, got
  [ "$2" = "$3" ] || fail "$1: want [$2], got [$3]"
}

all="cmake make g++ libtomlplusplus-dev libgtest-dev libgmock-dev tmux groff-base bash-completion patch"

machine "$all" 1000 no 0
run test
expect "everything there: nothing said" "" "$out"
expect "everything there: status" 0 "$status"
expect "everything there: nothing run" "" "$log"

machine "cmake make g++ libtomlplusplus-dev" 0 no 0
run run
expect "make run needs no test tools" "" "$log"

machine "cmake make g++ libtomlplusplus-dev libgtest-dev" 0 no 0
run test
expect "as root: apt-get" "apt-get update -q|apt-get install -y -q libgmock-dev tmux groff-base bash-completion patch|" "$log"
expect "as root: status" 0 "$status"
case $out in *"installing the Debian packages test needs: libgmock-dev tmux groff-base bash-completion patch (apt-get)"*) ;;
  *) fail "as root: says what it installs: $out" ;; esac

machine "cmake make libtomlplusplus-dev" 1000 yes 0
run run
expect "a user with sudo" "sudo apt-get|apt-get update -q|sudo apt-get|apt-get install -y -q g++|" "$log"

machine "" 1000 no 0
run run
expect "neither root nor sudo: nothing run" "" "$log"
expect "neither root nor sudo: status" 1 "$status"
case $out in *"  as root: apt-get install -y cmake make g++ libtomlplusplus-dev"*) ;;
  *) fail "neither root nor sudo: the one line to run: $out" ;; esac

machine "cmake make" 0 no 100
run run
expect "apt-get fails: status" 1 "$status"
case $out in *"could not install g++ libtomlplusplus-dev"*) ;; *) fail "apt-get fails: $out" ;; esac

machine "" 0 no 0
QV_NO_INSTALL=1 run run
unset QV_NO_INSTALL
expect "QV_NO_INSTALL: nothing run" "" "$log"
expect "QV_NO_INSTALL: status" 1 "$status"

machine "" 0 no 0
rm "$work/bin/dpkg-query"
run test
expect "no dpkg: nothing said" "" "$out"
expect "no dpkg: status" 0 "$status"

[ $failures -eq 0 ] && echo "need.sh: all cases hold"
exit $((failures > 0))
