# A throwaway CUPS daemon on loopback for the printing tests: start_cupsd DIR
# starts it with a raw queue "zandtest" whose device writes to DIR/printed,
# exporting CUPS_SERVER; stop_cupsd ends it.
start_cupsd() {
  CUPSDIR=$1
  local port=$((20000 + RANDOM % 20000))
  mkdir -p "$CUPSDIR"/{spool/tmp,cache,log,state,run,ppd,bin/backend}
  # The queue's device: a backend of our own that appends each job to a file
  # (the scheduler's own file: device copies nothing for a raw queue).
  local d
  for d in filter daemon cgi-bin notifier monitor driver; do
    [ -e "/usr/lib/cups/$d" ] && ln -s "/usr/lib/cups/$d" "$CUPSDIR/bin/$d"
  done
  cat >"$CUPSDIR/bin/backend/zandfile" <<'BACKEND'
#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct zandfile "Unknown" "ZANDORIUM test output"'
  exit 0
fi
out=${DEVICE_URI#zandfile:}
if [ $# -ge 6 ]; then cat "$6" >>"$out"; else cat >>"$out"; fi
BACKEND
  # Owned by root and private: the scheduler runs it as root, so it may write
  # wherever the test keeps its output.
  chmod 700 "$CUPSDIR/bin/backend/zandfile"
  cat >"$CUPSDIR/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
LogLevel warn
WebInterface No
Browsing No
<Location />
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow from 127.0.0.1
  </Limit>
</Policy>
CONF
  cat >"$CUPSDIR/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $CUPSDIR
RequestRoot $CUPSDIR/spool
TempDir $CUPSDIR/spool/tmp
CacheDir $CUPSDIR/cache
StateDir $CUPSDIR/state
ErrorLog $CUPSDIR/log/error_log
AccessLog $CUPSDIR/log/access_log
PageLog $CUPSDIR/log/page_log
ServerBin $CUPSDIR/bin
DataDir /usr/share/cups
Group lp
CONF
  /usr/sbin/cupsd -f -c "$CUPSDIR/cupsd.conf" -s "$CUPSDIR/cups-files.conf" &
  CUPSD_PID=$!
  export CUPS_SERVER=127.0.0.1:$port
  for _ in $(seq 50); do
    lpstat -r >/dev/null 2>&1 && break
    sleep 0.1
  done
  lpstat -r >/dev/null 2>&1 || return 1
  touch "$CUPSDIR/printed"
  chmod 666 "$CUPSDIR/printed"
  lpadmin -p zandtest -E -v "zandfile:$CUPSDIR/printed" 2>/dev/null || return 1
  cupsenable zandtest 2>/dev/null || true
  cupsaccept zandtest 2>/dev/null || true
}

stop_cupsd() {
  [ -n "${CUPSD_PID:-}" ] && kill "$CUPSD_PID" 2>/dev/null && wait "$CUPSD_PID" 2>/dev/null
  CUPSD_PID=
}

# Waits until the queue has no job left.
wait_for_queue() {
  for _ in $(seq 100); do
    [ -z "$(lpstat -o zandtest 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  return 1
}
