#!/usr/bin/env bash
# Installs what is missing, builds the programs (configuring the build folder only the first
# time, then incrementally), installs them into the workspace folder (default ~/Weaver, or
# WEAVER_HOME) and starts the configurator there. Projects, settings and language files in the
# workspace are kept from run to run. The tests are not built here: scripts/test.sh does that.
#
# Beside the configurator it starts two simulated devices (unless WEAVER_DEVSIM=0), so that an
# update can be tried with no hardware: a converter on a USB serial port and a USB-to-CAN adapter
# with a converter on its bus. Their ports are the links "usb" and "can" in WEAVER_DEVSIM_DIR
# (default /tmp/weaver-devsim), which the configurator's port lists show; their memories and
# logs are kept in the workspace's "devsim" folder. They stop when the configurator ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$root/build"
"$root/scripts/install-deps.sh"
if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build_dir" --target programs
home=${WEAVER_HOME:-"$HOME/Weaver"}
cmake --install "$build_dir" --component workspace --prefix "$home" > /dev/null
echo "Workspace: $home"
export WEAVER_HOME="$home"

if [ "${WEAVER_DEVSIM:-1}" = 0 ]; then
    exec "$home/Weaver_J1939_ModbusSlave"
fi

ports=${WEAVER_DEVSIM_DIR:-/tmp/weaver-devsim}
protection=$("$home/USB_40510_Update" --print-protection)
mkdir -p "$home/devsim" "$ports"
simulators=()
trap 'kill "${simulators[@]}" 2> /dev/null || true; wait' EXIT
for kind in usb can; do
    "$home/weaver-devsim" "$kind" --memory "$home/devsim/$kind-memory.bin" \
        --protection "${protection:-0x00040510}" --link "$ports/$kind" > "$home/devsim/$kind.log" &
    simulators+=($!)
done
echo "Simulated devices: $ports/usb (USB updater), $ports/can (CAN updater); logs in $home/devsim"
"$home/Weaver_J1939_ModbusSlave"
