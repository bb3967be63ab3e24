#!/bin/bash
# Desktop checks of the real backends: the SDL window under Xvfb, driven with
# real X key events (xdotool) and checked on screenshots (ImageMagick), and the
# text console in tmux, driven with send-keys and checked on capture-pane.
# Screens are compared with the headless harness's dumps of the same moments,
# so the checks hold whatever the screens show.
#
# apt packages: xvfb x11-utils xdotool imagemagick tmux python3 gcc libx11-dev
#
#   tests/desktop/run.sh [BUILD_DIR]        (default: build/release)
#   KEEP=1 tests/desktop/run.sh ...         keeps the screenshots and logs
#
# Prints one line per check and closes with "N passed, M failed"; exits 1 if
# anything failed.
set -u
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "${1:-$ROOT/build/release}" 2>/dev/null && pwd)
ZAND=$BUILD/zandorium
PASSED=0
FAILED=0
pass() {
  echo "ok   $1"
  PASSED=$((PASSED + 1))
}
fail() {
  echo "FAIL $1${2:+ ($2)}"
  FAILED=$((FAILED + 1))
}
finish() {
  echo "$PASSED passed, $FAILED failed"
  [ "$FAILED" = 0 ]
  exit $?
}

if [ ! -x "$ZAND" ]; then
  fail "no program at $ZAND: build it first"
  finish
fi
for tool in Xvfb xwininfo xdotool import convert compare tmux python3 cc; do
  command -v "$tool" >/dev/null || fail "$tool is missing (apt-get install xvfb x11-utils xdotool imagemagick tmux python3 gcc libx11-dev)"
done
[ "$FAILED" = 0 ] || finish

