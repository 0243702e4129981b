#!/usr/bin/env bash
# Plays one end-to-end script through fault_proxy once for every request it makes: run N faults
# the Nth request (MODE: close, drop, html500 or stall), counted over all parts of the script,
# with a fresh local game server each time, until a run makes fewer than N requests. The
# script's server-args, launch and grant-bucks lines hold as in run_script.sh; its expect lines
# do not (a fault may rightly change what shows).
#
# Every run must end without a crash or a hang, on a screen with a way on; the server must have
# done each action at most once (as often as in a run without faults, if the script repeats it),
# and kept a purchase only where the game asked for one. After the part with the fault and after
# the last, the game is started again on the same server and data folder, and its hub must show
# what it showed before.
# Usage: fault_sweep.sh SERVER_BIN GAME_BIN PROXY_BIN SCRIPT WORK_DIR MODE
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/wait_port.sh"
source "$here/parts.sh"
server_bin=$1 game_bin=$2 proxy_bin=$3 script=$4 work=$5 mode=$6
abs() { case $1 in /*) printf '%s' "$1" ;; *) printf '%s/%s' "$PWD" "$1" ;; esac; }
server_bin=$(abs "$server_bin") game_bin=$(abs "$game_bin") proxy_bin=$(abs "$proxy_bin") work=$(abs "$work")
script=$(abs "$script")
name=$(basename "$script" .script)

# Cases where the hub disagrees across a relaunch for a known client fault: "SCRIPT MODE PATH
# reason", the faulted request's path as the proxy logs it. Such a disagreement is reported and
# does not fail the sweep (anything else in the same run still does); once the case passes, the
# sweep says so, and the line can go.
expected_to_fail=(
)

rm -rf "$work"
mkdir -p "$work"
split_script "$script"
if [ "$offline" = 1 ]; then
  echo "$name: a script without a server has no requests to fault"
  exit 1
fi

# The driver's script of each part: the quit becomes a last wait, which lets a screen that goes
# on by itself (a match playing back, a wait for results) come to rest after a fault has put the
# script's taps out of step with the screens, and a dump. Then each part goes to the hub for the
# agreement check: the next part's launch would hide what a fault left the game showing.
for p in $(seq 1 "$part"); do
  f="$work/sweep.$p.script"
  sed -E 's/^([[:space:]]*)quit([[:space:]]*)$/\1# quit/' "$work/run.$p.script" >"$f"
  printf 'wait 60000\ndump final.%d.jsonl\n' "$p" >>"$f"
  agreement_before "before.$p" >>"$f"
done

# What a player can go on with: a button or a prompt on the last screen.
way_on='"text": "(NEXT|DONE|WRESTLE|WRESTLE   ALL|Tap Next to begin|Tap to Close|OK|YES|NO|BACK|CLOSE)"|ButtonCircle(Next|Matches|Back|Home|Ok|Close)\.png'

pids=()
stop() {
  for p in "${pids[@]+"${pids[@]}"}"; do
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  pids=()
  server=""
}
trap stop EXIT

# run_once N DIR: the whole script with its Nth request faulted (none for 0), each part's proxy
# log in DIR/proxy.P.log. After the part with the fault and after the last, the game is started
# again on the same server. Sets rc (the first part that did not end well decides),
# faulted_part, relaunched ("P:RC" for each relaunch) and grants (how many grant-bucks lines
# took).
run_once() {
  local n=$1 dir=$2 p used=0 this_args grant proxy sport pport prc data
  mkdir -p "$dir"
  rc=0 faulted_part=0 relaunched="" grants=0
  for p in $(seq 1 "$part"); do
    grep -qvE '^[[:space:]]*(#.*)?$' "$work/run.$p.script" || continue
    read -r -a this_args <<<"${part_args[$((p - 1))]}"
    grant=${part_grants[$((p - 1))]}
    # A fault may have kept the account from being made; then there is nobody to grant to.
    if [ -n "$grant" ]; then
      if "$server_bin" --db "$dir/server.sqlite" --grant-bucks "${grant% *}" "${grant##* }" >>"$dir/grants.out" 2>&1; then
        grants=$((grants + 1))
      elif [ "$n" = 0 ]; then
        echo "the grant \"$grant\" failed in the run without faults:"
        cat "$dir/grants.out"
        exit 1
      fi
    fi
    start_server "$dir/server.sqlite" "$dir/server.$p.out" "${this_args[@]+"${this_args[@]}"}"
    pids+=("$server")
    sport=$port
    # The proxy counts from 1 in each part: what the parts before made is taken off.
    "$proxy_bin" "$sport" "$((n > used ? n - used : 0))" "$mode" "$dir/proxy.$p.log" >"$dir/proxy.$p.out" 2>&1 &
    proxy=$!
    pids+=("$proxy")
    wait_for_port "$dir/proxy.$p.out" "$proxy" "run $n: the fault proxy" || exit 1
    pport=$port
    prc=0
    (cd "$dir" && export GRAPPLE_SCRIPT_KEEP_GOING=1 GRAPPLE_HTTP_LIMIT_MS=2500 play_limit=120 &&
      play "$work/sweep.$p.script" "$dir/game.$p.log" "$dir/data" "$pport") || prc=$?
    [ "$rc" = 0 ] && rc=$prc
    grep -q " fault " "$dir/proxy.$p.log" && faulted_part=$p
    used=$((used + $(wc -l <"$dir/proxy.$p.log")))
    kill "$proxy" 2>/dev/null
    wait "$proxy" 2>/dev/null
    if [ "$faulted_part" = "$p" ] || [ "$p" = "$part" ]; then
      # Straight to the server. Before a later part, on a copy of the data folder, so that what
      # the relaunch keeps on the device does not change the part that follows.
      data="$dir/data"
      if [ "$p" != "$part" ]; then
        data="$dir/data.again.$p"
        cp -r "$dir/data" "$data"
      fi
      agreement_after "after.$p" >"$dir/again.$p.script"
      prc=0
      (cd "$dir" && play_limit=120 && play "$dir/again.$p.script" "$dir/game.again.$p.log" "$data" "$sport") ||
        prc=$?
      relaunched="$relaunched $p:$prc"
    fi
    stop
  done
}

echo "$name, $mode: a run without faults first"
run_once 0 "$work/clean"
if [ "$rc" != 0 ]; then
  echo "the run without faults ended with $rc (work folder $work/clean)"
  exit 1
fi

failed=0 runs=0 unchecked=0 expected=0
for n in $(seq 1 400); do
  dir="$work/$n"
  run_once "$n" "$dir"
  if [ "$faulted_part" = 0 ]; then
    [ -n "${GRAPPLE_SWEEP_KEEP:-}" ] || rm -rf "$dir"
    break
  fi
  runs=$((runs + 1))
  fault=$(grep -h " fault " "$dir"/proxy.*.log | head -1)
  fault=${fault%%\?*}  # the query may hold an account key
  request=${fault#* fault $mode }
  where="$mode run $n ($fault)"
  bad=""
  final="$dir/final.$faulted_part.jsonl"
  if [ "$rc" = 124 ]; then
    bad="hung"
  elif [ "$rc" != 0 ]; then
    bad="ended with $rc"
  elif grep -qE 'ERROR: AddressSanitizer|runtime error:' "$dir"/game.*.log; then
    bad="sanitizer report"
  elif [ ! -f "$final" ] && [ "$(grep -vE '^(RESPONSE|System Memory|Texture Memory)' "$dir/game.$faulted_part.log" |
    tail -1)" = "KEY: up back" ]; then
    : # the script's own back key, out of step, came on the hub and quit the game
  elif [ ! -f "$final" ]; then
    bad="no final dump in part $faulted_part"
  elif ! grep -qE "$way_on" "$final"; then
    bad="no way on from $(head -1 "$final") in part $faulted_part"
  fi
  # The server's own record of the run: actions sent more often than asked for, purchases kept
  # that the game never asked for.
  problems=$(python3 "$here/sweep_check.py" "$dir" "$work/clean" "$grants")
  [ -n "$problems" ] && bad="${bad:+$bad; }$problems"
  disagree=""
  for check in $relaunched; do
    p=${check%:*}
    if [ "${check#*:}" != 0 ]; then
      bad="${bad:+$bad; }the game relaunched after part $p ended with ${check#*:}"
      continue
    fi
    agreement=$(python3 "$here/agree.py" "$dir" "before.$p" "after.$p")
    case $? in
      0) ;;
      3) [ "$p" = "$faulted_part" ] && unchecked=$((unchecked + 1)) ;;
      *) disagree="${disagree:+$disagree; }after part $p: $agreement" ;;
    esac
  done
  known=""
  for case in "${expected_to_fail[@]+"${expected_to_fail[@]}"}"; do
    read -r c_script c_mode c_request _ <<<"$case"
    [ "$c_script" = "$name" ] && [ "$c_mode" = "$mode" ] && [ "$c_request" = "${request#* }" ] && known=$case
  done
  if [ -n "$disagree" ] && [ -n "$known" ] && [ -z "$bad" ]; then
    expected=$((expected + 1))
    echo "$where: expected to fail ($known): $disagree (work folder $dir)"
    continue
  fi
  [ -n "$disagree" ] && bad="${bad:+$bad; }$disagree"
  if [ -n "$bad" ]; then
    echo "$where: $bad (work folder $dir)" | tee "$dir/failure.txt"
    grep -hvE '^RESPONSE|RESPONSE: ' "$dir/game.$faulted_part.log" | tail -8 | sed 's/^/    /'
    failed=1
  else
    [ -n "$known" ] && echo "$where: passes now; its line in expected_to_fail can go"
    [ -n "${GRAPPLE_SWEEP_KEEP:-}" ] || rm -rf "$dir"
  fi
done
if [ "$runs" -lt 2 ]; then
  echo "$mode: only $runs runs; the script made almost no requests"
  exit 1
fi
[ "$failed" = 1 ] && exit 1
echo "ok: $name, $mode, $runs runs ($unchecked not on the hub before the relaunch, $expected expected to fail)"
