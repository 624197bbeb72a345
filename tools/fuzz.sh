#!/usr/bin/env bash
# Builds the fuzz targets with clang (address and undefined-behaviour
# sanitizers) and runs each for SECONDS seconds from its seed corpus and
# dictionary. Fails when a target does not build, or finds a crash, a hang,
# a leak or a broken property; the input that did it is kept in
# build-fuzz/artifacts/.
#
#   tools/fuzz.sh SECONDS [TARGET...]    TARGET: settings keyfile registry sourcetable markup
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:?usage: tools/fuzz.sh SECONDS [TARGET...]}
shift
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(settings keyfile registry sourcetable markup)
build=${ZILUMO_FUZZ_BUILD:-$here/build-fuzz}
jobs=$(nproc 2>/dev/null || echo 2)

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
  -DZILUMO_FUZZ=ON -DZILUMO_BUILD_TESTS=OFF -DZILUMO_BUILD_BENCH=OFF >/dev/null
# Run for every target, the build takes the whole program and its tools as
# well: the Clang build of everything, warnings as errors, beside the GCC one.
if [[ $# -eq 0 ]]; then
  cmake --build "$build" -j "$jobs"
else
  cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"
fi

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/artifacts"
failed=0
summary=()
for target in "${targets[@]}"; do
  # The seeds are copied, so that the inputs found stay out of the source tree.
  corpus=$(mktemp -d)
  cp -r "$here/fuzz/corpus/$target/." "$corpus/"
  log="$build/artifacts/$target.log"
  status=0
  QT_QPA_PLATFORM=offscreen "$build/fuzz/fuzz_$target" "$corpus" -dict="$here/fuzz/$target.dict" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target-" >"$log" 2>&1 || status=$?
  rm -rf "$corpus"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [[ $status -ne 0 ]]; then
    failed=1
    summary+=("$target: FAILED (exit $status) after ${runs:-?} executions; see $log")
    tail -n 40 "$log" >&2
  else
    summary+=("$target: ${runs:-?} executions in ${seconds} s, no crash")
  fi
done
printf '%s\n' "${summary[@]}"
exit $failed
