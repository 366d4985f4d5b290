#!/usr/bin/env bash
# Installs what Gelmira needs, builds it and starts it with a demo gel opened. Without a
# display it says so and runs the command-line tool on the demo gel instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DGELMIRA_BUILD_TESTS=OFF
cmake --build build

demo=build/demo/demo-gel.bmp
mkdir -p build/demo
build/bin/gelmira-cli demo "$demo"
# Analysed once, so that the gel opens with its spots outlined.
build/bin/gelmira-cli quantify "$demo"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec build/bin/gelmira "$demo"
fi
echo "No display is available (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window"
echo "cannot be shown. Running the command-line tool on the demo gel instead:"
exec build/bin/gelmira-cli info "$demo"
