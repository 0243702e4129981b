#!/usr/bin/env bash
# Load test of the local game server from a second process (wrk), loopback only and bounded
# in time: the manager load, and the match request for a wrestler carrying Quorvane energy
# (so every request is a real bout, not an energy refusal).
# Prints wrk's latency figures and the largest write-ahead log seen during each run.
# Usage: server/bench.sh [path/to/grapple-server] [seconds] [connections]
set -euo pipefail
bin="${1:-build/dev/bin/grapple-server}"
secs="${2:-10}"
conns="${3:-100}"
threads=$(( conns < 4 ? conns : 4 ))
command -v wrk >/dev/null || { echo "wrk is missing: apt-get install wrk"; exit 1; }
work=$(mktemp -d)
"$bin" --port 0 --db "$work/bench.sqlite" --seed 1 >"$work/out" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT
port=""
for _ in $(seq 1 50); do
  port=$(grep -oE 'port [0-9]+' "$work/out" | head -1 | cut -d' ' -f2 || true)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "server did not start"; cat "$work/out"; exit 1; }
api="http://127.0.0.1:$port/api"
curl -s -d '' "$api/ManagerController/CreateManager2?ManagerName=Bench%20Boss&ManagerID=bench" >/dev/null
wid=$(curl -s "$api/manager?ManagerID=bench" | grep -oE '"WrestlerID":[0-9]+' | head -1 | cut -d: -f2)
curl -s -d '' "$api/ManagerController/UseBucks?ManagerID=bench&ProductIdentifier=QuorvaneEnergy" >/dev/null
curl -s -d '' "$api/ManagerController/AssignQuorvaneEnergy?ManagerID=bench&WrestlerID=$wid" >/dev/null
cat >"$work/post.lua" <<'LUA'
wrk.method = "POST"
wrk.body = ""
wrk.headers["Content-Length"] = "0"
LUA
# The largest size of the store's write-ahead log while the command runs.
with_log_size() {
  "$@" &
  local job=$! most=0 size
  while kill -0 "$job" 2>/dev/null; do
    size=$(stat -c %s "$work/bench.sqlite-wal" 2>/dev/null || echo 0)
    [ "$size" -gt "$most" ] && most=$size
    sleep 0.2
  done
  wait "$job"
  echo "largest write-ahead log: $((most / 1024)) kB"
}
echo "== manager load (GET /api/manager), $conns connections, ${secs}s"
with_log_size wrk -t"$threads" -c"$conns" -d"${secs}s" --latency "$api/manager?ManagerID=bench&AppVersion=1.4.7"
echo "== match request (POST /api/wrestler/lookingForMatch2), $conns connections, ${secs}s"
with_log_size wrk -t"$threads" -c"$conns" -d"${secs}s" --latency -s "$work/post.lua" \
  "$api/wrestler/lookingForMatch2?ManagerID=bench&WrestlerID=$wid&SponsorshipID=0&WrestlerCardID=0&ManagerCardID=0"
echo "== check: the last match request still fights"
curl -s -d '' "$api/wrestler/lookingForMatch2?ManagerID=bench&WrestlerID=$wid&SponsorshipID=0&WrestlerCardID=0&ManagerCardID=0"
echo
