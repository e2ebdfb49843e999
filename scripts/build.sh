#!/usr/bin/env bash
# Configures and builds from scratch into the folder given (default: build); further arguments go
# to cmake (e.g. -DWEAVER_WERROR=ON).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$root/build"}
rm -rf "$build_dir"
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${@:2}"
cmake --build "$build_dir"
