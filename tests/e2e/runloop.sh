# The run loop: which screen steps run, with Enter struck once or twice.
. "$(dirname "$0")/lib.bash"
touch ZANDART.RSC

# One Enter at each wait: every step, then step 7 answered "no" ends the run.
script plain.script <<'SCRIPT'
wait 1s
tap enter
wait 1s
tap enter
wait 1s
type "Where now?"
tap enter
wait 1s
tap enter
wait 1s
tap enter
wait 1s
tap enter
wait 1s
tap n
SCRIPT
run plain --headless plain.script
expect_status 0 "plain run" plain
[ "$(steps plain)" = "0 1 2 3 4 5 6 7" ] || fail "plain run went through: $(steps plain)"

# Enter twice on the title skips the introduction; twice after the question
# skips the two guidance screens.
script double.script <<'SCRIPT'
wait 1s
tap enter
tap enter
wait 1s
type "Where now?"
tap enter
tap enter
wait 1s
tap enter
wait 1s
tap n
SCRIPT
run double --headless double.script
expect_status 0 "double Enter run" double
[ "$(steps double)" = "0 2 5 6 7" ] || fail "double Enter went through: $(steps double)"

# Tab ends a wait like Enter but is not counted.
script tab.script <<'SCRIPT'
wait 1s
tap tab
tap tab
wait 1s
tap enter
wait 1s
tap n
SCRIPT
run tab --headless tab.script
[ "$(steps tab | cut -d' ' -f1-3)" = "0 1 2" ] || fail "Tab counted as Enter: $(steps tab)"

# Asking again runs another consultation.
script again.script <<'SCRIPT'
wait 1s
tap enter
tap enter
wait 1s
tap enter
tap enter
wait 1s
tap enter
wait 1s
tap y
wait 1s
tap enter
tap enter
wait 1s
tap enter
wait 1s
tap n
SCRIPT
run again --headless again.script
expect_status 0 "ask again" again
[ "$(steps again)" = "0 2 5 6 7 2 5 6 7" ] || fail "ask again went through: $(steps again)"

# Ctrl+Q at a key wait ends the run at once, with the display back in text mode.
script quit.script <<'SCRIPT'
wait 1s
tap enter
wait 1s
ctrl q
SCRIPT
run quit --headless quit.script
expect_status 0 "Ctrl+Q" quit
[ "$(steps quit)" = "0 1" ] || fail "Ctrl+Q did not end the run in step 1: $(steps quit)"
grep -q "shut down" "$WORK/quit.err" || fail "Ctrl+Q did not shut down"

# /t runs on the console; the title and guidance steps show nothing there.
script console.script <<'SCRIPT'
wait 1s
tap enter
wait 1s
tap enter
wait 1s
tap enter
wait 1s
tap n
SCRIPT
run console --headless console.script /t
expect_status 0 "console run" console
grep -q "console, reason 0" "$WORK/console.err" || fail "/t did not choose the console"

finish
