#!/usr/bin/env bash
# How the program ends from outside, on the built binary: where the shell's
# prompt starts after a terminating signal, the crash signals, a resize just
# before the input ends, a terminating signal while the output pipe is full,
# and CR LF typed on the terminal.
source "$(dirname "$0")/lib.sh" "$1"

# Starts a command line in an 80x25 window, like e2e_start. In it, QVR runs
# the program (its pid recorded) and QVR_DETACHED runs it in a session of its
# own, where no hang-up signal reaches it, and records its status in
# detached-rc, which outlives the pane.
# After the command the wrapper prints a prompt of its own, as a shell would,
# without the shell's own word on the signal ("Terminated"). No core files:
# the crash signals would leave them behind.
end_start() {
  rm -f "$E2E_DIR"/rc "$E2E_DIR"/detached-rc "$E2E_DIR"/before "$E2E_DIR"/after "$E2E_DIR"/pid
  E2E_STARTS=$((E2E_STARTS + 1))
  E2E_SOCKET="$E2E_SOCKET_BASE-$E2E_STARTS"
  cat >"$E2E_DIR/detached.sh" <<DETACHED
sh -c 'echo \$\$ >"\$0"; exec "\$1"' "$E2E_DIR/pid" "$QVR_BIN"
echo \$? >"$E2E_DIR/detached-rc"
DETACHED
  cat >"$E2E_DIR/wrap.sh" <<WRAP
ulimit -c 0
exec 2>/dev/null
QVR() { sh -c 'echo \$\$ >"\$0"; exec "\$1"' "$E2E_DIR/pid" "$QVR_BIN"; }
QVR_DETACHED() { setsid sh "$E2E_DIR/detached.sh"; }
stty -g >"$E2E_DIR/before"
$1
echo \$? >"$E2E_DIR/rc"
stty -g >"$E2E_DIR/after"
printf 'prompt>'
exec sleep 120
WRAP
  e2e_tmux new-session -d -x 80 -y 25 -s qvr "bash --noprofile --norc $E2E_DIR/wrap.sh" ||
    e2e_fail "tmux did not start"
  e2e_tmux set-option -t qvr status off >/dev/null
  e2e_wait_for 'Option:'
}

# CPU time (clock ticks) a process has used.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }
# Ended, whether or not its parent has reaped it yet.
gone() { ! kill -0 "$1" 2>/dev/null || [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = Z ]; }
# Fails when the process is still there after a few seconds, saying how
# much CPU it uses (a spin uses all of it).
expect_gone() {
  local pid=$1 what=$2 deadline=$((SECONDS + 5)) before after
  until gone "$pid"; do
    if [ $SECONDS -ge $deadline ]; then
      before=$(cpu_ticks "$pid")
      sleep 1
      after=$(cpu_ticks "$pid")
      kill -KILL "$pid" 2>/dev/null
      e2e_fail "$what: the program did not end; it used $((after - before)) ticks of CPU in its last second"
    fi
    sleep 0.05
  done
}

# --- The shell's prompt starts on a row of its own -------------------------
# The cursor waits after "Option: ", mid-row; a terminating signal ends the
# program with a line end that takes the cursor back to column 0, so the
# prompt printed next stands at the start of the row below.
for sig in TERM HUP QUIT; do
  end_start QVR
  e2e_wait_cursor 8 15
  kill -s "$sig" "$(e2e_pid)"
  case $sig in TERM) want=143 ;; HUP) want=129 ;; QUIT) want=131 ;; esac
  e2e_expect_status "$want"
  e2e_stty_unchanged
  e2e_wait_for 'prompt>'
  e2e_expect_line 16 'Option:'
  e2e_expect_line 17 'prompt>'
  e2e_stop
done

# --- The crash signals ---------------------------------------------------
# Each restores the terminal and ends the program as the signal itself does.
for sig in ABRT BUS FPE ILL; do
  end_start QVR
  kill -s "$sig" "$(e2e_pid)"
  case $sig in ABRT) want=134 ;; BUS) want=135 ;; FPE) want=136 ;; ILL) want=132 ;; esac
  e2e_expect_status "$want"
  e2e_stty_unchanged
  e2e_stop
