#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A private CUPS scheduler for the tests, in a directory of its own under /tmp; nothing of
# the system's CUPS (/etc/cups, /var/spool/cups, /run/cups) is touched.
#
#   eval "$(scripts/cups-test-daemon.sh start)"   starts it and prints the export lines:
#       CUPS_SERVER                 its socket, for lp, lpadmin and libcups
#       VELLOTAGGER_TEST_CUPS_DIR   its directory; queues made with
#                                   lpadmin -p Q -v capture:$VELLOTAGGER_TEST_CUPS_DIR/out/Q.prn -m raw -E
#                                   append each job's bytes unchanged to that file
#       VELLOTAGGER_TEST_CUPSD_PID  the scheduler's process
#       VELLOTAGGER_TEST_PPD        a driver for queues that take PDF pages (cups-filters' PDF
#                                   printer): lpadmin -p Q -v capture:... -P "$VELLOTAGGER_TEST_PPD" -E;
#                                   such a capture holds a PJL header, then the PDF
#       VELLOTAGGER_TEST_IPP_URI    ipp://127.0.0.1:PORT/printers/vt-ipp: the scheduler listens
#                                   on a free loopback port too, so each of its queues stands
#                                   in for a driverless printer reached by its address
#   scripts/cups-test-daemon.sh stop               stops the one those variables name
#
# It also makes the raw queue "vt-default", the server's default destination, capturing to
# out/vt-default.prn, and the driver queue "vt-ipp", capturing to out/vt-ipp.prn.
#
# A queue made with -o printer-op-policy=vt-password takes a job only with a password; one
# made with -o printer-op-policy=vt-no-cancel lets no job of it be cancelled.
#
# The capture backend obeys two files beside a capture, for tests of failing printers:
# Q.prn.stderr is copied to its standard error (a line "STATE: +media-empty-error" sets a
# reason), and a number in Q.prn.exit is its exit code instead of printing (4 stops the
# queue, 5 cancels the job).
#
# It runs as any user: as root its children run as lp (the backend below as root), as anyone
# else they run as that user. cupsd, lpadmin and lpinfo live in /usr/sbin, which an ordinary
# user's PATH leaves out, so the script looks there too and, when it had to, prints a PATH
# with it for the tests, which run lpadmin themselves.
set -euo pipefail

path_before=$PATH
for sbin in /usr/sbin /sbin; do
  [[ ":$PATH:" == *":$sbin:"* ]] || PATH=$PATH:$sbin
done
export PATH

ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd

fail() {
  echo "$0: the private cupsd cannot run: $*" >&2
  exit 1
}

# A loopback port for the scheduler to listen on, outside the range the kernel hands out
# for outgoing connections; when something holds it already, start tries another.
random_port() {
  echo $((20000 + RANDOM % 12000))
}

