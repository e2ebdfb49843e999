#!/usr/bin/env bash
# The quality gate beside the tests (.ci/run runs ./scripts/test.sh first, whose build folder
# build-test it reuses): format, clang-tidy, ASan + UBSan over every test, TSan over the worker,
# updater and end-to-end tests, and every fuzz target on its seed corpus and then briefly fuzzed.
# Each sanitizer has a build folder of its own. clang-tidy remembers clean files outside the
# checkout (scripts/tidy_cached.py), so it analyses only what changed since a clean run. Prints the
# time of each step; stops at the first failure.
#
#   scripts/gate.sh [STEP...]     steps: format tidy asan tsan fuzz (default: all)
#
# WEAVER_FUZZ_SECONDS (default 30) is how long each fuzz target runs after its corpus replay.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${WEAVER_JOBS:-2}
fuzz_seconds=${WEAVER_FUZZ_SECONDS:-30}

step() {
    local name=$1
    shift
    local start=$SECONDS
    echo "== gate: $name"
    "$@"
    echo "== gate: $name passed in $((SECONDS - start)) s"
}

our_sources() {
    git ls-files '*.cpp' '*.h' | grep -E '^(src|tests|bench|fuzz)/'
}

check_format() {
    local log
    log=$(mktemp)
    # Batches of files per clang-format, several at once: a process per file took most of a minute.
    if our_sources | xargs -P "$jobs" -n 50 clang-format --dry-run -Werror 2>"$log"; then
        rm -f "$log"
        return 0
    fi
    echo "These files differ from .clang-format (clang-format -i fixes them):"
    grep -o -E '^[^:]+:[0-9]+:[0-9]+: error' "$log" | cut -d: -f1 | sort -u
    head -40 "$log"
    rm -f "$log"
    return 1
}

check_tidy() {
    local build="$root/build-test"
    [ -f "$build/compile_commands.json" ] || configure "$build"
    # Generated headers (build settings, moc) must exist before the sources are analysed.
    cmake --build "$build" -j "$jobs" >/dev/null
    # A file whose preprocessed input, command and configuration match a clean earlier run is not
    # analysed again; headers count only in our folders, not in the generated ones.
    python3 "$root/scripts/tidy_cached.py" "$build" "$root" "$jobs" '(src|tests|bench)/' \
        '(src|tests|bench|fuzz)/'
}

configure() {
    local build=$1
    shift
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWEAVER_WERROR=ON "$@" \
        >/dev/null
}

run_tests() {
    local build=$1 parallel=$2
    shift 2
    (cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 900 -j "$parallel" "$@")
}

check_asan() {
    local build="$root/build-asan"
    configure "$build" -DWEAVER_SANITIZE=address,undefined
    cmake --build "$build" -j "$jobs"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        run_tests "$build" "$jobs"
}

tsan_tests='^(bootloader_test|usb_updater_.*|can_updater_.*|devsim_.*)$'
check_tsan() {
    local build="$root/build-tsan"
    configure "$build" -DWEAVER_SANITIZE=thread
    cmake --build "$build" -j "$jobs" --target USB_40510_Update CAN_40510_Update weaver-devsim \
        bootloader_test usb_updater_protocol_test usb_updater_sequence_test usb_updater_window_test \
        usb_updater_end_to_end_test usb_updater_service_test can_updater_logic_test \
        can_updater_window_test can_updater_end_to_end_test devsim_logic_test devsim_program_test
    # Qt is not built with TSan: its own hand-offs between its pooled threads and the event loop
    # look like races on memory it allocates. Accesses from our instrumented code are still checked.
    # One at a time: the end-to-end tests keep the device protocol's real waits, which two
    # TSan-slowed runs side by side can miss.
    TSAN_OPTIONS=halt_on_error=1:ignore_noninstrumented_modules=1 run_tests "$build" 1 -R "$tsan_tests"
}

# Runs a command with its output in `log`; shows the log's end when it fails.
run_logged() {
    local log=$1
    shift
    if ! "$@" >"$log" 2>&1; then
        tail -60 "$log"
        return 1
    fi
    tail -1 "$log"
}

check_fuzz() {
    local build="$root/build-fuzz"
    CC=clang CXX=clang++ configure "$build" -DWEAVER_FUZZ=ON
    cmake --build "$build" -j "$jobs" --target fuzzers
    for target in "$build"/fuzz/fuzz_*; do
        # Qt's automoc leaves folders of the same prefix beside the programs.
        [ -f "$target" ] && [ -x "$target" ] || continue
        local name seeds work
        name=$(basename "$target")
        seeds="$root/fuzz/corpus/$name"
        work="$build/fuzz-corpus/$name"
        mkdir -p "$work"
        echo "-- $name: corpus replay, then $fuzz_seconds s of fuzzing"
        run_logged "$build/$name-replay.log" "$target" -runs=0 "$seeds"
        # New inputs go to the build folder; the committed corpus stays as it is.
        run_logged "$build/$name-fuzz.log" "$target" -max_total_time="$fuzz_seconds" \
            -artifact_prefix="$build/$name-" "$work" "$seeds"
    done
}

steps=("$@")
[ ${#steps[@]} -eq 0 ] && steps=(format tidy asan tsan fuzz)
for s in "${steps[@]}"; do
    case $s in
        format) step format check_format ;;
        tidy) step clang-tidy check_tidy ;;
        asan) step "ASan + UBSan" check_asan ;;
        tsan) step TSan check_tsan ;;
        fuzz) step fuzz check_fuzz ;;
        *) echo "unknown step $s" >&2; exit 2 ;;
    esac
done
echo "== gate passed"
