#!/usr/bin/env bash
# Four agente-server processes against one (and two between), on one PostgreSQL: a logged-in
# player's mission state (get_estado_missao_utilizador) in requests a second. Each process has
# two cores of its own (taskset), the database four, the load (four wrk, one thread each) three
# others, so the parts do not take each other's cores. Beside each figure, the CPU each part
# used (seconds of CPU per second, read from /proc before and after the run; the database's also
# per request), which says where a process that does not add up waits. Needs 15 cores; this
# machine's other work shows in the load average printed with the figures. The run is at a
# raised priority (bench/priority.bash; BENCH_NICE=0 leaves it), the database's too.
# Usage: bench/server_scaleout.sh BUILD_DIR   (./dev bench passes it)
set -euo pipefail
# shellcheck source=priority.bash
. "$(dirname "$0")/priority.bash"
bench_priority "$0" "$@"
BUILD_DIR=${1:?usage: server_scaleout.sh BUILD_DIR}
BIN="$BUILD_DIR/server/agente-server"
DURATION=${SCALEOUT_SECONDS:-8}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
[ -x "$BIN" ] || { echo "server_scaleout: $BIN not built" >&2; exit 1; }
command -v wrk >/dev/null || { echo "server_scaleout: wrk is not installed" >&2; exit 1; }
if [ "$(nproc)" -lt 15 ]; then
  echo "server_scaleout: skipped: needs 15 cores (4 database, 4 x 2 servers, 3 load), has $(nproc)"
  exit 0
fi

TMP=$(mktemp -d /tmp/agente-scaleout-XXXXXX)
chmod 755 "$TMP"
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  "$ROOT/tests/server/pg_cluster.sh" stop "$TMP/pg" >/dev/null 2>&1 || true
  rm -rf "$TMP"
}
trap cleanup EXIT
# shellcheck source=server_port.bash
. "$(dirname "$0")/server_port.bash"

# The database's four cores: the cluster's processes inherit the mask.
taskset -c 0-3 "$ROOT/tests/server/pg_cluster.sh" start "$TMP/pg" >/dev/null
DB=$(cat "$TMP/pg/url")
PG_DATA=$(cat "$TMP/pg/cluster")/data
PG_PID=$(head -1 "$PG_DATA/postmaster.pid")
# The postmaster's children (one per connection) are forked after this.
raise_priority "$PG_PID" && [ "$BENCH_NICE" != 0 ] && PRIORITY="$PRIORITY and the database's"

# start_server N CORES: a server on those cores; its port in PORTS[N].
PORTS=()
start_server() {
  taskset -c "$2" "$BIN" --port 0 --db "$DB" --seed demo --auto-confirm --quiet \
    --outbox "$TMP/outbox" >"$TMP/out$1" 2>"$TMP/server$1.log" &
  PIDS+=($!)
  PORTS[$1]=$(port_of "$TMP/out$1")
  [ -n "${PORTS[$1]}" ] || { echo "server_scaleout: server $1 did not start" >&2; cat "$TMP/server$1.log" >&2; exit 1; }
}
start_server 0 4-5

BASE="http://127.0.0.1:${PORTS[0]}"
TOKEN=$(curl -s -d 'email=demo%40agente.local&password=agente123' "$BASE/api/login.php" |
  sed -n 's/.*"auth_token":"\([0-9a-f]*\)".*/\1/p')
PRIZE=$(curl -s "$BASE/api/gerar_premio_gratis_diario.php" | sed -n 's/.*"id_premio":\([0-9]*\).*/\1/p')
[ -n "$TOKEN" ] && [ -n "$PRIZE" ] || { echo "server_scaleout: no login or prize" >&2; exit 1; }
PATH_Q="/api/get_estado_missao_utilizador.php?id_premio=$PRIZE"

