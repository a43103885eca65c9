#!/usr/bin/env python3
"""Brute-force model of the plot buffer's window reduction, checked against the program's
output for the same buffers.

Input: a JSON file {"cases": [{"times", "series", "from", "to", "pps", "points"}]} where
"points" is what the program produced. The model finds the window by linear scans, computes
the bucket size in single precision as the program must, and takes each bucket's mean with
math.fsum. Prints every disagreement; exit status 1 when there is any.
"""
import json
import math
import struct
import sys


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def model(times, series, frm, to, pps):
    n = len(times)
    if n == 0:
        return []
    first = next((i for i in range(n) if times[i] >= frm), n)
    last = next((i for i in range(n) if times[i] > to), n)
    if first == n:
        return []
    if last == n:
        last = n - 1
    if last <= first:
        return []
    span = times[last] - times[first]
    if span <= 0 or not pps > 0:
        return []
    rate = f32(f32(f32(last - first) * f32(1000.0)) / f32(span))
    k = min(math.ceil(f32(rate / f32(pps))), n)
    points = []
    p = first
    while p != last:
        bucket = range(p, min(n, p + k))
        means = [math.fsum(s[i] for i in bucket) / len(bucket) for s in series]
        mins = [min(s[i] for i in bucket) for s in series]
        maxs = [max(s[i] for i in bucket) for s in series]
        p = min(p + k, last)
        points.append((times[p], means, mins, maxs))
    return points


def close(a, b):
    return abs(a - b) <= 1e-9 * max(1.0, abs(a), abs(b))


def main():
    with open(sys.argv[1]) as f:
        cases = json.load(f)['cases']
    failures = 0
    for index, case in enumerate(cases):
        expected = model(case['times'], case['series'], case['from'], case['to'], case['pps'])
        got = case['points']
        problem = None
        if len(expected) != len(got):
            problem = 'point count %d, model %d' % (len(got), len(expected))
        else:
            for j, (e, g) in enumerate(zip(expected, got)):
                t, means, mins, maxs = e
                if g['t'] != t:
                    problem = 'point %d time %d, model %d' % (j, g['t'], t)
                elif g['min'] != mins or g['max'] != maxs:
                    problem = 'point %d minimum/maximum %s %s, model %s %s' % (j, g['min'], g['max'], mins, maxs)
                elif len(g['mean']) != len(means) or not all(close(a, b) for a, b in zip(g['mean'], means)):
                    problem = 'point %d means %s, model %s' % (j, g['mean'], means)
                if problem:
                    break
        if problem:
            failures += 1
            if failures <= 10:
                print('case %d (%d samples, from %d, to %d, pps %r): %s'
                      % (index, len(case['times']), case['from'], case['to'], case['pps'], problem))
    print('%d cases, %d disagree' % (len(cases), failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
