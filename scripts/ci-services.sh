#!/usr/bin/env bash
# Starts and stops the private services that the tests talk to: a PostgreSQL
# cluster, a CUPS scheduler with queues that print into a folder, a pair
# of linked pseudo-terminals and an SMTP sink. Everything lives under one
# state folder and is stopped through the pid files written here, so the
# machine's own services are never touched.
#
#   scripts/ci-services.sh start   # (re)starts all, writes <state>/services.env
#   scripts/ci-services.sh stop    # stops whatever of ours still runs
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
state=${DALVEX_SERVICES_DIR:-$repo/build/services}

pg_bin=/usr/lib/postgresql/15/bin
# The Debian interpreter, not one from a version manager: aiosmtpd comes from Debian.
python=/usr/bin/python3
wait_seconds=30

# Paths inside the state folder, made absolute so that pid checks and the
# written environment do not depend on the caller's working directory.
use_state_dir() {
  state=$(cd "$state" && pwd -P)
  pg_dir=$state/pg
  cups_dir=$state/cups
  print_dir=$state/print
  mail_dir=$state/mail
}

log() { echo "ci-services: $*" >&2; }

fail() {
  log "$1"
  if [[ -n ${2:-} && -f $2 ]]; then
    tail -n 20 "$2" >&2
  fi
  exit 1
}

is_root() { ((EUID == 0)); }

