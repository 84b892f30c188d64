#!/usr/bin/env bash
# Piped use: plain bytes in, a plain transcript out, and prompt ends.
set -u
BIN=$(readlink -f "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }
# Polls until the command succeeds, for at most 10 s.
poll_until() {
  local what=$1 _
  shift
  for _ in $(seq 200); do "$@" && return 0; sleep 0.05; done
  fail "timed out waiting for $what"
}
# The process is this program, asleep in its wait for input.
waits_for_key() { [ "$(readlink "/proc/$1/exe")" = "$BIN" ] && grep -q poll "/proc/$1/wchan" 2>/dev/null; }
menu=$'\f               ***************************\n               *   QVR (ROM) Info Tool   *\n               ***************************\n\n   BETA VERSION! ONLY GAMES FROM 2000 SUPPORTED!\n\n1.Find ROM Info (Name)\n2.Find ROM Info (Release #)\n3.HELP\n4.About\n5.Credits\n6.Exit\n\nPress the # of your option and [ENTER]\n\nOption: '

# A session from a file: its transcript, no escape sequences, status 0.
printf '7\r\n\n $6 left\n' >"${TMPDIR:-/tmp}/qvr-pipe-in.$$"
out=$(timeout 10 "$BIN" <"${TMPDIR:-/tmp}/qvr-pipe-in.$$"; echo "rc=$?")
rm -f "${TMPDIR:-/tmp}/qvr-pipe-in.$$"
want="${menu}7"$'\n'"${menu}"$'\n $6 left\nrc=0'
[ "$out" = "$want" ] || { diff <(printf '%s' "$want" | cat -A) <(printf '%s' "$out" | cat -A); fail "transcript differs"; }
case $out in *$'\e'*) fail "escape sequence in the transcript" ;; esac

# A pipe has no Alt key: Esc and a digit are the Esc key, which clears the
# typed "999", and then the digit. The release found is 586's.
out=$(printf '2\nn\n999\033586\n\nn\n6\n' | timeout 10 "$BIN"; echo "rc=$?")
case $out in *$'Enter The Release #:586\n'*) ;; *) fail "piped Esc: $(printf '%s' "$out" | grep -a 'Release #:' | cat -A)" ;; esac
case $out in *$'Release #: 586\n'*) ;; *) fail "piped Esc: no card for 586" ;; esac
case $out in *99986*) fail "piped Esc: the Esc and the 5 were dropped" ;; esac
case $out in *$'\e'*) fail "piped Esc: escape byte in the transcript" ;; esac
case $out in *$'\nrc=0') ;; *) fail "piped Esc: $(printf '%s' "$out" | tail -c 20 | cat -A)" ;; esac

# Input that ends early: status 1 at once, from a pipe, /dev/null or a closed stdin.
for how in pipe devnull closed partial; do
  start=$SECONDS
  case $how in
    pipe) rc=$(printf '7\n' | timeout 5 "$BIN" >/dev/null; echo $?) ;;
    devnull) rc=$(timeout 5 "$BIN" </dev/null >/dev/null; echo $?) ;;
    closed) rc=$(timeout 5 "$BIN" <&- >/dev/null; echo $?) ;;
    partial) rc=$(printf '6' | timeout 5 "$BIN" >/dev/null; echo $?) ;;
  esac
  [ "$rc" = 1 ] || fail "input ending ($how) gave status $rc"
  [ $((SECONDS - start)) -le 5 ] || fail "input ending ($how) was not prompt"
done

# Ctrl-C as a byte in the input ends with 255 and "^C" after the partly
# typed text, as a terminal shows it.
out=$(printf '12\003\n6\n' | timeout 5 "$BIN"; echo "rc=$?")
case $out in *$'Option: 12^C\nrc=255') ;; *) fail "Ctrl-C in a pipe: $(printf '%s' "$out" | tail -c 40 | cat -A)" ;; esac
out=$(printf '2\nn\n58\003' | timeout 5 "$BIN"; echo "rc=$?")
case $out in *$'Enter The Release #:58^C\nrc=255') ;; *) fail "Ctrl-C at the number: $(printf '%s' "$out" | tail -c 40 | cat -A)" ;; esac

