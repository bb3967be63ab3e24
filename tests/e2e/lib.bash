# Shared helpers of the end-to-end scripts: each test gets the program, the
# inspection tool and this directory, and works in a fresh temporary directory.
set -u
ZAND=$1
INSPECT=$2
E2E=$3
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1
export XDG_CONFIG_HOME=$WORK/config
export ZANDORIUM_DATA=$WORK/no-data
FAILED=0

# The pictures the build made, where the program looks first.
use_pictures() { ln -s "$(dirname "$ZAND")/ZANDART.RSC" ZANDART.RSC; }

fail() {
  echo "FAIL: $*" >&2
  FAILED=1
}

# run NAME ARGS...: runs the program, keeping its status in $STATUS and its
# standard error in $WORK/NAME.err.
run() {
  local name=$1
  shift
  ZANDORIUM_TRACE=1 "$ZAND" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
  STATUS=$?
}

expect_status() {
  [ "$STATUS" = "$1" ] || fail "$2: exit status $STATUS, expected $1 ($(tail -n 3 "$WORK/$3.err" | tr '\n' ' '))"
}

# The screen steps a run went through, in order, as "0 1 2 ...".
steps() { grep -o 'step [0-7]' "$WORK/$1.err" | cut -d' ' -f2 | tr '\n' ' ' | sed 's/ $//'; }

script() { cat >"$WORK/$1"; }

finish() {
  [ "$FAILED" = 0 ] && echo "all checks passed"
  exit "$FAILED"
}
