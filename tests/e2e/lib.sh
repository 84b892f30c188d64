# Helpers for end-to-end tests: the built binary runs in a real terminal
# emulator (tmux, on a socket of its own) and is driven by send-keys and read
# back with capture-pane. Every wait is bounded and done by polling.
#
#   source "$(dirname "$0")/lib.sh" "$1"    # $1: path to the qvrinfo binary
#   e2e_start 80 25                         # program in an 80x25 window
#   e2e_keys 2 Enter                        # tmux key names
#   e2e_type 'text'                         # literal text
#   e2e_hex 7f                              # raw bytes in hex
#   e2e_wait_for 'Option:'                 # until the screen shows the text
#   e2e_wait_cursor 8 15                    # until the cursor is there (0-based x y)
#   e2e_expect_line 16 'Option: 7'          # screen line (1-based) equals text
#   e2e_wait_exit; e2e_status               # the program's exit status
#   e2e_stty_unchanged                      # terminal settings as before the run
set -u

QVR_BIN=$(readlink -f "${1:?usage: test.sh path/to/qvrinfo}")
E2E_DIR=$(mktemp -d)
E2E_SOCKET_BASE="qvr-e2e-$$-$RANDOM"
E2E_SOCKET="$E2E_SOCKET_BASE-0"
E2E_STARTS=0
E2E_TIMEOUT=${E2E_TIMEOUT:-20}

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup() {
  local i
  for i in $(seq 0 "$E2E_STARTS"); do
    tmux -L "$E2E_SOCKET_BASE-$i" kill-server >/dev/null 2>&1
  done
  rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

e2e_fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  e2e_screen >&2 2>/dev/null
  echo "--- cursor: $(e2e_cursor 2>/dev/null) ---" >&2
  exit 1
}

# For scripts that make test images: the tool built beside the program
# (QVR_MAKE_IMAGE names another), in MAKE_IMAGE.
e2e_need_make_image() {
  MAKE_IMAGE=${QVR_MAKE_IMAGE:-$(dirname "$QVR_BIN")/tests/support/qvr_make_image}
  [ -x "$MAKE_IMAGE" ] || e2e_fail "no qvr_make_image at $MAKE_IMAGE"
}

# Starts the program in a window of the given size. The wrapper records the
# terminal settings before and after, and the exit status, then keeps the
# pane open so the last screen can still be read.
e2e_start() {
  local cols=$1 rows=$2
  shift 2
  rm -f "$E2E_DIR"/rc "$E2E_DIR"/before "$E2E_DIR"/after "$E2E_DIR"/pid
  # A server of its own for every start: a new server on a socket whose
  # last one is still shutting down may fail to start.
  E2E_STARTS=$((E2E_STARTS + 1))
  E2E_SOCKET="$E2E_SOCKET_BASE-$E2E_STARTS"
  cat >"$E2E_DIR/wrap.sh" <<WRAP
stty -g >"$E2E_DIR/before"
sh -c 'echo \$\$ >"\$0"; exec "\$@"' "$E2E_DIR/pid" "$QVR_BIN" "\$@"
echo \$? >"$E2E_DIR/rc"
stty -g >"$E2E_DIR/after"
exec sleep 120
WRAP
  e2e_tmux new-session -d -x "$cols" -y "$rows" -s qvr "bash --noprofile --norc $E2E_DIR/wrap.sh $*" ||
    e2e_fail "tmux did not start"
  e2e_tmux set-option -t qvr status off >/dev/null
  e2e_tmux resize-window -t qvr -x "$cols" -y "$rows" >/dev/null 2>&1
  e2e_wait_for 'Option:'
}

e2e_keys() { e2e_tmux send-keys -t qvr "$@"; }
e2e_type() { e2e_tmux send-keys -t qvr -l -- "$1"; }
e2e_hex() { e2e_tmux send-keys -t qvr -H "$@"; }
e2e_screen() { e2e_tmux capture-pane -p -t qvr; }
e2e_cursor() { e2e_tmux display-message -p -t qvr '#{cursor_x} #{cursor_y}'; }
e2e_resize() { e2e_tmux resize-window -t qvr -x "$1" -y "$2"; }
e2e_pid() { cat "$E2E_DIR/pid"; }

# Polls until the predicate (a command) succeeds or the time is up.
e2e_poll() {
  local what=$1
  shift
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until "$@"; do
    [ $SECONDS -ge $deadline ] && e2e_fail "timed out waiting for $what"
    sleep 0.05
  done
}

e2e_shows() { e2e_screen | grep -qF -- "$1"; }
e2e_wait_for() { e2e_poll "'$1' on screen" e2e_shows "$1"; }
e2e_gone() { ! e2e_shows "$1"; }
e2e_wait_gone() { e2e_poll "'$1' to leave the screen" e2e_gone "$1"; }
e2e_cursor_is() { [ "$(e2e_cursor)" = "$1 $2" ]; }
e2e_wait_cursor() { e2e_poll "cursor at $1 $2" e2e_cursor_is "$1" "$2"; }

e2e_line() { e2e_screen | sed -n "${1}p"; }
e2e_expect_line() {
  local got
  got=$(e2e_line "$1")
  [ "$got" = "$2" ] || e2e_fail "line $1 is '$got', expected '$2'"
}
# Compares the whole screen with the expected text (lines as capture-pane
# gives them: trailing blanks removed).
e2e_expect_screen() {
  local got
  got=$(e2e_screen)
  [ "$got" = "$1" ] || {
    diff <(echo "$1") <(echo "$got") >&2
    e2e_fail "screen differs"
  }
}

e2e_exited() { [ -s "$E2E_DIR/rc" ]; }
e2e_wait_exit() { e2e_poll "the program to end" e2e_exited; }
e2e_status() { cat "$E2E_DIR/rc"; }
e2e_expect_status() {
  e2e_wait_exit
  [ "$(e2e_status)" = "$1" ] || e2e_fail "exit status $(e2e_status), expected $1"
}
e2e_stty_unchanged() {
  e2e_poll "settings after the run" test -s "$E2E_DIR/after"
  cmp -s "$E2E_DIR/before" "$E2E_DIR/after" ||
    e2e_fail "terminal settings changed: $(cat "$E2E_DIR/before") -> $(cat "$E2E_DIR/after")"
}
e2e_stop() { e2e_tmux kill-server >/dev/null 2>&1; }

# The main screen as the program draws it.
E2E_MENU='               ***************************
               *   QVR (ROM) Info Tool   *
               ***************************

   BETA VERSION! ONLY GAMES FROM 2000 SUPPORTED!

1.Find ROM Info (Name)
2.Find ROM Info (Release #)
3.HELP
4.About
5.Credits
6.Exit

Press the # of your option and [ENTER]

Option:'
