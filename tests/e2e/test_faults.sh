#!/usr/bin/env bash
# Faults from outside, on the built binary, mostly in a real terminal:
# output into a pipe that closes early or that nobody reads, terminating
# signals at the program's waits, a terminal that goes away, a megabyte of
# random bytes typed at once, and an input that is closed or empty from the
# start.
source "$(dirname "$0")/lib.sh" "$1"

# Runs a command line in an 80x25 window. In it, QVR starts the program
# (recording its pid) and QVR_DETACHED starts it in a session of its own, so
# that no hang-up signal reaches it when the terminal goes. Like e2e_start,
# the wrapper records the terminal settings before and after and the
# program's exit status, then keeps the pane open.
fault_start() {
  rm -f "$E2E_DIR"/rc "$E2E_DIR"/before "$E2E_DIR"/after "$E2E_DIR"/pid
  cat >"$E2E_DIR/wrap.sh" <<WRAP
export QVR_FAULT_MARK=$E2E_SOCKET
QVR() { sh -c 'echo \$\$ >"\$0"; exec "\$@"' "$E2E_DIR/pid" "$QVR_BIN"; }
QVR_DETACHED() { sh -c 'echo \$\$ >"\$0"; exec setsid "\$@"' "$E2E_DIR/pid" "$QVR_BIN"; }
${FAULT_ENV:-}
stty -g >"$E2E_DIR/before"
$1
echo \${PIPESTATUS[0]} >"$E2E_DIR/rc"
stty -g >"$E2E_DIR/after"
exec sleep 600
WRAP
  e2e_tmux new-session -d -x 80 -y 25 -s qvr "bash --noprofile --norc $E2E_DIR/wrap.sh" ||
    e2e_fail "tmux did not start"
  e2e_tmux set-option -t qvr status off >/dev/null
  e2e_poll "the program to start" test -s "$E2E_DIR/pid"
}

# Ends this case's tmux server and moves to a new socket, so the next case
# cannot reach a server that is still on its way out.
fault_stop() {
  e2e_stop
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$E2E_SOCKET"
  E2E_SOCKET="qvr-e2e-$$-$RANDOM"
}

# Every process of this binary that this script started.
our_processes() {
  local dir exe
  for dir in /proc/[0-9]*; do
    exe=$(readlink "$dir/exe" 2>/dev/null) || continue
    [ "$exe" = "$QVR_BIN" ] || continue
    # A process that has ended but is not yet reaped is gone for our purpose.
    [ "$(awk '{ print $3 }' "$dir/stat" 2>/dev/null)" = Z ] && continue
    tr '\0' '\n' <"$dir/environ" 2>/dev/null | grep -qx "QVR_FAULT_MARK=$E2E_SOCKET" && echo "${dir#/proc/}"
  done
}
none_left() { [ -z "$(our_processes)" ]; }

# CPU time (clock ticks) a process has used.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }

# Fails when a process of ours is still there, saying whether it spins.
expect_none_left() {
  local deadline=$((SECONDS + 20)) pid before after
  until none_left; do
    if [ $SECONDS -ge $deadline ]; then
      for pid in $(our_processes); do
        before=$(cpu_ticks "$pid")
        sleep 1
        after=$(cpu_ticks "$pid")
        echo "process $pid is still there; it used $((after - before)) ticks of CPU in the last second" >&2
        kill -KILL "$pid" 2>/dev/null
      done
      e2e_fail "$1: the program did not end"
    fi
    sleep 0.05
  done
}

# Status within the bound, and the time it took in whole seconds.
expect_prompt_status() {
  local want=$1 what=$2 start=$SECONDS
  e2e_wait_exit
  [ "$(e2e_status)" = "$want" ] || e2e_fail "$what: exit status $(e2e_status), expected $want"
  [ $((SECONDS - start)) -le 2 ] || e2e_fail "$what: took $((SECONDS - start)) s"
}

# --- Output into a pipe that closes early --------------------------------
# The first line reaches head; then the program finds its output gone while
# it waits for a key, and ends by SIGPIPE with nothing on stderr.
fault_start "QVR 2>$E2E_DIR/stderr | head -1 >$E2E_DIR/first"
expect_prompt_status 141 "output into a closed pipe"
e2e_stty_unchanged
[ "$(cat "$E2E_DIR/first")" = $'\f               ***************************' ] ||
  e2e_fail "the pipe got '$(cat -A "$E2E_DIR/first")'"
[ ! -s "$E2E_DIR/stderr" ] || e2e_fail "closed pipe was not quiet: $(cat "$E2E_DIR/stderr")"
expect_none_left "output into a closed pipe"
fault_stop

# --- Output into a pipe that nobody reads --------------------------------
# The program is stuck writing; SIGTERM and SIGHUP end it all the same, at
# once, as they would end it at a wait for a key.
stuck_writing() { grep -q pipe_write "/proc/$1/wchan" 2>/dev/null; }
for sig in TERM HUP; do
  rm -f "$E2E_DIR/stalled-rc" "$E2E_DIR/stalled-pid"
  { yes 2 | sh -c 'echo $$ >"$0"; exec "$1"' "$E2E_DIR/stalled-pid" "$QVR_BIN"
    echo "${PIPESTATUS[1]}" >"$E2E_DIR/stalled-rc"; } 2>/dev/null | sleep 60 &
  reader=$!
  e2e_poll "the program to start" test -s "$E2E_DIR/stalled-pid"
  pid=$(cat "$E2E_DIR/stalled-pid")
  e2e_poll "the output to fill the pipe" stuck_writing "$pid"
  kill -s "$sig" "$pid"
  deadline=$((SECONDS + 15))
  until [ -s "$E2E_DIR/stalled-rc" ] || [ $SECONDS -ge $deadline ]; do sleep 0.05; done
  [ -s "$E2E_DIR/stalled-rc" ] || kill -KILL "$pid"
  kill "$reader"
  [ -s "$E2E_DIR/stalled-rc" ] || e2e_fail "SIG$sig did not end the program stuck in a write"
  case $sig in HUP) want=129 ;; TERM) want=143 ;; esac
  [ "$(cat "$E2E_DIR/stalled-rc")" = "$want" ] || e2e_fail "SIG$sig while writing: status $(cat "$E2E_DIR/stalled-rc")"