# PostgreSQL refuses to run as root, so as root its tools run as postgres.
as_pg() {
  if is_root; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# First port from $1 upward that can be bound on 127.0.0.1.
free_port() {
  "$python" - "$1" <<'EOF'
import socket, sys
start = int(sys.argv[1])
for port in range(start, start + 200):
    with socket.socket() as s:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            s.bind(("127.0.0.1", port))
        except OSError:
            continue
        print(port)
        sys.exit(0)
sys.exit("no free port from %d" % start)
EOF
}

port_accepts() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# lpstat -r exits 0 either way; only its words tell.
cups_answers() { [[ $(lpstat -h "$1" -r 2>/dev/null) == "scheduler is running" ]]; }

# Runs "$@" until it succeeds or the wait is over.
wait_for() {
  local deadline=$((SECONDS + wait_seconds))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# A pid from one of our pid files counts only while its command line still
# names the state folder: a reused pid belongs to someone else.
is_ours() {
  local pid=$1
  local cmdline
  [[ $(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) =~ ^[^Z]$ ]] || return 1
  cmdline=$(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline") || return 1
  [[ $cmdline == *"$state"* ]]
}

stop_by_pidfile() {
  local name=$1 pidfile=$2 pid
  [[ -f $pidfile ]] || return 0
  pid=$(<"$pidfile")
  if [[ $pid =~ ^[0-9]+$ ]] && is_ours "$pid"; then
    log "stopping $name ($pid)"
    kill -TERM "$pid" 2>/dev/null || true
    local deadline=$((SECONDS + 10))
    while is_ours "$pid" && ((SECONDS < deadline)); do sleep 0.1; done
    if is_ours "$pid"; then
      kill -KILL "$pid" 2>/dev/null || true
    fi
  fi
  rm -f "$pidfile"
}

stop_postgres() {
  [[ -f $pg_dir/data/postmaster.pid ]] || return 0
  if as_pg "$pg_bin/pg_ctl" -D "$pg_dir/data" status >/dev/null 2>&1; then
    log "stopping postgresql"
    as_pg "$pg_bin/pg_ctl" -D "$pg_dir/data" stop -m fast -w >/dev/null
  fi
}

stop_all() {
  stop_by_pidfile smtp "$state/smtp.pid"
  stop_by_pidfile socat "$state/socat.pid"
  stop_by_pidfile cupsd "$cups_dir/cupsd.pid"
  stop_postgres
}

# Starts "$@" in the background with its output in a log, records its pid.
spawn() {
  local pidfile=$1 logfile=$2
  shift 2
  "$@" </dev/null >"$logfile" 2>&1 &
  echo $! >"$pidfile"
}

start_postgres() {
  local port=$1 data=$pg_dir/data
  rm -rf "$pg_dir"
  mkdir -p "$pg_dir/run"
  if is_root; then
    chown -R postgres:postgres "$pg_dir"
    runuser -u postgres -- test -w "$pg_dir" ||
      fail "postgres cannot reach $pg_dir; choose a DALVEX_SERVICES_DIR it can enter"
  fi
  # A fresh cluster each start: tests create their own databases and leftovers
  # from an earlier run must not collide with them.
  as_pg "$pg_bin/initdb" -D "$data" -U postgres --auth-local=trust --auth-host=trust \
    -E UTF8 --locale=C.UTF-8 --no-sync >"$pg_dir/initdb.log" 2>&1 ||
    fail "initdb failed" "$pg_dir/initdb.log"
  # Test data is thrown away, so durability is traded for speed.
  as_pg tee -a "$data/postgresql.conf" >/dev/null <<EOF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$pg_dir/run'
fsync = off
synchronous_commit = off
full_page_writes = off
EOF
  as_pg "$pg_bin/pg_ctl" -D "$data" -l "$pg_dir/server.log" -w -t "$wait_seconds" start >/dev/null ||
    fail "postgresql did not start" "$pg_dir/server.log"
  wait_for "$pg_bin/pg_isready" -h 127.0.0.1 -p "$port" -U postgres ||
    fail "postgresql does not answer on port $port" "$pg_dir/server.log"
}

# Our own backend: each job becomes <queue>-<job id>.pdf (.prn when the data
# is not PDF, such as raw receipt printer bytes) in the print folder.
write_backend() {
  local backend=$1
  cat >"$backend" <<EOF
#!/bin/sh
set -eu
out_dir=$(printf '%q' "$print_dir")
EOF
  cat >>"$backend" <<'EOF'
if [ $# -eq 0 ]; then
  echo 'file dalvexfile "Unknown" "Print into a folder"'
  exit 0
fi
part="$out_dir/.$PRINTER-$1.part"
if [ $# -ge 6 ]; then cat "$6" >"$part"; else cat >"$part"; fi
ext=prn
if [ "$(head -c 4 "$part")" = "%PDF" ]; then ext=pdf; fi
chmod 0644 "$part"
# Renamed when complete, so a reader never sees half a job.
mv "$part" "$out_dir/$PRINTER-$1.$ext"
EOF
  # Mode 0700 makes cupsd run it as root, which may write into our folder.
  chmod 0700 "$backend"
}

start_cups() {
  local port=$1 server=127.0.0.1:$1 bin=$cups_dir/bin
  rm -rf "$cups_dir" "$print_dir"
  mkdir -p "$cups_dir"/{etc,spool/tmp,cache,state,log,ssl} "$bin/backend" "$print_dir"
  # Filters and helpers come from the system; backends are ours alone.
  local sub
  for sub in cgi-bin daemon driver filter monitor notifier; do
    [[ -e /usr/lib/cups/$sub ]] && ln -s "/usr/lib/cups/$sub" "$bin/$sub"
  done
  write_backend "$bin/backend/dalvexfile"

  cat >"$cups_dir/cups-files.conf" <<EOF
ServerRoot $cups_dir/etc
RequestRoot $cups_dir/spool
TempDir $cups_dir/spool/tmp
CacheDir $cups_dir/cache
StateDir $cups_dir/state
ServerBin $bin
ServerKeychain $cups_dir/ssl
ErrorLog $cups_dir/log/error_log
AccessLog $cups_dir/log/access_log
PageLog $cups_dir/log/page_log
Printcap $cups_dir/printcap
EOF
  # Loopback only and nobody else on it, so no authentication.
  cat >"$cups_dir/cupsd.conf" <<EOF
Listen $server
LogLevel warn
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
PreserveJobFiles No
PreserveJobHistory No
<Location />
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  spawn "$cups_dir/cupsd.pid" "$cups_dir/log/cupsd.out" \
    cupsd -f -c "$cups_dir/cupsd.conf" -s "$cups_dir/cups-files.conf"
  wait_for cups_answers "$server" ||
    fail "cupsd does not answer on $server" "$cups_dir/log/error_log"
  local queue
  for queue in fis barkod mutfak1 mutfak2 mutfak3 mutfak4 mutfak5 kapali; do
    lpadmin -h "$server" -p "$queue" -E -v "dalvexfile:/$queue" >>"$cups_dir/log/lpadmin.log" 2>&1 ||
      fail "lpadmin could not add $queue" "$cups_dir/log/lpadmin.log"
    wait_for lpstat -h "$server" -a "$queue" ||
      fail "queue $queue does not accept jobs" "$cups_dir/log/error_log"
  done
  # A queue that refuses every job, as a printer taken out of service does.
  cupsreject -h "$server" kapali >>"$cups_dir/log/lpadmin.log" 2>&1 ||
    fail "cupsreject could not stop kapali" "$cups_dir/log/lpadmin.log"
}

start_pty_pair() {
  rm -f "$state/ttyA" "$state/ttyB"
  spawn "$state/socat.pid" "$state/socat.log" \
    socat -d -d "pty,raw,echo=0,link=$state/ttyA" "pty,raw,echo=0,link=$state/ttyB"
  wait_for test -e "$state/ttyA" -a -e "$state/ttyB" ||
    fail "socat made no pty pair" "$state/socat.log"
}

start_smtp() {
  local port=$1
  # Mailbox keeps each message as one file of a Maildir; it makes the
  # Maildir's folders only when the whole folder is missing, so they are made here.
  rm -rf "$mail_dir"
  mkdir -p "$mail_dir"/{cur,new,tmp}
  spawn "$state/smtp.pid" "$state/smtp.log" \
    "$python" -m aiosmtpd -n -u -l "127.0.0.1:$port" -c aiosmtpd.handlers.Mailbox "$mail_dir"
  wait_for port_accepts "$port" ||
    fail "smtp sink does not answer on port $port" "$state/smtp.log"
}

write_env() {
  local pg_port=$1 cups_port=$2 smtp_port=$3
  cat >"$state/services.env.part" <<EOF
export DALVEX_TEST_PGHOST=127.0.0.1
export DALVEX_TEST_PGPORT=$pg_port
export DALVEX_TEST_PGUSER=postgres
export CUPS_SERVER=127.0.0.1:$cups_port
export DALVEX_TEST_PRINT_DIR=$(printf '%q' "$print_dir")
export DALVEX_TEST_PTY_A=$(printf '%q' "$state/ttyA")
export DALVEX_TEST_PTY_B=$(printf '%q' "$state/ttyB")
export DALVEX_TEST_SMTP_HOST=127.0.0.1
export DALVEX_TEST_SMTP_PORT=$smtp_port
export DALVEX_TEST_MAIL_DIR=$(printf '%q' "$mail_dir")
EOF
  mv "$state/services.env.part" "$state/services.env"
}

on_start_exit() {
  local status=$?
  if ((status != 0)); then
    log "start failed; stopping what was started"
    stop_all || true
  fi
}

start() {
  mkdir -p "$state"
  use_state_dir
  stop_all
  rm -f "$state/services.env"
  trap on_start_exit EXIT

  local pg_port cups_port smtp_port
  pg_port=$(free_port 55432)
  start_postgres "$pg_port"
  cups_port=$(free_port 56631)
  start_cups "$cups_port"
  start_pty_pair
  smtp_port=$(free_port 52525)
  start_smtp "$smtp_port"
  write_env "$pg_port" "$cups_port" "$smtp_port"
  log "services up; source $state/services.env"
}

stop() {
  [[ -d $state ]] || return 0
  use_state_dir
  stop_all
}

case ${1:-} in
  start) start ;;
  stop) stop ;;
  *)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
