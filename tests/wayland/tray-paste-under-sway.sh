#!/usr/bin/env bash
# The program on a Wayland desktop: headless sway, waybar as the real
# StatusNotifierItem host, and the program on Qt's wayland platform with the
# seams of the compositor's extensions. Waybar shows the icon; entries are
# clicked by sending the D-Bus menu's "clicked" event as waybar does. The
# sample item's text arrives in featherpad (Wayland-native Qt, Ctrl+V) and,
# through a Shift+Insert rule for foot, in foot terminals; then 200 pastes
# alternate between two terminals, each checked to have reached the window in
# front and no other. Activate opens the main window, which is never a
# target; Exit ends the program.
#   tray-paste-under-sway.sh <kvlmn> <sni_host> <make_profile> <output folder>
set -euo pipefail
KVLMN=$1
SNI=$2
PROFILE=$3
OUT=$4
PASTES=${VELLUMIN_WAYLAND_PASTES:-200}
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/../x11/xvfb.sh"
source "$here/sway.sh"
begin_run sway-tray
fail() {
  echo "FAIL: $*" >&2
  as_user grim "$HOME/failure.png" 2>/dev/null && cp "$HOME/failure.png" "$OUT/sway-failure.png"
  exit 1
}
mkdir -p "$OUT"
start_sway "$work/run" || fail "headless sway did not start"
cd "$HOME"

# Waybar with its tray, as a user configures it.
mkdir -p "$HOME/.config/waybar"
cat >"$HOME/.config/waybar/config" <<'EOF'
{"layer": "top", "position": "top", "height": 26, "modules-left": ["sway/workspaces"],
 "modules-right": ["tray", "clock"], "tray": {"icon-size": 18, "spacing": 6}}
EOF
chown -R "$WL_USER_ID:$WL_USER_ID" "$HOME/.config"
"${AS_USER[@]}" waybar >"$work/waybar.log" 2>&1 &
pids+=($!)
has_watcher() {
  as_user dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:org.kde.StatusNotifierWatcher | grep -q true
}
wait_for 100 has_watcher || fail "waybar did not start its tray"
# The bar's tray end, before and after the program's icon.
sleep 0.5
tray_area() { as_user grim -g "700,0 324x26" "$HOME/$1.png" && cp "$HOME/$1.png" "$work/"; }
tray_area bar-before || fail "grim took no picture"

as_user "$PROFILE" "$HOME/registry" 0 --terminal-rule foot >/dev/null || fail "no profile"
export VELLUMIN_REGISTRY_DIR=$HOME/registry XDG_CONFIG_HOME=$HOME/.config

# The targets: featherpad with a file of its own, and two foot terminals
# writing what they receive, byte for byte, to files.
EDITED=$HOME/edited.txt
as_user touch "$EDITED" "$HOME/a.txt" "$HOME/b.txt"
QT_QPA_PLATFORM=wayland "${AS_USER[@]}" featherpad --standalone "$EDITED" >"$work/editor.log" 2>&1 &
pids+=($!)
for name in a b; do
  "${AS_USER[@]}" foot --title="Target-$name" -- sh -c "stty raw -echo; exec cat >'$HOME/$name.txt'" \
    >"$work/foot-$name.log" 2>&1 &
  pids+=($!)
done
has_window() { as_user swaymsg -t get_tree | grep -q "\"$1\""; }
wait_for 150 has_window featherpad || fail "featherpad did not start"
wait_for 100 has_window Target-a || fail "foot did not start"
wait_for 100 has_window Target-b || fail "foot did not start"

QT_QPA_PLATFORM=wayland "${AS_USER[@]}" "$KVLMN" >"$work/kvlmn.log" 2>&1 &
KV=$!
pids+=($KV)
wait_for 150 as_user "$SNI" items || fail "the program registered no item with waybar"
SERVICE=$(as_user "$SNI" items | head -n1)
as_user "$SNI" title "$SERVICE" >"$work/title.txt" || fail "the item does not answer"
grep -qxF $'Title\tKestrelay Vellumin' "$work/title.txt" || fail "item title: $(cat "$work/title.txt")"
# The splash (2 s) has gone once the icon is drawn; then the bar differs.
sleep 2.5
tray_area bar-after
cp "$work/bar-after.png" "$OUT/sway-waybar-tray.png"
as_user grim "$HOME/desktop.png" && cp "$HOME/desktop.png" "$OUT/sway-desktop.png"
[ "$(compare -metric AE "$work/bar-before.png" "$work/bar-after.png" null: 2>&1 || true)" != 0 ] \
  || fail "waybar shows no icon"

