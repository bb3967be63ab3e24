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
finish
