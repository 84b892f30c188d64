#!/usr/bin/env python3
"""Generate src/console/char_width_table.inc from the Unicode Character Database.

The line editor keeps one screen cell per typed character, so it only accepts
characters that a terminal draws in exactly one cell. This script works out
that set from the Unicode data files, less the characters that common
terminals draw otherwise (see TWO_CELLS_IN_TERMINALS and
LIBC_UNICODE_VERSION), and writes it as a sorted list of merged
[first, last] ranges: either the ranges that are single-cell or the ranges that
are not, whichever list is shorter.

Usage: tools/gen_char_width.py [--data-dir DIR] [--output FILE]

The data files come with the Debian package unicode-data
(tools/ensure-deps.sh table installs it); the build itself uses only the committed
output file.
"""

import argparse
import pathlib
import re
import sys

MAX_CODE_POINT = 0x10FFFF

# General categories that never take a cell of their own: controls, format
# characters, surrogates, private use, unassigned, all combining marks and the
# line and paragraph separators.
NOT_SINGLE_CELL_CATEGORIES = {
    "Cc", "Cf", "Cs", "Co", "Cn", "Mn", "Mc", "Me", "Zl", "Zp",
}

# East Asian widths that terminals draw in two cells. Ambiguous (A) is drawn
# in one cell by default, so it stays single-cell.
WIDE_EAST_ASIAN_WIDTHS = {"W", "F"}

# Hangul Jamo medial vowels and final consonants join the preceding initial
# consonant into one syllable block, so terminals give them no cell. The first
# range is Hangul Jamo, the second Hangul Jamo Extended-B.
HANGUL_JOINING_JAMO = [(0x1160, 0x11FF), (0xD7B0, 0xD7FF)]

# Properties from PropList.txt that mark a code point as not single-cell.
NOT_SINGLE_CELL_PROPLIST = {
    "Noncharacter_Code_Point", "Regional_Indicator", "Variation_Selector",
}

# Properties from emoji-data.txt that mark a code point as two cells wide.
WIDE_EMOJI_PROPERTIES = {"Emoji_Presentation"}

# Characters that terminals draw in two cells although their East Asian width
# says one: the C library's wcwidth (glibc 2.36, C.UTF-8) and tmux (3.3a) both
# give them two, so echoed as one cell they would push the cursor off.
TWO_CELLS_IN_TERMINALS = [
    (0x3248, 0x324F),  # circled numbers on black squares, East Asian width A
    (0x4DC0, 0x4DFF),  # Yijing hexagram symbols, wide from Unicode 16 on
]

# The newest Unicode version whose characters the C library knows. Later ones
# have no width there (wcwidth -1) and tmux, which asks it, gives them no
# cell; they stay out until the terminals catch up.
LIBC_UNICODE_VERSION = (14, 0)

REPO_ROOT = pathlib.Path(__file__).resolve().parent.parent
DEFAULT_OUTPUT = REPO_ROOT / "src" / "console" / "char_width_table.inc"
DEFAULT_DATA_DIR = pathlib.Path("/usr/share/unicode")


def parse_code_points(field):
    """'0041' or '0041..005A' -> (first, last)."""
    field = field.strip()
    if ".." in field:
        first, last = field.split("..")
        return int(first, 16), int(last, 16)
    value = int(field, 16)
    return value, value


def read_property_file(path):
    """Yield (first, last, value) for each data line of a UCD property file."""
    with open(path, encoding="utf-8") as data:
        for line in data:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            code_points, value = line.split(";")[:2]
            first, last = parse_code_points(code_points)
            yield first, last, value.strip()


def read_general_categories(path):
    """General category for every code point; unlisted ones are Cn."""
    categories = ["Cn"] * (MAX_CODE_POINT + 1)
    range_start = None
    with open(path, encoding="utf-8") as data:
        for line in data:
            fields = line.rstrip("\n").split(";")
            if len(fields) < 3:
                continue
            code_point = int(fields[0], 16)
            name, category = fields[1], fields[2]
            # Large blocks are listed as a <..., First> and <..., Last> pair.
            if name.endswith(", First>"):
                range_start = code_point
                continue
            if name.endswith(", Last>"):
                if range_start is None:
                    raise ValueError(f"{path}: range end {fields[0]} without start")
                for cp in range(range_start, code_point + 1):
                    categories[cp] = category
                range_start = None
                continue
            categories[code_point] = category
    return categories


def file_version(path, pattern):
    """The version named in a data file's header, found by a regex."""
    with open(path, encoding="utf-8") as data:
        for _, line in zip(range(40), data):
            match = re.search(pattern, line)
            if match:
                return match.group(1)
    raise ValueError(f"{path}: no version in header")


