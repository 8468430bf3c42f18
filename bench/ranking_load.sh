#!/usr/bin/env bash
# The whole ranking and its pages under load: a prize of RANKING_RESULTS results (100,000 by
# default) on SQLite, 16 clients asking at once for its whole ranking while a player logs in
# (the server's peak memory, the login's time, the clients' slowest answer), in rounds from a
# fresh start; then a page of a prize of RANKING_PAGE_RESULTS results (1,000,000) on SQLite and
# on PostgreSQL (a throwaway cluster, as the server tests start one) with wrk, one connection,
# from the middle and around a player, in rounds, and beside it a logged-in prize route (the
# mission state of the day's training). With BEFORE_BIN set to another agente-server,
# the same is run on it first, in the same run, for the ratio.
# The run is at a raised priority (bench/priority.bash; BENCH_NICE=0 leaves it), the
# PostgreSQL cluster's too: a p99 of 2 ms is shorter than the waits for a core that the
# machine's other work gives a program at normal priority.
# Usage: bench/ranking_load.sh BUILD_DIR   (./dev bench passes it)
set -euo pipefail
# shellcheck source=priority.bash
. "$(dirname "$0")/priority.bash"
bench_priority "$0" "$@"
BUILD_DIR=${1:?usage: ranking_load.sh BUILD_DIR}
BIN="$BUILD_DIR/server/agente-server"
RESULTS=${RANKING_RESULTS:-100000}
PAGE_RESULTS=${RANKING_PAGE_RESULTS:-1000000}
ROUNDS=${RANKING_ROUNDS:-3}
CLIENTS=${RANKING_CLIENTS:-16}
PAGE_ROUNDS=${RANKING_PAGE_ROUNDS:-3}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
for tool in sqlite3 psql curl wrk; do
  command -v "$tool" >/dev/null || { echo "ranking_load: $tool is not installed" >&2; exit 1; }
done
[ -x "$BIN" ] || { echo "ranking_load: $BIN not built" >&2; exit 1; }

TMP=$(mktemp -d)
PID=
cleanup() {
  [ -n "$PID" ] && { kill "$PID" 2>/dev/null || true; wait "$PID" 2>/dev/null || true; }
  "$ROOT/tests/server/pg_cluster.sh" stop "$TMP/pg" >/dev/null 2>&1 || true
  rm -rf "$TMP"
}
trap cleanup EXIT

port_of() {
  for _ in $(seq 1 300); do
    grep -q 'listening on' "$1" 2>/dev/null && break
    sleep 0.1
  done
  sed -n 's/^agente-server: listening on http:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$1"
}

# start BIN DB: the server on a free port, quiet; sets PID and URL.
start() {
  "$1" --port 0 --db "$2" --seed demo --auto-confirm --quiet --outbox "$TMP/outbox" \
    >"$TMP/out" 2>"$TMP/server.log" &
  PID=$!
  local port
  port=$(port_of "$TMP/out")
  [ -n "$port" ] || { echo "ranking_load: the server did not start" >&2; cat "$TMP/server.log" >&2; exit 1; }
  URL="http://127.0.0.1:$port"
}
stop() { kill "$PID"; wait "$PID" 2>/dev/null || true; PID=; }

# fill_sqlite DB N: a prize that ended long ago with N players' results (random figures);
# prints its id. The results go in through the table's trigger, as the finish writes them.
fill_sqlite() {
  sqlite3 "$1" >/dev/null <<SQL
PRAGMA journal_mode=WAL;
BEGIN;
INSERT INTO premios (nome_premio, valor_centimos, custo_tokens, data_inicio, data_termino,
  data_termino_original, liquidado, criado_em)
VALUES ('Carga', 10000, 1, '2020-01-01 00:00:00', '2020-01-02 00:00:00', '2020-01-02 00:00:00', 1,
  '2020-01-01 00:00:00');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $2)
INSERT INTO utilizadores (nome, nickname, nickname_chave, email, password_hash, criado_em)
SELECT 'Carga ' || i, 'carga' || i, 'carga' || i, 'carga' || i || '@bench.local', 'x',
  '2020-01-01 00:00:00' FROM n;
INSERT INTO sessoes_missao (id_usuario, id_premio, token_digest, estado, tentativa_numero,
  data_inicio, data_fim)
SELECT id, (SELECT MAX(id_premio) FROM premios), 'bench' || id, 'terminada', 1,
  '2020-01-01 10:00:00', '2020-01-01 10:05:00' FROM utilizadores WHERE email LIKE 'carga%';