WORK=$(mktemp -d)
XVFB=
TMUX_SOCK=$WORK/tmux.sock
cleanup() {
  [ -n "${RUNNING:-}" ] && kill "$RUNNING" 2>/dev/null
  tmux -S "$TMUX_SOCK" kill-server 2>/dev/null
  [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null
  if [ -n "${KEEP:-}" ]; then echo "kept $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

export XDG_CONFIG_HOME=$WORK/config ZANDORIUM_DATA=$WORK/no-data SDL_AUDIODRIVER=dummy ZANDORIUM_TRACE=1
export LANG=C.UTF-8
unset WAYLAND_DISPLAY LC_ALL
cd "$WORK" || exit 1
cc -o "$WORK/wm_close" "$ROOT/tests/desktop/wm_close.c" -lX11 || fail "cannot build wm_close"

# until SECONDS COMMAND...: retries the command every 0.1 s.
until_ok() {
  local tenths=$(($1 * 10))
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
has() { grep -q -- "$2" "$1" 2>/dev/null; }

# ref NAME ARGS... < SCRIPT: the harness's dumps into $WORK/ref.
ref() {
  local name=$1
  shift
  cat >"$WORK/$name.script"
  ZANDORIUM_TRACE= "$ZAND" --headless "$WORK/$name.script" --dump "$WORK/ref" "$@" >/dev/null 2>&1
}

ref vga <<'EOF'
wait 2500ms
dump title
tap enter
wait 2500ms
dump intro
EOF
ref ega --adapter ega <<'EOF'
wait 2500ms
dump title-ega
EOF
ref console /t <<'EOF'
wait 1s
dump console-intro
tap enter
wait 1s
type "Hello, World"
wait 1s
dump console-question
ctrl h
wait 1s
dump console-help
EOF
ref fallback --adapter none <<'EOF'
wait 1s
dump console-fallback
EOF
for f in title.png intro.png title-ega.png console-intro.txt console-question.txt console-help.txt \
  console-fallback.txt; do
  [ -s "$WORK/ref/$f" ] || fail "the harness made no $f"
done

# ---- Installing ----------------------------------------------------------------
PREFIX=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$BUILD/CMakeCache.txt")
DEST=$WORK/dest
if DESTDIR=$DEST cmake --install "$BUILD" >"$WORK/install.log" 2>&1; then
  missing=
  for f in bin/zandorium bin/zandorium-inspect share/zandorium/ZANDART.RSC share/man/man6/zandorium.6 \
    share/applications/zandorium.desktop; do
    [ -s "$DEST$PREFIX/$f" ] || missing="$missing $f"
  done
  [ -z "$missing" ] && pass "cmake --install puts program, tool, pictures, man page and menu entry in place" ||
    fail "not installed:$missing"
  # The installed program finds its pictures where they were installed.
  grep -qa "$PREFIX/share/zandorium" "$DEST$PREFIX/bin/zandorium" &&
    mkdir -p "$WORK/elsewhere" && (cd "$WORK/elsewhere" &&
      printf 'wait 1s\n' >s && ZANDORIUM_DATA="$DEST$PREFIX/share/zandorium" \
      "$DEST$PREFIX/bin/zandorium" --headless s 2>&1 | grep -q "start-up: 640x480") &&
    pass "the installed program looks for ZANDART.RSC in the installed data directory" ||
    fail "the installed data directory"
  grep -q '^Terminal=false$' "$DEST$PREFIX/share/applications/zandorium.desktop" &&
    grep -q '^Categories=Game;$' "$DEST$PREFIX/share/applications/zandorium.desktop" &&
    pass "the menu entry runs without a terminal, among the games" || fail "the menu entry"
else
  fail "cmake --install" "$(tail -n 2 "$WORK/install.log")"
fi

# ---- The window --------------------------------------------------------------
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB=$!
until_ok 10 test -s "$WORK/display" || fail "Xvfb did not start" "$(tail -n 2 "$WORK/xvfb.log")"
export DISPLAY=":$(head -n 1 "$WORK/display")"

# start NAME ARGS...: runs the program in the background, without a terminal.
start() {
  local name=$1
  shift
  if [ -n "${RUNNING:-}" ]; then
    kill "$RUNNING" 2>/dev/null
    wait "$RUNNING" 2>/dev/null
  fi
  setsid "$ZAND" "$@" </dev/null >"$WORK/$name.out" 2>"$WORK/$name.err" &
  RUNNING=$!
  WIN=
  until_ok 10 find_window
}
find_window() {
  WIN=$(xdotool search --onlyvisible --name '^ZANDORIUM$' 2>/dev/null | head -n 1)
  [ -n "$WIN" ]
}
# key KEYS...: real key events (XTEST) to the window, which takes the focus first.
key() {
  xdotool windowfocus "$WIN" 2>/dev/null
  sleep 0.1
  xdotool key "$@"
}
gone() { [ ! -e "/proc/$1" ] || [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = Z ]; }
# ends NAME: the program ended within 5 s; its status in $STATUS.
ends() {
  STATUS=
  until_ok 5 gone "$RUNNING" || {
    kill "$RUNNING"
    wait "$RUNNING" 2>/dev/null
    RUNNING=
    return 1
  }
  wait "$RUNNING"
  STATUS=$?
  RUNNING=
}
geometry() { xdotool getwindowgeometry --shell "$WIN" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' '; }
# shot NAME: the window's part of the screen.
shot() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$WIN" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  import -window root "$WORK/root.png" &&
    convert "$WORK/root.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$WORK/$1.png"
}
# same_pixels SHOT REF: not one pixel differs.
same_pixels() { [ "$(compare -metric AE "$WORK/$1.png" "$WORK/ref/$2" null: 2>&1)" = 0 ]; }
shows() { shot "$1" && same_pixels "$1" "$2"; }
# near SHOT REF SIZE: the reference scaled to SIZE differs by under 4% RMS.
near() {
  convert "$WORK/ref/$2" -filter Triangle -resize "$3!" "$WORK/$2-$3.png" &&
    awk -v e="$(compare -metric RMSE "$WORK/$1.png" "$WORK/$2-$3.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')" \
      'BEGIN { exit !(e < 0.04) }'
}
max_value() { convert "$WORK/$1.png" -crop "$2" +repage -format '%[max]' info:; }
# cpu PID SECONDS: percent of a CPU the process used over that time.
cpu() {
  local a b
  a=$(awk '{ print $14 + $15 }' "/proc/$1/stat")
  sleep "$2"
  b=$(awk '{ print $14 + $15 }' "/proc/$1/stat")
  echo $(((b - a) * 100 / $(getconf CLK_TCK) / $2))
}

start vga
if [ -n "$WIN" ]; then
  pass "the window opens when the program switches to 640x480"
  [ "$(geometry)" = "WIDTH=640 HEIGHT=480 " ] && pass "it opens at 640x480" || fail "window size" "$(geometry)"
  has "$WORK/vga.err" "start-up: 640x480" && pass "detection answers VGA" || fail "start-up" "$(head -n 3 "$WORK/vga.err")"
  until_ok 5 shows title title.png && pass "the title shows pixel for pixel as the harness dumps it" ||
    fail "title screen" "$(compare -metric AE "$WORK/title.png" "$WORK/ref/title.png" null: 2>&1) pixels differ"
  load=$(cpu "$RUNNING" 2)
  [ "$load" -lt 5 ] && pass "a key wait sleeps (${load}% CPU)" || fail "a key wait takes ${load}% CPU"
  key Return
  until_ok 3 has "$WORK/vga.err" "step 1" && pass "Return reaches the program (step 1)" || fail "Return was not seen"
  until_ok 5 shows intro intro.png && pass "the introduction shows as the harness dumps it" || fail "introduction screen"
  xdotool windowsize "$WIN" 1000 600
  sleep 0.5
  if until_ok 3 bash -c "xdotool getwindowgeometry --shell $WIN | grep -q WIDTH=1000" && shot wide; then
    [ "$(max_value wide 100x600+0+0)" = 0 ] && [ "$(max_value wide 100x600+900+0)" = 0 ] &&
      pass "resized to 1000x600: black bars left and right" || fail "no black bars at 1000x600"
    convert "$WORK/wide.png" -crop 800x600+100+0 +repage "$WORK/wide-picture.png"
    near wide-picture intro.png 800x600 && pass "the picture stays 4:3 (800x600), scaled" ||
      fail "picture at 1000x600" "$(compare -metric RMSE "$WORK/wide-picture.png" "$WORK/intro.png-800x600.png" null: 2>&1)"
  else
    fail "the window did not take the size 1000x600"
  fi
  # Without a window manager the fullscreen switch only confuses the window's
  # size, so it comes last: the key must stay with the window.
  key F11
  sleep 0.7
  ! has "$WORK/vga.err" "step 2" && pass "F11 stays with the window" || fail "F11 reached the program"
  key ctrl+q
  ends vga && [ "$STATUS" = 0 ] && pass "Ctrl+Q ends the run with status 0" || fail "Ctrl+Q" "status ${STATUS:-still running}"
  has "$WORK/vga.err" "shut down" && pass "... through the program's shutdown" || fail "no shutdown traced"
else
  fail "no window appeared" "$(head -n 3 "$WORK/vga.err")"
fi

start close
if [ -n "$WIN" ]; then
  until_ok 5 shows close-title title.png
  "$WORK/wm_close" "$WIN"
  ends close && [ "$STATUS" = 0 ] && has "$WORK/close.err" "dialog 1" &&
    pass "the close button runs the exit dialog, status 0" || fail "close button" "status ${STATUS:-still running}"
else
  fail "no window for the close button"
fi

# to_cast NAME: from the title through the question to the cast's first frame.
# Each screen takes its key once its curtain is open.
next_step() {
  key Return && until_ok 6 has "$WORK/$1.err" "$2" && sleep 1.2
}
to_cast() {
  next_step "$1" "step 1" && next_step "$1" "step 2" && xdotool type --delay 60 "Rain" &&
    next_step "$1" "step 3" && next_step "$1" "step 4" && next_step "$1" "step 5" &&
    next_step "$1" "cast begins"
}
start cast
if [ -n "$WIN" ] && until_ok 5 shows cast-title title.png && to_cast cast; then
  sleep 0.5
  # Held past the typematic delay: its repeats are no presses of their own.
  xdotool keydown a
  sleep 1.2
  xdotool keyup a
  sleep 0.4
  xdotool key space
  sleep 0.6
  ! has "$WORK/cast.err" "cast 0x" && pass "two keystrokes cast four lines, repeats none" ||
    fail "the cast ended early"
  xdotool key Shift_L
  until_ok 3 has "$WORK/cast.err" "cast 0x" && pass "the third keystroke casts lines 5 and 6" ||
    fail "the cast did not end"
  until_ok 8 has "$WORK/cast.err" "step 7" && sleep 1.5 && key ctrl+q
  ends cast && [ "$STATUS" = 0 ] || fail "after the cast" "status ${STATUS:-still running}"
else
  fail "could not reach the cast in the window" "$(tail -n 2 "$WORK/cast.err" | tr '\n' ' ')"
fi

start castclose
if [ -n "$WIN" ] && until_ok 5 shows castclose-title title.png && to_cast castclose; then
  sleep 0.5
  "$WORK/wm_close" "$WIN"
  ends castclose && [ "$STATUS" = 0 ] && ! has "$WORK/castclose.err" "dialog 1" &&
    pass "the close button during the cast ends the run at once, status 0" ||
    fail "close during the cast" "status ${STATUS:-still running}"
else
  fail "could not reach the cast for the close button"
fi

# EGA, and no sound device at all: the run goes on in silence.
SDL_AUDIODRIVER=no-such-driver start ega --adapter ega
if [ -n "$WIN" ]; then
  has "$WORK/ega.err" "start-up: 640x350" && pass "--adapter ega gives 640x350" || fail "EGA start-up"
  [ "$(geometry)" = "WIDTH=640 HEIGHT=480 " ] && pass "640x350 opens at 4:3 too" || fail "EGA window" "$(geometry)"
  sleep 2.5
  shot ega && near ega title-ega.png 640x480 && pass "640x350 fills the window with tall pixels" ||
    fail "EGA picture" "$(compare -metric RMSE "$WORK/ega.png" "$WORK/title-ega.png-640x480.png" null: 2>&1)"
  key ctrl+q
  ends ega && [ "$STATUS" = 0 ] && pass "without a sound device the run ends normally" ||
    fail "no sound device" "status ${STATUS:-still running}"
else
  fail "no window without a sound device" "$(head -n 3 "$WORK/ega.err")"
fi

# /t with a display but no terminal: a message box says why, then status 1.
# (Its title is a UTF-8 name, which xdotool's search does not read.)
message_box() {
  local id
  for id in $(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "ZANDORIUM".*/\1/p'); do
    xwininfo -id "$id" | grep -q IsViewable && WIN=$((id)) && return 0
  done
  return 1
}
if [ -n "${RUNNING:-}" ]; then
  kill "$RUNNING" 2>/dev/null
  wait "$RUNNING" 2>/dev/null
fi
setsid "$ZAND" /t </dev/null >/dev/null 2>"$WORK/notty.err" &
RUNNING=$!
WIN=
if until_ok 10 message_box; then
  key Return
  ends notty && [ "$STATUS" = 1 ] && has "$WORK/notty.err" "needs a terminal" &&
    pass "/t without a terminal: a message, status 1" || fail "/t without a terminal" "status ${STATUS:-still running}"
else
  fail "/t without a terminal showed no message box" "$(head -n 3 "$WORK/notty.err")"
fi

env -u DISPLAY setsid "$ZAND" </dev/null >/dev/null 2>"$WORK/nothing.err"
STATUS=$?
[ "$STATUS" = 1 ] && has "$WORK/nothing.err" "no display" && has "$WORK/nothing.err" "no terminal" &&
  pass "neither display nor terminal: said so, status 1" || fail "neither display nor terminal" "status $STATUS"

# ---- The terminal ----------------------------------------------------------------
unset DISPLAY
T="tmux -u -S $TMUX_SOCK"
$T -f /dev/null new-session -d -s t -x 80 -y 25 "env PS1='$ ' bash --norc --noprofile" || fail "tmux did not start"
$T set -g status off
pane() { $T capture-pane -p -t t | sed 's/ *$//'; }
expect_text() { pane | grep -q -- "$1"; }
same_text() { diff <(pane) <(sed 's/ *$//' "$WORK/ref/$1") >/dev/null; }
typed() { $T send-keys -t t "$@"; }
# run_console NAME ARGS: the program in the foreground of the pane's shell, its
# pid in $WORK/NAME.pid; the status and the terminal settings before and after
# are kept by a plain sh, which goes on whatever signal ends the program.
cat >"$WORK/runz.sh" <<SH
#!/bin/sh
name=\$1
shift
stty -g >"$WORK/\$name.before"
sh -c 'echo \$\$ >"\$0"; exec "\$@"' "$WORK/\$name.pid" "$ZAND" "\$@" 2>"$WORK/\$name.err"
echo "status-\$name=\$?"
stty -g >"$WORK/\$name.after"
SH
chmod +x "$WORK/runz.sh"
run_console() {
  typed "clear; echo MARKER-$1; env ${RUN_ENV:-} $WORK/runz.sh $*" Enter
  until_ok 5 has "$WORK/$1.err" "step"
}
restored() {
  local name=$1
  until_ok 5 expect_text "status-$name=" || return 1
  until_ok 2 test -s "$WORK/$name.after" || return 1
  cmp -s "$WORK/$name.before" "$WORK/$name.after" &&
    [ "$($T display -p -t t '#{alternate_on} #{cursor_flag}')" = "0 1" ] && expect_text "MARKER-$name"
}
status_of() { pane | sed -n "s/^status-$1=//p"; }
typed "ulimit -c 0" Enter

run_console con /t
until_ok 3 same_text console-intro.txt && pass "the console shows as the harness dumps it" ||
  fail "console introduction" "$(diff <(pane) <(sed 's/ *$//' "$WORK/ref/console-intro.txt") | head -n 4 | tr '\n' ' ')"
load=$(cpu "$(cat "$WORK/con.pid")" 2)
[ "$load" -lt 5 ] && pass "a console key wait sleeps (${load}% CPU)" || fail "a console key wait takes ${load}% CPU"
typed Enter
until_ok 3 has "$WORK/con.err" "step 2" && pass "Enter reaches the program (step 2)" || fail "Enter in the terminal"
typed -l "Hello, World"
until_ok 3 same_text console-question.txt && pass "a burst of typed keys all arrive" ||
  fail "typing" "$(pane | grep -m1 Hello)"
typed C-h
until_ok 3 has "$WORK/con.err" "dialog 0" && until_ok 3 same_text console-help.txt &&
  pass "Ctrl+H opens the help" || fail "Ctrl+H"
typed Escape
until_ok 3 same_text console-question.txt && pass "a key closes the help" || fail "help did not close"
$T resize-window -t t -x 70 -y 20
until_ok 3 expect_text "needs a terminal of at least 80 columns and 25 lines" &&
  pass "a terminal below 80x25 asks to be enlarged" || fail "too small"
$T resize-window -t t -x 80 -y 25
until_ok 3 same_text console-question.txt && pass "enlarged again, the console is back" || fail "after the resize"
typed C-q
restored con && [ "$(status_of con)" = 0 ] && pass "Ctrl+Q ends with status 0 and the terminal restored" ||
  fail "Ctrl+Q in the terminal" "status $(status_of con), $($T display -p -t t '#{alternate_on} #{cursor_flag}')"

run_console fb
has "$WORK/fb.err" "console, reason 3" && until_ok 3 same_text console-fallback.txt &&
  pass "no display: the console with the start-up message" || fail "fall-back to the console"
typed Enter
until_ok 3 has "$WORK/fb.err" "step 1"
typed C-q
restored fb && pass "... and Ctrl+Q after it restores the terminal" || fail "terminal after the fall-back run"

# The chime through SDL's sound (its disk driver writes what the device
# would play): the console's question starts it, about two seconds of it.
RUN_ENV="SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$WORK/sound.raw" run_console snd /t
typed Enter
until_ok 3 has "$WORK/snd.err" "step 2"
sleep 3
typed C-q
restored snd || fail "terminal after the sound run"
python3 - "$WORK/sound.raw" <<'PY'
import array, sys
s = array.array("h", open(sys.argv[1], "rb").read())
loud = [max(abs(x) for x in s[i:i + 480]) > 1000 for i in range(0, len(s) - 480, 480)]
sys.exit(0 if 150 <= sum(loud) <= 230 else 1)  # 10 ms steps: 1.5 s to 2.3 s of sound
PY
[ $? = 0 ] && pass "the chime reaches the sound device" || fail "no chime on the sound device"

# No releases from tmux: six keystrokes, each half a press, cast six lines.
run_console tcast /t
typed Enter
until_ok 3 has "$WORK/tcast.err" "step 2" && typed -l "Rain" && typed Enter &&
  until_ok 3 has "$WORK/tcast.err" "step 5" && sleep 0.3 && typed Enter &&
  until_ok 3 has "$WORK/tcast.err" "cast begins"
for k in a b c d e; do
  sleep 0.3
  typed "$k"
done
sleep 0.5
if has "$WORK/tcast.err" "cast begins" && ! has "$WORK/tcast.err" "cast 0x"; then
  typed f
  until_ok 3 has "$WORK/tcast.err" "cast 0x" && pass "without releases six keystrokes cast six lines" ||
    fail "the sixth keystroke did not end the cast"
else
  fail "terminal cast" "$(tail -n 1 "$WORK/tcast.err")"
fi
until_ok 8 has "$WORK/tcast.err" "step 7" && typed C-q
restored tcast || fail "terminal after the cast"

# A terminal with the kitty protocol (simulated on a pseudo-terminal): the
# flags pushed on the alternate screen and popped before leaving it, true
# releases (three keystrokes cast six lines) and Ctrl with any key (Ctrl+.).
kitty_keys() {
  local p=$1 r=$2
  printf 'send \\x1b[%su\nsleep 0.25\nsend \\x1b[%s;%s:2u\nsleep 0.1\nsend \\x1b[%s;1:3u\nsleep 0.3\n' "$p" "$p" "$r" "$p"
}
{
  printf 'wait-trace step 1\nsleep 0.2\nsend \\x1b[13u\nsend \\x1b[13;1:3u\nwait-trace step 2\nsleep 0.2\n'
  printf 'send \\x1b[114u\nsend \\x1b[114;1:3u\nsend \\x1b[13u\nsend \\x1b[13;1:3u\nwait-trace step 5\nsleep 0.2\n'
  printf 'send \\x1b[13u\nsend \\x1b[13;1:3u\nwait-trace cast begins\nsleep 0.3\n'
  kitty_keys 32 1
  kitty_keys 57441 2
  printf 'absent cast 0x\n'
  kitty_keys 97 1
  printf 'wait-trace cast 0x\nwait-trace step 7\nsleep 0.3\n'
  printf 'send \\x1b[57442;5u\nsend \\x1b[46;5u\nsend \\x1b[46;5:3u\nsend \\x1b[57442;1:3u\n'
} >"$WORK/kitty.keys"
python3 "$ROOT/tests/desktop/kitty_term.py" "$WORK/kitty.log" "$WORK/kitty.err" "$ZAND" /t <"$WORK/kitty.keys"
STATUS=$?
python3 - "$WORK/kitty.log" <<'PY'
import sys
d = open(sys.argv[1], "rb").read()
at = lambda s: d.find(s)
last = lambda s: d.rfind(s)
ok = 0 <= at(b"\x1b[?1049h") < at(b"\x1b[>11u") and 0 <= last(b"\x1b[<u") < last(b"\x1b[?1049l")
sys.exit(0 if ok and b"\x1b[>4;2m" not in d else 1)
PY
[ $? = 0 ] && pass "kitty: flags pushed on the alternate screen, popped before leaving it" ||
  fail "kitty protocol sequences"
[ "$STATUS" != 97 ] && has "$WORK/kitty.err" "cast 0x" && pass "kitty: three keystrokes cast six lines" ||
  fail "kitty cast" "status $STATUS"
[ "$STATUS" = 0 ] && has "$WORK/kitty.err" "dialog 1" && pass "kitty: Ctrl+. ends the run, status 0" ||
  fail "kitty Ctrl+." "status $STATUS"

# Killed on a kitty terminal: the keyboard flags popped before the screen goes.
printf 'wait-trace step 1\nsleep 0.3\nkill TERM\n' >"$WORK/kitty-term.keys"
python3 "$ROOT/tests/desktop/kitty_term.py" "$WORK/kitty-term.log" "$WORK/kitty-term.err" "$ZAND" /t \
  <"$WORK/kitty-term.keys"
STATUS=$?
python3 - "$WORK/kitty-term.log" <<'PY'
import sys
d = open(sys.argv[1], "rb").read()
sys.exit(0 if 0 <= d.find(b"\x1b[>11u") < d.rfind(b"\x1b[<u") < d.rfind(b"\x1b[?1049l") else 1)
PY
[ $? = 0 ] && [ "$STATUS" = 143 ] && pass "kitty: SIGTERM pops the flags, then leaves the alternate screen" ||
  fail "kitty and SIGTERM" "status $STATUS"

# /v where no display can be reached: said so, status 1.
typed "clear; echo MARKER-nov; $WORK/runz.sh nov /v" Enter
until_ok 5 expect_text "status-nov=" && [ "$(status_of nov)" = 1 ] && has "$WORK/nov.err" "needs a display" &&
  pass "/v without a display: said so, status 1" || fail "/v without a display" "status $(status_of nov)"

# Stopped, the terminal is given back; continued, the console takes it again.
run_console stop /t
sleep 0.3
kill -TSTP "$(cat "$WORK/stop.pid")"
until_ok 3 bash -c "[ \"\$($T display -p -t t '#{alternate_on} #{cursor_flag}')\" = '0 1' ]" &&
  pass "SIGTSTP gives the terminal back while stopped" || fail "SIGTSTP"
kill -CONT "$(cat "$WORK/stop.pid")"
until_ok 3 same_text console-intro.txt && pass "SIGCONT takes it again and redraws the console" || fail "SIGCONT"
typed C-q
restored stop || fail "terminal after stop and continue"

for sig in TERM INT HUP SEGV ABRT; do
  run_console "sig$sig" /t
  sleep 0.3
  kill -"$sig" "$(cat "$WORK/sig$sig.pid")"
  want=$((128 + $(kill -l "$sig")))
  restored "sig$sig" && [ "$(status_of "sig$sig")" = "$want" ] &&
    pass "SIG$sig: the terminal restored, the signal's status" ||
    fail "SIG$sig" "status $(status_of "sig$sig"), $($T display -p -t t '#{alternate_on} #{cursor_flag}')"
done

finish
