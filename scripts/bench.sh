#!/usr/bin/env bash
# Builds (installing what is missing) and runs every benchmark; each prints its figures with the
# target beside them. Exits non-zero when a target is missed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" >/dev/null
status=0
for bench in "$root"/build/bench/bench_*; do
    [ -f "$bench" ] && [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    "$bench" || status=1
done
exit $status
