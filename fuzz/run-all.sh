#!/usr/bin/env bash
# Runs every fuzz target listed by the fuzz build for the given number of seconds; any finding fails the run.
set -euo pipefail

build=${1:?usage: run-all.sh <fuzz build dir> <seconds>}
seconds=${2:?usage: run-all.sh <fuzz build dir> <seconds>}
list="$build/fuzz_targets.txt"
artefacts="$build/fuzz-findings"
mkdir -p "$artefacts"

# Targets run side by side, one a core, each for its full time; their reports follow in the list's order.
parallel=${FUZZ_JOBS:-$(nproc)}
names=()
pids=()
while read -r name binary corpus options; do
  [ -n "$name" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  echo "== fuzzing $name for ${seconds}s"
  # shellcheck disable=SC2086
  "$binary" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artefacts/$name-" \
    $options "$corpus" 2> "$build/fuzz-$name.log" &
  names+=("$name")
  pids+=($!)
done < "$list"

status=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  if ! wait "${pids[$i]}"; then
    tail -n 60 "$build/fuzz-$name.log"
    echo "== $name found a fault; the input is under $artefacts"
    status=1
  else
    echo "== $name"
    grep -E '^stat::number_of_executed_units|^Done' "$build/fuzz-$name.log" || true
  fi
done
exit $status
