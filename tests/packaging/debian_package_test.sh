#!/usr/bin/env bash
# Builds the Debian package from the build folder, checks what it holds, installs it into a
# scratch root and runs each installed program's --version there.
# Usage: debian_package_test.sh BUILD_DIR VERSION PROGRAM...
set -euo pipefail
build_dir=$1 version=$2
shift 2
programs=("$@")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/out" > "$scratch/cpack.log" ||
    { cat "$scratch/cpack.log"; fail "cpack"; }
package=$(ls "$scratch"/out/weaver_*.deb)

contents=$(dpkg-deb -c "$package" | awk '{print $NF}')
expected=(
    ./usr/share/applications/example.velnor.weaver.desktop
    ./usr/share/icons/hicolor/scalable/apps/example.velnor.weaver.svg
    ./usr/share/metainfo/example.velnor.weaver.metainfo.xml
)
for program in "${programs[@]}"; do expected+=("./usr/bin/$program"); done
for file in "${expected[@]}"; do
    grep -qxF "$file" <<< "$contents" || fail "$file is not in the package"
done
depends=$(dpkg-deb -f "$package" Depends)
grep -q 'libqt6widgets6' <<< "$depends" || fail "dependencies not found by dpkg-shlibdeps: $depends"
[ "$(dpkg-deb -f "$package" Version)" = "$version" ] || fail "package version"

root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# Its dependencies are not in the scratch root: they are checked above, not installed here.
dpkg --root="$root" --force-not-root --force-depends --log=/dev/null -i "$package" \
    > "$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg -i"; }

desktop-file-validate "$root/usr/share/applications/example.velnor.weaver.desktop" ||
    fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/example.velnor.weaver.metainfo.xml" \
    > "$scratch/appstream.log" || { cat "$scratch/appstream.log"; fail "metainfo"; }

for program in "${programs[@]}"; do
    answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/$program" --version) ||
        fail "$program --version exited with $?"
    grep -q "$version" <<< "$answer" || fail "$program --version printed: $answer"
done
echo "package, desktop entry, metainfo and --version of ${#programs[@]} programs: ok"
