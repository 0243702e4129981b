#!/usr/bin/env bash
# Runs one headless driver script against a fresh local game server on a free loopback port.
# Usage: run_script.sh SERVER_BIN GAME_BIN SCRIPT WORK_DIR
#
# Besides the driver's own commands, a script may use these lines, which this runner handles:
#   server none          run with no server: the game gets a free loopback port where nobody
#                        listens, so every request fails as a refused connection
#   server-args ARGS     more options for the server, split at blanks (e.g. --showcase-start);
#                        the runner's own --port and --db stay its own; they hold for every
#                        launch of the script
#   launch [ARGS]        ends the game's run so far and starts the next part: the server is
#                        stopped and started again on the same store with ARGS added to its
#                        options, and the game again on the same data folder (the same account).
#                        "--clock week+XdYhZm" (any of the three parts) is the UTC time that far
#                        after this week's Monday 00:00, so the parts of one script can stand at
#                        chosen moments of one game week.
#   grant-bucks NAME N   like launch (no options), and before the next part the server's own
#                        command line gives N Bucks to the manager NAME in the store
#   expect TEXT          a visible text reads exactly TEXT at this point of the run
#   expect-not TEXT      no visible text reads TEXT at this point
#   expect-scene NAME    the current scene is NAME at this point
# Each expect line becomes a dump at the same line of the script the game runs, so the
# driver's own line numbers in errors still match the script; the dumps are checked after
# the run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wait_port.sh"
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

offline=0
server_args=()
checks=()  # "LINE<TAB>KIND<TAB>DUMP<TAB>VALUE"
part=1
part_args=("")  # per part: the extra server options, one text
part_grants=("")  # per part: "NAME AMOUNT" to grant before it starts, or empty
monday=$(( $(date -u +%s) / 86400 * 86400 - ( ($(date -u +%u) - 1) * 86400 ) ))
# "week+1d10h" -> the date text that far after this week's Monday.
week_time() {
  local spec=${1#week+} secs=0 num
  while [ -n "$spec" ]; do
    num=${spec%%[dhm]*}
    case ${spec:${#num}:1} in
      d) secs=$((secs + num * 86400)) ;;
      h) secs=$((secs + num * 3600)) ;;
      m) secs=$((secs + num * 60)) ;;
      *) echo "bad week time $1" >&2; return 1 ;;
    esac
    spec=${spec:$((${#num} + 1))}
  done
  date -u -d "@$((monday + secs))" +%Y-%m-%dT%H:%M:%S
}
expand_args() {
  local out=() a prev=""
  for a in "$@"; do
    if [ "$prev" = --clock ] && [ "${a#week+}" != "$a" ]; then a=$(week_time "$a"); fi
    out+=("$a")
    prev=$a
  done
  printf '%s\n' "${out[@]}"
}
: >"$work/run.1.script"
n=0
while IFS= read -r line || [ -n "$line" ]; do
  n=$((n + 1))
  line=${line%$'\r'}
  # The first word decides; arguments are the rest of the line after one separator.
  trimmed=${line#"${line%%[![:space:]]*}"}
  cmd=${trimmed%%[[:space:]]*}
  rest=""
  [ "$cmd" != "$trimmed" ] && rest=${trimmed#"$cmd"?}
  case "$cmd" in
    server)
      if [ "$rest" != "none" ]; then
        echo "$name: line $n: server wants none"
        exit 1
      fi
      offline=1
      echo "# server none" >>"$work/run.$part.script"
      ;;
    server-args)
      read -r -a more <<<"$rest"
      for a in "${more[@]+"${more[@]}"}"; do
        case "$a" in
          --port | --db)
            echo "$name: line $n: $a is the runner's own"
            exit 1
            ;;
        esac
      done
      server_args+=("${more[@]+"${more[@]}"}")
      echo "# server-args $rest" >>"$work/run.$part.script"
      ;;
    launch | grant-bucks)
      part=$((part + 1))
      if [ "$cmd" = launch ]; then
        part_args+=("$rest")
        part_grants+=("")
      else
        if [ "${rest##* }" = "$rest" ]; then
          echo "$name: line $n: grant-bucks wants a manager name and an amount"
          exit 1
        fi
        part_args+=("")
        part_grants+=("$rest")
      fi
      : >"$work/run.$part.script"
      # Blank lines keep the driver's line numbers equal to the script's in every part.
      for _ in $(seq 1 "$n"); do echo >>"$work/run.$part.script"; done
      continue
      ;;
    expect | expect-not | expect-scene)
      if [ -z "$rest" ]; then
        echo "$name: line $n: $cmd wants a text"
        exit 1
      fi
      dump="expect-$n.jsonl"
      checks+=("$n"$'\t'"$cmd"$'\t'"$dump"$'\t'"$rest")
      echo "dump $dump" >>"$work/run.$part.script"
      ;;
    *)
      printf '%s\n' "$line" >>"$work/run.$part.script"
      ;;
  esac
done <"$script"

server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
}
trap cleanup EXIT

start_server() {
  local extra=()
  if [ $# -gt 0 ]; then mapfile -t extra < <(expand_args "$@"); fi
  "$server_bin" --port 0 --db "$work/server.sqlite" "${server_args[@]+"${server_args[@]}"}" \
    "${extra[@]+"${extra[@]}"}" >"$work/server.out" 2>&1 &
  server=$!
  wait_for_port "$work/server.out" "$server" "the local game server" || exit 1
}

stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=""
  fi
}

port=""
for p in $(seq 1 "$part"); do
  # A part without commands (a script that begins with launch) starts nothing.
  grep -qvE '^[[:space:]]*(#.*)?$' "$work/run.$p.script" || continue
  read -r -a this_args <<<"${part_args[$((p - 1))]}"
  grant=${part_grants[$((p - 1))]}
  if [ -n "$grant" ]; then
    "$server_bin" --db "$work/server.sqlite" --grant-bucks "${grant% *}" "${grant##* }" >>"$work/grants.out" 2>&1 || {
      echo "the grant \"$grant\" failed:"
      cat "$work/grants.out"
      exit 1
    }
  fi
  start_server "${this_args[@]+"${this_args[@]}"}"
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
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$game_bin" --headless --script "$work/run.$p.script" --server "http://127.0.0.1:$port" --data "$work/data" \
    >"$log" 2>&1 || {
    rc=$?
    echo "script failed ($rc) in part $p:"
    grep -v '^RESPONSE: ' "$log" | tail -20
    exit $rc
  }
  stop_server
done

failed=0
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
