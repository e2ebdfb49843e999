#!/usr/bin/env bash
# Installs what is missing, builds from scratch, installs the programs into the workspace folder
# (default ~/Weaver, or WEAVER_HOME) and starts the configurator there. Projects, settings and
# language files in the workspace are kept from run to run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
home=${WEAVER_HOME:-"$HOME/Weaver"}
cmake --install "$root/build" --prefix "$home" > /dev/null
echo "Workspace: $home"
exec "$home/Weaver_J1939_ModbusSlave"
