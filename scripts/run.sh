#!/usr/bin/env bash
# The main job: installs what is missing, builds, and runs the game headless with its autoplay bot.
# Extra arguments go to 'ratshot autoplay', which runs in the caller's folder: relative paths
# (--save, --analytics, --content) mean what they mean there. The build's own output goes to
# standard error, so that standard output is the run's alone.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
(
  cd "$repo"
  bash scripts/deps.sh
  cmake --preset default >/dev/null
  cmake --build --preset default --target ratshot -j "$(nproc)"
) >&2
exec "$repo/build/default/ratshot" autoplay "$@"
