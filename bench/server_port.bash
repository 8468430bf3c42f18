# Sourced by the benchmark scripts that start agente-server on port 0.
# port_of FILE: the port a starting server prints on its first line (empty if it never does
# within 10 s).
port_of() {
  for _ in $(seq 1 100); do
    grep -q 'listening on' "$1" 2>/dev/null && break
    sleep 0.1
  done
  sed -n 's/^agente-server: listening on http:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$1"
}
