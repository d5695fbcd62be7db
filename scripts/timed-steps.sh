#!/usr/bin/env bash
# Runs make targets one after the other and ends with a table of what each took, also when one fails.
# Targets given as --beside TARGET:STEP run one after another from the start, beside the steps under the scheduler's
# idle policy, so that they take only the cores that the steps leave idle; STEP waits until TARGET has ended. Their
# output is shown only when they fail.
# Usage: timed-steps.sh MAKE [--beside TARGET:STEP]... step...
set -uo pipefail

make_command=$1
shift
beside=()
waited_by=()
while [ "${1:-}" = "--beside" ]; do
  beside+=("${2%%:*}")
  waited_by+=("${2#*:}")
  shift 2
done

names=()
seconds=()
results=()
status=0
logs=$(mktemp -d)
chain=""

table() {
  echo
  echo "Steps of this run, on $(nproc) cores:"
  printf '  %-16s %9s  %s\n' step time result
  local total=0
  for i in "${!names[@]}"; do
    printf '  %-16s %5d:%02d  %s\n' "${names[$i]}" $((seconds[i] / 60)) $((seconds[i] % 60)) "${results[$i]}"
    case ${results[$i]} in *beside*) ;; *) total=$((total + seconds[i])) ;; esac
  done
  printf '  %-16s %5d:%02d\n' total $((total / 60)) $((total % 60))
}

# A run that ends early ends the targets beside it too, with everything they started.
trap '[ -n "$chain" ] && kill -- "-$chain" 2>/dev/null; rm -rf "$logs"' EXIT

if [ ${#beside[@]} -gt 0 ]; then
  # The idle policy runs it only on a core that nothing else wants, and a waking step takes the core back at once:
  # beside a build at the lowest niceness instead, the build took 14 % longer. Where the policy cannot be had,
  # the lowest niceness it is. In a process group of its own, so that the trap reaches all of it, but in the steps'
  # session: the scheduler gives a session of its own an equal share of the cores, whatever its niceness.
  idle="chrt --idle 0"
  $idle true 2>/dev/null || idle="nice -n 19"
  set -m
  $idle bash -c '
    logs=$1; make_command=$2; shift 2
    for target in "$@"; do
      start=$(date +%s)
      $make_command "$target" >"$logs/$target.log" 2>&1
      code=$?
      echo "$code $start $(date +%s)" >"$logs/$target.done"
      [ $code -eq 0 ] || exit $code
    done' chain "$logs" "$make_command" "${beside[@]}" </dev/null &
  chain=$!
  set +m
fi

# Waits until the target beside the steps has ended and makes it a row of the table.
finish_beside() {
  local target=$1
  while [ ! -f "$logs/$target.done" ] && kill -0 "$chain" 2>/dev/null; do sleep 1; done
  local code start end
  read -r code start end <"$logs/$target.done" 2>/dev/null || { code=1; start=0; end=0; }
  names+=("$target")
  seconds+=($((end - start)))
  if [ "$code" -eq 0 ]; then
    results+=("passed, beside the steps on idle cores")
  else
    tail -n 60 "$logs/$target.log" 2>/dev/null
    results+=("failed ($code), beside the steps")
    status=$code
  fi
}

for target in "$@"; do
  # A step's time includes its wait for what it needs from beside it.
  start=$(date +%s)
  for i in "${!beside[@]}"; do
    [ "${waited_by[$i]}" = "$target" ] && finish_beside "${beside[$i]}"
  done
  [ $status -eq 0 ] || break
  waited=$(($(date +%s) - start))
  $make_command "$target"
  code=$?
  names+=("$target")
  seconds+=($(($(date +%s) - start)))
  result=passed
  [ $code -eq 0 ] || result="failed ($code)"
  [ $waited -eq 0 ] || result="$result, $((waited / 60)):$(printf %02d $((waited % 60))) of it waiting"
  results+=("$result")
  if [ $code -ne 0 ]; then status=$code; break; fi
done

table
exit $status