done

# --- SIGHUP and SIGTERM at the program's waits ---------------------------
# In the middle of a typed line, at the games list's pause and at a card's
# pause: the terminal's settings come back, the last screen stays, and the
# program ends as the signal would end it.
for sig in HUP TERM; do
  for place in line list card; do
    e2e_start 80 25
    case $place in
      line)
        e2e_keys 1 Enter n Enter
        e2e_wait_for 'Enter Game Name:'
        e2e_type 'resident ev'
        e2e_wait_for 'Enter Game Name: resident ev'
        shows='Enter Game Name: resident ev'
        ;;
      list)
        e2e_keys 2 Enter y Enter
        e2e_wait_for 'PGA European Tour Golf'
        shows='PGA European Tour Golf'
        ;;
      card)
        e2e_keys 2 Enter n Enter 586 Enter
        e2e_wait_for 'Resident Evil 2 [PAL]'
        shows='Release #: 586'
        ;;
    esac
    kill -s "$sig" "$(e2e_pid)"
    case $sig in HUP) want=129 ;; TERM) want=143 ;; esac
    expect_prompt_status "$want" "SIG$sig at the $place"
    e2e_stty_unchanged
    e2e_shows "$shows" || e2e_fail "SIG$sig at the $place: the last screen is gone"
    fault_stop
  done
done

# --- The terminal goes away ---------------------------------------------
# Killing the pane hangs up the terminal. The program ends, whether the
# hang-up signal reaches it or (in a session of its own) only the hung-up
# terminal does, and leaves nothing behind that uses the CPU.
# Under the sanitizers, the leak check that runs at exit stops the program's
# threads with a tracer; a hang-up arriving meanwhile can leave it spinning,
# which says nothing about the program, so these runs go without it.
for how in QVR QVR_DETACHED; do
  FAULT_ENV='export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"' fault_start "$how"
  e2e_wait_for 'Option:'
  e2e_keys 1 Enter n Enter
  e2e_wait_for 'Enter Game Name:'
  e2e_type 'half a na'
  e2e_wait_for 'half a na'
  pid=$(e2e_pid)
  [ -n "$(our_processes)" ] || e2e_fail "$how: the program cannot be found"
  e2e_tmux kill-pane -t qvr
  expect_none_left "pane killed ($how)"
  state=$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null)
  [ -z "$state" ] || [ "$state" = Z ] || e2e_fail "pane killed ($how): process $pid is still there ($state)"
  fault_stop
done

# --- A megabyte of random bytes typed at once ----------------------------
# Ctrl-C and the digit 6 are left out, so no byte can end the program and it
# must read and live through all of them. Then a lone Esc and a few Enters
# lead back to the menu from wherever the bytes left it, and option 6 ends
# it.
head -c 1048576 /dev/urandom | tr -d '\0036' >"$E2E_DIR/burst"
burst_size=$(stat -c %s "$E2E_DIR/burst")
read_so_far() { awk '/^rchar:/ { print $2 }' "/proc/$1/io" 2>/dev/null || echo 0; }
burst_read() { [ "$(read_so_far "$1")" -ge "$burst_size" ]; }
e2e_start 80 25
pid=$(e2e_pid)
e2e_tmux load-buffer -b burst "$E2E_DIR/burst"
e2e_tmux paste-buffer -r -d -b burst -t qvr
E2E_TIMEOUT=120 e2e_poll "the burst to be read" burst_read "$pid"
e2e_exited && e2e_fail "the burst ended the program with status $(e2e_status)"
# Each round waits until the program has ended or has read every key of it
# and sleeps in its wait for the next. An Esc followed by a control byte is
# a lone Esc whatever the timing.
keys_taken() {
  e2e_exited || { [ "$(read_so_far "$1")" -ge "$2" ] && grep -q poll "/proc/$1/wchan" 2>/dev/null; }
}
for _ in 1 2 3; do
  e2e_exited && break
  sent=$(read_so_far "$pid")
  e2e_keys Escape Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter 6 Enter
  e2e_poll "the keys after the burst to be taken" keys_taken "$pid" $((sent + 13))
done
E2E_TIMEOUT=120 e2e_wait_exit
[ "$(e2e_status)" = 0 ] || e2e_fail "after the burst: exit status $(e2e_status), expected 0"
e2e_stty_unchanged
fault_stop

# --- Input closed or empty from the start, output on the terminal -------
# The program draws its menu, finds no input and ends with status 1 at once;
# the menu stays and the shell's prompt comes on the row below.
for how in '</dev/null' '<&-'; do
  fault_start "QVR $how"
  expect_prompt_status 1 "input $how"
  e2e_stty_unchanged
  e2e_expect_line 16 'Option:'
  e2e_wait_cursor 0 16
  fault_stop
done

echo "faults: ok"
