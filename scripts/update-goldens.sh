#!/usr/bin/env bash
# Rewrites the golden pictures of tests/view/golden/ from the current build. Look at each picture
# it writes (git diff shows which) and commit only those that are right.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset default -j "$(nproc)" >/dev/null
cd build/default
RATSHOT_UPDATE_GOLDENS=1 ./ratshot_tests --gtest_filter='*ViewGolden*'
git -C ../.. status --short tests/view/golden
