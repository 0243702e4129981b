# Sourced by the end-to-end runners: a driver script split into the parts the runner starts one
# after another, and the local game server each part runs against.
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
# split_script SCRIPT: writes the driver's script of each part to $work/run.P.script and fills
# the figures above.
split_script() {
  local n line trimmed cmd rest more a dump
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
  done <"$1"
}

# start_server DB OUT [ARGS...]: the local game server on a free loopback port with its store in
# DB, the script's server-args and ARGS (the part's own); sets `server` and `port`.
start_server() {
  local db=$1 out=$2 extra=()
  shift 2
  if [ $# -gt 0 ]; then mapfile -t extra < <(expand_args "$@"); fi
  # The redirection below empties OUT only once the child runs: an earlier launch's port left in
  # it would be read first and the game pointed where nobody listens.
  rm -f "$out"
  "$server_bin" --port 0 --db "$db" "${server_args[@]+"${server_args[@]}"}" \
    "${extra[@]+"${extra[@]}"}" >"$out" 2>&1 &
  server=$!
  wait_for_port "$out" "$server" "the local game server" || exit 1
}

stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=""
  fi
}

# grant_bucks "NAME AMOUNT" DB OUT: the server's own command line gives the Bucks in the store.
grant_bucks() {
  "$server_bin" --db "$2" --grant-bucks "${1% *}" "${1##* }" >>"$3" 2>&1 || {
    echo "the grant \"$1\" failed:"
    cat "$3"
    exit 1
  }
}

# play SCRIPT LOG DATA PORT: the game headless on the data folder DATA against the port, its
# screenshots and dumps in the current folder; the game's exit code is play's, 124 when it ran
# longer than play_limit seconds (if set).
play() {
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout "${play_limit:-0}" \
    "$game_bin" --headless --script "$1" --server "http://127.0.0.1:$4" --data "$3" >"$2" 2>&1
}

# Agreement after a restart: once a script is done, the game is started again on the same server
# and data folder, and its hub must show what the hub showed before (agree.py compares).
#
# agreement_before [PREFIX]: the lines that end the script's last part instead of its quit: the way
# to the hub a player would take, then the views as dumps named PREFIX-... (default "before"). A
# popup closes with its corner cross or arrow; the back key leads to the hub from most screens,
# but on the hub itself it quits, so a game already there first steps into its staff screen;
# where the key does nothing, the screen's BACK button.
agreement_before() {
  printf '# agreement\nwait 1500\ndump %s-end.jsonl\n' "${1:-before}"
  printf 'tap-image-if images/X.png\nwait 800\ntap-image-if images/Back.png\nwait 800\n'
  printf 'tap-image-if images/ButtonCircleStaff.png\nwait 1000\nkey back\nwait 1500\n'
  printf 'tap-image-if images/ButtonCircleBack.png\nwait 1500\n'
  hub_views "${1:-before}"
  printf 'quit\n'
}
# agreement_after [PREFIX]: the script of the relaunched game (default "after").
agreement_after() {
  printf 'wait 4000\n'
  hub_views "${1:-after}"
  printf 'quit\n'
}
# hub_views PREFIX: the hub centred on each slot in turn, then the staff screen, as dumps.
hub_views() {
  local i
  # News cards of events the server has not marked read, then the first-time talk if a fault cut
  # it short: both lie over the hub until tapped away.
  for i in $(seq 1 6); do printf 'tap-image-if images/ButtonCircleNext.png\nwait 800\n'; done
  for i in $(seq 1 5); do printf 'tap 600 140\nwait 1000\n'; done
  for i in $(seq 2 8); do printf 'swipe 200 450 500 450\nwait 400\n'; done
  printf 'dump %s-hub-1.jsonl\n' "$1"
  for i in $(seq 2 8); do printf 'swipe 500 450 200 450\nwait 400\ndump %s-hub-%d.jsonl\n' "$1" "$i"; done
  printf 'tap-image-if images/ButtonCircleStaff.png\nwait 1000\ndump %s-staff.jsonl\n' "$1"
}
# end_with_agreement FILE: the part's script with its quit lines made comments (line numbers
# stay) and the agreement lines after it.
end_with_agreement() {
  sed -i -E 's/^([[:space:]]*)quit([[:space:]]*)$/\1# quit/' "$1"
  agreement_before >>"$1"
}
