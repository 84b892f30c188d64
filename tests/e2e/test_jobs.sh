#!/usr/bin/env bash
# Job control, on the built binary under an interactive shell with job
# control in a real terminal: stopped from outside and brought back with fg,
# continued in the background, started in the background. The terminal has
# the shell's settings whenever the shell has it, and the program's screen
# comes back whole.
source "$(dirname "$0")/lib.sh" "$1"

ln -s "$QVR_BIN" "$E2E_DIR/qvrinfo"

# An interactive shell (bash or dash) in an 80x25 window, its prompt "$ ",
# in the test's directory. dash leaves the terminal as a stopped job left
# it, so there the settings after a stop are the program's doing alone.
job_shell() {
  E2E_STARTS=$((E2E_STARTS + 1))
  E2E_SOCKET="$E2E_SOCKET_BASE-$E2E_STARTS"
  local shell=$1
  [ "$shell" = bash ] && shell='bash --noprofile --norc'
  e2e_tmux new-session -d -x 80 -y 25 -s qvr -c "$E2E_DIR" \
    "env -i PATH=$PATH HOME=$E2E_DIR TERM=screen HISTFILE=/dev/null PS1='$ ' $shell -i" ||
    e2e_fail "tmux did not start"
  e2e_tmux set-option -t qvr status off >/dev/null
  e2e_wait_for '$'
  # bash reports a job that stops in the background at once (-b).
  if [ "$1" = bash ]; then shell_do 'set -mb; stty -g >before'; else shell_do 'set -m; stty -g >before'; fi
}

# Types a command line and waits for the shell to have run it.
SHELL_STEP=0
shell_do() {
  SHELL_STEP=$((SHELL_STEP + 1))
  e2e_type "$1; echo \"st\"\"ep $SHELL_STEP\""
  e2e_keys Enter
  e2e_wait_for "step $SHELL_STEP"
}

# The terminal's settings, read in the shell, are those it had before the
# program started.
expect_shell_settings() {
  shell_do 'stty -g >now'
  cmp -s "$E2E_DIR/before" "$E2E_DIR/now" ||
    e2e_fail "$1: the shell has the settings $(cat "$E2E_DIR/now"), not $(cat "$E2E_DIR/before")"
}

program_pid() { pgrep -x -P "$(e2e_tmux display-message -p -t qvr '#{pane_pid}')" qvrinfo; }
is_stopped() { [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = T ]; }
line_is() { [ "$(e2e_line "$1")" = "$2" ]; }
screen_is() { [ "$(e2e_screen)" = "$1" ]; }

# Back in the foreground: the menu is drawn whole (nothing of the shell's
# lines left), keys come raw (Ctrl-S takes back a character instead of
# stopping the output; nothing is echoed twice), and option 6 ends the
# program with status 0 and the shell's settings back.
expect_menu_back() {
  local what=$1
  e2e_poll "$what: the whole menu" screen_is "$E2E_MENU"
  e2e_wait_cursor 8 15
  e2e_type 12
  e2e_wait_for 'Option: 12'
  e2e_hex 13
  e2e_wait_cursor 9 15
  e2e_expect_line 16 'Option: 1'
  e2e_keys BSpace 6 Enter
  e2e_poll "$what: the shell's prompt under the menu" line_is 17 '$'
  shell_do 'echo "ex""it $?" >rc'
  [ "$(cat "$E2E_DIR/rc")" = 'exit 0' ] || e2e_fail "$what: $(cat "$E2E_DIR/rc")"
  expect_shell_settings "$what: after the end"
}

start_program() {
  e2e_type './qvrinfo'
  e2e_keys Enter
  e2e_wait_for 'Option:'
  e2e_wait_cursor 8 15
  e2e_poll "the program's pid" program_pid >/dev/null
  pid=$(program_pid)
}

