#!/usr/bin/env bash
# Runs one headless driver script against a fresh local game server on a free loopback port.
# Usage: run_script.sh SERVER_BIN GAME_BIN SCRIPT WORK_DIR
#
# See parts.sh for the lines a script may hold besides the driver's own commands.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/wait_port.sh"
source "$here/parts.sh"
server_bin=$1 game_bin=$2 script=$3 work=$4
# Paths may be given relative to where the runner was started; it works in WORK_DIR.
abs() { case $1 in /*) printf '%s' "$1" ;; *) printf '%s/%s' "$PWD" "$1" ;; esac; }
server_bin=$(abs "$server_bin") game_bin=$(abs "$game_bin") script=$(abs "$script") work=$(abs "$work")
name=$(basename "$script")
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# Strings as the dump writes them inside JSON quotes.
json_escape() {
  local s=$1
  s=${s//\\/\\\\}
  s=${s//\"/\\\"}
  s=${s//$'\t'/\\t}
  printf '%s' "$s"
}

split_script "$script"
# Without a server there is no account to come back to.
[ "$offline" = 0 ] && end_with_agreement "$work/run.$part.script"

server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
}
trap cleanup EXIT

# play_or_stop SCRIPT LOG WHAT: a game's run that must succeed; else the runner stops with the
# game's exit code and the end of its log.
play_or_stop() {
  local rc=0
  play "$1" "$2" "$work/data" "$port" || rc=$?
  [ "$rc" = 0 ] && return 0
  echo "$3 ($rc):"
  grep -v '^RESPONSE: ' "$2" | tail -20
  exit $rc
}

port=""
for p in $(seq 1 "$part"); do
  # A part without commands (a script that begins with launch) starts nothing.
  grep -qvE '^[[:space:]]*(#.*)?$' "$work/run.$p.script" || continue
  read -r -a this_args <<<"${part_args[$((p - 1))]}"
  grant=${part_grants[$((p - 1))]}
  [ -n "$grant" ] && grant_bucks "$grant" "$work/server.sqlite" "$work/grants.out"
  start_server "$work/server.sqlite" "$work/server.out" "${this_args[@]+"${this_args[@]}"}"
  if [ "$offline" = 1 ]; then
    # The port the system just handed out is free again once the server is gone; make sure
    # nothing answers there before the game is pointed at it.
    stop_server
    for _ in $(seq 1 50); do
      (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || break
      sleep 0.1
    done
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "something still listens on port $port"
      exit 1
    fi
  fi

  # Screenshots and dumps land in the work folder.
  log="$work/game.log"
  [ "$part" -gt 1 ] && log="$work/game.$p.log"
  play_or_stop "$work/run.$p.script" "$log" "script failed in part $p"
  stop_server
done

failed=0
if [ "$offline" = 0 ]; then
  # The check's own test: the server changed behind the game's back must show as a disagreement.
  [ -n "${GRAPPLE_AGREEMENT_GRANT:-}" ] && grant_bucks "$GRAPPLE_AGREEMENT_GRANT" "$work/server.sqlite" "$work/grants.out"
  read -r -a this_args <<<"${part_args[$((part - 1))]}"
  start_server "$work/server.sqlite" "$work/server.again.out" "${this_args[@]+"${this_args[@]}"}"
  agreement_after >"$work/run.again.script"
  play_or_stop "$work/run.again.script" "$work/game.again.log" "the relaunched game failed"
  stop_server
  if ! python3 "$here/agree.py" "$work" before after; then
    echo "$name: the agreement after a relaunch failed (work folder $work)"
    failed=1
  fi
fi
for check in "${checks[@]+"${checks[@]}"}"; do
  IFS=$'\t' read -r line kind dump value <<<"$check"
  where="$name: line $line"
  if [ ! -f "$dump" ]; then
    echo "$where: the run ended before this check"
    failed=1
    continue
  fi
  case "$kind" in
    expect-scene)
      if ! head -1 "$dump" | grep -qF "{\"scene\": \"$(json_escape "$value")\"}"; then
        echo "$where: expected scene $value, found $(head -1 "$dump")"
        failed=1
      fi
      ;;
    expect | expect-not)
      found=0
      grep -qF "\"kind\": \"text\", \"text\": \"$(json_escape "$value")\", " "$dump" && found=1
      if [ "$kind" = expect ] && [ "$found" = 0 ]; then
        echo "$where: no visible text \"$value\"; visible texts:"
        grep -oE '"kind": "text", "text": "([^"\\]|\\.)*"' "$dump" | sed 's/^"kind": "text", "text": /  /' || true
        failed=1
      elif [ "$kind" = expect-not ] && [ "$found" = 1 ]; then
        echo "$where: the text \"$value\" is visible"
        failed=1
      fi
      ;;
  esac
done
if [ "$failed" = 1 ]; then
  echo "checks failed: $name (work folder $work)"
  exit 1
fi
if [ ${#checks[@]} -gt 0 ]; then
  echo "ok: $name (${#checks[@]} checks)"
else
  echo "ok: $name"
fi
