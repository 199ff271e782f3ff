#!/usr/bin/env bash
# Runs the Wayland desktop tests on a private headless sway; stops it again
# whatever happens. Every wait is bounded.
set -euo pipefail
tests="$1"
shift
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/../x11/xvfb.sh"
source "$here/sway.sh"
begin_run wayland
start_sway "$work/run" || { echo "headless sway did not start"; exit 1; }
cd "$work/home"
timeout 120 "${AS_USER[@]}" "$tests" "$@"
