# shellcheck shell=bash
# Sourced by the Wine desktop scripts (WINEPREFIX and DISPLAY set by
# scripts/windows-test): the desktop the program meets there and finders of
# its windows. Wine names the program's windows by class kvlmn.exe and the
# tray icons it docks by class explorer.exe.
source "$(dirname "${BASH_SOURCE[0]}")/../x11/xvfb.sh"  # wait_for, start_openbox

# The run's folder `work`, the array `pids`, an exit trap that ends Wine and
# what was started, and `fail MESSAGE`, which leaves a screenshot.
#   begin_wine_run NAME LABEL FAILURE_PNG
begin_wine_run() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/vellumin-wine-$1-XXXXXX")
  pids=()
  WINE_RUN_LABEL=$2
  WINE_FAILURE_PNG=$3
  trap end_wine_run EXIT
}

end_wine_run() {
  wineserver -k >/dev/null 2>&1 || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  { wait; } 2>/dev/null || true
  rm -rf "$work"
}

fail() {
  echo "FAIL ($WINE_RUN_LABEL): $*" >&2
  import -window root "$WINE_FAILURE_PNG" 2>/dev/null || true
  exit 1
}

# openbox, and the tint2 panel, whose notification area takes the icon Wine
# docks; both go to `pids`. Logs in the folder $1.
start_wine_desktop() {
  start_openbox "$1/openbox.log" || return 1
  tint2 >"$1/tint2.log" 2>&1 &
  pids+=("$!")
  wait_for 100 xdotool search --class tint2 || return 1
  sleep 1  # the panel takes the notification-area selection
}

# The icon Wine docks in the panel: a window of an icon's size at the bottom
# of the screen. Prints its centre "x y".
wine_tray_icon() {
  local id
  for id in $(xdotool search --onlyvisible --class explorer.exe 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    if [ "$WIDTH" -le 48 ] && [ "$HEIGHT" -le 48 ] && [ "$Y" -ge 700 ]; then
      echo "$((X + WIDTH / 2)) $((Y + HEIGHT / 2))"
      return 0
    fi
  done
  return 1
}

# The program's visible popup windows (menus), "x y w h" a line, the tray
# menu first.
popups() {
  local id
  for id in $(xdotool search --onlyvisible --class kvlmn.exe 2>/dev/null); do
    xwininfo -id "$id" | grep -q 'Override Redirect State: yes' || continue
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo "$X $Y $WIDTH $HEIGHT"
  done | sort -k1,1nr
}

# The program's visible framed window named after it (the main window, or
# the single-instance message), not a menu.
main_window() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Kestrelay Vellumin$' 2>/dev/null); do
    xwininfo -id "$id" | grep -q 'Override Redirect State: no' && { echo "$id"; return 0; }
  done
  return 1
}
