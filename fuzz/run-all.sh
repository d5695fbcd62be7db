#!/usr/bin/env bash
# Runs every fuzz target listed by the fuzz build for the given number of seconds; any finding fails the run.
set -euo pipefail

build=${1:?usage: run-all.sh <fuzz build dir> <seconds>}
seconds=${2:?usage: run-all.sh <fuzz build dir> <seconds>}
list="$build/fuzz_targets.txt"
artefacts="$build/fuzz-findings"
mkdir -p "$artefacts"

status=0
while read -r name binary corpus options; do
  [ -n "$name" ] || continue
  echo "== fuzzing $name for ${seconds}s"
  # shellcheck disable=SC2086
  if ! "$binary" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artefacts/$name-" \
       $options "$corpus" 2> "$build/fuzz-$name.log"; then
    tail -n 60 "$build/fuzz-$name.log"
    echo "== $name found a fault; the input is under $artefacts"
    status=1
  else
    grep -E '^stat::number_of_executed_units|^Done' "$build/fuzz-$name.log" || true
  fi
done < "$list"
exit $status
