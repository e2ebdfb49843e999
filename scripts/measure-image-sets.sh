#!/usr/bin/env bash
# Measures whether a compile leaves the image files of variants 2 and 7 as one set: weaver-compile
# killed with SIGKILL at random moments, and compiles into a small tmpfs that fills up (this part
# needs root, for mount). Each run starts from the previous set of files and compiles a project
# that changes every one of them; afterwards the files must be all old or all new. Prints the
# counts and exits 1 when any set is mixed, or when an exit status says the opposite of what is
# on disk (0 with old files, 1 with new ones). Takes about a minute; not part of ctest.
#
#   scripts/measure-image-sets.sh [RUNS]     RUNS kills per variant (default 200)
#
# WEAVER_COMPILE names the program (default build/bin/weaver-compile).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
compiler=${WEAVER_COMPILE:-$root/build/bin/weaver-compile}
runs=${1:-200}
work=$(mktemp -d)
cleanup() {
    if mountpoint -q "$work/small"; then umount "$work/small"; fi
    rm -rf "$work"
}
trap cleanup EXIT
faults=0

# A project for variants 2 and 7 whose settings are all DIGIT; with DIGIT 2 it also has frames
# and a request, so that every image file of both variants differs from DIGIT 1's.
write_project() {
    local folder=$1 digit=$2 settings=""
    mkdir -p "$folder"
    for name in BaudRateCAN TimeOut_Data TO_ModReg Peer_to_Peer IP1 IP2 IP3 IP4 SN1 SN2 SN3 SN4 \
        PORT Filter_FECA TimeOut_FECA Protocol; do
        settings+="<$name>$digit</$name>"
    done
    echo "<ParGen>$settings</ParGen>" >"$folder/ParGen.xml"
    [ "$digit" = 1 ] && return
    echo '<Table><Row DataPage="0" PGN="65265" ID_DEV="3"/></Table>' >"$folder/RCobDef.xml"
    echo '<Table><Row DataPage="0" PGN="65265" SourceAddress="3"/></Table>' \
        >"$folder/J1939_Receive.xml"
    echo '<Table><Row IP_Address="10.0.0.7" SlaveID="1" Type="Holding Register" Address="5"' \
        'NPoint="2" PollTime="100" MaxError="0" Position="0" StartBit=""' \
        'Regs_Status_Map="[1,2][3,4]"/></Table>' >"$folder/Modbus_Write_Req.xml"
}

# old, new or mixed: the files of BIN against the sets in $sets.
classify() {
    local bin=$1 old=0 new=0 other=0
    for file in "$sets"/old/*; do
        local name=${file##*/}
        if cmp -s "$file" "$bin/$name"; then
            old=$((old + 1))
        elif cmp -s "$sets/new/$name" "$bin/$name"; then
            new=$((new + 1))
        else
            other=$((other + 1))
        fi
    done
    if [ $other -eq 0 ] && [ $new -eq 0 ]; then
        echo old
    elif [ $other -eq 0 ] && [ $old -eq 0 ]; then
        echo new
    else
        echo mixed
    fi
}

# A delay in seconds, up to the time of one compile and a bit, in microseconds.
random_delay() {
    printf '0.%06d' $(((RANDOM * 32768 + RANDOM) % (compile_us * 12 / 10)))
}

for variant in 2 7; do
    sets=$work/sets$variant
    write_project "$work/old$variant" 1
    write_project "$work/new$variant" 2
    "$compiler" --variant $variant "$work/old$variant" >/dev/null
    "$compiler" --variant $variant "$work/new$variant" >/dev/null
    mkdir -p "$sets"
    mv "$work/old$variant/bin" "$sets/old"
    mv "$work/new$variant/bin" "$sets/new"
    for file in "$sets"/old/*; do
        if cmp -s "$file" "$sets/new/${file##*/}"; then
            echo "variant $variant: ${file##*/} is the same in both projects; nothing to measure"
            exit 2
        fi
    done
    files=$(cd "$sets/old" && echo *)

    project=$work/new$variant
    start=$(date +%s%N)
    for _ in 1 2 3 4 5; do "$compiler" --variant $variant "$project" >/dev/null; done
    compile_us=$((($(date +%s%N) - start) / 5000))

    declare -A killed=([old]=0 [new]=0 [mixed]=0)
    leftovers=0
    for ((run = 0; run < runs; run++)); do
        rm -rf "$project/bin"
        cp -r "$sets/old" "$project/bin"
        "$compiler" --variant $variant "$project" >/dev/null 2>&1 &
        pid=$!
        sleep "$(random_delay)"
        kill -9 $pid 2>/dev/null || true
        wait $pid 2>/dev/null || true
        outcome=$(classify "$project/bin")
        killed[$outcome]=$((killed[$outcome] + 1))
        if ls -A "$project/bin" | grep -q '^\.'; then leftovers=$((leftovers + 1)); fi
    done
    echo "variant $variant ($files, one compile ${compile_us} us): $runs kills:" \
        "${killed[old]} old sets, ${killed[new]} new sets, ${killed[mixed]} mixed;" \
        "$leftovers left a temporary for the next compile to remove"
    faults=$((faults + killed[mixed]))

    if [ "$(id -u)" != 0 ]; then
        echo "variant $variant: the full-disk part needs root (mount); skipped"
        continue
    fi
    # From a tmpfs that barely holds the project to one that holds both sets, in pages.
    declare -A filled=([old]=0 [new]=0 [mixed]=0)
    lies=0
    sizes=0
    mkdir -p "$work/small"
    for ((kib = 4; kib <= 2 * $(du -sk "$sets/new" | cut -f1) + 32; kib += 4)); do
        mount -t tmpfs -o size=${kib}k tmpfs "$work/small"
        if mkdir "$work/small/project" && cp "$project"/*.xml "$work/small/project" 2>/dev/null &&
            cp -r "$sets/old" "$work/small/project/bin" 2>/dev/null; then
            sizes=$((sizes + 1))
            status=0
            "$compiler" --variant $variant "$work/small/project" >/dev/null 2>&1 || status=$?
            outcome=$(classify "$work/small/project/bin")
            filled[$outcome]=$((filled[$outcome] + 1))
            if { [ $status = 0 ] && [ "$outcome" != new ]; } ||
                { [ $status = 1 ] && [ "$outcome" != old ]; }; then
                lies=$((lies + 1))
            fi
        fi
        umount "$work/small"
    done
    echo "variant $variant: $sizes tmpfs sizes that hold the old set: ${filled[old]} kept the" \
        "old set (exit 1), ${filled[new]} took the new one, ${filled[mixed]} mixed;" \
        "$lies exit statuses contrary to the files"
    faults=$((faults + filled[mixed] + lies))
    unset killed filled
done
[ $faults -eq 0 ]