# Focuses the window of that criteria and waits until the tracker (four
# times a second) has taken it.
front() {
  as_user swaymsg "$1 focus" >/dev/null || fail "sway could not focus $1"
  sleep "${2:-1}"
}
SIGNATURE='John Doe - john.doe@example.com - http://www.example.com/'
ITEM=$(front '[app_id="featherpad"]' && as_user "$SNI" menu "$SERVICE" \
  | grep -P '^E-mail signatures/[^/\t]+\tenabled\t' | head -n1 | cut -f1) \
  || fail "the menu has no enabled signature entry"
[ -n "$ITEM" ] || fail "the menu has no enabled signature entry"

# 1. The editor in front: its Ctrl+V pastes; saved, its file holds the text.
as_user "$SNI" click "$SERVICE" "$ITEM" >/dev/null || fail "the click on '$ITEM' was refused"
sleep 1
as_user wtype -M ctrl s -m ctrl
wait_for 50 grep -qxF "$SIGNATURE" "$EDITED" || fail "the editor got '$(cat "$EDITED")'"

# 2. The pastes alternate between the terminals; after each, the one in
# front has grown by the text and the other not at all.
size() { stat -c %s "$HOME/$1.txt"; }
: >"$work/latency-ms"
for ((i = 0; i < PASTES; i++)); do
  if ((i % 2 == 0)); then to=a other=b; else to=b other=a; fi
  want=$(($(size $to) + ${#SIGNATURE}))
  keep=$(size $other)
  front "[title=\"Target-$to\"]" ${VELLUMIN_FOCUS_WAIT:-0.35}
  sent=$(as_user "$SNI" click "$SERVICE" "$ITEM" | sed -n 's/^sent //p') || fail "paste $i refused"
  for _ in $(seq 1500); do [ "$(size $to)" -ge "$want" ] && break; sleep 0.002; done
  arrived=$(date +%s%N)
  [ "$(size $to)" -eq "$want" ] || fail "paste $i: Target-$to has $(size $to) bytes, not $want"
  [ "$(size $other)" -eq "$keep" ] || fail "paste $i also reached Target-$other"
  echo $(((arrived - sent) / 1000)) >>"$work/latency-ms"
done
expected=$(for ((i = 0; i < PASTES / 2; i++)); do printf '%s' "$SIGNATURE"; done)
[ "$(cat "$HOME/a.txt")" = "$expected" ] || fail "Target-a's bytes differ from $((PASTES / 2)) signatures"
[ "$(cat "$HOME/b.txt")" = "$expected" ] || fail "Target-b's bytes differ from $((PASTES / 2)) signatures"
sort -n "$work/latency-ms" | awk -v out="$OUT/sway-latency.txt" '
  { v[NR] = $1 }
  END { printf "pastes %d: click sent -> bytes in foot, median %.1f ms, p90 %.1f ms, max %.1f ms\n",
          NR, v[int((NR + 1) / 2)] / 1000, v[int(NR * 0.9)] / 1000, v[NR] / 1000 > out }'
cat "$OUT/sway-latency.txt"

# 3. Activate (waybar's left click) opens the main window; in front, it is no
# target: the library entries are disabled.
as_user "$SNI" activate "$SERVICE" || fail "Activate was refused"
wait_for 50 has_window kvlmn || fail "Activate did not open the main window"
front '[app_id="kvlmn"]'
MENU=$(as_user "$SNI" menu "$SERVICE") || fail "the host could not read the menu"
for entry in 'E-mail signatures' 'Login' 'Passwords'; do
  grep -qP "^\Q$entry\E\tdisabled\t" <<<"$MENU" || fail "'$entry' enabled over the main window: $MENU"
done
as_user grim "$HOME/main.png" && cp "$HOME/main.png" "$OUT/sway-main-window.png"

# 4. Exit from the menu ends the program in order.
as_user "$SNI" click "$SERVICE" "Exit" >/dev/null || fail "Exit was refused"
wait_for 100 bash -c "! kill -0 $KV 2>/dev/null" || fail "Exit did not end the program"
wait "$KV" || fail "the program ended with an error"
echo "Tray and pasting under sway with waybar: ok"
