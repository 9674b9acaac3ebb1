#!/usr/bin/env bash
# Builds the fuzzers with clang and runs them over the seed corpus for a
# fixed time in all (seconds, default 90): a third for the load, a third for
# rich text, its copy and its second, plain reading, and a third for the
# promises of a load (blocks within their bound, the copy the reference
# reading). A crash, sanitizer report, leak, hang, a copy that differs from
# the text read, a text read that differs from the plain reading or a
# broken promise fails the run; the input that caused it is left in
# build-fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-90}
build=build-fuzz
# The fuzz preset: clang, the sanitizers of the asan preset, and coverage.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "${JOBS:-2}"

# New inputs go to a scratch corpus; the seeds in the tree stay as they are.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$build/findings"
# The toolkit's caches grow with each new glyph, which libFuzzer takes for a
# leak on nearly every input and checks at five times the cost of the input;
# leaks are looked for once, at exit, after the harness has destroyed all it
# made (no suppressions), and in the sanitizer run of the tests.
fuzz() {
    local fuzzer=$1 time=$2
    mkdir -p "$scratch/$fuzzer"
    QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
        "$build/fuzz/$fuzzer" -max_total_time="$time" -detect_leaks=0 -timeout=20 -rss_limit_mb=3072 \
        -max_len=16384 -dict=fuzz/rtf.dict -print_final_stats=1 -artifact_prefix="$build/findings/$fuzzer-" \
        "$scratch/$fuzzer" fuzz/corpus
}
fuzz code_view_fuzzer $((seconds / 3))
fuzz rich_text_copy_fuzzer $((seconds / 3))
fuzz invariant_fuzzer $((seconds - 2 * (seconds / 3)))
