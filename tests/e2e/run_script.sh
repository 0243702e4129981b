#!/usr/bin/env bash
# Runs one headless driver script against a fresh local game server on a free loopback port.
# Usage: run_script.sh SERVER_BIN GAME_BIN SCRIPT WORK_DIR
set -euo pipefail
server_bin=$1 game_bin=$2 script=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
cd "$work"
"$server_bin" --port 0 --db "$work/server.sqlite" >"$work/server.out" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; wait $server 2>/dev/null || true' EXIT
port=""
for _ in $(seq 1 100); do
  port=$(grep -oE 'port [0-9]+' "$work/server.out" | head -1 | cut -d' ' -f2 || true)
  [ -n "$port" ] && break
  kill -0 $server 2>/dev/null || break
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "the local game server did not start:"
  cat "$work/server.out"
  exit 1
fi
# Screenshots and dumps land in the work folder.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$game_bin" --headless --script "$script" --server "http://127.0.0.1:$port" --data "$work/data" \
  >"$work/game.log" 2>&1 || {
  rc=$?
  echo "script failed ($rc):"
  grep -v '^RESPONSE: ' "$work/game.log" | tail -20
  exit $rc
}
echo "ok: $(basename "$script")"
