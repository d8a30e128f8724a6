#!/usr/bin/env bash
# Fuzzes what takes input from anyone: scripts/fuzz.sh [SECONDS] builds the libFuzzer targets in
# build-fuzz/ (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs each for SECONDS (60
# by default), two at a time on two cores. A target's corpus grows in build-fuzz/corpus/<target>
# from run to run, seeded from fuzz/corpus/<target>, the XML of the test documents and the
# example names. Ends with a line per target; exits 1 on any finding, naming its input.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if [[ $# -gt 1 || ! $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi
build=${FUZZ_BUILD_DIR:-build-fuzz}
targets=(word_tables names_text text_rules cli_options)

scripts/setup-debian.sh fuzz
cmake -S . -B "$build" -G Ninja -DBATCHPRINT_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"

# Seeds from the repository's own files, made afresh on every run and never kept in it.
seeds=$build/seeds
rm -rf "$seeds"
mkdir -p "$seeds/word_tables" "$seeds/names_text" "$build/corpus" "$build/findings" "$build/logs"
python3 - "$seeds/word_tables" tests/fixtures/*.docx examples/*.docx <<'PY'
import pathlib, sys, zipfile
out = pathlib.Path(sys.argv[1])
for document in map(pathlib.Path, sys.argv[2:]):
    if not zipfile.is_zipfile(document):
        continue  # the encrypted and the broken ones
    with zipfile.ZipFile(document) as package:
        for part in package.namelist():
            main = part.startswith(("word/document", "word/header", "word/footer")) and part.endswith(".xml")
            if main or part == "_rels/.rels":
                (out / f"{document.stem}-{part.replace('/', '-')}").write_bytes(package.read(part))
PY
cp examples/names.txt "$seeds/names_text/examples-names.txt"

run_target() {
  local target=$1 options=() corpora=("$build/corpus/$target" "fuzz/corpus/$target")
  mkdir -p "$build/corpus/$target"
  [[ -f fuzz/$target.dict ]] && options+=("-dict=fuzz/$target.dict")
  [[ -d $seeds/$target ]] && corpora+=("$seeds/$target")
  # New inputs go to the first folder, the build's own corpus.
  "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" "${options[@]}" "${corpora[@]}" >"$build/logs/$target.log" 2>&1
}

declare -A status
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' INT TERM
for ((i = 0; i < ${#targets[@]}; i += 2)); do
  batch=("${targets[@]:i:2}")
  pids=()
  echo "fuzzing ${batch[*]} for $seconds s each"
  for target in "${batch[@]}"; do
    run_target "$target" &
    pids+=($!)
  done
  for j in "${!batch[@]}"; do
    code=0
    wait "${pids[j]}" || code=$?
    status[${batch[j]}]=$code
  done
done
pids=()

failed=0
echo
for target in "${targets[@]}"; do
  log=$build/logs/$target.log
  executions=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  inputs=$(find "$build/corpus/$target" -type f | wc -l)
  size=$(du -sk --apparent-size "$build/corpus/$target" | cut -f1)
  if [[ ${status[$target]} -eq 0 ]]; then
    echo "$target: $seconds s, $executions executions, corpus $inputs inputs ($size KB), findings: none"
  else
    failed=1
    echo "$target: FINDING (exit ${status[$target]}) after $executions executions; log $log"
    grep -E 'property broken|ERROR: (AddressSanitizer|libFuzzer|LeakSanitizer)|runtime error|SUMMARY' "$log" | head -n 5 || true
    grep -E 'Test unit written to|artifact_prefix' "$log" | sed 's/^/  /' || true
  fi
done
exit $failed
