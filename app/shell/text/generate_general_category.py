#!/usr/bin/env python3
"""Writes the two-stage General_Category table of the program from UnicodeData.txt.

Usage: generate_general_category.py UnicodeData.txt output.cpp

Stage 1 maps each block of 128 code points (code point >> 7) to a block of stage 2; stage 2
holds one category number per code point, in the numbering of Unicode::GeneralCategory.
Identical blocks are stored once. Code points the file does not list are Cn (0).
"""

import sys

CATEGORIES = [
    "Cn", "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Mc", "Me", "Nd", "Nl", "No", "Pc", "Pd", "Ps",
    "Pe", "Pi", "Pf", "Po", "Sm", "Sc", "Sk", "So", "Zs", "Zl", "Zp", "Cc", "Cf", "Cs", "Co",
]
CODE_POINTS = 0x110000
BLOCK = 128


def fail(message):
    sys.stderr.write("generate_general_category.py: " + message + "\n")
    sys.exit(1)


def read_categories(path):
    number = {name: i for i, name in enumerate(CATEGORIES)}
    table = bytearray(CODE_POINTS)
    range_start = None
    listed = 0
    with open(path, encoding="utf-8") as data:
        for line_number, line in enumerate(data, 1):
            fields = line.rstrip("\n").split(";")
            if len(fields) != 15:
                fail(f"{path}:{line_number}: expected 15 fields")
            code_point = int(fields[0], 16)
            name, category = fields[1], fields[2]
            if category not in number or code_point >= CODE_POINTS:
                fail(f"{path}:{line_number}: unexpected entry {fields[0]};{category}")
            if name.endswith(", First>"):
                range_start = (code_point, category)
                continue
            first = code_point
            if name.endswith(", Last>"):
                if range_start is None or range_start[1] != category:
                    fail(f"{path}:{line_number}: range end without its start")
                first = range_start[0]
                range_start = None
            for c in range(first, code_point + 1):
                table[c] = number[category]
            listed += 1
    if range_start is not None:
        fail(f"{path}: range without end")
    # A cut-off or empty file must not silently produce a table of unassigned code points.
    if listed < 30000:
        fail(f"{path}: only {listed} entries; is this UnicodeData.txt?")
    return table


def write_table(table, path):
    blocks = []
    index = {}
    stage1 = []
    for start in range(0, CODE_POINTS, BLOCK):
        block = bytes(table[start:start + BLOCK])
        if block not in index:
            index[block] = len(blocks)
            blocks.append(block)
        stage1.append(index[block])

    def rows(values, per_line):
        return "\n".join("    " + ", ".join(str(v) for v in values[i:i + per_line]) + ","
                         for i in range(0, len(values), per_line))

    with open(path, "w", encoding="ascii") as out:
        out.write("// Generated from UnicodeData.txt by generate_general_category.py. Do not edit.\n")
        out.write('#include "shell/text/unicode_category_table.h"\n\n')
        out.write("namespace Unicode::Table {\n\n")
        out.write(f"static_assert(kBlockCount == {len(stage1)});\n\n")
        out.write(f"const uint16_t kStage1[kBlockCount] = {{\n{rows(stage1, 24)}\n}};\n\n")
        out.write(f"const uint8_t kStage2[{len(blocks)} * kBlockSize] = {{\n")
        out.write(rows(b"".join(blocks), 32))
        out.write("\n};\n\n} // namespace Unicode::Table\n")


def main():
    if len(sys.argv) != 3:
        fail("usage: generate_general_category.py UnicodeData.txt output.cpp")
    write_table(read_categories(sys.argv[1]), sys.argv[2])


if __name__ == "__main__":
    main()
