#!/bin/sh
# wine-run.sh PREFIX PROGRAM [ARGUMENT...]: runs a Windows program under Wine in PREFIX, quietly;
# the emulator of the Windows cross build (cmake/mingw-w64-x86_64.cmake).
set -eu
WINEPREFIX=$1
shift
export WINEPREFIX
export WINEDEBUG=-all
# No Mono or Gecko installer prompts when Wine sets up a prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="

# Helpers that Wine starts on demand (the desktop process, for a program's first window) inherit
# the program's output and keep it open after the program ends, and whoever reads it (ctest,
# test discovery) would wait for them. So the output goes to private files, passed on at the end.
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err" "$err.log"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# A program that wrote nothing at all and failed never started: on a loaded machine Wine now and
# then fails to start one. It gets two more tries; a program that ran, even briefly, gets none.
for try in 1 2 3; do
  status=0
  wine "$@" >"$out" 2>"$err" || status=$?
  if [ "$status" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ]; then break; fi
  echo "wine-run.sh: $1 wrote nothing and exited with $status (try $try)" >>"$err.log"
done
[ -f "$err.log" ] && cat "$err.log" >&2 && rm -f "$err.log"
cat "$out"
cat "$err" >&2
exit "$status"