# CPU ticks (user + system) of the given processes.
ticks() {
  local sum=0 p
  for p in "$@"; do
    [ -r "/proc/$p/stat" ] || continue
    sum=$((sum + $(awk '{sub(/^.*\) /, ""); print $12 + $13}' "/proc/$p/stat")))
  done
  echo "$sum"
}
# Nanoseconds the given processes' threads spent runnable but waiting for a core (schedstat):
# what other work on the same cores costs them.
waited() {
  local p
  for p in "$@"; do cat /proc/"$p"/task/*/schedstat 2>/dev/null; done | awk '{ s += $2 } END { printf "%.0f", s }'
}
pg_pids() { echo "$PG_PID" $(ps -o pid= --ppid "$PG_PID"); }

# measure NAME PORT...: four wrk, one a port in turn; prints the row.
measure() {
  local name=$1
  shift
  local ports=("$@") servers=("${PIDS[@]}")
  local hz s0 d0 i
  hz=$(getconf CLK_TCK)
  s0=$(ticks "${servers[@]}")
  d0=$(ticks $(pg_pids))
  local sw0 dw0
  sw0=$(waited "${servers[@]}")
  dw0=$(waited $(pg_pids))
  local wrks=()
  for i in 0 1 2 3; do
    local port=${ports[$((i % ${#ports[@]}))]}
    ( TIMEFORMAT='%U %S'
      { time taskset -c 12-14 wrk -t1 -c24 -d"${DURATION}s" --latency \
          -H "Authorization: Bearer $TOKEN" "http://127.0.0.1:$port$PATH_Q" >"$TMP/wrk$i.txt"; } \
        2>"$TMP/time$i.txt" ) &
    wrks+=($!)
  done
  wait "${wrks[@]}"
  local s1 d1
  s1=$(ticks "${servers[@]}")
  d1=$(ticks $(pg_pids))
  local sw dw
  sw=$(( $(waited "${servers[@]}") - sw0 ))
  dw=$(( $(waited $(pg_pids)) - dw0 ))
  awk -v name="$name" -v dur="$DURATION" -v hz="$hz" -v s="$((s1 - s0))" -v d="$((d1 - d0))" \
    -v sw="$sw" -v dw="$dw" \
    -v files="$TMP/wrk0.txt $TMP/wrk1.txt $TMP/wrk2.txt $TMP/wrk3.txt" \
    -v times="$TMP/time0.txt $TMP/time1.txt $TMP/time2.txt $TMP/time3.txt" '
    BEGIN {
      n = split(files, f, " ");
      for (i = 1; i <= n; i++) {
        while ((getline line < f[i]) > 0) {
          split(line, w, " ");
          if (w[1] == "Requests/sec:") rps += w[2];
          if (w[1] == "99%") { v = w[2]; u = v; sub(/[a-z]+$/, "", v); sub(/^[0-9.]+/, "", u);
                               ms = u == "us" ? v / 1000 : (u == "s" ? v * 1000 : v);
                               if (ms > p99) p99 = ms }
          if (line ~ /Non-2xx/) bad += w[4];
        }
        split(times, t, " ");
      }
      for (i = 1; i <= n; i++) { getline line < t[i]; split(line, c, " "); load += c[1] + c[2] }
      printf "%-20s %7.0f req/s  p99 %6.2f ms  CPU/s: servers %4.2f, PostgreSQL %4.2f (%2.0f us a" \
        " request), load %4.2f;  waiting for a core/s: servers %4.2f, PostgreSQL %4.2f%s\n",
        name, rps, p99, s / hz / dur, d / hz / dur, (rps > 0 ? d / hz / dur / rps * 1e6 : 0),
        load / dur, sw / 1e9 / dur, dw / 1e9 / dur, bad ? "  non-2xx " bad : "";
      print rps > "/dev/stderr";
    }' 2>"$TMP/rps_$name"
}

echo "get_estado_missao_utilizador (logged in), ${DURATION} s, 4 wrk x 24 connections on cores 12-14;"
echo "PostgreSQL on cores 0-3; each server on two cores of its own; $PRIORITY."
echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg)"
measure "1 processo (4-5)" "${PORTS[0]}"
ONE=$(cat "$TMP/rps_1 processo (4-5)")
start_server 1 6-7
measure "2 processos (4-7)" "${PORTS[0]}" "${PORTS[1]}"
TWO=$(cat "$TMP/rps_2 processos (4-7)")
start_server 2 8-9
start_server 3 10-11
measure "4 processos (4-11)" "${PORTS[@]}"
FOUR=$(cat "$TMP/rps_4 processos (4-11)")
awk -v a="$ONE" -v b="$TWO" -v c="$FOUR" \
  'BEGIN { printf "two against one: %.2fx; four against one: %.2fx (goal >= 3.0)\n", b / a, c / a }'
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
