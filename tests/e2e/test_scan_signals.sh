#!/usr/bin/env bash
# The scan's progress line and the signals that end or stop a scan on a
# terminal: Ctrl-C, SIGTERM and SIGHUP clear the line before the program
# ends by the signal, Ctrl-Z clears it and `fg` draws it again. A FIFO
# named as PATH holds the scan at its last file, with the line drawn, for
# as long as the test needs; a writer then lets it finish.
source "$(dirname "$0")/lib.sh" "$1"
e2e_need_make_image
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

C=$E2E_DIR/collection
mkdir -p "$C"
for i in 1 2 3; do
  "$MAKE_IMAGE" "$C/$i.z64" big-endian 6102 0x101000 intact "$i" || fail "qvr_make_image"
done
FIFO=$E2E_DIR/pipe
mkfifo "$FIFO"

# An interactive shell in the pane, with job control, as a user has it.
E2E_STARTS=$((E2E_STARTS + 1))
E2E_SOCKET="$E2E_SOCKET_BASE-$E2E_STARTS"
e2e_tmux new-session -d -x 100 -y 20 -s qvr "env PS1='$ ' bash --noprofile --norc -i" || fail "tmux did not start"
e2e_tmux set-option -t qvr status off >/dev/null
e2e_wait_for '$'

# Starts the scan from the shell; its pid lands in the pid file.
start_scan() {
  rm -f "$E2E_DIR/pid"
  e2e_keys C-l
  e2e_type "sh -c 'echo \$\$ >$E2E_DIR/pid; exec \"\$0\" scan --jobs 1 \"\$@\"' $QVR_BIN $C $FIFO"
  e2e_keys Enter
  e2e_wait_for " of 4 files, "
  e2e_poll "the pid" test -s "$E2E_DIR/pid"
}
no_progress() { ! e2e_screen | grep -qE 'files/s|left'; }

# --- Each ending signal: the line gone, the end by the signal -----------
for ending in INT TERM HUP; do
  start_scan
  if [ $ending = INT ]; then
    e2e_keys C-c
  else
    kill -$ending "$(cat "$E2E_DIR/pid")"
  fi
  case $ending in INT) want=130 ;; TERM) want=143 ;; HUP) want=129 ;; esac
  # The shell drops the rest of a line whose command a signal ended: the
  # status is asked at the next prompt.
  e2e_poll "the scan to end" sh -c "! kill -0 $(cat "$E2E_DIR/pid") 2>/dev/null"
  e2e_type 'echo "status $?"'
  e2e_keys Enter
  e2e_wait_for "status $want"
  no_progress || e2e_fail "SIG$ending left the progress line on the screen"
done

# --- Ctrl-Z clears the line; fg draws it again --------------------------
start_scan
e2e_keys C-z
e2e_wait_for "Stopped"
no_progress || e2e_fail "Ctrl-Z left the progress line on the screen"
e2e_keys C-l
e2e_type fg
e2e_keys Enter
e2e_wait_for " of 4 files, "
# The last file comes, the scan ends as usual, its line cleared.
"$MAKE_IMAGE" "$E2E_DIR/last.z64" big-endian 6102 0x101000 intact 9 || fail "qvr_make_image"
cat "$E2E_DIR/last.z64" >"$FIFO"
e2e_wait_for "Summary: files 4, images 4,"
e2e_type 'echo "status $?"'
e2e_keys Enter
e2e_wait_for "status 1"
no_progress || e2e_fail "the line was not cleared at the end after fg"
e2e_stop

echo "PASS"
