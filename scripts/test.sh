#!/usr/bin/env bash
# Builds everything and runs every test, in parallel, headless and offline:
# each test in a process of its own, and each test program whole. Beside
# that it drives the windowed programs on virtual X screens
# (scripts/test-screen.sh; TW_SCREEN_PASS=0 leaves it out), and builds every
# test program a second time with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/, and the test programs of the
# threaded code a third time with ThreadSanitizer into build-tsan/, and runs
# them again: any report, in a test or in a program a test starts, fails the
# command. TW_SANITIZER_PASS=0 leaves the sanitizer passes out.
#
# Most of the pass is waiting (on simulated lines, on programs worked at a
# person's pace), not work: so the screen pass and the sanitizer builds start
# as soon as the suite is built and run beside the ordinary tests, which run
# two to a core. Each phase says how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
echo "== set-up and build took $SECONDS s"
BUILD_DIR=${TW_BUILD_DIR:-build}
asan_dir=${TW_SANITIZER_BUILD_DIR:-build-asan}
tsan_dir=${TW_TSAN_BUILD_DIR:-build-tsan}
# What a pass's ctest output ($1) says of each test that did not pass: its
# result line and the output printed after it, up to the next test's line.
tell_failures() {
  awk '/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { keep = ($0 ~ /\*\*\*(Failed|Timeout|Exception)|Failed *[0-9.]+ sec/) }
       /^ +Start +[0-9]+: |% tests passed, / { keep = 0 }
       keep { print }' "$1"
}
# Background phases, ended with the command however that ends.
background=()
trap 'for pid in "${background[@]}"; do kill "$pid" 2> /dev/null || true; done' EXIT

# ---- the screen pass: the windowed programs on Xvfb, worked with real input
# events (scripts/test-screen.sh; skipped with a message where no X server
# starts). TW_SCREEN_PASS=0 leaves it out. It keeps less than a core busy and
# its waits count only the time its programs were let run, so other work
# beside it only stretches it. Its output is kept in <build>/screen-pass.txt
# and printed when it ends.
screen_pid=
screen_log="$BUILD_DIR/screen-pass.txt"
if [[ ${TW_SCREEN_PASS:-1} != 0 ]]; then
  echo "== the screen pass starts (its output comes when it ends)"
  screen_started=$SECONDS
  TW_BUILD_DIR="$BUILD_DIR" scripts/test-screen.sh > "$screen_log" 2>&1 &
  screen_pid=$!
  background+=("$screen_pid")
fi
# The screen pass's output and its exit status, once it has ended (0 when it
# did not run).
finish_screen_pass() {
  [[ -n $screen_pid ]] || return 0
  local status=0
  wait "$screen_pid" || status=$?
  echo "== the screen pass:"
  cat "$screen_log"
  echo "== the screen pass took $((SECONDS - screen_started)) s"
  return "$status"
}

# The test programs of the ThreadSanitizer pass, by name: those whose code
# runs threads (sockets, pipes, the operating-system layer's threads, waits
# and signals, the modules' processing threads, the launchers and the batch
# runner, Chartix's reader), and every program of the serial layer, the
# simulated instruments, the acquisition program, Castview and the terminals.
THREADED_TESTS='^(libs_sockets_tests|libs_pipes_tests|platform_os_tests|platform_serial.*|platform_usb.*|platform_instruments.*|platform_acq.*|processing_framework_tests|processing_modules_.*|processing_launchers_.*|processing_chartix_tests|castview.*|terminal.*|classic.*)$'

# Configures $1 with the sanitizers $2 and builds the test programs that
# match $3 (and only what they need); its output goes to $1/build-output.txt
# and the time it took to $1/build-seconds.
# Clang: its "undefined" takes in floats converted to integers they do not
# fit, and a second compiler finds what the first lets pass (a fused multiply
# and add, say). Lighter optimisation and line tables only cost a third less
# compile time, and reports still name every file and line. Its warnings are
# not made errors: the ordinary build holds the warnings.
sanitizer_build() {
  local dir=$1 sanitizers=$2 tests=$3 started=$SECONDS
  local flags="-O1 -gline-tables-only -DNDEBUG"
  mkdir -p "$dir"
  {
    cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$flags" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$flags" \
      -DTW_WERROR=OFF "-DTW_SANITIZE=$sanitizers" -DTW_BENCHMARKS=OFF "-DTW_SELECTED_TESTS=$tests" >/dev/null &&
      cmake --build "$dir" --target tw_selected_tests -- -j"$(nproc)"
  } > "$dir/build-output.txt" 2>&1 || return 1
  echo $((SECONDS - started)) > "$dir/build-seconds"
}

