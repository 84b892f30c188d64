#!/usr/bin/env bash
# Every signal whose default action ends a process, on the built binary in a
# real terminal: each puts the terminal's settings back and ends the program
# as the signal would (the shell's status 128 + its number). SIGINT is
# Ctrl-Break, status 255. One window runs the whole table, one start for
# each signal.
source "$(dirname "$0")/lib.sh" "$1"

names=(INT TERM HUP QUIT PIPE USR1 USR2 ALRM VTALRM PROF XCPU XFSZ IO)
# Where the system has them.
for name in PWR STKFLT LOST; do
  kill -l "$name" >/dev/null 2>&1 && names+=("$name")
done
# The crash signals, sent from outside.
names+=(ABRT BUS FPE ILL SEGV SYS TRAP)
numbers=()
for name in "${names[@]}"; do numbers+=("$(kill -l "$name")"); done
if kill -l RTMIN >/dev/null 2>&1; then
  for number in $(seq "$(kill -l RTMIN)" "$(kill -l RTMAX)"); do numbers+=("$number"); done
fi

# The window's script starts the program once for each number and records,
# in a folder per number, the settings before and after, its pid and its
# status. No core files: several of the signals would leave them behind.
cat >"$E2E_DIR/table.sh" <<TABLE
ulimit -c 0
exec 2>/dev/null
for number in ${numbers[*]}; do
  mkdir "$E2E_DIR/\$number"
  stty -g >"$E2E_DIR/\$number/before"
  sh -c 'echo \$\$ >"\$0"; exec "\$1"' "$E2E_DIR/\$number/pid" "$QVR_BIN"
  echo \$? >"$E2E_DIR/\$number/rc.part"
  stty -g >"$E2E_DIR/\$number/after"
  mv "$E2E_DIR/\$number/rc.part" "$E2E_DIR/\$number/rc"
done
exec sleep 120
TABLE
E2E_STARTS=$((E2E_STARTS + 1))
E2E_SOCKET="$E2E_SOCKET_BASE-$E2E_STARTS"
e2e_tmux new-session -d -x 80 -y 25 -s qvr "bash --noprofile --norc $E2E_DIR/table.sh" ||
  e2e_fail "tmux did not start"
tty=$(e2e_tmux display-message -p -t qvr '#{pane_tty}')

# Raw mode comes after the handlers are in place: a terminal that is no
# longer as it was says the program is ready for the signal.
in_raw_mode() { [ "$(stty -g <"$tty")" != "$(cat "$1/before")" ]; }

for number in "${numbers[@]}"; do
  dir="$E2E_DIR/$number"
  e2e_poll "the start for signal $number" test -s "$dir/pid"
  e2e_poll "raw mode for signal $number" in_raw_mode "$dir"
  kill -s "$number" "$(cat "$dir/pid")"
  e2e_poll "the end by signal $number" test -s "$dir/rc"
  want=$((128 + number))
  [ "$number" = "$(kill -l INT)" ] && want=255
  [ "$(cat "$dir/rc")" = "$want" ] || e2e_fail "signal $number: status $(cat "$dir/rc"), expected $want"
  cmp -s "$dir/before" "$dir/after" ||
    e2e_fail "signal $number: the terminal was left $(cat "$dir/after"), not $(cat "$dir/before")"
done
e2e_stop

echo "signals: ok"
