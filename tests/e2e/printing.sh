# Saving and printing a reading: the saved file's format, the save dialog's
# errors, printing to a path, to a failing device, and through a real CUPS
# daemon on loopback (started here, stopped at the end).
. "$(dirname "$0")/lib.bash"
. "$E2E/../cups/cupsd.sh"
use_pictures

# A consultation with a fixed cast (the harness's clock is exact), then $1 in
# the reading.
consult() {
  cat <<SCRIPT
wait 1s
tap enter
wait 1s
type "Shall I plant the garden?"
tap enter
wait 1s
tap enter
wait 2s
tap space
wait 313ms
tap space
wait 457ms
tap space
wait 5s
$1
wait 1s
tap f6
wait 1s
tap f6
SCRIPT
}

# ---- Saving ------------------------------------------------------------------
consult 'tap f5
wait 500ms
type "reading.txt"
tap enter
wait 500ms' >save.script
run save --headless save.script --date 1973-09-05 /t
expect_status 0 "save" save
[ -f READING.TXT ] || fail "the reading was not saved as READING.TXT"
head -c 200 READING.TXT | tr -d '\r' | grep -q "^ *ZANDORIUM$" || fail "no title in the saved file"
grep -q "Wed, Sep 05, 1973" READING.TXT || fail "no date in the saved file"
grep -q "Question:" READING.TXT && grep -q "Shall I plant the garden?" READING.TXT || fail "no question in the saved file"
[ "$(head -n 1 READING.TXT | od -An -c | tr -s ' ' | tail -c 8)" != "" ] || true
grep -q $'\r$' READING.TXT || fail "lines do not end in CR LF"
info=$("$INSPECT" text 66 | head -n 1)
grep -qF "$info" READING.TXT && fail "the info part was saved"

# The same name again: refused, the file untouched; A gives up.
cp READING.TXT before.txt
consult 'tap f5
wait 500ms
type "reading.txt"
tap enter
wait 500ms
dump exists
tap a
wait 500ms' >again.script
run again --headless again.script --dump d /t
grep -q "never overwritten" d/exists.txt || fail "an existing file was not refused"
cmp -s READING.TXT before.txt || fail "an existing file was changed"

# A directory that does not exist, and a drive that is not ready.
consult 'tap f5
wait 500ms
type "nowhere\\x.txt"
tap enter
wait 500ms
dump nodir
tap r
wait 300ms
type "a:notes"
tap enter
wait 500ms
dump drive
tap a
wait 500ms' >errors.script
run errors --headless errors.script --dump d /t
grep -q "directory does not exist" d/nodir.txt || fail "no error for a missing directory"
grep -q "drive is not ready" d/drive.txt || fail "no error for drive A:"

# The same reading saved from the console and from both planar screens: the same bytes.
for mode in /t /v /e; do
  # The console has no title screen: one Enter passes its introduction.
  [ "$mode" = /t ] && skip="tap enter" || skip=$'tap enter\ntap enter'
  cat >lookup-save.script <<SCRIPT
wait 2s
$skip
wait 2s
ctrl f
wait 500ms
type "7"
tap enter
wait 3s
tap f5
wait 500ms
type "seven.txt"
tap enter
wait 1s
tap f6
wait 1s
tap f6
SCRIPT
  rm -f SEVEN.TXT
  run "lookup-save-${mode#/}" --headless lookup-save.script --date 2026-12-22 "$mode"
  [ -f SEVEN.TXT ] || fail "no file saved on $mode"
  mv SEVEN.TXT "seven${mode#/}.txt" 2>/dev/null
done
cmp -s sevent.txt sevenv.txt && cmp -s sevent.txt sevene.txt || fail "saving differs between the console and the planar screens"
grep -q "7. Shih / The Army" sevent.txt || fail "the looked-up reading was not saved"

# ---- Printing to a path ------------------------------------------------------
consult 'tap f1
wait 500ms
tap y
wait 1s' >print.script
run printpath --headless print.script --date 1973-09-05 --printer "$WORK/printout.prn" /t
expect_status 0 "print to a path" printpath
cmp -s printout.prn READING.TXT || fail "the printout differs from the saved reading"

# A device that fails: the error is offered for retry or abort.
consult 'tap f1
wait 500ms
tap y
wait 500ms
dump failing
tap x
tap r
wait 500ms
dump retried
tap a
wait 500ms' >fail.script
run failing --headless fail.script --dump d --printer /dev/full /t
expect_status 0 "failing printer" failing
grep -q "not ready" d/failing.txt || fail "no device error for a failing printer"
grep -q "not ready" d/retried.txt || fail "the retry did not ask again"

# ---- Printing through CUPS ----------------------------------------------------
if ! start_cupsd "$WORK/cups"; then
  fail "cupsd could not be started for the CUPS test (see $WORK/cups/log)"
  stop_cupsd
  finish
fi
run printcups --headless print.script --date 1973-09-05 --printer zandtest /t
expect_status 0 "print through CUPS" printcups
wait_for_queue || fail "the CUPS job did not finish"
sleep 0.3
cmp -s "$WORK/cups/printed" READING.TXT || fail "the CUPS printout differs from the saved reading ($(wc -c <"$WORK/cups/printed") bytes)"

# A paused queue takes the job and holds it: the user is told.
cupsdisable zandtest
consult 'tap f1
wait 500ms
tap y
wait 1s
dump held
tap space
wait 500ms' >held.script
run held --headless held.script --dump d --printer zandtest /t
grep -q "paused" d/held.txt || fail "a held job was not reported"
cupsenable zandtest

# No such queue: a device error, then abort.
run noqueue --headless fail.script --dump q --printer no-such-queue /t
grep -q "not ready" q/failing.txt || fail "no device error for a missing queue"
stop_cupsd
finish
