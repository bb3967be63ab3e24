# zandorium-inspect's hexagram and look-up commands.
. "$(dirname "$0")/lib.bash"

check() {
  local got
  got=$("$INSPECT" "$@" 2>&1)
  [ "$got" = "$EXPECTED" ] || fail "inspect $*: '$got', expected '$EXPECTED'"
}
EXPECTED="present 3 future 3 changing 0" check hexagram 0xBFB
EXPECTED="present 1 future 2 changing 6" check hexagram 0
EXPECTED="present 2 future 1 changing 6" check hexagram 1365
EXPECTED="cast 0xBFB" check lookup 3
EXPECTED="cast 0xAAA" check lookup 1
EXPECTED="cast 0xFFF" check lookup 2
"$INSPECT" lookup 65 >/dev/null 2>&1 && fail "lookup 65 accepted"
"$INSPECT" hexagram 0x1000 >/dev/null 2>&1 && fail "a 13-bit cast word accepted"
"$INSPECT" >/dev/null 2>&1; [ $? = 2 ] || fail "no command: not a usage error"
# The reading command: the indices, then the text; a look-up has no future part.
first=$("$INSPECT" reading 0xBFB --lookup | head -n 1)
case "$first" in "ChangesStart "*" FutureStart 0 FutureEnd 0 ReadingEnd "*) ;; *) fail "reading --lookup: $first" ;; esac
"$INSPECT" reading 0xBFB --lookup | sed -n 2p | grep -qx "3. Chun / Difficulty at the Beginning" || fail "reading does not start with the title"
"$INSPECT" text 2 | head -n 1 | grep -qx "3. Chun / Difficulty at the Beginning" || fail "text 2"
"$INSPECT" text 2 3 | sed -n 3p | grep -q "^Nine in the first place" || fail "text 2 3 is not line 1"
# The cell command: the given "A" glyph.
"$INSPECT" cell 65 | head -n 2 | tr '\n' ' ' | grep -qx "cell 0x0D41 width 13 .......###... " || fail "cell 65: $("$INSPECT" cell 65 | head -n 2)"
[ "$("$INSPECT" cell 65 | wc -l)" = 20 ] || fail "cell prints 19 glyph rows"
finish
