#!/usr/bin/env bash
# Builds everything and runs every test, in parallel, headless and offline.
# Then builds the platform and processing tests (platform layers, module
# framework, modules, launchers) and the test of every window a second time
# with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and
# runs them again: any report of either, in a test or in a program a test
# starts, fails the command.
# TW_SANITIZER_PASS=0 leaves the second pass out. Between the two, the
# windowed programs are driven on a virtual X screen (scripts/test-screen.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_DIR=${TW_BUILD_DIR:-build}
echo "== running the tests"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" "$@"

# ---- the screen pass: the windowed programs on Xvfb, worked with real input
# events (scripts/test-screen.sh; skipped with a message where no X server
# starts). TW_SCREEN_PASS=0 leaves it out.
if [[ ${TW_SCREEN_PASS:-1} != 0 ]]; then
  TW_BUILD_DIR="$BUILD_DIR" scripts/test-screen.sh
fi
# ---- end of the screen pass

[[ ${TW_SANITIZER_PASS:-1} == 0 ]] && exit 0

SANITIZER_DIR=${TW_SANITIZER_BUILD_DIR:-build-asan}
# The test programs of the pass, by name (the platform's, the processing
# suite's, and the one that opens every window of the suite); ctest picks
# their tests by label.
SANITIZED_TESTS='^(platform_|processing_|suite_tests$)'
echo "== configuring $SANITIZER_DIR (address and undefined-behaviour sanitizers)"
# Clang: its "undefined" takes in floats converted to integers they do not
# fit, and a second compiler finds what the first lets pass (a fused multiply
# and add, say). Lighter optimisation and line tables only cost a third less
# compile time, and reports still name every file and line. Its warnings are
# not made errors: the ordinary build holds the warnings.
FLAGS="-O1 -gline-tables-only -DNDEBUG"
cmake -S . -B "$SANITIZER_DIR" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$FLAGS" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$FLAGS" \
  -DTW_WERROR=OFF -DTW_SANITIZE=address,undefined -DTW_BENCHMARKS=OFF "-DTW_SELECTED_TESTS=$SANITIZED_TESTS" >/dev/null
echo "== building the platform and processing tests with the sanitizers"
cmake --build "$SANITIZER_DIR" --target tw_selected_tests -- -j"$(nproc)"

# Every report goes to a file of its own (shown at the end), so that one in a
# child process whose exit code or output a test does not look at still fails
# the pass.
case "$SANITIZER_DIR" in
  /*) REPORTS="$SANITIZER_DIR/sanitizer-reports" ;;
  *) REPORTS="$PWD/$SANITIZER_DIR/sanitizer-reports" ;;
esac
rm -rf "$REPORTS"
mkdir -p "$REPORTS"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:log_path=$REPORTS/report"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$REPORTS/report"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
echo "== running the platform and processing tests under the sanitizers"
status=0
ctest --test-dir "$SANITIZER_DIR" --output-on-failure -j"$(nproc)" -L "$SANITIZED_TESTS" "$@" || status=$?
shopt -s nullglob
reports=("$REPORTS"/report*)
if ((${#reports[@]})); then
  echo "== the sanitizers reported ${#reports[@]} time(s):"
  cat "${reports[@]}"
  exit 1
fi
exit "$status"
