#!/bin/sh
# A PostgreSQL server of its own for one run history test program, in a scratch folder:
#   pg_server.sh start DIR [OWNER]  makes the cluster when DIR has none (user tamsel, the
#                                   password in DIR/password), starts it on 127.0.0.1 and
#                                   writes its port into DIR/port. With OWNER (a process id)
#                                   the server is stopped and DIR removed once that process
#                                   has ended, even when it crashed.
#   pg_server.sh stop DIR           stops it; the files stay for a restart on the same port
#   pg_server.sh remove DIR         stops it and removes DIR
# Every test program has its own folder and port, so test programs run side by side (two
# ctest runs in one build folder included) never stop or remove each other's server.
# PostgreSQL refuses to run as root, so as root the server runs as "nobody".
set -eu
action=$1
dir=$2
script=$0

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "pg_server.sh: no PostgreSQL server installed (scripts/setup.sh installs postgresql)" >&2
  exit 1
fi

as_server() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

stop() {
  if [ -f "$dir/cluster/postmaster.pid" ]; then
    as_server "$bindir/pg_ctl" -D "$dir/cluster" -m fast -w -t 60 stop >/dev/null
  fi
}

# A free port below the kernel's range for outgoing connections: no client socket takes it
# while the server is stopped, and a client retrying a stopped server never connects to itself.
free_port() {
  python3 - <<'EOF'
import random, socket
low = int(open("/proc/sys/net/ipv4/ip_local_port_range").read().split()[0])
for _ in range(200):
    port = random.randrange(20000, max(20001, min(low, 32768)))
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", port))
    except OSError:
        continue
    finally:
        s.close()
    print(port)
    break
EOF
}

run_server() {
  port=$(cat "$dir/port")
  as_server "$bindir/pg_ctl" -D "$dir/cluster" -l "$dir/cluster/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=" start >/dev/null
}

case "$action" in
start)
  fresh=no
  if [ ! -d "$dir/cluster" ]; then
    fresh=yes
    rm -rf "$dir"
    mkdir -p "$dir"
    printf 'history-test\n' >"$dir/pwfile"
    printf 'history-test\n' >"$dir/password"
    chmod 600 "$dir/password"
    if [ "$(id -u)" -eq 0 ]; then
      chown nobody "$dir" "$dir/pwfile"
    fi
    as_server "$bindir/initdb" -D "$dir/cluster" -U tamsel --pwfile="$dir/pwfile" \
      -A scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    free_port >"$dir/port"
  fi
  stop
  # A new cluster whose port was taken between the choice and the start gets another one; a
  # restarted server keeps its port, since the tests' connections know it.
  tries=1
  [ "$fresh" = yes ] && tries=5
  until run_server; do
    tries=$((tries - 1))
    if [ "$tries" -le 0 ]; then
      cat "$dir/cluster/server.log" >&2
      exit 1
    fi
    free_port >"$dir/port"
  done
  if [ "$#" -ge 3 ] && [ "$fresh" = yes ]; then
    owner=$3
    setsid sh -c 'tail --pid="$1" -f /dev/null; sh "$2" remove "$3"' watchdog "$owner" "$script" "$dir" \
      </dev/null >/dev/null 2>&1 &
  fi
  ;;
stop)
  stop
  ;;
remove)
  stop
  rm -rf "$dir"
  ;;
*)
  echo "usage: pg_server.sh start|stop|remove DIR [OWNER]" >&2
  exit 2
  ;;
esac
