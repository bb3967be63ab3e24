#!/bin/sh
# Installs what a Debian 12 machine lacks to build, run and test ZANDORIUM.
# Runs apt-get as root, or through sudo; does nothing when all is there.
set -e
PACKAGES="build-essential cmake pkg-config libpng-dev libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libncurses-dev libcups2-dev hunspell hunspell-en-us cups-daemon cups-client"
[ "$#" -gt 0 ] && PACKAGES="$PACKAGES $*"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then SUDO=""; elif command -v sudo >/dev/null; then SUDO=sudo; else
  echo "install-deps: need root or sudo to install:$missing" >&2
  exit 1
fi
echo "install-deps: installing$missing"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