# SIGINT, where no terminal is in raw mode, is Ctrl-Break too.
fifo="${TMPDIR:-/tmp}/qvr-fifo.$$"
mkfifo "$fifo"
outfile="$fifo.out"
"$BIN" <"$fifo" >"$outfile" &
pid=$!
exec 7>"$fifo"          # keep the input open while the program waits
printf '7\n' >&7
for _ in $(seq 100); do grep -q 'Option: 7' "$outfile" 2>/dev/null && break; sleep 0.05; done
kill -INT "$pid"
wait "$pid"; rc=$?
exec 7>&-
tail_out=$(tail -c 12 "$outfile")
rm -f "$fifo" "$outfile"
[ "$rc" = 255 ] || fail "SIGINT gave status $rc"
[ "$tail_out" = $'\nOption: ^C' ] || [ "$tail_out" = $'Option: ^C\n' ] || fail "SIGINT transcript ends '$(printf '%s' "$tail_out" | cat -A)'"

# A hang-up that the parent chose to ignore (nohup) stays ignored. Once the
# program waits for a key its handlers are in place. A hang-up it took
# would wake it and end it; one that stays ignored is never pending and
# leaves it asleep in its wait.
fifo="${TMPDIR:-/tmp}/qvr-hup.$$"
mkfifo "$fifo"
( trap '' HUP; exec "$BIN" <"$fifo" >/dev/null ) &
pid=$!
exec 7>"$fifo"
ended() { [ ! -e "/proc/$1" ] || [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = Z ]; }
hup_pending() {
  local mask
  for mask in $(awk '/^(SigPnd|ShdPnd):/ { print $2 }' "/proc/$1/status" 2>/dev/null); do
    (( 0x$mask & 1 )) && return 0
  done
  return 1
}
hup_settled() { ended "$1" || { ! hup_pending "$1" && waits_for_key "$1"; }; }
poll_until "the program to wait for a key" waits_for_key "$pid"
kill -HUP "$pid"
poll_until "the hang-up to be taken or passed over" hup_settled "$pid"
ended "$pid" && fail "an ignored SIGHUP ended the program"
kill -TERM "$pid"
wait "$pid"; rc=$?
exec 7>&-
rm -f "$fifo"
[ "$rc" = 143 ] || fail "SIGTERM after the ignored SIGHUP gave status $rc"

# Output into a pipe that closes early ends the program quietly.
errfile="${TMPDIR:-/tmp}/qvr-pipe-err.$$"
yes 7 | timeout 5 "$BIN" 2>"$errfile" | head -c 10 >/dev/null
rc=${PIPESTATUS[1]}
err=$(cat "$errfile"); rm -f "$errfile"
[ "$rc" = 141 ] || fail "closed output: status $rc, expected the end by SIGPIPE (141)"
[ -z "$err" ] || fail "closed output was not quiet: $err"

# Output that cannot be written: a full disk ends the program with a line on
# stderr that names the error, and status 3, not the end of input's 1. A
# file over the size limit ends it as SIGXFSZ would.
errfile="${TMPDIR:-/tmp}/qvr-full-err.$$"
rc=$(printf '6\n' | LC_ALL=C timeout 5 "$BIN" >/dev/full 2>"$errfile"; echo $?)
err=$(cat "$errfile"); rm -f "$errfile"
[ "$rc" = 3 ] || fail "full disk: status $rc, expected 3"
[ "$err" = 'qvrinfo: cannot write the output: No space left on device' ] || fail "full disk: stderr '$err'"
# The command line likewise: the same line, the same status.
rc=$(LC_ALL=C timeout 5 "$BIN" list >/dev/full 2>"$errfile"; echo $?)
err=$(cat "$errfile"); rm -f "$errfile"
[ "$rc" = 3 ] || fail "command line, full disk: status $rc, expected 3"
[ "$err" = 'qvrinfo: cannot write the output: No space left on device' ] || fail "command line, full disk: stderr '$err'"
outfile="${TMPDIR:-/tmp}/qvr-limit-out.$$"
rc=$(printf '6\n' | (ulimit -f 0; timeout 5 "$BIN" >"$outfile" 2>"$errfile"); echo $?)
err=$(cat "$errfile"); rm -f "$errfile" "$outfile"
[ "$rc" = $((128 + $(kill -l XFSZ))) ] || fail "over the size limit: status $rc, expected the end by SIGXFSZ"
[ -z "$err" ] || fail "over the size limit: stderr '$err'"

echo "pipes: ok"
