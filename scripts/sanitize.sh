#!/usr/bin/env bash
# Builds the programs and every test under AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the tests; the first report stops the test that made it, which then fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-asan"
"$root/scripts/setup.sh" --packages

flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
if [ ! -f "$build/CMakeCache.txt" ]; then
    launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DIRONVALE_BUILD_BENCH=OFF "${launcher[@]}" \
        -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags"
fi
nice -n 10 cmake --build "$build"

# Qt keeps some of its own allocations until the process ends (plugins, fonts, the event
# dispatcher), which the leak checker would report as leaks of every test; leaks are not looked
# for here.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:detect_leaks=0:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
nice -n 10 ctest --test-dir "$build" --output-on-failure -j 2 --timeout 1800
