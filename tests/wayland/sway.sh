# Sourced by the scripts that need a private Wayland desktop: headless sway
# with a session bus of its own. Sway refuses to run as root, so the
# compositor and every Wayland client of the run run as an unprivileged user
# (`as_user`), with a home and a 0700 runtime folder of that user's in the
# run's folder. Needs tests/x11/xvfb.sh (begin_run, wait_for, pids).
WL_USER_ID=65534
# The command prefix that runs a program as that user, with the environment of
# the run. Started in the background as "${AS_USER[@]}" PROGRAM &, so that $!
# is the program itself (setpriv execs it), not a subshell.
AS_USER=(setpriv --reuid="$WL_USER_ID" --regid="$WL_USER_ID" --clear-groups --)
as_user() {
  "${AS_USER[@]}" "$@"
}

#   start_sway LOG_PREFIX [SWAY_CONFIG_LINES]
# Exports HOME, XDG_RUNTIME_DIR, DBUS_SESSION_BUS_ADDRESS, WAYLAND_DISPLAY
# and SWAYSOCK; fails when the bus or the compositor does not come up.
start_sway() {
  local log=$1 extra=${2:-}
  chmod 711 "$work"
  mkdir -p "$work/home" "$work/runtime"
  chown "$WL_USER_ID:$WL_USER_ID" "$work/home" "$work/runtime"
  chmod 700 "$work/runtime"
  export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime LC_ALL=C.UTF-8
  unset DISPLAY WAYLAND_DISPLAY SWAYSOCK DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER
  export WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1
  "${AS_USER[@]}" dbus-daemon --session --nofork --nopidfile --print-address=1 >"$work/bus.address" \
    2>"$log-dbus.log" &
  pids+=($!)
  wait_for 50 test -s "$work/bus.address" || return 1
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus.address")
  export DBUS_SESSION_BUS_ADDRESS
  printf 'output HEADLESS-1 resolution 1024x768\n%s\n' "$extra" >"$work/sway.config"
  chmod 644 "$work/sway.config"
  "${AS_USER[@]}" sway --config "$work/sway.config" >"$log-sway.log" 2>&1 &
  pids+=($!)
  wait_for 100 compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" || return 1
  SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n1)
  local socket
  socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -type s -name 'wayland-*' | head -n1)
  [ -n "$socket" ] || return 1
  export SWAYSOCK WAYLAND_DISPLAY=${socket##*/}
  wait_for 50 as_user swaymsg -t get_version
}

# The app_id of the focused window, as sway reports it.
focused_app_id() {
  as_user swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("focused") and node.get("app_id"): print(node["app_id"]); return True
    return any(walk(child) for child in node.get("nodes", []) + node.get("floating_nodes", []))
walk(json.load(sys.stdin))'
}