make_directory() {
  local dir=$1
  chmod 755 "$dir" # the scheduler's children run as user lp and must reach the socket
  mkdir -p "$dir"/{spool/tmp,log,cache,state,ssl,out,bin/backend}
  chmod 1777 "$dir/out"

  # A raw queue cannot write to a file: device, so a private ServerBin holds a backend that
  # does; the system's helpers and the filters of driver queues are linked in beside it.
  local helper
  for helper in daemon notifier filter driver; do
    ln -s "/usr/lib/cups/$helper" "$dir/bin/$helper"
  done
  cat >"$dir/bin/backend/capture" <<'EOF'
#!/bin/sh
# Device URI capture:/abs/path appends each job's bytes unchanged to /abs/path.
[ $# -eq 0 ] && { echo 'direct capture "Unknown" "Capture to file (tests)"'; exit 0; }
out=${DEVICE_URI#capture:}
[ -f "$out.stderr" ] && cat -- "$out.stderr" >&2
[ -f "$out.exit" ] && exit "$(cat -- "$out.exit")"
if [ -n "${6:-}" ]; then cat -- "$6" >>"$out"; else cat >>"$out"; fi || exit 1
exit 0
EOF
  chmod 0700 "$dir/bin/backend/capture" # no group or other bits: the scheduler runs it as root

  cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir
ServerBin $dir/bin
DataDir /usr/share/cups
StateDir $dir/state
CacheDir $dir/cache
RequestRoot $dir/spool
TempDir $dir/spool/tmp
ServerKeychain $dir/ssl
Printcap $dir/printcap
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
FileDevice Yes
EOF
}

write_server_config() {
  local dir=$1 port=$2
  cat >"$dir/cupsd.conf" <<EOF
LogLevel info
# Every request in log/access_log, so that a test can tell what a program has asked.
AccessLogLevel all
MaxLogSize 0
FatalErrors config listen
Listen $dir/cups.sock
Listen 127.0.0.1:$port
Browsing Off
WebInterface No
# For a queue made with -o printer-op-policy=vt-password: jobs need a user name and password.
<Policy vt-password>
  <Limit Create-Job Print-Job Send-Document>
    AuthType Basic
    Require valid-user
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
# For a queue made with -o printer-op-policy=vt-no-cancel: no job of it can be cancelled.
<Policy vt-no-cancel>
  <Limit Cancel-Job>
    AuthType Basic
    Require user nobody-at-all
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
}

answers() {
  [[ "$(CUPS_SERVER=$1 lpstat -r 2>/dev/null)" == "scheduler is running" ]]
}

# cupsd logs each socket it has opened; a port that is taken it only logs as an error.
listens_on_port() {
  grep -qs "Listening to 127.0.0.1:$2 on fd" "$1/log/error_log"
}

# Starts the scheduler of dir and prints its pid once it answers on its socket and its port.
# A port that another process holds does not stop cupsd, which then listens on its socket
# alone: that fails with status 2, for start to try another port.
run_scheduler() {
  local dir=$1 port=$2
  rm -f "$dir/log/error_log" "$dir/log/stderr"
  cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >"$dir/log/stderr" 2>&1 &
  local pid=$!
  for _ in $(seq 200); do
    answers "$dir/cups.sock" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  local status=0
  if ! answers "$dir/cups.sock"; then
    status=1
  elif ! listens_on_port "$dir" "$port"; then
    status=2
  fi
  if ((status != 0)); then
    kill "$pid" 2>/dev/null || true
    return "$status"
  fi
  echo "$pid"
}

start() {
  for tool in cupsd lpadmin lpstat; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh test installs it)"
  done
  [[ -f $ppd ]] || fail "$ppd is missing (cups-filters; scripts/deps.sh test installs it)"
  local dir port pid=
  dir=$(mktemp -d /tmp/vellotagger-cups.XXXXXX)
  make_directory "$dir"
  export CUPS_SERVER="$dir/cups.sock"
  local status
  for _ in 1 2 3 4 5 6 7 8; do
    port=$(random_port)
    write_server_config "$dir" "$port"
    status=0
    pid=$(run_scheduler "$dir" "$port") || status=$?
    ((status == 0)) && break
    pid=
    ((status == 2)) || break # only a port held by another process is worth another try
  done
  if [[ -z "$pid" ]]; then
    # The scheduler's own words say why: what it wrote to stderr and the errors it logged.
    echo "$0: the private cupsd did not start; its files are in $dir:" >&2
    { cat "$dir/log/stderr"; grep -s '^E ' "$dir/log/error_log" || true; } | tail -n 20 | sed 's/^/  /' >&2
    exit 1
  fi
  local why
  if ! why=$(lpadmin -p vt-default -v "capture:$dir/out/vt-default.prn" -m raw -E 2>&1) ||
    ! why=$(lpadmin -d vt-default 2>&1) ||
    ! why=$(lpadmin -p vt-ipp -v "capture:$dir/out/vt-ipp.prn" -P "$ppd" -E 2>&1); then
    kill "$pid" 2>/dev/null || true
    fail "the private cupsd refused a queue: $why (its files are in $dir)"
  fi
  [[ "$PATH" == "$path_before" ]] || printf 'export PATH=%q\n' "$PATH"
  echo "export CUPS_SERVER=$dir/cups.sock"
  echo "export VELLOTAGGER_TEST_CUPS_DIR=$dir"
  echo "export VELLOTAGGER_TEST_CUPSD_PID=$pid"
  echo "export VELLOTAGGER_TEST_PPD=$ppd"
  echo "export VELLOTAGGER_TEST_IPP_URI=ipp://127.0.0.1:$port/printers/vt-ipp"
}

# Whether the process runs: it is there and no zombie. The scheduler, started in the
# background of a shell that has ended, is reaped by whoever adopted it, which may take its
# time; once it is a zombie it has finished with its files.
runs() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) && [[ ${stat#*) } != Z* ]]
}

stop() {
  local pid=${VELLOTAGGER_TEST_CUPSD_PID:-} dir=${VELLOTAGGER_TEST_CUPS_DIR:-}
  if [[ -n "$pid" ]]; then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 100); do runs "$pid" || break; sleep 0.05; done
  fi
  [[ "$dir" == /tmp/vellotagger-cups.* ]] && rm -rf "$dir"
  return 0
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
