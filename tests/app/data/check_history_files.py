#!/usr/bin/env python3
"""Checks device files (dev_*.json) and parameter files (par_*.json) from outside the program.

Usage: check_history_files.py <device-data folder> <parameter-data folder>
Prints "checked <n> device files, <m> parameter files" and exits 0, or prints the first
problem of each bad file and exits 1.
"""
import json
import os
import re
import sys

UUID = re.compile(r"^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
DEVICE_TYPE = re.compile(r"^\d{4}\.\d{4}\.\d{4}\.\d{4}$")
SAFETY_ARRAYS = ["Common", "Filter", "RangeA", "RangeB", "RangeC", "RangeD", "RangeIndependent"]


class Bad(Exception):
    pass


def expect(condition, text):
    if not condition:
        raise Bad(text)


def load(path):
    with open(path, "rb") as f:
        raw = f.read()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as error:
        raise Bad(f"not UTF-8: {error}")

    def sorted_pairs(pairs):
        keys = [k for k, _ in pairs]
        expect(keys == sorted(keys), f"keys not sorted: {keys}")
        expect(len(set(keys)) == len(keys), f"duplicate keys: {keys}")
        return dict(pairs)

    try:
        return json.loads(text, object_pairs_hook=sorted_pairs)
    except json.JSONDecodeError as error:
        raise Bad(f"not JSON: {error}")


def is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


def check_device(doc):
    expect(isinstance(doc, dict), "not an object")
    expect(doc.get("Version") == "00.02", f"Version {doc.get('Version')!r}")
    expect(isinstance(doc.get("ID"), str) and UUID.match(doc["ID"]), f"ID {doc.get('ID')!r}")
    tag = doc.get("SafetyTag")
    expect(is_int(tag) and -2**31 <= tag < 2**31, f"SafetyTag {tag!r}")
    expect(isinstance(doc.get("DeviceTypeNumber"), str) and DEVICE_TYPE.match(doc["DeviceTypeNumber"]),
           f"DeviceTypeNumber {doc.get('DeviceTypeNumber')!r}")
    for key in ("DateOfUsage", "DeviceName", "DisplayName", "DeviceType", "SerialNumber"):
        expect(isinstance(doc.get(key), str), f"{key} {doc.get(key)!r}")
    for key in ("RecordingList", "Parameters", "AutoLearnDataSets"):
        ids = doc.get(key)
        expect(isinstance(ids, list), f"{key} is no array")
        for element in ids:
            expect(isinstance(element, str) and UUID.match(element), f"{key} element {element!r}")


def check_entry(where, entry):
    expect(isinstance(entry, dict), f"{where}: entry is no object")
    expect(is_int(entry.get("ID")), f"{where}: ID {entry.get('ID')!r}")
    expect(isinstance(entry.get("DisplayName"), str), f"{where}: DisplayName")
    if "Value" in entry:
        expect(isinstance(entry["Value"], str), f"{where}: Value {entry['Value']!r}")
        expect("OldValue" not in entry and "NewValue" not in entry, f"{where}: Value and OldValue/NewValue")
    else:
        expect(isinstance(entry.get("OldValue"), str) and isinstance(entry.get("NewValue"), str),
               f"{where}: neither Value nor OldValue + NewValue")


def check_amplitudes(where, array):
    expect(isinstance(array, list) and len(array) == 16, f"{where}: not 16 values")
    for value in array:
        expect(is_int(value) and 0 <= value <= 255, f"{where}: amplitude {value!r}")


def check_parameters(doc):
    expect(isinstance(doc, dict), "not an object")
    expect(doc.get("Version") == "00.01", f"Version {doc.get('Version')!r}")
    expect(isinstance(doc.get("ID"), str) and UUID.match(doc["ID"]), f"ID {doc.get('ID')!r}")
    expect(isinstance(doc.get("Parameters"), list), "Parameters is no array")
    for entry in doc["Parameters"]:
        check_entry("Parameters", entry)
        expect(0 <= entry["ID"] <= 65535, f"Parameters: object ID {entry['ID']}")
    safety = doc.get("Safety-Parameters")
    expect(isinstance(safety, dict) and sorted(safety) == SAFETY_ARRAYS, f"Safety-Parameters members {safety!r}")
    for name in SAFETY_ARRAYS:
        expect(isinstance(safety[name], list), f"{name} is no array")
        if name != "Filter":
            for entry in safety[name]:
                check_entry(name, entry)
    slots = []
    for filter_object in safety["Filter"]:
        if "Value" in filter_object:
            check_amplitudes("Filter Value", filter_object["Value"])
            expect("OldValue" not in filter_object, "Filter: Value and OldValue")
        else:
            check_amplitudes("Filter OldValue", filter_object.get("OldValue"))
            check_amplitudes("Filter NewValue", filter_object.get("NewValue"))
        slot = filter_object.get("Slot")
        expect(is_int(slot) and 0 <= slot <= 9, f"Filter slot {slot!r}")
        slots.append(slot)
    expect(slots == sorted(set(slots)), f"Filter slots {slots}")


def main():
    device_folder, parameter_folder = sys.argv[1], sys.argv[2]
    counts = {}
    bad = 0
    for folder, prefix, check in ((device_folder, "dev_", check_device), (parameter_folder, "par_", check_parameters)):
        counts[prefix] = 0
        for name in sorted(os.listdir(folder)):
            if not (name.startswith(prefix) and name.endswith(".json")):
                continue
            counts[prefix] += 1
            try:
                check(load(os.path.join(folder, name)))
            except Bad as problem:
                print(f"{name}: {problem}")
                bad += 1
    print(f"checked {counts['dev_']} device files, {counts['par_']} parameter files")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
