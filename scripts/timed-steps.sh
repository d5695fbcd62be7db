#!/usr/bin/env bash
# Runs make targets one after the other and ends with a table of what each took, also when one fails.
# Usage: timed-steps.sh MAKE target...
set -uo pipefail

make_command=$1
shift
names=()
seconds=()
results=()
status=0

table() {
  echo
  echo "Steps of this run, on $(nproc) cores:"
  printf '  %-16s %9s  %s\n' step time result
  local total=0
  for i in "${!names[@]}"; do
    printf '  %-16s %5d:%02d  %s\n' "${names[$i]}" $((seconds[i] / 60)) $((seconds[i] % 60)) "${results[$i]}"
    total=$((total + seconds[i]))
  done
  printf '  %-16s %5d:%02d\n' total $((total / 60)) $((total % 60))
}

for target in "$@"; do
  start=$(date +%s)
  $make_command "$target"
  code=$?
  names+=("$target")
  seconds+=($(($(date +%s) - start)))
  if [ $code -eq 0 ]; then results+=(passed); else results+=("failed ($code)"); status=$code; break; fi
done

table
exit $status
