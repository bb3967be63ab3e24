# The run loop: which screen steps run, with Enter struck once or twice, asking
# again, Ctrl+Q, and the console.
. "$(dirname "$0")/lib.bash"
use_pictures

# The cast and the way out of the reading, shared by the scripts below: three
# keystrokes, then F6 twice (Next to the main view, then Exit).
CAST='wait 2s
tap space
wait 300ms
tap space
wait 300ms
tap space
wait 2s'
LEAVE='tap f6
wait 1s
tap f6'

script plain.script <<SCRIPT
wait 2s
tap enter
wait 2s
tap enter
wait 2s
type "Where now?"
tap enter
wait 2s
tap enter
wait 2s
tap enter
wait 2s
tap enter
$CAST
$LEAVE
SCRIPT
run plain --headless plain.script
expect_status 0 "plain run" plain
[ "$(steps plain)" = "0 1 2 3 4 5 6 7" ] || fail "plain run went through: $(steps plain)"

# Enter twice on the title skips the introduction; twice after the question
# skips the two guidance screens.
script double.script <<SCRIPT
wait 2s
tap enter
tap enter
wait 2s
type "Where now?"
tap enter
tap enter
wait 2s
tap enter
$CAST
$LEAVE
SCRIPT
run double --headless double.script
expect_status 0 "double Enter run" double
[ "$(steps double)" = "0 2 5 6 7" ] || fail "double Enter went through: $(steps double)"

# Tab ends a wait like Enter but is not counted.
script tab.script <<SCRIPT
wait 2s
tap tab
tap tab
wait 2s
ctrl q
SCRIPT
run tab --headless tab.script
[ "$(steps tab)" = "0 1" ] || fail "Tab counted as Enter: $(steps tab)"

# Asking again runs another consultation.
script again.script <<SCRIPT
wait 2s
tap enter
tap enter
wait 2s
tap enter
tap enter
wait 2s
tap enter
$CAST
tap f6
wait 1s
tap enter
wait 2s
tap enter
tap enter
wait 2s
tap enter
$CAST
$LEAVE
SCRIPT
run again --headless again.script
expect_status 0 "ask again" again
[ "$(steps again)" = "0 2 5 6 7 2 5 6 7" ] || fail "ask again went through: $(steps again)"

# Ctrl+Q at a key wait ends the run at once, with the display back in text mode.
script quit.script <<'SCRIPT'
wait 2s
tap enter
wait 2s
ctrl q
SCRIPT
run quit --headless quit.script
expect_status 0 "Ctrl+Q" quit
[ "$(steps quit)" = "0 1" ] || fail "Ctrl+Q did not end the run in step 1: $(steps quit)"
grep -q "shut down" "$WORK/quit.err" || fail "Ctrl+Q did not shut down"

# Ctrl+Q while the curtain is closed does nothing; the run goes on.
script closed.script <<'SCRIPT'
wait 2s
tap enter
wait 100ms
ctrl q
wait 2s
ctrl q
SCRIPT
run closed --headless closed.script
expect_status 0 "Ctrl+Q while closed" closed
[ "$(steps closed)" = "0 1" ] || fail "Ctrl+Q while the curtain closed: $(steps closed)"

# /t runs on the console; the title and guidance steps show nothing there.
script console.script <<SCRIPT
wait 1s
tap enter
wait 1s
type "Where now?"
tap enter
wait 1s
tap enter
$CAST
wait 4s
$LEAVE
SCRIPT
run console --headless console.script /t
expect_status 0 "console run" console
grep -q "console, reason 0" "$WORK/console.err" || fail "/t did not choose the console"
[ "$(steps console)" = "0 1 2 3 4 5 6 7" ] || fail "console run went through: $(steps console)"

finish
