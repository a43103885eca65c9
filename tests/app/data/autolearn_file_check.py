#!/usr/bin/env python3
"""Checks an auto-learn file from outside the program, with Python's own UTF-8 decoder and
JSON parser.

  autolearn_file_check.py <file> <number of list entries> <ranges with data, e.g. "AC" or "-">

Prints "ok" and exits 0 when the file has the expected form; otherwise prints every finding
and exits 1.
"""

import json
import re
import sys

findings = []


def fail(text):
    findings.append(text)


def sorted_pairs(pairs):
    keys = [k for k, _ in pairs]
    if keys != sorted(keys):
        fail("keys not sorted: %s" % keys)
    if len(set(keys)) != len(keys):
        fail("a key twice: %s" % keys)
    return dict(pairs)


def is_int(value, low, high):
    return isinstance(value, int) and not isinstance(value, bool) and low <= value <= high


def check_keys(where, obj, keys):
    if not isinstance(obj, dict):
        fail("%s is no object" % where)
        return False
    if set(obj) != set(keys):
        fail("%s has the keys %s instead of %s" % (where, sorted(obj), sorted(keys)))
        return False
    return True


def check_set(where, s):
    if s == {}:
        return False
    if not check_keys(where, s, ("BlockIntensity", "Comment", "Date", "Duration", "Intensity", "Range",
                                 "Temperature")):
        return True
    if not isinstance(s["Comment"], str):
        fail(where + ".Comment is no text")
    if not is_int(s["Date"], 0, 2**32 - 1):
        fail(where + ".Date is no unsigned 32-bit integer: %r" % s["Date"])
    if not is_int(s["Duration"], -2**63, 2**63 - 1):
        fail(where + ".Duration is no integer")
    if not is_int(s["Range"], 0, 3):
        fail(where + ".Range is no range index: %r" % s["Range"])
    if not isinstance(s["Temperature"], (int, float)) or isinstance(s["Temperature"], bool):
        fail(where + ".Temperature is no number")
    for table in ("Intensity", "BlockIntensity"):
        if not check_keys(where + "." + table, s[table], ("IR", "UV")):
            continue
        for channel in ("IR", "UV"):
            stats = s[table][channel]
            if not check_keys("%s.%s.%s" % (where, table, channel), stats, ("Avg", "Max", "Min")):
                continue
            for name, values in stats.items():
                if not isinstance(values, list) or len(values) != 10:
                    fail("%s.%s.%s.%s is no list of 10" % (where, table, channel, name))
                elif not all(is_int(v, 0, 2**32 - 1) for v in values):
                    fail("%s.%s.%s.%s holds a value that is no unsigned 32-bit integer" % (where, table, channel,
                                                                                           name))
    return True


def check_entry(where, entry):
    if not check_keys(where, entry, ("Backlight", "Flame")):
        return False
    flame = check_set(where + ".Flame", entry["Flame"])
    backlight = check_set(where + ".Backlight", entry["Backlight"])
    return flame or backlight


def main():
    path, entries, ranges = sys.argv[1], int(sys.argv[2]), sys.argv[3].strip("-")
    raw = open(path, "rb").read()
    try:
        text = raw.decode("utf-8", errors="strict")
    except UnicodeDecodeError as e:
        print("not UTF-8: %s" % e)
        return 1
    document = json.loads(text, object_pairs_hook=sorted_pairs)
    if check_keys("file", document, ("AutoLearn", "BasisLearn", "Date", "DeviceID", "DisplayName", "ID", "Version")):
        if document["Version"] != "00.01":
            fail("Version %r" % document["Version"])
        if not re.fullmatch(r"\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}", document["Date"]):
            fail("Date %r" % document["Date"])
        for key in ("ID", "DeviceID"):
            if not re.fullmatch(r"[0-9a-fA-F]{8}(-[0-9a-fA-F]{4}){3}-[0-9a-fA-F]{12}", document[key]):
                fail("%s %r is no UUID text" % (key, document[key]))
        if not isinstance(document["AutoLearn"], list):
            fail("AutoLearn is no list")
        else:
            if len(document["AutoLearn"]) != entries:
                fail("AutoLearn has %d entries instead of %d" % (len(document["AutoLearn"]), entries))
            for i, entry in enumerate(document["AutoLearn"]):
                if not check_entry("AutoLearn[%d]" % i, entry):
                    fail("AutoLearn[%d] holds no data set" % i)
        basis = document["BasisLearn"]
        if check_keys("BasisLearn", basis, ("RangeA", "RangeB", "RangeC", "RangeD")):
            for letter in "ABCD":
                has = check_entry("BasisLearn.Range" + letter, basis["Range" + letter])
                if has != (letter in ranges):
                    fail("BasisLearn.Range%s %s data" % (letter, "holds" if has else "lacks"))
    if findings:
        print("\n".join(findings))
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
