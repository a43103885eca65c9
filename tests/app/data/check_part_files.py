"""Checks recording part files (or an assembled recording) from outside with Python's csv
module: ";" between fields, a header whose first cell is "Time", every row as many fields as
the header, times in "%F %T" with milliseconds that never go back and step by the given
milliseconds, no line end after the last line (unless --final-newline), and the first time's
seconds equal to the given text.

usage: check_part_files.py FIRST_SECONDS STEP_MS COLUMNS [--final-newline] FILE...
Prints the number of data rows of each file, separated by blanks."""

import csv
import datetime
import re
import sys

TIME = re.compile(r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}$")


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def main():
    first_seconds, step_ms, columns = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    files = sys.argv[4:]
    final_newline = False
    if files and files[0] == "--final-newline":
        final_newline = True
        files = files[1:]
    previous = None
    counts = []
    for path in files:
        with open(path, "rb") as raw:
            content = raw.read()
        ends_with_newline = content.endswith(b"\n")
        if ends_with_newline != final_newline:
            fail(f"{path}: line end after the last line: {ends_with_newline}")
        with open(path, newline="") as handle:
            rows = list(csv.reader(handle, delimiter=";"))
        if not rows or rows[0][0] != "Time":
            fail(f"{path}: header {rows[:1]}")
        if len(rows[0]) != columns:
            fail(f"{path}: {len(rows[0])} header fields, expected {columns}")
        for number, row in enumerate(rows[1:], start=2):
            if len(row) != columns:
                fail(f"{path}:{number}: {len(row)} fields")
            if not TIME.match(row[0]):
                fail(f"{path}:{number}: time {row[0]!r}")
            time = datetime.datetime.strptime(row[0], "%Y-%m-%d %H:%M:%S.%f")
            if previous is None:
                if row[0][:19] != first_seconds:
                    fail(f"{path}:{number}: first time {row[0]!r}, expected {first_seconds}")
            else:
                step = (time - previous) / datetime.timedelta(milliseconds=1)
                if step < 0 or (step_ms > 0 and step != step_ms):
                    fail(f"{path}:{number}: step of {step} ms")
            previous = time
        counts.append(str(len(rows) - 1))
    print(" ".join(counts))


main()