# The sanitizer builds, one after the other, in the background from the
# start: the ordinary tests leave the processors mostly idle.
sanitizer_builds_pid=
if [[ ${TW_SANITIZER_PASS:-1} != 0 ]]; then
  echo "== the sanitizer builds start (into $asan_dir and $tsan_dir)"
  rm -f "$asan_dir/build-seconds" "$tsan_dir/build-seconds"
  { sanitizer_build "$asan_dir" address,undefined '.*' && sanitizer_build "$tsan_dir" thread "$THREADED_TESTS"; } &
  sanitizer_builds_pid=$!
  background+=("$sanitizer_builds_pid")
fi

# Each test in a process of its own, and each test program once more whole
# as one process (its test <program>.one_process, or the shards
# <program>.one_process_<i> of a long one; label one_process), so that tests
# which lean on one another through folders, settings or the process fail
# here too. The whole programs are costed high: they start first. Two tests
# to a core: most of them wait on simulated lines and programs.
echo "== running the tests, each alone and each test program whole"
export QT_QPA_PLATFORM=offscreen
started=$SECONDS
# Kept in <build>/ctest-output.txt: what failed is told again last, where
# the tail of the output shows it.
ctest_status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$((2 * $(nproc)))" "$@" 2>&1 | tee "$BUILD_DIR/ctest-output.txt" ||
  ctest_status=$?
echo "== the tests ran in $((SECONDS - started)) s"
if ((ctest_status)); then
  echo "== what failed:"
  tell_failures "$BUILD_DIR/ctest-output.txt"
  exit "$ctest_status"
fi

if [[ -z $sanitizer_builds_pid ]]; then
  finish_screen_pass
  exit
fi

# Runs the tests of the sanitizer build $1 ($2 its sanitizers) whose labels
# (the programs' names) match $3, once its build is there, and fails on any
# report.
sanitizer_run() {
  local dir=$1 sanitizers=$2 tests=$3 started=$SECONDS
  shift 3
  while [[ ! -f $dir/build-seconds ]]; do
    if ! kill -0 "$sanitizer_builds_pid" 2> /dev/null; then
      # The builds ended without this one.
      wait "$sanitizer_builds_pid" || true
      [[ -f $dir/build-seconds ]] && break
      echo "== the build with $sanitizers failed:"
      tail -n 60 "$dir/build-output.txt" 2> /dev/null || true
      return 1
    fi
    sleep 1
  done
  echo "== the build with $sanitizers: the last of its output"
  tail -n 3 "$dir/build-output.txt"
  # Every report goes to a file of its own (shown at the end), so that one in a
  # child process whose exit code or output a test does not look at still fails
  # the pass.
  local reports
  case "$dir" in
    /*) reports="$dir/sanitizer-reports" ;;
    *) reports="$PWD/$dir/sanitizer-reports" ;;
  esac
  rm -rf "$reports"
  mkdir -p "$reports"
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:log_path=$reports/report"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/report"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:log_path=$reports/report:suppressions=$PWD/scripts/tsan-suppressions.txt:print_suppressions=0"
  echo "== running the tests under $sanitizers"
  local status=0 ran=$SECONDS
  # The test programs whole (label one_process) ran in the ordinary pass.
  # Kept whole in $dir/ctest-output.txt, so that the end of the command can
  # tell again what failed here, after the later pass's output.
  ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" -L "$tests" -LE '^one_process$' "$@" \
    2>&1 | tee "$dir/ctest-output.txt" || status=$?
  echo "== $sanitizers: built in $(cat "$dir/build-seconds") s, tests ran in $((SECONDS - ran)) s"
  shopt -s nullglob
  local found=("$reports"/report*)
  shopt -u nullglob
  if ((${#found[@]})); then
    echo "== the sanitizers reported ${#found[@]} time(s):"
    cat "${found[@]}"
    return 1
  fi
  return "$status"
}

status=0
sanitizer_run "$asan_dir" address,undefined '.*' "$@" || status=$?
sanitizer_run "$tsan_dir" thread "$THREADED_TESTS" "$@" || status=$?
wait "$sanitizer_builds_pid" 2> /dev/null || true
finish_screen_pass || status=$?
# A failure of a sanitizer pass would otherwise be told only far above the
# later output: each is told again here, last.
for dir in "$asan_dir" "$tsan_dir"; do
  if [[ -f $dir/ctest-output.txt ]] && grep -q '^The following tests FAILED:' "$dir/ctest-output.txt"; then
    echo "== what failed in $dir:"
    tell_failures "$dir/ctest-output.txt"
    sed -n '/^The following tests FAILED:/,$p' "$dir/ctest-output.txt"
  fi
  for report in "$dir"/sanitizer-reports/report*; do
    [[ -f $report ]] || continue
    echo "== $report begins:"
    head -n 40 "$report"
  done
done
if [[ -n $screen_pid ]] && grep -q ' of the scenarios failed$' "$screen_log"; then
  echo "== the screen pass: $(grep ' of the scenarios failed$' "$screen_log")"
fi
exit "$status"
