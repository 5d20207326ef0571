#!/usr/bin/env bash
# Makes the user guide's pictures again (data/help/<en|zh>/img/*.png) from the real program:
# Tamsel runs under Xvfb against tamsel-station, in a throw-away program folder with a small
# profile table, records part of a simulated process and is photographed in each language.
# Needs: ./scripts/setup.sh done and a build in build/ (this script builds what it needs).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
DISPLAY_NO=${GUIDE_DISPLAY:-77}

for tool in xdotool optipng; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: ./scripts/setup.sh installs it" >&2; exit 1; }
done
[ "${GUIDE_SKIP_BUILD:-0}" = 1 ] || cmake --build build -j2 --target Tamsel tamsel-station >/dev/null

WORK=$(mktemp -d)
cleanup() {
  [ -n "${TAMSEL_PID:-}" ] && kill "$TAMSEL_PID" 2>/dev/null || true
  [ -n "${STATION_PID:-}" ] && kill "$STATION_PID" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  exec 9>&- 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb ":$DISPLAY_NO" -screen 0 1400x900x24 >/dev/null 2>&1 &
XVFB_PID=$!
export DISPLAY=":$DISPLAY_NO"
sleep 1

# A small profile table: two desoldering and one soldering row (208-byte records, GBK texts).
write_table() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
path, lang = sys.argv[1], sys.argv[2]
def text(s):
    b = s.encode("gbk")[:20]
    return bytes([len(b)]) + b + bytes(20 - len(b))
zh = lang == "zh"
rows = [
    ("MB-2040", "BGA U7", "拆焊" if zh else "Desoldering", 100, 150, 120, 50, 140, 183, 45, 195, 15, "IR", "2.5*10mm", "5.5*10mm"),
    ("MB-2040", "QFP U12", "焊接" if zh else "Soldering", 90, 140, 150, 60, 180, 217, 40, 235, 20, "IR", "2.0*10mm", "3.0*10mm"),
    ("PSU-310", "BGA U3", "拆焊" if zh else "Desoldering", 100, 160, 130, 45, 160, 217, 50, 230, 15, "Thermocouple", "4.0*10mm", "4.0*10mm"),
]
out = struct.pack("<H", len(rows))
for (board, comp, typ, T0, TB, T1, S1, T2, TL, S2, T3, S3, sensor, sx, sy) in rows:
    out += text(board) + text(comp) + text(typ)
    out += struct.pack("<9f", T0, TB, T1, T2, S1, TL, T3, S2, S3)
    out += text(sensor) + text("℃") + text("左上" if zh else "left up") + text(sx) + text(sy)
    out += bytes([0, 0, 128, 63])
open(path, "wb").write(out)
PY
}

# Every picture is an optimised PNG; windows are grabbed by their X id (no window manager runs,
# so dialogs have no title bar, and menus are driven with the mouse and the arrow keys).
png() { optipng -quiet -o2 "$1" 2>/dev/null || true; }
shoot() { import -display "$DISPLAY" -window root "$1"; png "$1"; }
shoot_window() { import -display "$DISPLAY" -window "$1" "$2"; png "$2"; }
crop() { convert "$1" -crop "$3" +repage "$2"; png "$2"; }