def unicode_version(data_dir):
    """The Unicode version of the data set; every file must agree on it."""
    versions = {
        "ReadMe.txt": file_version(data_dir / "ReadMe.txt",
                                   r"Version (\d+\.\d+\.\d+) of the Unicode Standard"),
        "EastAsianWidth.txt": file_version(data_dir / "EastAsianWidth.txt",
                                           r"EastAsianWidth-(\d+\.\d+\.\d+)\.txt"),
        "PropList.txt": file_version(data_dir / "PropList.txt",
                                     r"PropList-(\d+\.\d+\.\d+)\.txt"),
        "DerivedAge.txt": file_version(data_dir / "DerivedAge.txt",
                                       r"DerivedAge-(\d+\.\d+\.\d+)\.txt"),
    }
    emoji = file_version(data_dir / "emoji" / "emoji-data.txt",
                         r"Emoji Version (\d+\.\d+)")
    if len(set(versions.values())) != 1:
        raise ValueError(f"data files disagree on the Unicode version: {versions}")
    version = next(iter(versions.values()))
    if not version.startswith(emoji + "."):
        raise ValueError(f"emoji data {emoji} does not match Unicode {version}")
    return version


def single_cell_flags(data_dir):
    """One flag per code point: True if a terminal draws it in one cell."""
    categories = read_general_categories(data_dir / "UnicodeData.txt")
    single = [category not in NOT_SINGLE_CELL_CATEGORIES for category in categories]

    def clear(first, last):
        for cp in range(first, last + 1):
            single[cp] = False

    for first, last, width in read_property_file(data_dir / "EastAsianWidth.txt"):
        if width in WIDE_EAST_ASIAN_WIDTHS:
            clear(first, last)
    for first, last, prop in read_property_file(data_dir / "emoji" / "emoji-data.txt"):
        if prop in WIDE_EMOJI_PROPERTIES:
            clear(first, last)
    for first, last, prop in read_property_file(data_dir / "PropList.txt"):
        if prop in NOT_SINGLE_CELL_PROPLIST:
            clear(first, last)
    for first, last in HANGUL_JOINING_JAMO:
        clear(first, last)
    for first, last in TWO_CELLS_IN_TERMINALS:
        clear(first, last)
    for first, last, age in read_property_file(data_dir / "DerivedAge.txt"):
        if tuple(int(part) for part in age.split(".")) > LIBC_UNICODE_VERSION:
            clear(first, last)
    return single


def ranges_where(flags, wanted):
    """Merged, sorted [first, last] ranges of the code points whose flag is wanted."""
    ranges = []
    start = None
    for cp, flag in enumerate(flags):
        if flag == wanted and start is None:
            start = cp
        elif flag != wanted and start is not None:
            ranges.append((start, cp - 1))
            start = None
    if start is not None:
        ranges.append((start, len(flags) - 1))
    return ranges


def render(version, holds_single_cell, ranges):
    kind = "single-cell" if holds_single_cell else "not single-cell"
    lines = [
        "// Generated by tools/gen_char_width.py from the Unicode "
        f"{version} character database.",
        "// Do not edit by hand: run the script again to update it.",
        "//",
        f"// {len(ranges)} merged, sorted [first, last] ranges of the code points "
        f"that are {kind};",
        "// every code point up to U+10FFFF that is not listed is the opposite.",
        "",
        "inline constexpr bool table_lists_single_cell = "
        f"{'true' if holds_single_cell else 'false'};",
        "",
        "inline constexpr CodePointRange table_ranges[] = {",
    ]
    lines += [f"    {{0x{first:04X}, 0x{last:04X}}}," for first, last in ranges]
    lines += ["};", ""]
    return "\n".join(lines)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data-dir", type=pathlib.Path, default=DEFAULT_DATA_DIR,
                        help="folder with UnicodeData.txt and the other data files")
    parser.add_argument("--output", type=pathlib.Path, default=DEFAULT_OUTPUT)
    args = parser.parse_args(argv)

    version = unicode_version(args.data_dir)
    flags = single_cell_flags(args.data_dir)
    single = ranges_where(flags, True)
    other = ranges_where(flags, False)
    holds_single_cell = len(single) <= len(other)
    ranges = single if holds_single_cell else other

    args.output.write_text(render(version, holds_single_cell, ranges), encoding="utf-8")
    print(f"{args.output.name}: Unicode {version}, {len(ranges)} ranges "
          f"({'single-cell' if holds_single_cell else 'not single-cell'}); "
          f"other polarity would need {len(other) if holds_single_cell else len(single)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
