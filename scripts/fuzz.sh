#!/usr/bin/env bash
# Fuzzes the settings loader, the title expansion and kestrane-cm's options
# with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer, one
# target after the other, and prints executions, coverage and the outcome of each.
#
#   scripts/fuzz.sh [seconds-per-target]      (default 60)
#
# The clang build lives in build/fuzz. New interesting inputs are merged into
# build/fuzz/corpus-work/<target> (outside git, kept between runs); the seeds
# in tests/fuzz/corpus are only read. A crash leaves its input as
# build/fuzz/artifacts/<target>-crash-*; replay it with
#   build/fuzz/tests/fuzz/<target>_fuzz <file>
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [seconds-per-target]   (a whole number of seconds, default 60)" >&2
  exit 2
fi
targets=(settings_loader title_expansion cm_options json_string)

bash scripts/setup.sh

build=build/fuzz
mkdir -p "$build"
# The libraries get coverage instrumentation (fuzzer-no-link); only the fuzz
# programs link libFuzzer itself (tests/fuzz/CMakeLists.txt).
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all"
cmake -S . -B "$build" \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE= \
  -DCMAKE_CXX_FLAGS="-O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link $sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" \
  -DKESTRANE_FUZZ=ON -DKESTRANE_BUILD_DESKTOP=OFF -DKESTRANE_BUILD_BENCH=OFF -DKESTRANE_BUILD_TESTS=ON \
  >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j 2 --target "${targets[@]/%/_fuzz}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$build/artifacts" "$build/logs"

summary=()
failed=0
for target in "${targets[@]}"; do
  fuzzer="$build/tests/fuzz/${target}_fuzz"
  work="$build/corpus-work/$target"
  fresh="$build/corpus-work/$target.new"
  log="$build/logs/$target.log"
  mkdir -p "$work"
  rm -rf "$fresh" && mkdir -p "$fresh"

  dictionary=()
  if [[ -f tests/fuzz/$target.dict ]]; then dictionary=(-dict="tests/fuzz/$target.dict"); fi

  echo "== $target: ${seconds}s"
  status=0
  # New inputs go to the first directory; the committed seeds and the
  # working corpus of earlier runs are where it starts from.
  "$fuzzer" "$fresh" "$work" "tests/fuzz/corpus/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target-" "${dictionary[@]}" >"$log" 2>&1 || status=$?

  # Keep only what adds coverage to the working corpus.
  "$fuzzer" -merge=1 "$work" "$fresh" >"$build/logs/$target.merge.log" 2>&1 || true
  rm -rf "$fresh"

  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  coverage=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 || true)
  corpus=$(find "$work" -type f | wc -l)
  if ((status != 0)) || grep -qE '^==[0-9]+==ERROR|runtime error:|deadly signal|ALARM: working on the last Unit' "$log"; then
    outcome="CRASHED (exit $status; see $log and $build/artifacts/$target-*)"
    failed=1
  else
    outcome="no crash"
  fi
  summary+=("$(printf '%-16s executions %-10s exec/s %-7s %-18s work corpus %-5s %s' \
    "$target" "${executions:-?}" "${rate:-?}" "${coverage:-cov: ?}" "$corpus" "$outcome")")
done

echo
echo "== fuzzing summary (${seconds}s per target)"
printf '%s\n' "${summary[@]}"
exit "$failed"