done

# Back in its wait for input with no signal pending: a signal sent before
# has been handled, not merely delivered.
waiting_settled() {
  grep -q poll "/proc/$1/wchan" 2>/dev/null &&
    [ "$(awk '/^(SigPnd|ShdPnd):/ { print $2 }' "/proc/$1/status" | tr -d '0\n')" = "" ]
}

# --- A resize, then the terminal goes away -------------------------------
# In a session of its own no hang-up signal reaches the program: after a
# resize it finds the hung-up terminal as the end of its input, status 1.
end_start QVR_DETACHED
pid=$(e2e_pid)
kill -s WINCH "$pid"
e2e_poll "the resize to be handled" waiting_settled "$pid"
e2e_tmux kill-server
expect_gone "$pid" "a resize, then the terminal hung up"
e2e_poll "the detached status" test -s "$E2E_DIR/detached-rc"
rc=$(cat "$E2E_DIR/detached-rc")
[ "$rc" = 1 ] || e2e_fail "a resize, then the terminal hung up: status $rc, expected 1"

# --- A resize, then the input pipe ends ------------------------------------
fifo="$E2E_DIR/in"
mkfifo "$fifo"
"$QVR_BIN" <"$fifo" >"$E2E_DIR/out" &
pid=$!
exec 7>"$fifo"
e2e_poll "the menu in the transcript" grep -q 'Option: ' "$E2E_DIR/out"
kill -s WINCH "$pid"
e2e_poll "the resize to be handled" waiting_settled "$pid"
exec 7>&-
expect_gone "$pid" "a resize, then the input pipe ended"
wait "$pid"
rc=$?
[ "$rc" = 1 ] || e2e_fail "a resize, then the input pipe ended: status $rc, expected 1"

# --- A terminating signal while the output pipe is full ------------------
# The pipe is full before the program writes at all, so its first write
# blocks with nothing moved; the signal must still end it at once.
stuck_writing() { grep -q pipe_write "/proc/$1/wchan" 2>/dev/null; }
mkfifo "$E2E_DIR/full-in"
exec 8<>"$E2E_DIR/full-in" # an input that stays open and silent
for sig in TERM HUP; do
  rm -f "$E2E_DIR/full-rc" "$E2E_DIR/full-pid"
  {
    head -c 65536 /dev/zero
    sh -c 'echo $$ >"$0"; exec "$1"' "$E2E_DIR/full-pid" "$QVR_BIN" <"$E2E_DIR/full-in"
    echo $? >"$E2E_DIR/full-rc"
  } 2>/dev/null | sleep 60 &
  reader=$!
  trap 'kill "$reader" 2>/dev/null; e2e_cleanup' EXIT
  e2e_poll "the program to start" test -s "$E2E_DIR/full-pid"
  pid=$(cat "$E2E_DIR/full-pid")
  e2e_poll "the program to block in its first write" stuck_writing "$pid"
  kill -s "$sig" "$pid"
  expect_gone "$pid" "SIG$sig with the output pipe full"
  kill "$reader"
  e2e_poll "the status" test -s "$E2E_DIR/full-rc"
  case $sig in HUP) want=129 ;; TERM) want=143 ;; esac
  [ "$(cat "$E2E_DIR/full-rc")" = "$want" ] || e2e_fail "SIG$sig with the output pipe full: status $(cat "$E2E_DIR/full-rc")"
done
trap e2e_cleanup EXIT
exec 8>&-

# --- CR LF typed on the terminal is one line end --------------------------
# An invalid option with CR LF draws the menu again and waits after
# "Option: "; a second line end would have moved the wait to the next row.
e2e_start 80 25
e2e_type 7
e2e_wait_for 'Option: 7'
e2e_hex 0d 0a
e2e_wait_gone 'Option: 7'
e2e_type Q
e2e_wait_for Q
e2e_expect_line 16 'Option: Q'
e2e_wait_cursor 9 15
e2e_expect_screen "$E2E_MENU Q"
e2e_keys BSpace 6 Enter
e2e_expect_status 0
e2e_stty_unchanged
e2e_stop

echo "endings: ok"
