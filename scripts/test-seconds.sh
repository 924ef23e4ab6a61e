#!/usr/bin/env bash
# The seconds each test program takes in the whole suite, as CTest measured
# them in its last run (build/Testing/Temporary/CTestCostData.txt): CTest
# starts the longest first by them, and those of DALVEX_SLOW_TEST_SECONDS or
# more carry the label `slow` (`ctest -LE slow` runs the others).
#
#   scripts/test-seconds.sh          # writes tests/seconds.txt from the last run
#   scripts/test-seconds.sh --check  # fails for a program missing from the list
#
# A check fails for a test program missing from the list. One whose run fell
# on the other side of the slow mark than its listed time by more than half
# of the mark is only reported: a run's seconds depend on the machine and its
# load, so they are a hint to write the list again, never a failed test.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
measured=${DALVEX_BUILD_DIR:-$repo/build}/Testing/Temporary/CTestCostData.txt
list=$repo/tests/seconds.txt
slow=$(sed -n 's/^set(DALVEX_SLOW_TEST_SECONDS \([0-9]*\))$/\1/p' "$repo/cmake/DalvexTargets.cmake")

if [[ ! -f $measured ]]; then
  echo "test-seconds: no measured times yet ($measured): run the suite first" >&2
  exit 1
fi

# name seconds, per test of the last run; the programs registered once per
# display size are listed under the program's name, at their longest run.
runs() {
  awk '$0 == "---" { exit } NF == 3 { name = $1; sub(/_[0-9]+x[0-9]+$/, "", name);
       seconds = int($3 + 0.5); if (!(name in longest) || seconds > longest[name]) longest[name] = seconds }
       END { for (name in longest) print name, longest[name] }' "$measured" | sort
}

if [[ ${1:-} != --check ]]; then
  {
    echo "# Seconds each test program took in the whole suite (ctest -j), as CTest measured them:"
    echo "# written by scripts/test-seconds.sh, checked by the CI. Read by cmake/DalvexTargets.cmake."
    runs
  } > "$list"
  echo "test-seconds: $list written"
  exit 0
fi

status=0
while read -r name seconds; do
  listed=$(awk -v name="$name" '$1 == name { print $2 }' "$list")
  if [[ -z $listed ]]; then
    echo "test-seconds: $name is not in tests/seconds.txt" >&2
    status=1
  elif (( (listed >= slow) != (seconds >= slow) )) && (( seconds - slow > slow / 2 || slow - seconds > slow / 2 )); then
    echo "test-seconds: note: $name took ${seconds} s, listed ${listed} s: on the other side of the slow mark (${slow} s)" >&2
  fi
done < <(runs)
if (( status != 0 )); then
  echo "test-seconds: write the list again with scripts/test-seconds.sh and commit it" >&2
fi
exit "$status"
