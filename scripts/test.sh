#!/usr/bin/env bash
# Builds everything and runs the whole test suite against private services
# (scripts/ci-services.sh), which are stopped again however the run ends.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
services_dir=${DALVEX_SERVICES_DIR:-$repo/build/services}
cores=$(nproc)

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$cores"

# Exiting through a signal must still run the EXIT trap.
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'scripts/ci-services.sh stop' EXIT
scripts/ci-services.sh start
# shellcheck source=/dev/null
source "$services_dir/services.env"

status=0
ctest --test-dir build --output-on-failure -j "$cores" || status=$?
# Every test program must have its seconds listed.
scripts/test-seconds.sh --check || status=$?
exit "$status"