# The newest visible top-level window other than the main window: the dialog just opened.
dialog() {
  local w=""
  for _ in $(seq "${2:-50}"); do
    w=$(xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$WIN" | sort -n | tail -1 || true)
    [ -n "$w" ] && break
    sleep 0.1
  done
  [ -n "$w" ] || { echo "no dialog appeared ($1)" >&2; exit 1; }
  sleep 0.7
  echo "$w"
}
gone() { for _ in $(seq 30); do xdotool search --onlyvisible --name '.' | grep -qx "$1" || return 0; sleep 0.1; done; }
close_dialog() { xdotool key Escape; gone "$1"; sleep 0.3; }
# Opens the entry N of the menu whose title sits at x (the menu bar's y is 8).
menu() { xdotool mousemove "$1" 8 click 1; sleep 0.4; for _ in $(seq "$2"); do xdotool key Down; done; xdotool key Return; }

for lang in ${GUIDE_LANGS:-en zh}; do
  IMG=data/help/$lang/img
  # Where the menu titles, the "Process figures" tab, the "Process window..." button and the
  # help window's sixth link are in each language.
  if [ "$lang" = en ]; then
    COMM_X=107 OTHERS_X=309 HELP_X=420 FIGURES_TAB_X=472 PROCESS_WINDOW_DX=-40 HELP_LINK6_Y=218
  else
    COMM_X=75 OTHERS_X=190 HELP_X=265 FIGURES_TAB_X=275 PROCESS_WINDOW_DX=210 HELP_LINK6_Y=237
  fi
  PROG=$WORK/$lang
  mkdir -p "$PROG/data" "$PROG/file" "$WORK/sys-$lang"
  cp build/bin/Tamsel build/bin/libTamselcrc.so "$PROG/"
  cp -r build/bin/data/. "$PROG/data/"
  write_table "$PROG/data/model.irl" "$lang"
  LINK=$WORK/link-$lang
  # Quick upload with operator logins, so Begin on another row asks for the operator.
  printf '[Comm]\nBAUTRATE=0\n[Ports]\nCOM1=%s\n[Option]\nlanguage=%s\nintrals=0.5\nQuickUpdate=1\nChangePCBMode=1\nCurrentLc=0\n' \
    "$LINK" "$([ "$lang" = zh ] && echo 1 || echo 0)" > "$PROG/data/CommConfig.ini"
  printf '[IRPaswd]\ninistoin=0\n' > "$WORK/sys-$lang/IRpaswd.ini"

  mkfifo "$WORK/station-in-$lang"
  build/bin/tamsel-station --link "$LINK" --speed 8 < "$WORK/station-in-$lang" > "$WORK/station-$lang.log" &
  STATION_PID=$!
  exec 9>"$WORK/station-in-$lang"
  for _ in $(seq 50); do [ -e "$LINK" ] && break; sleep 0.1; done

  TAMSEL_SYSTEM_DIR=$WORK/sys-$lang "$PROG/Tamsel" >/dev/null 2>&1 &
  TAMSEL_PID=$!
  WIN=""
  for _ in $(seq 100); do
    WIN=$(xdotool search --name '^Tamsel' 2>/dev/null | head -1 || true)
    [ -n "$WIN" ] && break
    sleep 0.1
  done
  [ -n "$WIN" ] || { echo "Tamsel did not show its window" >&2; exit 1; }
  xdotool windowmove "$WIN" 0 0 windowsize "$WIN" 1400 900
  sleep 3

  # "Communication" > "IR protection": the login password window of the first start.
  menu "$COMM_X" 2
  D=$(dialog login-password); shoot_window "$D" "$IMG/login-password.png"; close_dialog "$D"

  # "Others" > "COM port setting", showing COM3 on its standard device.
  menu "$OTHERS_X" 1
  D=$(dialog com-port); xdotool key Down Down; sleep 0.5
  shoot_window "$D" "$IMG/com-port.png"; close_dialog "$D"

  # "Others" > "Options..." and its "Process window..." (the third button of the row above Ok;
  # a negative offset counts from the right edge).
  menu "$OTHERS_X" 2
  D=$(dialog options); shoot_window "$D" "$IMG/options.png"
  eval "$(xdotool getwindowgeometry --shell "$D")"
  PX=$((X + PROCESS_WINDOW_DX)); [ "$PROCESS_WINDOW_DX" -lt 0 ] && PX=$((PX + WIDTH))
  xdotool mousemove "$PX" $((Y + HEIGHT - 59)) click 1
  P=$(dialog process-window); shoot_window "$P" "$IMG/process-window.png"; close_dialog "$P"; close_dialog "$D"

  # Begin on another row than the station's: the operator login.
  xdotool mousemove 10 630 click 1; sleep 0.5
  xdotool mousemove 1299 848 click 1
  D=$(dialog login)
  xdotool type --delay 40 "1024"; xdotool key Tab; xdotool type --delay 40 "secret"; xdotool key Tab
  xdotool type --delay 40 "Li Wei"; xdotool key Tab; xdotool type --delay 40 "Rework"; sleep 0.5
  shoot_window "$D" "$IMG/login.png"; close_dialog "$D"
  xdotool mousemove 10 600 click 1; sleep 0.5

  # Record (the toolbar button) and the station's start key.
  xdotool mousemove 91 38 click 1
  echo start >&9
  sleep 20
  shoot "$IMG/main.png"
  crop "$IMG/main.png" "$IMG/profiles.png" 1400x330+0+570
  crop "$IMG/main.png" "$IMG/live.png" 202x826+1198+54

  # A double click on the chart gives it the whole window.
  xdotool mousemove 500 300 click --repeat 2 1
  sleep 1
  shoot "$IMG/record.png"
  xdotool mousemove 500 300 click --repeat 2 1
  sleep 1

  # The analysis cursor, analysis dots at the peak and on the cooling, the cursor left further on.
  sleep 15
  xdotool mousemove 199 38 click 1; sleep 0.3
  for x in 170 175; do xdotool mousemove $x 300; sleep 0.3; done
  xdotool mousemove 233 38 click 1; sleep 0.3
  for x in 230 235; do xdotool mousemove $x 300; sleep 0.3; done
  xdotool mousemove 233 38 click 1; sleep 0.3
  for x in 275 280; do xdotool mousemove $x 300; sleep 0.3; done
  sleep 0.5
  shoot "$WORK/analysis.png"
  crop "$WORK/analysis.png" "$IMG/analysis.png" 1190x530+0+0
  xdotool mousemove 199 38 click 1; sleep 0.3

  xdotool mousemove 91 38 click 1         # stop recording
  sleep 0.5
  xdotool mousemove 476 38 click 1        # Preview
  D=$(dialog preview); shoot_window "$D" "$IMG/preview.png"; close_dialog "$D"

  # The "Process figures" page (last: it widens the main window beyond the screen).
  xdotool mousemove "$FIGURES_TAB_X" 552 click 1; sleep 1
  shoot "$WORK/figures.png"
  crop "$WORK/figures.png" "$IMG/figures.png" 1236x345+0+535

  # A station that stops answering: after the greetings "MCU don't exist!", then the COM port window.
  echo "silent on" >&9
  menu "$COMM_X" 1; sleep 1; menu "$COMM_X" 1
  D=$(dialog no-station 600); shoot_window "$D" "$IMG/message.png"; close_dialog "$D"
  D=$(dialog com-port); close_dialog "$D"

  # "Help" > "Tamsel help": without a viewer on this display, the program's own help window.
  menu "$HELP_X" 1
  # Its sixth link, then a page back: the end of "Recording a process" with its picture.
  D=$(dialog help)
  xdotool mousemove 70 "$HELP_LINK6_Y" click 1; sleep 1
  xdotool mousemove 600 150 click 1; xdotool key Prior; sleep 1
  shoot_window "$D" "$IMG/help.png"

  # SIGTERM ends Tamsel as Exit does; a question box left open would keep it, so not for long.
  kill "$TAMSEL_PID" 2>/dev/null || true
  for _ in $(seq 30); do kill -0 "$TAMSEL_PID" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$TAMSEL_PID" 2>/dev/null || true; wait "$TAMSEL_PID" 2>/dev/null || true; TAMSEL_PID=""
  echo quit >&9; exec 9>&-
  wait "$STATION_PID" 2>/dev/null || true; STATION_PID=""
done
echo "pictures written to data/help/en/img and data/help/zh/img"
