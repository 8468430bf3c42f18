#!/usr/bin/env bash
# The game's own waits, headless against agente-server on loopback: spawn to the login scene
# (the boot waits 0.5 s of its own); the login, from the request leaving at the click to the
# main menu, beside the server's own time for the same login (curl) in the same run; and the
# mission list, from get_premios's answer to the first card whose button can be pressed, in
# frames of the menus' 30 fps cap. Times are read from the game's log as its lines appear (a
# millisecond or two of polling).
# Usage: bench/client_latency.sh BUILD_DIR   (./dev bench passes it)
set -euo pipefail
BUILD_DIR=${1:?usage: client_latency.sh BUILD_DIR}
SERVER="$BUILD_DIR/server/agente-server"
AGENTE="$BUILD_DIR/app/agente"
RUNS=${CLIENT_LATENCY_RUNS:-7}
for b in "$SERVER" "$AGENTE"; do
  [ -x "$b" ] || { echo "client_latency: $b not built" >&2; exit 1; }
done

TMP=$(mktemp -d)
PID=
cleanup() {
  [ -z "$PID" ] || { kill "$PID" 2>/dev/null || true; wait "$PID" 2>/dev/null || true; }
  rm -rf "$TMP"
}
trap cleanup EXIT
# shellcheck source=server_port.bash
. "$(dirname "$0")/server_port.bash"

"$SERVER" --port 0 --db "$TMP/server.db" --seed demo --auto-confirm --outbox "$TMP/outbox" \
  >"$TMP/out" 2>"$TMP/server.log" &
PID=$!
PORT=$(port_of "$TMP/out")
[ -n "$PORT" ] || { echo "client_latency: the server did not start" >&2; exit 1; }
URL="http://127.0.0.1:$PORT"

cat >"$TMP/login.drive" <<'DRIVE'
wait-scene LoginScene 20
type inputEmail demo@agente.local
type inputPassword agente123
click btnLogin
wait-scene MainMenuScene 20
click btnJogar
wait-scene JogarScene 20
wait-usable btnAcao 20
quit
DRIVE

ms() { echo $(( $(date +%s%N) / 1000000 )); }
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

: >"$TMP/launch"; : >"$TMP/login"; : >"$TMP/server"; : >"$TMP/list"
for i in $(seq 1 "$RUNS"); do
  data="$TMP/data$i"
  start=$(ms)
  "$AGENTE" --headless --server-url "$URL" --data-dir "$data" --drive "$TMP/login.drive" \
    >/dev/null 2>&1 &
  game=$!
  scene="" sent="" menu="" answer="" usable=""
  while kill -0 "$game" 2>/dev/null && [ -z "$usable" ]; do
    now=$(ms)
    seen=$(awk '/scene loaded: LoginScene/ {a = 1} /URL login.php/ {b = 1}
                /scene loaded: MainMenuScene/ {c = 1} /Resposta get_premios/ {d = 1}
                /\[Drive\] line 9: quit/ {e = 1} END {print a + 0, b + 0, c + 0, d + 0, e + 0}' \
             "$data/agente.log" 2>/dev/null || echo "0 0 0 0 0")
    read -r a b c d e <<<"$seen"
    [ -n "$scene" ] || [ "$a" = 0 ] || scene=$now
    [ -n "$sent" ] || [ "$b" = 0 ] || sent=$now
    [ -n "$menu" ] || [ "$c" = 0 ] || menu=$now
    [ -n "$answer" ] || [ "$d" = 0 ] || answer=$now
    [ -n "$usable" ] || [ "$e" = 0 ] || usable=$now
  done
  wait "$game" || { echo "client_latency: the game failed its script" >&2; exit 1; }
  [ -n "$menu" ] && [ -n "$sent" ] || { echo "client_latency: no main menu" >&2; exit 1; }
  [ -n "$usable" ] && [ -n "$answer" ] || { echo "client_latency: no usable card" >&2; exit 1; }
  echo $(( scene - start )) >>"$TMP/launch"
  echo $(( menu - sent )) >>"$TMP/login"
  echo $(( usable - answer )) >>"$TMP/list"
  curl -s -o /dev/null -w '%{time_total}\n' --data 'email=demo%40agente.local&password=agente123' \
    "$URL/api/login.php" | awk '{printf "%d\n", $1 * 1000}' >>"$TMP/server"
done

launch=$(median <"$TMP/launch")
login=$(median <"$TMP/login")
server=$(median <"$TMP/server")
list=$(median <"$TMP/list")
echo "spawn to the login scene: median $launch ms of $RUNS (goal <= 600, floor 500: the boot's wait)"
echo "login request to the main menu: median $login ms; the server's login $server ms; beyond it $(( login - server )) ms (goal <= 30)"
echo "get_premios answer to the first usable card: median $list ms, $(awk -v t="$list" 'BEGIN {printf "%.1f", t * 30 / 1000}') frames at 30 fps (goal <= 2)"
