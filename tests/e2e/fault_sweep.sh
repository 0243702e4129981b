#!/usr/bin/env bash
# Plays one driver script through fault_proxy once for every request it makes: run N faults
# the Nth request (MODE: close, drop, html500 or stall), with a fresh local game server each
# time, until a run makes fewer than N requests. Every run must end without a crash or a hang,
# on a screen with a way on, and the server must have done each action at most once.
# Usage: fault_sweep.sh SERVER_BIN GAME_BIN PROXY_BIN SCRIPT WORK_DIR MODE
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wait_port.sh"
server_bin=$1 game_bin=$2 proxy_bin=$3 script=$4 work=$5 mode=$6
abs() { case $1 in /*) printf '%s' "$1" ;; *) printf '%s/%s' "$PWD" "$1" ;; esac; }
server_bin=$(abs "$server_bin") game_bin=$(abs "$game_bin") proxy_bin=$(abs "$proxy_bin") work=$(abs "$work")
rm -rf "$work"
mkdir -p "$work"

# The script as the driver runs it: runner-only lines dropped, a last dump before quitting. A
# fault can put the script's taps out of step with the screens; the last wait lets a screen
# that goes on by itself (a match playing back, a wait for results) come to rest first.
grep -vE '^[[:space:]]*(expect|expect-not|expect-scene|server|quit)([[:space:]]|$)' "$script" >"$work/run.script"
printf 'wait 60000\ndump final.jsonl\nquit\n' >>"$work/run.script"

# What a player can go on with: a button or a prompt on the last screen.
way_on='"text": "(NEXT|DONE|WRESTLE|WRESTLE   ALL|Tap Next to begin|Tap to Close|OK|YES|NO|BACK|CLOSE)"|ButtonCircle(Next|Matches|Back|Home|Ok|Close)\.png'
# The two result polls are the only requests the game repeats by itself.
polls='/(wrestler|Wrestler)/lookingForCompleted(Bulk)?Match'

pids=()
stop() {
  for p in "${pids[@]+"${pids[@]}"}"; do
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  pids=()
}
trap stop EXIT

failed=0
runs=0
for n in $(seq 1 200); do
  dir="$work/$n"
  mkdir -p "$dir"
  "$server_bin" --port 0 --db "$dir/server.sqlite" >"$dir/server.out" 2>&1 &
  server=$!
  pids+=("$server")
  wait_for_port "$dir/server.out" "$server" "run $n: the local game server" || exit 1
  sport=$port
  "$proxy_bin" "$sport" "$n" "$mode" "$dir/proxy.log" >"$dir/proxy.out" 2>&1 &
  proxy=$!
  pids+=("$proxy")
  wait_for_port "$dir/proxy.out" "$proxy" "run $n: the fault proxy" || exit 1
  pport=$port

  (cd "$dir" && GRAPPLE_SCRIPT_KEEP_GOING=1 GRAPPLE_HTTP_LIMIT_MS=2500 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout 120 "$game_bin" --headless --script "$work/run.script" --server "http://127.0.0.1:$pport" \
    --data "$dir/data" >"$dir/game.log" 2>&1)
  rc=$?
  stop
  if ! grep -q " fault " "$dir/proxy.log"; then
    [ -n "${GRAPPLE_SWEEP_KEEP:-}" ] || rm -rf "$dir"
    break
  fi
  runs=$((runs + 1))
  fault=$(grep " fault " "$dir/proxy.log" | head -1)
  fault=${fault%%\?*}  # the query may hold an account key
  where="$mode run $n ($fault)"
  bad=""
  if [ "$rc" = 124 ]; then
    bad="hung"
  elif [ "$rc" != 0 ]; then
    bad="ended with $rc"
  elif grep -qE 'ERROR: AddressSanitizer|runtime error:' "$dir/game.log"; then
    bad="sanitizer report"
  elif [ ! -f "$dir/final.jsonl" ]; then
    bad="no final dump"
  elif ! grep -qE "$way_on" "$dir/final.jsonl"; then
    bad="no way on from $(head -1 "$dir/final.jsonl")"
  fi
  # An action reached the server twice with no manager load between: a resend nobody asked for.
  dup=$(awk -v polls="$polls" '
    $2 == "fault" && $3 == "drop" { $2 = "forwarded"; $3 = $4; $4 = $5 }
    $2 == "forwarded" && $3 == "GET" && $4 ~ "^/api/manager[?]" { delete seen; next }
    $2 == "forwarded" && $3 == "POST" && $4 !~ polls { if (seen[$4]++) { print $4; exit } }' "$dir/proxy.log")
  [ -n "$dup" ] && bad="${bad:+$bad; }sent twice: ${dup%%\?*}"
  if [ -n "$bad" ]; then
    echo "$where: $bad (work folder $dir)" | tee "$dir/failure.txt"
    grep -vE '^RESPONSE|RESPONSE: ' "$dir/game.log" | tail -8 | sed 's/^/    /'
    failed=1
  else
    [ -n "${GRAPPLE_SWEEP_KEEP:-}" ] || rm -rf "$dir"
  fi
done
if [ "$runs" -lt 2 ]; then
  echo "$mode: only $runs runs; the script made almost no requests"
  exit 1
fi
[ "$failed" = 1 ] && exit 1
echo "ok: $mode, $runs runs"
