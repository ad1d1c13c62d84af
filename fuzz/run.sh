#!/usr/bin/env bash
# Builds the fuzz targets (preset 'fuzz', clang), replays every corpus entry through each target,
# then fuzzes each target for a while. Exits non-zero on the first finding; the input that caused
# it is kept in build/fuzz/findings/<target>/.
#
#   fuzz/run.sh [--seconds N | --runs N] [--seed N] [--replay-only] [target...]
#
# Targets: pack_file, remote_config, record_json (all by default). Each fuzzes for 30 seconds unless
# told otherwise. The seeds are the committed corpus (fuzz/corpus/<target>/) and every file of the
# default pack; new inputs found while fuzzing go to a temporary folder and are not kept. With --runs
# and --seed a run explores the same inputs every time, so that a finding in CI can be replayed.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time=30)
seed=()
replay_only=false
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) limit=(-max_total_time="$2"); shift 2 ;;
        --runs) limit=(-runs="$2"); shift 2 ;;
        --seed) seed=(-seed="$2"); shift 2 ;;
        --replay-only) replay_only=true; shift ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) targets+=("$1"); shift ;;
    esac
done
[ ${#targets[@]} -gt 0 ] || targets=(pack_file remote_config record_json)

bash scripts/deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
options=(-timeout=10 -rss_limit_mb=2560)
passed=0
failed() {
    tail -n "$1" "$2"
    echo "fuzz: $passed passed, 1 failed"
    exit 1
}

for target in "${targets[@]}"; do
    binary="build/fuzz/fuzz/fuzz_$target"
    findings="build/fuzz/findings/$target"
    mkdir -p "$findings" "fuzz/corpus/$target" "$work/$target"
    seeds=("fuzz/corpus/$target" content/default)
    dict="$work/$target.dict"
    cat fuzz/json.dict > "$dict"
    [ ! -f "fuzz/$target.dict" ] || cat "fuzz/$target.dict" >> "$dict"

    mapfile -d '' entries < <(find "${seeds[@]}" -type f -print0 | sort -z)
    echo "== $target: replaying ${#entries[@]} corpus entries"
    "$binary" "${options[@]}" -artifact_prefix="$findings/" "${entries[@]}" >"$work/$target.replay" 2>&1 ||
        failed 40 "$work/$target.replay"
    if $replay_only; then
        passed=$((passed + 1))
        continue
    fi

    echo "== $target: fuzzing (${limit[*]})"
    "$binary" "${options[@]}" "${limit[@]}" "${seed[@]}" -dict="$dict" -print_final_stats=1 -artifact_prefix="$findings/" \
        "$work/$target" "${seeds[@]}" >"$work/$target.log" 2>&1 ||
        failed 60 "$work/$target.log"
    grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$work/$target.log" || true
    passed=$((passed + 1))
done
echo "fuzz: $passed passed, 0 failed"
