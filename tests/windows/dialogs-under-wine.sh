#!/usr/bin/env bash
# Every dialog of the Windows program that the main window opens, under Wine
# (WINEPREFIX and DISPLAY set by scripts/windows-test), reached with the
# program's own keys as a user presses them: the item editor (add and
# modify), Search, Copy To and Move To, Export and Import with their progress
# dialogs, the tracking and pasting rule editors of Preferences with the key
# editor, and About. Each must show by its window title; it is photographed
# into <screenshot folder>/wine-<dialog>.png and closed with the keyboard.
# Exit then stores the library: the import added its folder, every
# cancelled dialog changed nothing, and the export file holds the items.
#   dialogs-under-wine.sh <kvlmn.exe> <screenshot folder>
set -euo pipefail
KVLMN=$1
OUT=$2
mkdir -p "$OUT"
source "$(dirname "${BASH_SOURCE[0]}")/wine-desktop.sh"
begin_wine_run dialogs "Wine dialogs" "$OUT/wine-dialogs-failure.png"

# The id of the visible window titled exactly $1 (the titles end in "...").
titled() { xdotool search --onlyvisible --name "^${1//./\\.}\$" 2>/dev/null | head -n1 | grep .; }
gone() { ! titled "$1"; }
menu_open() { [ -n "$(popups)" ]; }
# Brings the window $1 (an id) to the front and presses the keys $2...
press() {
  local id=$1
  shift
  [ -n "$id" ] || fail "no window to press $* in"
  xdotool windowactivate --sync "$id" key --delay 100 "$@"
}
# Opens the main window's menu with the key $1 and chooses the entry with $2.
choose() {
  press "$(main_window)" "$1"
  wait_for 50 menu_open || fail "the menu of $1 did not open"
  xdotool key "$2"
}
# Waits for the dialog titled $1 and, when a name $2 is given, takes its
# screenshot wine-$2.png once it has painted.
shows() {
  wait_for 150 titled "$1" || fail "the dialog '$1' did not open"
  [ -z "${2:-}" ] && return 0
  sleep 0.5
  import -window root "$OUT/wine-$2.png"
}
# Presses the keys $2... in the dialog titled $1 and waits until it is gone.
closes() {
  press "$(titled "$1")" "${@:2}"
  wait_for 100 gone "$1" || fail "'$1' stayed open after ${*:2}"
}

LIBRARY='HKCU\Software\Kestrelay\Kestrelay Ardentry\Vellumin'
wineserver -k >/dev/null 2>&1 || true
wine reg delete 'HKCU\Software\Kestrelay' /f >/dev/null 2>&1 || true
start_wine_desktop "$work" || fail "openbox or tint2 did not start"

# A clean profile: the sample library, and the tip of the day to close first.
wine "$KVLMN" >"$work/kvlmn.log" 2>&1 &
PROGRAM=$!
pids+=("$PROGRAM")
close_tip_of_the_day || fail "no tip of the day to close, or it stayed open"
wait_for 150 wine_tray_icon || fail "no tray icon in the panel"
read -r IX IY < <(wine_tray_icon)
xdotool mousemove "$IX" "$IY" click --repeat 2 --delay 80 1
wait_for 100 main_window || fail "the main window did not open from the tray"
# Out of the way of the dialogs: no tooltip of the panel in the pictures.
xdotool mousemove 0 0

# 1. The item editor on the root, which has the focus: a name and contents
# typed, then Escape. Search finds items by a part of their name; Escape
# keeps it open, so its Close button (Alt+C) closes it.
press "$(main_window)" ctrl+n
shows 'Add Paste Item...'
xdotool type --delay 40 'Not stored'
xdotool key Tab
xdotool type --delay 40 'Escape cancels the new item.'
shows 'Add Paste Item...' item-add
closes 'Add Paste Item...' Escape
press "$(main_window)" ctrl+s
shows 'Search Paste Items...'
xdotool type --delay 40 'Intra'
press "$(titled 'Search Paste Items...')" alt+s
shows 'Search Paste Items...' search
closes 'Search Paste Items...' alt+c

