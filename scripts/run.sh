#!/usr/bin/env bash
# The main job: installs what is missing, builds, and runs the game headless with its autoplay bot.
# Extra arguments go to 'ratshot autoplay'.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target ratshot -j "$(nproc)"
exec ./build/default/ratshot autoplay "$@"
