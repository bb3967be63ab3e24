# Whole consultations through the harness, on the console and the planar screen:
# a typed question, the cast, the reading, a look-up, help, the sound switch,
# asking again with the previous question, and Exit.
. "$(dirname "$0")/lib.bash"
use_pictures

CAST='wait 2s
tap space
wait 300ms
tap space
wait 300ms
tap space
wait 5s'

# The hexagram the run's cast gave, from its trace.
cast_word() { grep -o 'cast 0x[0-9A-F]*' "$WORK/$1.err" | tail -n 1 | cut -d' ' -f2; }
present_title() {
  local n
  n=$("$INSPECT" hexagram "$1" | cut -d' ' -f2)
  "$INSPECT" text $((n - 1)) | head -n 1
}
contains() { grep -qF -- "$2" "$1" || fail "$(basename "$1") does not show: $2"; }
white() { "$INSPECT" region "$1" "$2" "$3" "$4" "$5" | awk '$1 == "FFFFFF" { print $2 }'; }

# ---- The console -------------------------------------------------------------
script console.script <<SCRIPT
wait 1s
dump intro
tap enter
wait 1s
type "Should I move to the coast?"
wait 100ms
dump question
tap enter
wait 1s
dump instructions
tap enter
$CAST
dump reading
tap f6
wait 1s
dump menu
tap enter
wait 1s
dump again
tap enter
wait 1s
tap enter
$CAST
tap f6
wait 1s
tap f6
SCRIPT
run console --headless console.script --dump c /t
expect_status 0 "console consultation" console
contains c/intro.txt "Welcome to ZANDORIUM."
contains c/question.txt "Type your question and press Enter:"
contains c/question.txt "Should I move to the coast?"
contains c/instructions.txt "six times"
w=$(cast_word console)
[ -n "$w" ] || fail "no cast in the console run"
contains c/reading.txt "$(present_title "$(grep -o 'cast 0x[0-9A-F]*' "$WORK/console.err" | head -n 1 | cut -d' ' -f2)")"
contains c/reading.txt "F1 Print"
contains c/menu.txt "F1 Ask again"
contains c/menu.txt "F6 Exit"
# Asking again shows the previous question for editing.
contains c/again.txt "Should I move to the coast?"

# ---- A look-up by number, after refused entries ------------------------------
script lookup.script <<'SCRIPT'
wait 1s
tap enter
wait 1s
type "abc"
ctrl f
wait 500ms
dump field
type "0"
tap enter
type "65"
tap enter
type "4a"
tap enter
tap enter
wait 300ms
dump still
type "7"
tap enter
wait 2s
dump reading
tap f6
wait 1s
tap f6
SCRIPT
run lookup --headless lookup.script --dump l /t
expect_status 0 "look-up" lookup
contains l/field.txt "1 to 64"
contains l/still.txt "1 to 64"
contains l/reading.txt "7. Shih / The Army"
contains l/reading.txt "+++"
[ "$(steps lookup)" = "0 1 2 7" ] || fail "a look-up still ran: $(steps lookup)"

# Esc in the look-up field goes back to the question, its text intact.
script cancel.script <<'SCRIPT'
wait 1s
tap enter
wait 1s
type "abc"
ctrl f
wait 500ms
tap esc
wait 300ms
dump back
ctrl q
SCRIPT
run cancel --headless cancel.script --dump l /t
contains l/back.txt "abc"
grep -q "1 to 64" l/back.txt && fail "the look-up dialog stayed open after Esc"

# ---- Help on the question and on the cast instructions ------------------------
script help.script <<SCRIPT
wait 1s
tap enter
wait 1s
type "Is it time?"
ctrl h
wait 300ms
dump help
tap space
wait 300ms
dump question
tap enter
wait 1s
ctrl h
wait 300ms
dump casthelp
tap space
$CAST
dump reading
ctrl q
SCRIPT
run help --headless help.script --dump h /t
contains h/help.txt "Ctrl+F"
contains h/question.txt "Is it time?"
grep -q "Ctrl+F" h/question.txt && fail "the help dialog did not close"
grep -q "press and each release" h/casthelp.txt || contains h/casthelp.txt "release"
# The help's key started the cast: no further key at the instructions.
grep -q "cast begins" "$WORK/help.err" || fail "the cast did not begin after the help on the instructions"

# ---- The sound switch is remembered -------------------------------------------
script sound.script <<'SCRIPT'
wait 1s
ctrl 0
wait 200ms
ctrl q
SCRIPT
run sound --headless sound.script /t
[ "$(od -An -tu1 "$XDG_CONFIG_HOME/zandorium/sound" | tr -d ' ')" = 0 ] || fail "Ctrl+0 did not store sound off"
sed -i 's/ctrl 0/ctrl 5/' sound.script
run sound2 --headless sound.script /t
[ "$(od -An -tu1 "$XDG_CONFIG_HOME/zandorium/sound" | tr -d ' ')" = 1 ] || fail "Ctrl+5 did not store sound on"

# ---- The planar screens ---------------------------------------------------------
for adapter in vga ega; do
  script planar.script <<SCRIPT
wait 2s
tap enter
wait 2s
dump intro
tap enter
wait 2s
type "Should I move to the coast?"
tap enter
wait 2s
tap enter
wait 2s
tap enter
wait 2s
dump instructions
tap enter
$CAST
dump reading
tap f6
wait 1s
dump menu
tap f6
SCRIPT
  run planar-$adapter --headless planar.script --dump p-$adapter --adapter $adapter
  expect_status 0 "planar consultation ($adapter)" planar-$adapter
  [ "$(steps planar-$adapter)" = "0 1 2 3 4 5 6 7" ] || fail "$adapter run went through: $(steps planar-$adapter)"
done
# On the 640x480 screen the overlay is white in set 1: the reading's text in its
# window, its key bar, and the figure; the main menu has no figure.
[ "$(white p-vga/reading.png 120 76 400 285)" -gt 3000 ] || fail "no text in the reading window"
[ "$(white p-vga/reading.png 88 399 528 57)" -gt 1000 ] || fail "no key bar"
[ "$(white p-vga/reading.png 24 393 40 42)" -gt 100 ] || fail "no hexagram figure"
[ -z "$(white p-vga/menu.png 24 393 40 42)" ] || fail "the main menu still shows the figure"
# The introduction's black text on its grey panel, the 640x350 screen included.
"$INSPECT" region p-vga/intro.png 160 95 328 285 | grep -q '^000000' || fail "no text on the introduction"
"$INSPECT" region p-ega/intro.png 160 70 328 200 | grep -q '^000000' || fail "no text on the 640x350 introduction"

finish
