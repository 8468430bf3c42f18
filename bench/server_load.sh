#!/usr/bin/env bash
# Loopback load on agente-server with wrk: requests per second and p99 latency for get_premios
# and login, each beside get_versao (the lightest endpoint) measured in the same run; ordinary
# clients while 500 slow connections trickle a request's head, beside the same run without
# them; get_versao's p99 with 1,000 connections beside 50; then the hot path, get_premios for a
# logged-in player, beside nginx serving the same body as a static file, both on two cores
# (two nginx workers, two route workers), wrk with 2 threads and 50 connections, in rounds;
# last, the peak memory of 200 logins at once. The run is at a raised priority
# (bench/priority.bash; BENCH_NICE=0 leaves it), nginx's too.
# Usage: bench/server_load.sh BUILD_DIR   (./dev bench passes it)
set -euo pipefail
# shellcheck source=priority.bash
. "$(dirname "$0")/priority.bash"
bench_priority "$0" "$@"
BUILD_DIR=${1:?usage: server_load.sh BUILD_DIR}
BIN="$BUILD_DIR/server/agente-server"
DURATION=${SERVER_LOAD_SECONDS:-8}
SLOW=${SERVER_LOAD_SLOW:-500}
ROUNDS=${SERVER_LOAD_ROUNDS:-3}
if ! command -v wrk >/dev/null; then
  echo "server_load: wrk is not installed (Debian package wrk)" >&2
  exit 1
fi
[ -x "$BIN" ] || { echo "server_load: $BIN not built" >&2; exit 1; }

TMP=$(mktemp -d)
PID=
HOT_PID=
DEFAULT_PID=
NGINX_PID=
SLOW_PID=
cleanup() {
  for p in $SLOW_PID $PID $HOT_PID $DEFAULT_PID $NGINX_PID; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  rm -rf "$TMP"
}
trap cleanup EXIT

# shellcheck source=server_port.bash
. "$(dirname "$0")/server_port.bash"

# The server logs one line per request, as in normal use; the log goes to a file. Every client
# here is one loopback address, which may hold 1,532 connections at once (1,000 beside 500 slow
# ones and 32 ordinary clients): more than an address's share by default.
"$BIN" --port 0 --db "$TMP/server.db" --seed demo --auto-confirm --outbox "$TMP/outbox" \
  --max-connections-per-address 2048 >"$TMP/out" 2>"$TMP/server.log" &
PID=$!
PORT=$(port_of "$TMP/out")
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

# The server's resident memory (VmRSS) or its peak so far (VmHWM), in MB.
mem_mb() { awk -v k="$2:" '$1 == k { printf "%d", $2 / 1024 }' "/proc/$1/status"; }
idle_mb=$(mem_mb "$PID" VmRSS)

read -r base_rps base_p99 < <(run get_versao 32 /api/get_versao.php)
read -r premios_rps premios_p99 < <(run get_premios 32 /api/get_premios.php)
read -r login_rps login_p99 < <(run login 8 /api/login.php -s "$TMP/login.lua" --timeout 10s)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
# wrk's latencies ("850.00us", "4.20ms", "1.10s") in milliseconds.
ms() { awk -v v="$1" 'BEGIN { n = v + 0; if (v ~ /us$/) n /= 1000; else if (v ~ /[0-9]s$/) n *= 1000; printf "%.2f", n }'; }
printf '%-12s %10s req/s  p99 %9s   (%s of get_versao)\n' \
  get_versao "$base_rps" "$base_p99" "1.00" \
  get_premios "$premios_rps" "$premios_p99" "$(ratio "$premios_rps" "$base_rps")" \
  login "$login_rps" "$login_p99" "$(ratio "$login_rps" "$base_rps")"
echo "($(nproc) cores; wrk -t4, ${DURATION}s each; get_* with 32 connections, login with 8;" \
  "login hashes with argon2id, about 65 ms of CPU and 64 MiB per attempt)"


# Slow clients: SLOW connections each send one byte of a request's head a second (one that is
# cut at its deadline connects again), while wrk measures ordinary clients.
slow_clients() {
  trap '' PIPE
  trap 'exit 0' TERM
  local head="GET /api/get_versao.php HTTP/1.1"$'\r\n'"Host: 127.0.0.1"$'\r\n'"X-Espera: $(printf 'a%.0s' $(seq 1 200))"
  local fds=() i t=0 fd
  for ((i = 0; i < SLOW; i++)); do exec {fd}<>"/dev/tcp/127.0.0.1/$PORT" && fds+=("$fd"); done
  while true; do
    for i in "${!fds[@]}"; do
      fd=${fds[$i]}
      if ! printf '%s' "${head:$((t % ${#head})):1}" >&"$fd" 2>/dev/null; then
        exec {fd}>&-
        exec {fd}<>"/dev/tcp/127.0.0.1/$PORT" 2>/dev/null && fds[$i]=$fd
      fi
    done
    t=$((t + 1))
    sleep 1
  done
}
read -r calm_rps calm_p99 < <(run calm 32 /api/get_versao.php)
slow_clients 2>/dev/null &
SLOW_PID=$!
sleep 2
held() { ss -Htn state established "( dport = :$PORT )" 2>/dev/null | wc -l; }
held_before=$(held)
read -r slow_rps slow_p99 < <(run slowed 32 /api/get_versao.php)
kill "$SLOW_PID" 2>/dev/null || true
wait "$SLOW_PID" 2>/dev/null || true
SLOW_PID=
printf '%-30s %10s req/s  p99 %9s\n' \
  "get_versao, 32 clients" "$calm_rps" "$calm_p99" \
  "the same, $SLOW slow connections" "$slow_rps" "$slow_p99"
