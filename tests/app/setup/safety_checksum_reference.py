#!/usr/bin/env python3
"""Outside reference for the safety checksum of a settings record.

Written from the record's checksum rules alone: the 328-byte little-endian image (per range
A..D: UV filter + 1, IR filter + 1, UV weight, maximum UV gain, maximum IR gain, FFDT,
switch-on time, switch-on stability, intensity threshold, low byte of the hysteresis, low
16 bits of the block threshold, block hysteresis as signed 16 bits, pulse rate start and end;
then single-channel time, error disposal, non-volatile lockout, update enable, harmonic test
mode; the 10 x 16 filter table; the 20 gain-control values; safety tag and device id), and a
CRC-32 with polynomial 0xD419CC15, MSB first, initial value 0xFFFFFFFF, no final XOR.

  safety_checksum_reference.py --text 123456789   CRC of the text's bytes
  safety_checksum_reference.py --hex 0A1B...      CRC of the bytes written in hexadecimal
  safety_checksum_reference.py < records.jsonl     one record (JSON object) per line in,
                                                    one CRC in hexadecimal per line out
"""

import json
import struct
import sys

POLYNOMIAL = 0xD419CC15


def make_table():
    table = []
    for n in range(256):
        value = n << 24
        for _ in range(8):
            value = ((value << 1) ^ POLYNOMIAL) if value & 0x80000000 else (value << 1)
            value &= 0xFFFFFFFF
        table.append(value)
    return table


TABLE = make_table()


def crc32(data):
    crc = 0xFFFFFFFF
    for byte in data:
        x = crc ^ (byte << 24)
        crc = ((x << 8) & 0xFFFFFFFF) ^ TABLE[x >> 24]
    return crc


def image(record):
    out = b""
    for r in record["ranges"]:
        out += struct.pack(
            "<BBBBBHHBIBHhII",
            (r["filterIndexUV"] + 1) & 0xFF,
            (r["filterIndexIR"] + 1) & 0xFF,
            r["uiWeight"],
            r["maxGainUV"],
            r["maxGainIR"],
            r["ffdt"],
            r["switchOnTime"],
            r["switchOnStability"],
            r["intensityThreshold"],
            r["intensityHysteresis"] & 0xFF,
            r["blockThreshold"] & 0xFFFF,
            struct.unpack("<h", struct.pack("<H", r["blockHysteresis"] & 0xFFFF))[0],
            r["pulseRateStartValue"],
            r["pulseRateEndValue"],
        )
    out += struct.pack(
        "<IBBBB",
        record["maxSingleChannelTime"],
        record["errorDisposalConf"],
        record["nonVolatileLockout"],
        record["updateEnable"],
        record["harmonicTestMode"],
    )
    for row in record["filters"]:
        out += bytes(row)
    out += struct.pack("<20H", *record["gainControl"])
    out += struct.pack("<IQ", record["safetyTag"], int(record["deviceId"]))
    assert len(out) == 328, len(out)
    return out


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--text":
        print("%08X" % crc32(sys.argv[2].encode()))
        return
    if len(sys.argv) == 3 and sys.argv[1] == "--hex":
        print("%08X" % crc32(bytes.fromhex(sys.argv[2])))
        return
    for line in sys.stdin:
        if line.strip():
            print("%08X" % crc32(image(json.loads(line))))


if __name__ == "__main__":
    main()
