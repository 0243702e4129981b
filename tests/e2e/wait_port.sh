# Sourced by the end-to-end runners. A child that listens prints "port P" once it is ready; how
# long that takes depends on the machine's load (a server replaying weeks of history on a busy
# machine needs many seconds), so the wait lasts as long as the child lives. Only the test's own
# time limit bounds it: ctest kills without a word, so given GRAPPLE_TEST_TIMEOUT (the test's
# TIMEOUT in seconds) the runner gives up a little before that and says why.
wait_started=$SECONDS
wait_deadline=""
if [ -n "${GRAPPLE_TEST_TIMEOUT:-}" ]; then wait_deadline=$((SECONDS + GRAPPLE_TEST_TIMEOUT - 10)); fi

# wait_for_port FILE PID WHAT: sets `port` to the port the child PID printed into FILE (which must
# not hold an earlier child's output when the child starts: remove it first); else says
# that WHAT did not start, why, and what the child printed, and returns 1.
wait_for_port() {
  local file=$1 pid=$2 what=$3 since=$SECONDS rc
  port=""
  while :; do
    port=$(grep -oE 'port [0-9]+' "$file" 2>/dev/null | head -1 | cut -d' ' -f2 || true)
    [ -n "$port" ] && return 0
    if ! kill -0 "$pid" 2>/dev/null; then
      rc=0
      wait "$pid" 2>/dev/null || rc=$?
      # It may have printed its port just before it ended.
      port=$(grep -oE 'port [0-9]+' "$file" 2>/dev/null | head -1 | cut -d' ' -f2 || true)
      [ -n "$port" ] && return 0
      echo "$what did not start: it exited with code $rc after $((SECONDS - since)) s; its output:"
      break
    fi
    if [ -n "$wait_deadline" ] && [ "$SECONDS" -ge "$wait_deadline" ]; then
      echo "$what did not start: timed out after $((SECONDS - since)) s" \
        "(the test's limit is ${GRAPPLE_TEST_TIMEOUT} s, $((SECONDS - wait_started)) s gone); its output so far:"
      break
    fi
    sleep 0.05
  done
  sed 's/^/  /' "$file"
  return 1
}
