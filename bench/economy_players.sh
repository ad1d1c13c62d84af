#!/usr/bin/env bash
# Throughput of `ratshot economy --players`: one worker on a small sample, then J workers on the
# full count, with players per second and the speed-up over one worker. A benchmark, not a test:
# the figures depend on the machine and its load, so nothing here passes or fails on them.
#
#   bench/economy_players.sh [--players 1000] [--levels 100] [--profile skilled] [--jobs $(nproc)]
#                            [--sample 40] [--bin build/default/ratshot]
#
# The target: a speed-up of at least 0.8 x J for J up to the machine's cores, and 1,000 players
# of 100 levels within 2 minutes on 15 cores.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
players=1000
levels=100
profile=skilled
jobs=$(nproc)
sample=40
bin="$root/build/default/ratshot"

while [ $# -gt 0 ]; do
  case "$1" in
    --players) players=$2; shift 2 ;;
    --levels) levels=$2; shift 2 ;;
    --profile) profile=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --sample) sample=$2; shift 2 ;;
    --bin) bin=$2; shift 2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

[ -x "$bin" ] || { echo "no program at $bin; build first (cmake --build --preset default)" >&2; exit 2; }
[ "$sample" -le "$players" ] || sample=$players

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Wall seconds of one run; the program's own output is kept only for a failure.
run() {
  local n=$1 j=$2 dir=$3 start end
  start=$(date +%s.%N)
  if ! (cd "$root" && "$bin" economy --players "$n" --profile "$profile" --levels "$levels" \
          --jobs "$j" --out "$dir") >"$dir.log" 2>&1; then
    echo "economy --players $n --jobs $j failed:" >&2
    tail -20 "$dir.log" >&2
    exit 1
  fi
  end=$(date +%s.%N)
  echo "$start $end" | awk '{ printf "%.3f", $2 - $1 }'
}

echo "economy: profile $profile, $levels levels, machine cores $(nproc)"
one=$(run "$sample" 1 "$out/one")
many=$(run "$players" "$jobs" "$out/many")

awk -v n1="$sample" -v t1="$one" -v n="$players" -v t="$many" -v j="$jobs" 'BEGIN {
  r1 = n1 / t1; r = n / t; s = r / r1
  printf "%-10s %8s %10s %12s %10s\n", "jobs", "players", "wall s", "players/s", "speed-up"
  printf "%-10d %8d %10.2f %12.2f %10.2f\n", 1, n1, t1, r1, 1
  printf "%-10d %8d %10.2f %12.2f %10.2f\n", j, n, t, r, s
  printf "speed-up %.2f over one worker = %.2f x J (goal: at least 0.8 x J)\n", s, s / j
}'
