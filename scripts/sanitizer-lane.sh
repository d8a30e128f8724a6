#!/usr/bin/env bash
# The sanitizer lane, without the window (no Qt):
# - build-asan/: the native tests of the core, the server, the printers, the command line and the
#   form logic, built with AddressSanitizer (and its leak checker) and UndefinedBehaviorSanitizer;
# - build-tsan/: the tests of what runs on threads of its own (the server's thread and the wait
#   hook, the office process and its watchdog, the office started ahead, the stop signals, the
#   command line stopped by them), built with ThreadSanitizer.
# Any report fails the lane, also one from a program a test runs (batchprint-cli): every report
# goes to a file in a private folder of the lane's, and a file there is a failure. LibreOffice's
# own libraries are not instrumented; what is suppressed in them is in scripts/sanitizers/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-debian.sh

sanitizers=$PWD/scripts/sanitizers
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT

# A report ends the program with a non-zero exit; test discovery at build time runs under them too.
# LibreOffice's libraries keep no frame pointers: the slower unwinder sees through them, so that
# a leak's stack names the UNO functions lsan.supp matches.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$reports/asan"
export LSAN_OPTIONS="suppressions=$sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$sanitizers/ubsan.supp:log_path=$reports/ubsan"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$sanitizers/tsan.supp:log_path=$reports/tsan"

asan_targets=(
  base_tests automation_tests wordauto_tests batch_tests cli_input_tests form_tests stop_signals_tests
  docx_tests office_tests wordserver_tests word_editing_tests printer_tests cups_printer_tests
  cli_tests batchprint-cli pictures_tests
)
tsan_targets=(automation_tests office_tests stop_signals_tests cli_tests batchprint-cli)

# Unoptimised, with line tables only: half the build time of -O1 -g, and the tests spend their
# time waiting on the office, not in our code.
build() {  # folder, sanitizers, targets...
  local started=$SECONDS
  cmake -S . -B "$1" -G Ninja -DBATCHPRINT_GUI=OFF -DBATCHPRINT_SANITIZE="$2" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" &&
    cmake --build "$1" --parallel "$(nproc)" --target "${@:3}" || return 1
  echo "$1 built in $((SECONDS - started)) s"
}

passed=0 total=0 failed=0
# Runs the tests of the programs built (a program not built has only its _NOT_BUILT entry).
run_tests() {  # folder, ctest options...
  local out status=0 started=$SECONDS
  out=$(mktemp -p "$reports" ctest-XXXXXX)
  ctest --test-dir "$1" --output-on-failure --parallel "$(nproc)" -E '_NOT_BUILT$' "${@:2}" 2>&1 | tee "$out" ||
    status=1
  local counts
  counts=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$out" | tail -n 1 || true)
  if [[ $counts =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
    total=$((total + BASH_REMATCH[2]))
    passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
  fi
  rm -f "$out"
  echo "$1 tested in $((SECONDS - started)) s"
  [[ $status -eq 0 ]] || failed=1
}

echo "--- AddressSanitizer and UndefinedBehaviorSanitizer (build-asan)"
if build build-asan address,undefined "${asan_targets[@]}"; then
  run_tests build-asan
else
  failed=1
fi

echo "--- ThreadSanitizer (build-tsan)"
if build build-tsan thread "${tsan_targets[@]}"; then
  run_tests build-tsan -R '^(Served|WaitHook|CallWatchdog|OfficeProcess|OfficeStandby|StopSignals|Cli)\.'
else
  failed=1
fi

shopt -s nullglob
found=("$reports"/asan.* "$reports"/ubsan.* "$reports"/tsan.*)
for report in "${found[@]}"; do
  echo "--- sanitizer report ${report##*/}"
  cat "$report"
done
if [[ ${#found[@]} -gt 0 ]]; then
  echo "${#found[@]} sanitizer report(s)"
  failed=1
fi

# --- Fuzzers: each target for 30 s, once scripts/fuzz.sh is there (the lead wires it in). It
# sets its own sanitizer options and fails on a finding itself.
if [[ -x scripts/fuzz.sh ]]; then
  env -u ASAN_OPTIONS -u LSAN_OPTIONS -u UBSAN_OPTIONS -u TSAN_OPTIONS scripts/fuzz.sh 30 || failed=1
fi

# One line for both trees, as ctest words it, for ./run test's summary.
echo "$((total > 0 ? passed * 100 / total : 0))% tests passed, $((total - passed)) tests failed out of $total"
exit $failed
