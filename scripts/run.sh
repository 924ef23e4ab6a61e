#!/usr/bin/env bash
# Builds the program and starts it; without a display it runs on a virtual one.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

"$repo/scripts/install-deps.sh"
cmake -S "$repo" -B "$repo/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$repo/build" -j "$(nproc)" --target dalvexpos

program=$repo/build/src/app/dalvexpos
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  exec xvfb-run -a "$program" "$@"
fi
exec "$program" "$@"
