#!/usr/bin/env python3
"""Writes the seed corpus: real sessions for the program target (every menu
option, every search path, the editing keys) and key streams for the
decoder target. Run from anywhere; the files land in fuzz/corpus/."""
import pathlib

HERE = pathlib.Path(__file__).resolve().parent

# Setup byte 0: bits 0-1 arrival (0 all, 1 line, 2 byte, 3 varying),
# bits 2-3 escape wait (0 never, 1 always, 2 sometimes times out),
# bits 4-5 ending (0 input ends, 1 SIGTERM, 2 SIGHUP, 3 Ctrl-Break),
# bit 6 resizes. Setup byte 1: the window size (index into a table).
ALL, LINE, BYTE, VARYING = 0, 1, 2, 3
ESC_TIMES_OUT, ESC_SOMETIMES = 4, 8
SIGTERM, SIGHUP, INTERRUPT = 16, 32, 48
RESIZES = 64

def lines(*texts):
    return "".join(t + "\r" for t in texts)

SESSIONS = {
    # Name search: every format word, found and not found, the list, repeats.
    "name_pal_found": (LINE, 0, lines("1", "n", "resident evil 2", "pal", "", "n", "6")),
    "name_usa_found": (LINE, 0, lines("1", "n", "perfect dark", "usa", "", "n", "6")),
    "name_jap_found": (LINE, 1, lines("1", "n", "bio hazard 2", "jap", "", "n", "6")),
    "name_help_format": (LINE, 0, lines("1", "n", "x", "help", "", "", "n", "6")),
    "name_unknown_format": (LINE, 0, lines("1", "n", "paperboy", "PAL", "n", "6")),
    "name_not_found": (LINE, 0, lines("1", "n", "zelda", "usa", "", "n", "6")),
    "name_list_then_repeat": (LINE, 1, lines("1", "y", "", "", "starcraft 64", "pal", "", "y",
                                             "Y", "", "", "cybertiger", "usa", "", "n", "6")),
    # Number search: found, not found, the list, another search.
    "number_found": (LINE, 0, lines("2", "n", "586", "", "n", "6")),
    "number_list_repeat": (LINE, 1, lines("2", "y", "", "", "616", "", "y", "n", "575", "", "n", "6")),
    "number_odd_keys": (LINE, 0, lines("2", "n", " 586", "", "y", "n", "0586", "", "y", "n",
                                       "664", "", "n", "6")),
    # Information screens.
    "help": (LINE, 0, lines("3", "", "", "6")),
    "about": (LINE, 0, lines("4", "", "6")),
    "credits": (LINE, 0, lines("5", "", "6")),
    # Menu answers: out of range, hexadecimal, signs, text, several per line.
    "menu_answers": (LINE, 0, lines("7", "0", "-1", "$6", "+6")),
    "menu_numbers": (LINE, 0, lines("99999999999", "$FFFFFFFF", "$", "-", "65542", "abc", " 4 2", "", "6")),
    "menu_many_tokens": (ALL, 0, "   \r\r 2 n\r586\r\rn\r6\r"),
    # Editing keys: Backspace both ways, Ctrl-S, Esc, Ctrl-A, Ctrl-D, Ctrl-F.
    "editing": (LINE, 0, "12\x7f\x08\x135\r\r\x04\x06\r1\x1b\x01\x04\x06\r6\r"),
    "copy_previous": (BYTE, 0, "2\rn\r586\x7f\x7f\x7f\x04\x04\x04\r\r\x06\r6\r"),
    "lone_esc": (BYTE | ESC_TIMES_OUT, 0, "77\x1b6\r"),
    # Cursor and function keys mixed into typing.
    "escape_sequences": (VARYING | ESC_SOMETIMES, 1,
                         "\x1b[A1\x1b[1;5C\x1bOP\x1b[15~\x1b[200~\x1bOA\x1b[2J\x1bx\x1b\x1b[H\r"
                         "n\r\x1b[3~perfect dark\x1b[D\rusa\r\rn\r6\r"),
    # UTF-8: one-cell characters, wide, combining, broken, C1 controls.
    "utf8": (LINE, 0, "\u00e9\u4e2d\u0416\u0301\ud55c\r".encode().decode("latin-1")
             + "\xc3\x28\xe0\x80\xaf\xed\xa0\x80\xf4\x90\x80\x80\xc2\x85\x80\xbf\r6\r"),
    "nul_bytes": (ALL, 0, "\x00\x007\x00\r\x00\x1a\x1c\r6\r"),
    # Lines far over 126 characters, and wrapping at the screen's edge.
    "long_line": (ALL, 0, "1\rn\r" + "x" * 300 + "\r" + "y" * 200 + "\r\rn\r6\r"),
    "long_line_backspace": (ALL, 0, "2\rn\r" + "9" * 126 + "\x7f" * 130 + "586\r\rn\r6\r"),
    # Line ends of every kind.
    "line_ends": (ALL, 0, "2\nn\r\n586\n\r\nn\n6\n"),
    # Ctrl-C at a prompt, in a line, and by signal; terminating signals.
    "ctrl_c_menu": (LINE, 0, "\x03"),
    "ctrl_c_in_search": (LINE, 0, lines("1", "n", "resid") + "ent\x03"),
    "ctrl_c_by_signal": (LINE | INTERRUPT, 0, lines("2", "n")),
    "sigterm_in_list": (LINE | SIGTERM, 0, lines("2", "y")),
    "sighup_at_card": (LINE | SIGHUP, 0, lines("2", "n", "586")),
    "end_mid_line": (LINE, 0, "1\rn\rresident ev"),
    # Small and resized windows: the band around the cursor.
    "window_80x24": (LINE, 1, lines("2", "y", "", "", "616", "", "n", "6")),
    "window_resizes": (LINE | RESIZES, 3, lines("1", "y", "", "", "hydro thunder", "usa", "", "n", "3", "", "", "6")),
    "window_tiny": (LINE, 7, lines("5", "", "4", "", "6")),
}

KEY_STREAMS = {
    "typing": b"abc\r\n\r",
    "csi_keys": b"\x1b[A\x1b[1;5C\x1b[15~\x1b[200~",
    "ss3_keys": b"\x1bOP\x1bO5Q\x1bOA",
    "alt_keys": b"\x1bx\x1b\x7f\x1b\x1b",
    "utf8": "\u00e9\u4e2d\u0416\u0301".encode() + b"\xc3\x28\xe0\x80\xaf\xed\xa0\x80\xf4\x90\x80\x80",
    "controls": bytes(range(0, 32)) + b"\x7f",
}


def timed(stream, gap=0):
    """Pairs of (byte, ms before it), then an Esc that waits in vain and a
    key long after it."""
    out = bytearray()
    for b in stream:
        out += bytes([b, gap])
    out += bytes([0x1B, gap, ord("x"), 60])
    return bytes(out)


def main():
    program = HERE / "corpus" / "program"
    keys = HERE / "corpus" / "keys"
    program.mkdir(parents=True, exist_ok=True)
    keys.mkdir(parents=True, exist_ok=True)
    for name, (flags, size, text) in SESSIONS.items():
        (program / name).write_bytes(bytes([flags, size]) + text.encode("latin-1"))
    for name, stream in KEY_STREAMS.items():
        (keys / name).write_bytes(timed(stream))
    (keys / "lone_escape_by_time").write_bytes(bytes([0x1B, 0, ord("["), 80, ord("A"), 0]))


if __name__ == "__main__":
    main()
