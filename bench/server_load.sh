#!/usr/bin/env bash
# Loopback load on agente-server with wrk: requests per second and p99 latency for get_premios
# and login, each beside get_versao (the lightest endpoint) measured in the same run; then the
# hot path, get_premios for a logged-in player, beside nginx serving the same body as a static
# file, both on two cores (two nginx workers), wrk with 2 threads and 50 connections.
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
HOT_PID=
NGINX_PID=
cleanup() {
  for p in $PID $HOT_PID $NGINX_PID; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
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

# The hot path beside nginx. With six cores or more, each server gets cores 0-1 and wrk others.
SERVER_CPUS=() WRK_CPUS=()
if [ "$(nproc)" -ge 6 ]; then SERVER_CPUS=(taskset -c 0,1); WRK_CPUS=(taskset -c 2-5); fi
if ! command -v nginx >/dev/null; then
  echo "server_load: nginx is not installed (Debian package nginx-light); no hot-path ratio" >&2
  exit 0
fi
mkdir -p "$TMP/hot"
"${SERVER_CPUS[@]}" "$BIN" --port 0 --db "$TMP/hot/server.db" --seed demo --auto-confirm \
  --outbox "$TMP/hot/outbox" >"$TMP/hot/out" 2>"$TMP/hot/server.log" &
HOT_PID=$!
for _ in $(seq 1 100); do
  grep -q 'listening on' "$TMP/hot/out" 2>/dev/null && break
  sleep 0.1
done
HOT_PORT=$(sed -n 's/^agente-server: listening on http:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$TMP/hot/out")
[ -n "$HOT_PORT" ] || { echo "server_load: the hot-path server did not start" >&2; exit 1; }
TOKEN=$(curl -fs -d "email=demo%40agente.local&password=agente123" \
  "http://127.0.0.1:$HOT_PORT/api/login.php" | sed -n 's/.*"auth_token":"\([0-9a-f]*\)".*/\1/p')
[ -n "$TOKEN" ] || { echo "server_load: the demo login failed" >&2; exit 1; }
chmod 755 "$TMP"
mkdir -p "$TMP/www/api"
curl -fs -H "Authorization: Bearer $TOKEN" "http://127.0.0.1:$HOT_PORT/api/get_premios.php" \
  >"$TMP/www/api/get_premios.php"
chmod -R a+rX "$TMP/www"
cat >"$TMP/nginx.conf" <<NGINX
worker_processes 2;
pid $TMP/nginx.pid;
error_log $TMP/nginx.err;
events { worker_connections 1024; }
http {
  access_log $TMP/nginx.access;
  default_type application/json;
  keepalive_requests 100000;
  server { listen 127.0.0.1:0; root $TMP/www; }
}
NGINX
# nginx takes no port 0: the first free port from 18900 on.
NGINX_PORT=18900
while (echo >"/dev/tcp/127.0.0.1/$NGINX_PORT") 2>/dev/null; do NGINX_PORT=$((NGINX_PORT + 1)); done
sed -i "s/listen 127.0.0.1:0;/listen 127.0.0.1:$NGINX_PORT;/" "$TMP/nginx.conf"
"${SERVER_CPUS[@]}" nginx -c "$TMP/nginx.conf" -g 'daemon off;' 2>>"$TMP/nginx.err" &
NGINX_PID=$!
for _ in $(seq 1 50); do
  curl -fs "http://127.0.0.1:$NGINX_PORT/api/get_premios.php" >/dev/null 2>&1 && break
  sleep 0.1
done

hot() {
  local name=$1 url=$2
  shift 2
  "${WRK_CPUS[@]}" wrk -t2 -c50 -d"${DURATION}s" --latency "$@" "$url" >"$TMP/$name.txt"
  echo "$(awk '/^Requests\/sec:/ {print $2}' "$TMP/$name.txt") $(awk '$1 == "99%" {print $2}' "$TMP/$name.txt")"
}
read -r nginx_rps nginx_p99 < <(hot nginx "http://127.0.0.1:$NGINX_PORT/api/get_premios.php")
read -r hot_rps hot_p99 < <(hot hot "http://127.0.0.1:$HOT_PORT/api/get_premios.php" \
  -H "Authorization: Bearer $TOKEN")
printf '%-24s %10s req/s  p99 %9s   (%s of nginx)\n' \
  "nginx, static body" "$nginx_rps" "$nginx_p99" "1.00" \
  "get_premios, logged in" "$hot_rps" "$hot_p99" "$(ratio "$hot_rps" "$nginx_rps")"
echo "(the same $(wc -c <"$TMP/www/api/get_premios.php")-byte body; both with 2 workers" \
  "${SERVER_CPUS[*]:+on cores 0-1, wrk on 2-5}; wrk -t2 -c50, ${DURATION}s each; both log each request)"