INSERT INTO resultados (id_sessao, id_usuario, id_premio, numero_respostas_certas,
  respostas_certas_cliente, numero_pontos_total, tempo_total_cs, conta_ranking, data_resultado)
SELECT id_sessao, id_usuario, id_premio, abs(random()) % 9, 0, abs(random()) % 420000,
  abs(random()) % 42000, 1, '2020-01-01 10:05:00' FROM sessoes_missao
WHERE token_digest LIKE 'bench%';
COMMIT;
SQL
  sqlite3 "$1" "SELECT MAX(id_premio) FROM premios"
}

# fill_pg URL N: the same on PostgreSQL, with the planner's statistics brought up to date as
# autovacuum would after such a load.
fill_pg() {
  psql -q -v ON_ERROR_STOP=1 "$1" >/dev/null <<SQL
BEGIN;
INSERT INTO premios (nome_premio, valor_centimos, custo_tokens, data_inicio, data_termino,
  data_termino_original, liquidado, criado_em)
VALUES ('Carga', 10000, 1, '2020-01-01 00:00:00', '2020-01-02 00:00:00', '2020-01-02 00:00:00', 1,
  '2020-01-01 00:00:00');
INSERT INTO utilizadores (nome, nickname, nickname_chave, email, password_hash, criado_em)
SELECT 'Carga ' || i, 'carga' || i, 'carga' || i, 'carga' || i || '@bench.local', 'x',
  '2020-01-01 00:00:00' FROM generate_series(1, $2) AS i;
INSERT INTO sessoes_missao (id_usuario, id_premio, token_digest, estado, tentativa_numero,
  data_inicio, data_fim)
SELECT id, (SELECT MAX(id_premio) FROM premios), 'bench' || id, 'terminada', 1,
  '2020-01-01 10:00:00', '2020-01-01 10:05:00' FROM utilizadores WHERE email LIKE 'carga%';
INSERT INTO resultados (id_sessao, id_usuario, id_premio, numero_respostas_certas,
  respostas_certas_cliente, numero_pontos_total, tempo_total_cs, conta_ranking, data_resultado)
SELECT id_sessao, id_usuario, id_premio, floor(random() * 9), 0, floor(random() * 420000),
  floor(random() * 42000), 1, '2020-01-01 10:05:00' FROM sessoes_missao
WHERE token_digest LIKE 'bench%';
COMMIT;
VACUUM ANALYZE;
SQL
  psql -At "$1" -c "SELECT MAX(id_premio) FROM premios"
}

# database BIN N LABEL [pg]: a migrated database with the demo seed and a prize of N results,
# kept per binary (one PostgreSQL database per binary and size in the one cluster); sets DB and
# PRIZE.
database() {
  if [ "${4:-}" = pg ]; then
    if [ ! -f "$TMP/pg/url" ]; then
      "$ROOT/tests/server/pg_cluster.sh" start "$TMP/pg" >/dev/null
      raise_priority "$(head -1 "$(cat "$TMP/pg/cluster")/data/postmaster.pid")" || true
    fi
    local name="${3}_$2" base
    base=$(cat "$TMP/pg/url")
    DB=$(echo "$base" | sed "s|///postgres?|///$name?|")
    if ! psql -At "$base" -c "SELECT 1 FROM pg_database WHERE datname = '$name'" | grep -q 1; then
      psql -q "$base" -c "CREATE DATABASE $name"
      start "$1" "$DB"; stop
      PRIZE=$(fill_pg "$DB" "$2")
    else
      PRIZE=$(psql -At "$DB" -c "SELECT MAX(id_premio) FROM premios")
    fi
    return
  fi
  DB="$TMP/$3-$2.db"
  if [ ! -f "$DB" ]; then
    start "$1" "$DB"; stop
    PRIZE=$(fill_sqlite "$DB" "$2")
  else
    PRIZE=$(sqlite3 "$DB" "SELECT MAX(id_premio) FROM premios")
  fi
}

# The player whose line is in the middle of the prize's ranking.
middle_player() {
  local q="SELECT id_usuario FROM melhores_resultados WHERE id_premio = $PRIZE ORDER BY
    numero_respostas_certas DESC, numero_pontos_total DESC, tempo_total_cs, id_resultado
    LIMIT 1 OFFSET $1"
  if [ "${2:-}" = pg ]; then psql -At "$DB" -c "$q"; else sqlite3 "$DB" "$q"; fi
}

