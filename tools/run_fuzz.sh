#!/usr/bin/env bash
# Runs every fuzz target built in BUILD (see `make fuzz`) for SECONDS each,
# one after another, and prints per target the executions, the corpus it
# reached and what it found, then a summary table.
#
#   tools/run_fuzz.sh BUILD SECONDS [TARGET...]
#
# Each target starts from a scratch copy of its seeds (tests/fuzz/corpus/T)
# under BUILD/corpus/T, which the run then grows; the repository's seeds
# stay as they are. Its saved crashes (tests/fuzz/crashes/T) are replayed
# first. Findings (crash-, leak-, timeout- and oom- files) land in
# BUILD/findings/T; move one into tests/fuzz/crashes/T to keep it as a
# regression case. Exit status: 0 nothing found, 1 findings, 2 trouble.
set -uo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD SECONDS [TARGET...]" >&2
  exit 2
fi
# Absolute: the targets work in a directory of their own, and libFuzzer
# writes into the corpus and findings folders from there.
if ! build=$(cd "$1" 2>/dev/null && pwd); then
  echo "$0: no build folder $1 (make fuzz builds one)" >&2
  exit 2
fi
seconds=$2
shift 2
case $seconds in
  '' | *[!0-9]*) echo "$0: SECONDS must be a whole number: $seconds" >&2; exit 2 ;;
esac
src=$(cd "$(dirname "$0")/.." && pwd)/tests/fuzz

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$src"/*_fuzzer.cpp; do
    n=$(basename "$f" .cpp)
    targets+=("${n%_fuzzer}")
  done
fi

# Further steps run after the targets, each as "name|command" with the same
# time budget in $FUZZ_SECONDS; a non-zero status counts as a finding, and
# the lines of its log that begin with "name: " are its report.
root=$(cd "$src/../.." && pwd)
extra_steps=(
  # The random walk through the whole program (built by make fuzz in
  # build/asan) runs its own budget of keys, not FUZZ_SECONDS: 120,000 by
  # default, WALK_SEEDS seeds of WALK_KEYS keys on each of its three boards.
  "walk|QV_WALK_SEEDS=${WALK_SEEDS:-4} QV_WALK_KEYS=${WALK_KEYS:-10000} '$root/build/asan/tests/walk/walk_tests' --gtest_filter=Walk.LongRun"
)

logs=$build/logs
export TMPDIR=$build/tmp  # the targets' scratch directories
rm -rf "$TMPDIR" && mkdir -p "$TMPDIR" "$logs"

rows=()
found=0

# The last number that a pattern in the log gives, or "?".
last_number() {
  local v
  v=$(grep -Eo "$1" "$2" | tail -n 1 | grep -Eo '[0-9]+' | tail -n 1)
  echo "${v:-?}"
}

run_target() {
  local t=$1
  local bin=$build/tests/fuzz/${t}_fuzzer
  if [ ! -x "$bin" ]; then
    echo "$0: $bin is not built" >&2
    return 2
  fi
  local corpus=$build/corpus/$t findings=$build/findings/$t log=$logs/$t.log
  rm -rf "$corpus" "$findings"
  mkdir -p "$corpus" "$findings"
  cp "$src/corpus/$t"/* "$corpus"/ 2>/dev/null
  local seeds
  seeds=$(find "$corpus" -type f | wc -l)

  echo "== $t: ${seconds}s from $seeds seeds"
  local saved=() regress=0
  while IFS= read -r f; do saved+=("$f"); done < <(find "$src/crashes/$t" -type f ! -name 'README*' 2>/dev/null | sort)
  if [ ${#saved[@]} -gt 0 ]; then
    if ! "$bin" "${saved[@]}" >"$logs/$t.crashes.log" 2>&1; then
      echo "   a saved crash fails again: see $logs/$t.crashes.log"
      regress=1
    fi
  fi

  local began=$SECONDS
  "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1
  local status=$? took=$((SECONDS - began))

  local execs
  execs=$(last_number 'stat::number_of_executed_units: +[0-9]+' "$log")
  [ "$execs" = "?" ] && execs=$(last_number '^#[0-9]+' "$log")
  local rate cov size hits
  rate=$(last_number 'stat::average_exec_per_sec: +[0-9]+' "$log")
  # A run cut short by a finding reports no rate of its own.
  if [ "$rate" = "?" ] || [ "$rate" = 0 ]; then
    [ "$execs" != "?" ] && rate=$((execs / (took > 0 ? took : 1)))
  fi
  cov=$(last_number 'cov: [0-9]+' "$log")
  size=$(find "$corpus" -type f | wc -l)
  hits=$(find "$findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  hits=$((hits + regress))
  if [ "$status" -ne 0 ] && [ "$hits" -eq 0 ]; then hits=1; fi  # died without saving an input

  echo "   executions $execs ($rate/s), coverage $cov, corpus $seeds -> $size files"
  if [ "$hits" -gt 0 ]; then
    found=1
    echo "   FOUND $hits: log $log"
    grep -m 1 -E 'ERROR: |runtime error|_fuzzer\.cpp:[0-9]+: ' "$log" | sed 's/^/     /'
    find "$findings" -type f | sed 's/^/     /'
  fi
  rows+=("$(printf '%-16s %12s %8s %6s %7s %8s' "$t" "$execs" "$rate" "$cov" "$size" "$hits")")
}

for t in "${targets[@]}"; do
  run_target "$t" || exit 2
done

for step in "${extra_steps[@]}"; do
  name=${step%%|*}
  echo "== $name"
  if FUZZ_SECONDS=$seconds bash -c "${step#*|}" >"$logs/$name.log" 2>&1; then
    hits=0
  else
    hits=1
    found=1
    echo "   FOUND: log $logs/$name.log"
  fi
  grep -a "^$name: " "$logs/$name.log" | sed 's/^/   /'
  rows+=("$(printf '%-16s %12s %8s %6s %7s %8s' "$name" - - - - "$hits")")
done

rm -rf "$TMPDIR"
echo
printf '%-16s %12s %8s %6s %7s %8s\n' target executions exec/s cov corpus findings
for r in "${rows[@]}"; do echo "$r"; done
if [ "$found" -ne 0 ]; then
  echo "findings: see $build/findings and $logs"
  exit 1
fi
echo "nothing found"