echo "slow-client ratio: $(ratio "$slow_rps" "$calm_rps") (target >= 0.9; $held_before slow" \
  "connections held when the run began)"

read -r c50_rps c50_p99 < <(run c50 50 /api/get_versao.php --timeout 10s)
read -r c1000_rps c1000_p99 < <(run c1000 1000 /api/get_versao.php --timeout 10s)
printf '%-30s %10s req/s  p99 %9s\n' \
  "get_versao, 50 connections" "$c50_rps" "$c50_p99" \
  "get_versao, 1000 connections" "$c1000_rps" "$c1000_p99"
echo "p99 with 1000 connections: $(ratio "$(ms "$c1000_p99")" "$(ms "$c50_p99")") times the p99 with 50"

# The hot path beside nginx. With six cores or more, each server gets cores 0-1 and wrk others.
SERVER_CPUS=() WRK_CPUS=()
if [ "$(nproc)" -ge 6 ]; then SERVER_CPUS=(taskset -c 0,1); WRK_CPUS=(taskset -c 2-5); fi
if ! command -v nginx >/dev/null; then
  echo "server_load: nginx is not installed (Debian package nginx-light); no hot-path ratio" >&2
  exit 0
fi
mkdir -p "$TMP/hot"
# Two route workers and one I/O thread, beside nginx's two workers.
"${SERVER_CPUS[@]}" "$BIN" --port 0 --db "$TMP/hot/server.db" --seed demo --auto-confirm \
  --outbox "$TMP/hot/outbox" --workers 2 --io-threads 1 >"$TMP/hot/out" 2>"$TMP/hot/server.log" &
HOT_PID=$!
HOT_PORT=$(port_of "$TMP/hot/out")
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
# The same database served by a second server with the thread counts it picks for two cores.
"${SERVER_CPUS[@]}" "$BIN" --port 0 --db "$TMP/hot/server.db" --outbox "$TMP/hot/outbox" \
  >"$TMP/hot/out2" 2>"$TMP/hot/server2.log" &
DEFAULT_PID=$!
DEFAULT_PORT=$(port_of "$TMP/hot/out2")

# Rounds of nginx then the server, so that both meet the same load of the machine; the median
# round's figures are the result.
: >"$TMP/rounds"
for r in $(seq 1 "$ROUNDS"); do
  read -r nginx_rps nginx_p99 < <(hot nginx "http://127.0.0.1:$NGINX_PORT/api/get_premios.php")
  read -r hot_rps hot_p99 < <(hot hot "http://127.0.0.1:$HOT_PORT/api/get_premios.php" \
    -H "Authorization: Bearer $TOKEN")
  printf '%-8s nginx %10s req/s p99 %8s | get_premios %10s req/s p99 %8s | ratio %s\n' \
    "round $r" "$nginx_rps" "$nginx_p99" "$hot_rps" "$hot_p99" "$(ratio "$hot_rps" "$nginx_rps")"
  echo "$(ratio "$hot_rps" "$nginx_rps") $(ms "$hot_p99") $(ms "$nginx_p99")" >>"$TMP/rounds"
done
read -r med_ratio med_p99 med_nginx_p99 < <(sort -n "$TMP/rounds" | awk '{ l[NR] = $0 } END { print l[int((NR + 1) / 2)] }')
best_p99=$(sort -n -k2 "$TMP/rounds" | head -1 | awk '{print $2}')
echo "hot path: median ratio $med_ratio of nginx (target >= 0.30), its round's p99 ${med_p99}ms" \
  "(nginx ${med_nginx_p99}ms), best p99 of the rounds ${best_p99}ms (target <= 3ms)"
if [ -n "$DEFAULT_PORT" ]; then
  read -r def_rps def_p99 < <(hot default "http://127.0.0.1:$DEFAULT_PORT/api/get_premios.php" \
    -H "Authorization: Bearer $TOKEN")
  echo "the same with the thread counts the server picks for two cores: $def_rps req/s, p99 $def_p99"
fi
echo "(the same $(wc -c <"$TMP/www/api/get_premios.php")-byte body; both with 2 workers" \
  "${SERVER_CPUS[*]:+on cores 0-1, wrk on 2-5}; wrk -t2 -c50, ${DURATION}s each; both log each request;" \
  "$PRIORITY; load average $(cut -d' ' -f1-3 /proc/loadavg))"

# Last, as its queue of hashes outlasts the run: 200 logins at once. Each hash holds 64 MiB
# while it runs, and the hasher lets only as many run as its memory bound allows, so the peak
# stays near that bound whatever the burst.
wrk -t4 -c200 -d4s -s "$TMP/login.lua" --timeout 30s "$URL/api/login.php" >"$TMP/burst.txt"
echo "200 logins at once: peak RSS $(mem_mb "$PID" VmHWM) MB (idle ${idle_mb} MB;" \
  "$(awk '/^Requests\/sec:/ {print $2}' "$TMP/burst.txt") logins/s)"
