#!/usr/bin/env bash
# Builds the libFuzzer targets into build-fuzz/ (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS (default 60) on its corpus in
# fuzz/corpus/<target>/. What a run finds goes to build-fuzz/corpus/<target>/, the repository's
# corpus is only read. Prints executions and coverage per target; exits non-zero when any target
# crashes, leaving the input that did it in build-fuzz/crashes/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-fuzz"
seconds=${1:-60}

# The project's packages, and clang with its fuzzer and sanitizer runtimes.
"$root/scripts/setup.sh" --packages clang libclang-rt-14-dev

if [ ! -f "$build/CMakeCache.txt" ]; then
    launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DIRONVALE_FUZZ=ON -DIRONVALE_BUILD_BENCH=OFF "${launcher[@]}"
fi
nice -n 10 cmake --build "$build" --target fuzzers

# The frame dictionary helps the targets that read frames; the others find their words alone.
declare -A dictionaries=([frames]="$root/fuzz/frames.dict")
# A damaged Jet file once sent libmdb round in a circle: an input that takes this long is a hang
# (each one takes milliseconds), and counts as a failure.
declare -A timeouts=([jetdatabase]=10)
targets=(frames deckfile filterquery jetsql carddatabase jetdatabase)
mkdir -p "$build/crashes"
summary=()
status=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    # Under the sanitizers a long run's resident size creeps up (the filter target passed 1 GB in
    # 20 minutes), and past half of libFuzzer's default 2 GB limit it purges its caches every
    # second, which slows a run to a fifth; the limit is set well above what an hour reaches.
    options=(-max_total_time="$seconds" -timeout="${timeouts[$target]:-30}" -rss_limit_mb=8192
        -print_final_stats=1 -artifact_prefix="$build/crashes/$target-")
    if [ -n "${dictionaries[$target]:-}" ]; then
        options+=(-dict="${dictionaries[$target]}")
    fi
    log="$build/fuzz-$target.log"
    echo "== fuzz_$target for ${seconds}s"
    result=ok
    if ! nice -n 10 "$build/fuzz/fuzz_$target" "${options[@]}" "$corpus" \
        "$root/fuzz/corpus/$target" >"$log" 2>&1; then
        result="CRASH (see $log)"
        status=1
        grep -E "ERROR|runtime error|property failed|Test unit written" "$log" | head -5 || true
    fi
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
    summary+=("$(printf '%-14s %12s executions %8s exec/s  %-22s %s' "$target" \
        "${executions:-?}" "${speed:-?}" "${coverage:-cov: ?}" "$result")")
done
printf '%s\n' "${summary[@]}"
exit $status