# 2. The first sample item (below the root and its first folder): Modify,
# then Item > Copy To and Item > Move To.
press "$(main_window)" Down Down ctrl+m
shows 'Edit Paste Item...' item-edit
closes 'Edit Paste Item...' Escape
choose alt+i c
shows 'Copy to Folder...' copy-to
closes 'Copy to Folder...' Escape
choose alt+i v
shows 'Move to Folder...' move-to
closes 'Move to Folder...' Escape

# 3. File > Export through Windows' own file dialog, then File > Import of
# the same file.
EXPORT='C:\vellumin-dialogs.vle'
export_file=$(winepath -u "$EXPORT")
rm -f "$export_file"
choose alt+f e
shows 'Select Export file'
sleep 0.5  # the file name field takes keys once the dialog has filled its view
xdotool type --delay 40 "$EXPORT"
xdotool key Return
shows 'Export Paste Items...'
wait_for 100 test -s "$export_file" || fail "no export file $EXPORT"
shows 'Export Paste Items...' export
closes 'Export Paste Items...' Escape
choose alt+f i
shows 'Select Import file'
sleep 0.5
xdotool type --delay 40 "$EXPORT"
xdotool key Return
shows 'Import Paste Items...' import
closes 'Import Paste Items...' Escape

# 4. Preferences: Add on the Tracking tab (Alt+K) and on the Pasting tab
# (Alt+P), each editor with its lists and value filled in; the pasting rule's
# key field (F4) opens the key editor, which takes Ctrl+V as its first key.
# The key fields show a caret while they have the focus.
choose alt+f p
shows 'Preferences...'
press "$(titled 'Preferences...')" alt+k alt+d
shows 'Edit Tracking Rule...'
xdotool key Down Tab Down Tab
xdotool type --delay 40 'Notepad'
shows 'Edit Tracking Rule...' tracking-rule
closes 'Edit Tracking Rule...' Escape
press "$(titled 'Preferences...')" alt+p alt+d
shows 'Edit Paste Rule...'
xdotool key Down Tab Down Tab
xdotool type --delay 40 'Notepad'
xdotool key alt+k
# The mnemonic clicks the radio button at the end of its 100 ms press
# animation, and that click enables the key field Tab goes to.
sleep 0.5
press "$(titled 'Edit Paste Rule...')" Tab
shows 'Edit Paste Rule...' pasting-rule
press "$(titled 'Edit Paste Rule...')" F4
shows 'Edit Keys...'
xdotool key alt+1 ctrl+v
shows 'Edit Keys...' keys
closes 'Edit Keys...' Escape
closes 'Edit Paste Rule...' Escape
closes 'Preferences...' Escape

# 5. Help > About.
choose alt+h a
shows 'About Kestrelay Vellumin...' about
closes 'About Kestrelay Vellumin...' Escape

# 6. File > Exit stores the library: the sample's three folders and five
# items, and the imported folder with the same five items; nothing else.
choose alt+f x
wait_for 100 bash -c "! kill -0 $PROGRAM 2>/dev/null" || fail "Exit did not end the program"
stored=$(wine reg query "$LIBRARY\\Folders" /s 2>/dev/null | tr -d '\r')
grep -qx '    Name    REG_SZ    Imported Items' <<<"$stored" || fail "the import stored no folder: $stored"
[ "$(grep -c '\\Folders\\f_[0-9]*$' <<<"$stored")" -eq 4 ] || fail "expected four folders: $stored"
[ "$(grep -c '\\i_[0-9]*$' <<<"$stored")" -eq 10 ] || fail "expected ten items: $stored"
if grep -q 'Not stored' <<<"$stored"; then fail "the cancelled new item was stored"; fi
# Copy To and Move To offer the root first: a cancel that acted put the item there.
if grep -q '\\Folders\\i_' <<<"$stored"; then fail "an item went to the root: $stored"; fi
# The export file: a line "Name;Kind;Value;" for each of the five items.
if ! grep -qF 'john.doe@example.com;1;John Doe - john.doe@example.com - http://www.example.com/;' \
  "$export_file" || [ "$(grep -c ';1;' "$export_file")" -ne 5 ]; then
  fail "the export file does not hold the five items: $(cat "$export_file")"
fi
echo "Wine dialogs: ok"
