# Sourced by the benchmark scripts whose figures the machine's other work would blur (builds and
# test suites running meanwhile take the same cores; taskset keeps a benchmark's parts off each
# other's cores, not other programs off them). The benchmark runs at a raised priority,
# BENCH_NICE (-15 by default; 0 leaves it): as a session of its own, whose scheduling group (the
# kernel's autogroup, which weighs whole sessions against each other, so that a process's own
# nice counts only inside its session) gets that nice, as do the groups raise_priority is given
# (a database that pg_ctl starts as a session of its own). It takes root, or the right to raise
# priority; without it the run goes on at normal priority and PRIORITY says so.
#
# bench_priority "$0" "$@" first thing in the script: runs it again as its own session (once;
# this copy waits for it, passing on an interrupt or a termination, so that its clean-up runs),
# then raises its priority and sets PRIORITY to the line that says how it runs.
BENCH_NICE=${BENCH_NICE:--15}

bench_priority() {
  if [ "$BENCH_NICE" != 0 ] && [ -z "${BENCH_SESSION:-}" ] && command -v setsid >/dev/null; then
    BENCH_SESSION=1 setsid "$@" &
    local run=$! rc=0
    trap 'kill -TERM "$run" 2>/dev/null' INT TERM
    wait "$run" || rc=$?
    # A signal ends the first wait early: wait for the run's own end.
    while kill -0 "$run" 2>/dev/null; do wait "$run" || rc=$?; done
    exit "$rc"
  fi
  if [ "$BENCH_NICE" = 0 ]; then
    PRIORITY="normal priority"
  elif raise_priority $$; then
    PRIORITY="nice $BENCH_NICE for the benchmark's processes"
  else
    PRIORITY="normal priority (raising it was refused)"
  fi
}

# raise_priority PID: the nice of PID's scheduling group, and of the process itself (what counts
# where the kernel has no autogroups); false when not allowed.
raise_priority() {
  [ "$BENCH_NICE" != 0 ] || return 0
  renice -n "$BENCH_NICE" -p "$1" >/dev/null 2>&1 || return 1
  [ -w "/proc/$1/autogroup" ] || return 0
  echo "$BENCH_NICE" >"/proc/$1/autogroup" 2>/dev/null
}
