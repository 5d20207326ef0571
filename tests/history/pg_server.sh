#!/bin/sh
# A PostgreSQL server of its own for the run history tests, in a scratch folder:
#   pg_server.sh start DIR   makes the cluster when DIR has none (user tamsel, the password
#                            in DIR/password), starts it on 127.0.0.1 and writes its port
#                            into DIR/port
#   pg_server.sh stop DIR    stops it; the files stay for a restart
#   pg_server.sh remove DIR  stops it and removes DIR
# PostgreSQL refuses to run as root, so as root the server runs as "nobody".
set -eu
action=$1
dir=$2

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
    as_server "$bindir/pg_ctl" -D "$dir/cluster" -m fast -w stop >/dev/null
  fi
}

case "$action" in
start)
  if [ ! -d "$dir/cluster" ]; then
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
    # A free port, chosen once, so a restart finds the server where the tests left it.
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])' >"$dir/port"
  fi
  stop
  port=$(cat "$dir/port")
  as_server "$bindir/pg_ctl" -D "$dir/cluster" -l "$dir/cluster/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=" start >/dev/null ||
    { cat "$dir/cluster/server.log" >&2; exit 1; }
  ;;
stop)
  stop
  ;;
remove)
  stop
  rm -rf "$dir"
  ;;
*)
  echo "usage: pg_server.sh start|stop|remove DIR" >&2
  exit 2
  ;;
esac
