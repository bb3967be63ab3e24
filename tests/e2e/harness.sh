# The headless harness itself: options, exit statuses, scripts, dumps.
. "$(dirname "$0")/lib.bash"

run help --help
expect_status 0 "--help" help
grep -q -- '--headless SCRIPT' "$WORK/help.out" || fail "--help does not describe --headless"

run version --version
expect_status 0 "--version" version
grep -q '^zandorium [0-9]' "$WORK/version.out" || fail "--version prints no version"

run unknown --frobnicate
expect_status 2 "unknown option" unknown
grep -q "unknown option '--frobnicate'" "$WORK/unknown.err" || fail "unknown option not named"

# Script errors name the line.
printf 'wait 1s\npress nosuchkey\n' >bad-key.script
run badkey --headless bad-key.script
expect_status 2 "unknown key" badkey
grep -q "line 2: unknown key 'nosuchkey'" "$WORK/badkey.err" || fail "unknown key: $(cat "$WORK/badkey.err")"

printf '# fine\nwait 1 fortnight\n' >bad-wait.script
run badwait --headless bad-wait.script
expect_status 2 "bad duration" badwait
grep -q "line 2: bad duration" "$WORK/badwait.err" || fail "bad duration not reported"

run missing --headless no-such.script
expect_status 2 "missing script" missing
grep -q "cannot read the script" "$WORK/missing.err" || fail "missing script not reported"

# A script that runs out at a key wait ends with status 3, never hangs.
printf 'wait 1s\n' >short.script
run short --headless short.script /t
expect_status 3 "script used up" short
grep -q "script ended while the program waits" "$WORK/short.err" || fail "no message when the script runs out"

# A missing dump directory is created; a file in its way is refused.
printf 'wait 1s\ndump first\n' >dump.script
run dump --headless dump.script --dump made/here /t
expect_status 3 "dump run" dump
[ -f made/here/first.txt ] || fail "dump directory not created or dump not written"
[ "$(wc -l <made/here/first.txt)" = 25 ] || fail "console dump is not 25 lines"
touch afile
run dumpfile --headless dump.script --dump afile/sub /t
expect_status 2 "dump under a file" dumpfile
grep -q "not a directory" "$WORK/dumpfile.err" || fail "dump under a file not refused clearly"

# Dump names cannot reach outside the dump directory.
printf 'dump ../escape\n' >escape.script
run escape --headless escape.script /t
expect_status 2 "dump name with a path" escape

# The same script gives the same dumps byte for byte, planar screen included.
use_pictures
cat >same.script <<'SCRIPT'
wait 300ms
dump title
tap enter
wait 200ms
type "Is it time?"
dump typed
tap enter
SCRIPT
run same1 --headless same.script --dump one
run same2 --headless same.script --dump two
cmp -s one/title.png two/title.png && cmp -s one/typed.png two/typed.png || fail "dumps differ between two runs"
[ -f one/title.png ] || fail "planar dump is not a PNG"

# Options after the program argument are still the platform's.
run order --headless short.script /t --date 2024-02-29
expect_status 3 "options after the argument" order
run baddate --headless short.script --date 2023-02-29
expect_status 2 "impossible date" baddate

finish
