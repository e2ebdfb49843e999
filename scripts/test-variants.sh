#!/usr/bin/env bash
# Builds the programs for each product variant and runs the smoke test of the configurator as
# built for it: title and layout, every visible step opens its window (or stops with "not
# available in this build"), the settings round trip where the variant has a settings form, and
# "Update Device" through its launcher's pages to a stub updater whose recorded arguments are
# compared (or, for a variant whose image this build cannot make, its stop).
#
#   scripts/test-variants.sh [N...]     N: 0 to 10 or 1006 (default: every variant)
#
# One build folder serves every variant ($WEAVER_VARIANTS_BUILD, default build-variants): each
# variant reconfigures it with -DDeviceVariant=N, so only what the build settings reach is
# compiled again, and ccache gives back what another build folder of this tree compiled before.
# Variants 2 and 10 are configured with test protection codes, which they have no default for.
# WEAVER_JOBS (default 2) is the number of parallel compile jobs. Prints the time of each variant;
# stops at the first failure.
#
# CI: .ci/run runs every variant, after ./scripts/test.sh, as `scripts/test-variants.sh` with no
# arguments. Measured on two cores shared with other builds: a fresh build folder took 132 s for
# its first variant (ccache warm), and each further variant 9 to 38 s in the reused folder, so all
# twelve take about 5 minutes beyond the first build, well within 25 minutes of CI.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WEAVER_VARIANTS_BUILD:-"$root/build-variants"}
jobs=${WEAVER_JOBS:-2}
every_variant=(0 1 2 3 4 5 6 7 8 9 10 1006)

usage() {
    echo "usage: $0 [N...]   (N: ${every_variant[*]})" >&2
    exit 2
}

variants=("$@")
[ ${#variants[@]} -gt 0 ] || variants=("${every_variant[@]}")
for variant in "${variants[@]}"; do
    [[ " ${every_variant[*]} " == *" $variant "* ]] || usage
done

# Test values only: a product build of variant 2 or 10 is given its product's real codes.
protection_codes() {
    case $1 in
        2) echo "-DExpectedProtectionCode=0x00040530 -DExpectedProtectionCode2=0x00040531" ;;
        10) echo "-DExpectedProtectionCode=0x00040610" ;;
    esac
}

for variant in "${variants[@]}"; do
    start=$SECONDS
    echo "== variant $variant"
    # The codes given for one variant must not stay in the cache for the next.
    # shellcheck disable=SC2046
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWEAVER_WERROR=ON \
        -U ExpectedProtectionCode -U ExpectedProtectionCode2 -DDeviceVariant="$variant" \
        $(protection_codes "$variant") >/dev/null
    cmake --build "$build" -j "$jobs" --target programs built_variant_smoke_test
    "$build/bin/Weaver_J1939_ModbusSlave" --version
    (cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 \
        -R '^built_variant_smoke_test$')
    echo "== variant $variant passed in $((SECONDS - start)) s"
done
