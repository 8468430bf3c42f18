#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the server tests: `start DIR` makes one (its data in a
# fresh folder under /tmp, listening only on a socket there) and writes its URL to DIR/url;
# `stop DIR` ends it and removes both folders. PostgreSQL refuses to run as root, so under
# root it runs as the packaged postgres user, who may not be able to reach DIR (a build folder
# under /root, say): hence the data outside it.
set -euo pipefail
cmd=${1:?usage: pg_cluster.sh start|stop DIR}
dir=${2:?usage: pg_cluster.sh start|stop DIR}
bin=${AGENTE_PG_BIN:-/usr/lib/postgresql/15/bin}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop_cluster() {
  [ -f "$dir/cluster" ] || return 0
  local data
  data=$(cat "$dir/cluster")
  if [ -f "$data/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$data/data" -m immediate stop >/dev/null 2>&1 || true
  fi
  case "$data" in /tmp/agente-pg-*) rm -rf "$data" ;; esac
}

case "$cmd" in
  start)
    if [ ! -x "$bin/initdb" ]; then
      echo "pg_cluster: $bin/initdb not found (./dev deps installs postgresql-15)" >&2
      exit 1
    fi
    if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
      echo "pg_cluster: running as root and there is no postgres user to run the cluster" >&2
      exit 1
    fi
    stop_cluster
    rm -rf "$dir"
    mkdir -p "$dir"
    data=$(mktemp -d /tmp/agente-pg-XXXXXX)
    chmod 755 "$data"
    [ "$(id -u)" -eq 0 ] && chown postgres "$data"
    echo "$data" >"$dir/cluster"
    as_owner "$bin/initdb" -D "$data/data" -A trust -U agente -E UTF8 --locale=C --no-sync \
      >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    # Throwaway data: durability is traded for speed; the connection limit fits the parallel
    # test processes, each with its own pool.
    as_owner "$bin/pg_ctl" -D "$data/data" -l "$data/server.log" -w -t 60 \
      -o "-k $data -c listen_addresses= -c max_connections=600 -c fsync=off \
          -c synchronous_commit=off -c full_page_writes=off -c shared_buffers=64MB" \
      start >/dev/null || { cat "$data/server.log" >&2; exit 1; }
    echo "postgresql:///postgres?host=$data&user=agente" >"$dir/url"
    ;;
  stop)
    stop_cluster
    rm -rf "$dir"
    ;;
  *)
    echo "usage: pg_cluster.sh start|stop DIR" >&2
    exit 2
    ;;
esac
