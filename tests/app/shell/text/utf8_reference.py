#!/usr/bin/env python3
"""Python's UTF-8 decoder as the reference for the program's.

Usage: utf8_reference.py corpus output

The corpus holds byte strings, each as a 2-byte little-endian length and the bytes. For each
one the output has a line: "ok" or "error <offset of the first ill-formed sequence>", then
the code points of bytes.decode('utf-8', 'replace') in hexadecimal, all separated by blanks.
"""

import sys


def main():
    corpus_path, output_path = sys.argv[1], sys.argv[2]
    with open(corpus_path, "rb") as corpus:
        data = corpus.read()
    lines = []
    position = 0
    while position < len(data):
        length = int.from_bytes(data[position:position + 2], "little")
        piece = data[position + 2:position + 2 + length]
        position += 2 + length
        try:
            piece.decode("utf-8")
            verdict = "ok"
        except UnicodeDecodeError as error:
            verdict = f"error {error.start}"
        replaced = piece.decode("utf-8", "replace")
        lines.append(" ".join([verdict] + [format(ord(c), "x") for c in replaced]))
    with open(output_path, "w", encoding="ascii") as output:
        output.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
