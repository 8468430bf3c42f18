#!/usr/bin/env bash
# Loopback load on agente-server with wrk: requests per second and p99 latency for get_premios
# and login, each beside get_versao (the lightest endpoint) measured in the same run.
# Usage: bench/server_load.sh BUILD_DIR   (./dev bench passes it)
set -euo pipefail
BUILD_DIR=${1:?usage: server_load.sh BUILD_DIR}
BIN="$BUILD_DIR/server/agente-server"
DURATION=${SERVER_LOAD_SECONDS:-8}
if ! command -v wrk >/dev/null; then
  echo "server_load: wrk is not installed (Debian package wrk)" >&2
  exit 1
fi
[ -x "$BIN" ] || { echo "server_load: $BIN not built" >&2; exit 1; }

TMP=$(mktemp -d)
PID=
cleanup() {
  if [ -n "$PID" ]; then kill "$PID" 2>/dev/null || true; wait "$PID" 2>/dev/null || true; fi
  rm -rf "$TMP"
}
trap cleanup EXIT

# The server logs one line per request, as in normal use; the log goes to a file.
"$BIN" --port 0 --db "$TMP/server.db" --seed demo --auto-confirm --outbox "$TMP/outbox" \
  >"$TMP/out" 2>"$TMP/server.log" &
PID=$!
for _ in $(seq 1 100); do
  grep -q 'listening on' "$TMP/out" 2>/dev/null && break
  sleep 0.1
done
PORT=$(sed -n 's/^agente-server: listening on http:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$TMP/out")
[ -n "$PORT" ] || { echo "server_load: the server did not start" >&2; cat "$TMP/server.log" >&2; exit 1; }
URL="http://127.0.0.1:$PORT"

cat >"$TMP/login.lua" <<'LUA'
wrk.method = "POST"
wrk.body = "email=demo%40agente.local&password=agente123"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
LUA

# run NAME CONNECTIONS PATH [wrk options...]: prints "RPS P99" and keeps wrk's report.
run() {
  local name=$1 conns=$2 path=$3
  shift 3
  wrk -t4 -c"$conns" -d"${DURATION}s" --latency "$@" "$URL$path" >"$TMP/$name.txt"
  local rps p99
  rps=$(awk '/^Requests\/sec:/ {print $2}' "$TMP/$name.txt")
  p99=$(awk '$1 == "99%" {print $2}' "$TMP/$name.txt")
  local errors
  errors=$(awk '/Non-2xx|Socket errors/ {print}' "$TMP/$name.txt")
  [ -z "$errors" ] || echo "server_load: $name: $errors" >&2
  echo "$rps $p99"
}

# Warm up (page cache, first argon2 allocations).
wrk -t2 -c4 -d1s "$URL/api/get_premios.php" >/dev/null

read -r base_rps base_p99 < <(run get_versao 32 /api/get_versao.php)
read -r premios_rps premios_p99 < <(run get_premios 32 /api/get_premios.php)
read -r login_rps login_p99 < <(run login 8 /api/login.php -s "$TMP/login.lua" --timeout 10s)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
printf '%-12s %10s req/s  p99 %9s   (%s of get_versao)\n' \
  get_versao "$base_rps" "$base_p99" "1.00" \
  get_premios "$premios_rps" "$premios_p99" "$(ratio "$premios_rps" "$base_rps")" \
  login "$login_rps" "$login_p99" "$(ratio "$login_rps" "$base_rps")"
echo "($(nproc) cores; wrk -t4, ${DURATION}s each; get_* with 32 connections, login with 8;" \
  "login hashes with argon2id, about 65 ms of CPU and 64 MiB per attempt)"