whole() {
  local bin=$1 label=$2
  database "$bin" "$RESULTS" "$label"
  for round in $(seq 1 "$ROUNDS"); do
    start "$bin" "$DB"
    local pids=()
    for c in $(seq 1 "$CLIENTS"); do
      curl -s -o /dev/null -w '%{time_total}\n' "$URL/api/get_resultados.php?id_premio=$PRIZE" \
        >"$TMP/client$c" &
      pids+=($!)
    done
    sleep 0.05
    local login
    login=$(curl -s -o /dev/null -w '%{time_total}' \
      --data 'email=demo%40agente.local&password=agente123' "$URL/api/login.php")
    wait "${pids[@]}"
    local slowest peak size
    slowest=$(sort -n "$TMP"/client* | tail -1)
    peak=$(awk '/VmHWM/ {printf "%.0f", $2 / 1024}' "/proc/$PID/status")
    size=$(curl -s -o /dev/null -w '%{size_download}' "$URL/api/get_resultados.php?id_premio=$PRIZE")
    stop
    printf '%-7s whole ranking, %d results, %d clients, round %d: peak %s MB, login %.3f s, slowest %.2f s, body %.1f MB\n' \
      "$label" "$RESULTS" "$CLIENTS" "$round" "$peak" "$login" "$slowest" \
      "$(echo "$size / 1048576" | bc -l)"
  done
}

# pages BIN LABEL [pg]: the first page (which builds the kept ranking), then wrk on one
# connection for the page from the middle and the page around the middle player, in rounds.
pages() {
  local bin=$1 label=$2 backend=${3:-sqlite}
  database "$bin" "$PAGE_RESULTS" "$label" "$backend"
  start "$bin" "$DB"
  local first
  first=$(curl -s -o /dev/null -w '%{time_total}' \
    "$URL/api/get_ranking_pagina.php?id_premio=$PRIZE&desde_posicao=1&limite=100")
  printf '%-7s %-10s page of %d results: first (builds the kept ranking) %.3f s\n' \
    "$label" "$backend" "$PAGE_RESULTS" "$first"
  local middle=$((PAGE_RESULTS / 2)) player
  player=$(middle_player "$middle" "$backend")
  for round in $(seq 1 "$PAGE_ROUNDS"); do
    for q in "desde_posicao=$((middle + 1))&limite=100" "em_torno_de=$player&limite=100"; do
      wrk -t1 -c1 -d5s --latency "$URL/api/get_ranking_pagina.php?id_premio=$PRIZE&$q" >"$TMP/wrk.txt"
      printf '%-7s %-10s page (%s), round %d: %s requests/s, mean %s, p99 %s (goal <= 2 ms)%s\n' \
        "$label" "$backend" "${q%%&*}" "$round" \
        "$(awk '/Requests\/sec/ {print $2}' "$TMP/wrk.txt")" \
        "$(awk '/^    Latency/ {print $2}' "$TMP/wrk.txt")" \
        "$(awk '/ 99%/ {print $2}' "$TMP/wrk.txt")" \
        "$(awk '/Non-2xx|Socket errors/ {printf "  %s", $0}' "$TMP/wrk.txt")"
    done
  done
  # A prize route beside the big prize: the logged-in mission state of the day's training.
  local token training
  token=$(curl -s -d 'email=demo%40agente.local&password=agente123' "$URL/api/login.php" |
    sed -n 's/.*"auth_token":"\([0-9a-f]*\)".*/\1/p')
  training=$(curl -s "$URL/api/gerar_premio_gratis_diario.php" | sed -n 's/.*"id_premio":\([0-9]*\).*/\1/p')
  wrk -t1 -c1 -d3s --latency -H "Authorization: Bearer $token" \
    "$URL/api/get_estado_missao_utilizador.php?id_premio=$training" >"$TMP/wrk.txt"
  printf '%-7s %-10s mission state of another prize beside it: mean %s, p99 %s\n' "$label" "$backend" \
    "$(awk '/^    Latency/ {print $2}' "$TMP/wrk.txt")" "$(awk '/ 99%/ {print $2}' "$TMP/wrk.txt")"
  stop
}

echo "$PRIORITY; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ -n "${BEFORE_BIN:-}" ]; then whole "$BEFORE_BIN" before; fi
whole "$BIN" now
pages "$BIN" now
pages "$BIN" now pg
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