# --- Stopped by SIGTSTP, SIGTTIN or SIGTTOU, then fg ---------------------
# Under bash, a bg in between continues it in the background, where it stops
# again at once rather than draw over the shell's lines. bash puts its own
# settings back whenever a job stops, so the settings are checked under dash.
for run in 'dash TSTP' 'bash TSTP' 'dash TTIN' 'dash TTOU'; do
  read -r shell sig <<<"$run"
  job_shell "$shell"
  start_program
  kill -s "$sig" "$pid"
  e2e_poll "SIG$sig to stop the program ($shell)" is_stopped "$pid"
  expect_shell_settings "stopped by SIG$sig ($shell)"
  if [ "$shell" = bash ]; then
    e2e_type 'bg'
    e2e_keys Enter
    e2e_wait_for '[1]+ ./qvrinfo &'
    e2e_poll "the program to stop in the background" is_stopped "$pid"
    e2e_shows "step $SHELL_STEP" || e2e_fail "continued in the background, the program drew over the shell"
    expect_shell_settings "continued in the background"
  fi
  e2e_type 'fg'
  e2e_keys Enter
  expect_menu_back "SIG$sig and fg ($shell)"
  e2e_stop
done

# --- Stopped by SIGSTOP, then fg, or continued by SIGCONT, then fg -------
# SIGSTOP cannot be caught: the shell takes the terminal. fg continues the
# program in the foreground, SIGCONT alone finds it in the background,
# where it stops again.
for how in fg cont; do
  job_shell bash
  start_program
  kill -STOP "$pid"
  e2e_poll "SIGSTOP to stop the program" is_stopped "$pid"
  e2e_wait_for 'Stopped'
  if [ "$how" = cont ]; then
    kill -CONT "$pid"
    stopped_twice() { [ "$(e2e_screen | grep -c 'Stopped')" = 2 ]; }
    e2e_poll "the program to stop again in the background" stopped_twice
    is_stopped "$pid" || e2e_fail "the program did not stop in the background"
    expect_shell_settings "SIGSTOP and SIGCONT"
  fi
  e2e_type 'fg'
  e2e_keys Enter
  expect_menu_back "SIGSTOP ($how) and fg"
  e2e_stop
done

# --- Stopped by SIGSTOP, then ended in the background ---------------------
# By SIGTERM, or by SIGINT as Ctrl-Break, which would show "^C". The
# terminal is the shell's by then, in the settings its line editor keeps
# while it reads a line: the program leaves them and the screen alone, and
# the shell's word on the end comes right after its prompt.
program_gone() { ! kill -0 "$pid" 2>/dev/null; }
for sig in TERM INT; do
  job_shell bash
  start_program
  kill -STOP "$pid"
  e2e_poll "SIGSTOP to stop the program" is_stopped "$pid"
  e2e_wait_for 'Stopped'
  e2e_poll "the shell's prompt" line_is 18 '$'
  tty=$(e2e_tmux display-message -p -t qvr '#{pane_tty}')
  editing=$(stty -g <"$tty")
  screen=$(e2e_screen)
  kill -s "$sig" "$pid"
  kill -CONT "$pid"
  e2e_poll "the program to end in the background (SIG$sig)" program_gone
  [ "$(stty -g <"$tty")" = "$editing" ] ||
    e2e_fail "ended in the background by SIG$sig, the program changed the shell's settings"
  shell_said() { case $(e2e_line 18) in '$ [1]+'*./qvrinfo) return 0 ;; esac; return 1; }
  e2e_poll "the shell's word on the end (SIG$sig)" shell_said
  [ "$(e2e_screen | head -17)" = "$(echo "$screen" | head -17)" ] ||
    e2e_fail "ended in the background by SIG$sig, the program wrote on the shell's screen"
  e2e_stop
done

# --- Started in the background, then fg ----------------------------------
# It waits stopped, with the screen and the settings left to the shell.
job_shell bash
e2e_type './qvrinfo &'
e2e_keys Enter
e2e_poll "the program's pid" program_pid >/dev/null
pid=$(program_pid)
e2e_poll "the program to stop in the background" is_stopped "$pid"
e2e_gone 'QVR (ROM) Info Tool' || e2e_fail "started in the background, the program drew over the shell"
expect_shell_settings "started in the background"
e2e_type 'fg'
e2e_keys Enter
expect_menu_back "started in the background, then fg"
e2e_stop

echo "jobs: ok"
