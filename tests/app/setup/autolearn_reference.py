#!/usr/bin/env python3
"""Reference model of the auto-learn evaluation, the settings rating and the merge of learned
data sets, written from the rules of the evaluation alone (not from the C++ code), to check
the program's implementation on many generated data sets.

Input on stdin, one case per line, whitespace-separated tokens:
  sensorType  flame-set  background-set  updUV updIR updW
  suggested rateIR rateUV rateW threshold rateSensor  other-flame-set other-background-set
A set is: valid duration temperature range date kind position loaded comment, then for the
intensity table and then the block-intensity table, per filter 0..9: uvMin uvMax uvAvg irMin
irMax irAvg (position -1: none).

Output, one line per case (the same text the C++ side prints):
  P outcome uv ir w threshold hysteresis block blockHysteresis
  U outcome threshold hysteresis block blockHysteresis
  R quality reason
  M code flame-set background-set      (a merged date of "now" printed as "now")
joined by " | ".

Decisions beyond the written rules, shared with the program as its mended behaviour:
- A ratio whose reference (a floor or a background maximum) is 0 cannot be formed; the
  evaluation then reports LowIntensityDifference (6).
- Temperatures are truncated toward zero and held to the int16 range.
- A filter index above 9 gives Unknown (7) from the threshold update and {2, 1} as rating.
"""

import math
import struct
import sys

M32 = 0xFFFFFFFF
M64 = 0xFFFFFFFFFFFFFFFF

SUCCESS, TOO_SHORT, LOW_INTENSITY, LOW_DIFFERENCE, UNKNOWN = 0, 3, 5, 6, 7


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def weighted(u, v, w):
    return ((u * w + v * ((100 - w) & M64)) & M64) // 100


FLOORS = {0: (42, 0), 1: (42, 0), 2: (1400, 0), 3: (12000, 0), 4: (0, 800), 5: (0, 800), 6: (1400, 800)}
LIMITS = {0: (42, 0), 1: (42, 0), 2: (1400, 0), 3: (1400, 0), 4: (0, 800), 5: (0, 800)}

K_FLAME = (20, 30, 40, 50, 50)
K_BG = (150, 180, 190, 240, 150)
RATIO = (210, 240, 250, 300, 200)
K_BLOCK = (130, 160, 170, 220, 125)


def factor(table, sensor, theta):
    if sensor not in (0, 1):
        return table[4]
    if theta < 0:
        return table[0]
    if theta <= 30:
        return table[1]
    if theta <= 60:
        return table[2]
    return table[3]


def degrees(t):
    if math.isnan(t):
        return 0
    return max(-32768, min(32767, int(t)))


class DataSet:
    FIELDS = ("uvMin", "uvMax", "uvAvg", "irMin", "irMax", "irAvg")

    def __init__(self, tokens):
        self.valid = tokens[0] == "1"
        self.duration = int(tokens[1])
        self.temperature = f32(float(tokens[2]))
        self.range = int(tokens[3])
        self.date = int(tokens[4])
        self.kind = int(tokens[5])
        self.position = int(tokens[6])
        self.loaded = tokens[7] == "1"
        self.comment = tokens[8]
        numbers = [int(t) for t in tokens[9:9 + 120]]
        self.intensity = [dict(zip(self.FIELDS, numbers[6 * i:6 * i + 6])) for i in range(10)]
        self.block = [dict(zip(self.FIELDS, numbers[60 + 6 * i:60 + 6 * i + 6])) for i in range(10)]
        self.now = False

    SIZE = 9 + 120

    def copy(self):
        other = DataSet.__new__(DataSet)
        other.__dict__ = {k: v for k, v in self.__dict__.items()}
        other.intensity = [dict(e) for e in self.intensity]
        other.block = [dict(e) for e in self.block]
        return other

    def text(self):
        def temp(t):
            return repr_float(t)
        parts = ["1" if self.valid else "0", str(self.duration), temp(self.temperature), str(self.range),
                 "now" if self.now else str(self.date), str(self.kind), str(self.position),
                 "1" if self.loaded else "0", self.comment]
        for table in (self.intensity, self.block):
            for e in table:
                parts += [str(e[f]) for f in self.FIELDS]
        return " ".join(parts)


def repr_float(t):
    # Nine significant digits identify a float32; both sides print it this way.
    return "%.9g" % t


def merge_set(a, b):
    if not a.valid:
        if b.valid:
            return 0, b.copy()
        return 0, a
    if not b.valid:
        return 0, a
    if a.range != b.range:
        return 1, a
    m = a.copy()
    m.now = True
    m.duration = min(a.duration, b.duration)
    if b.temperature > a.temperature:
        m.temperature = b.temperature
    for tm, tb in ((m.intensity, b.intensity), (m.block, b.block)):
        for em, eb in zip(tm, tb):
            for f in ("uvMin", "irMin"):
                em[f] = min(em[f], eb[f])
            for f in ("uvMax", "irMax"):
                em[f] = max(em[f], eb[f])
            for f in ("uvAvg", "irAvg"):
                em[f] = (em[f] + eb[f]) // 2
    return 0, m


class Input:
    def __init__(self, s):
        self.uvMin = [e["uvMin"] for e in s.intensity]
        self.uvMax = [e["uvMax"] for e in s.intensity]
        self.irMin = [e["irMin"] for e in s.intensity]
        self.irMax = [e["irMax"] for e in s.intensity]
        self.blockUvMax = [e["uvMax"] for e in s.block]
        self.blockIrMax = [e["irMax"] for e in s.block]
        self.duration = s.duration & M32
        self.theta = degrees(s.temperature)


class Evaluation:
    def __init__(self):
        self.sensor = 0
        self.uvFloor = 0
        self.irFloor = 0
        self.f = None
        self.g = None
        self.flameLong = False
        self.bgLong = False

    def thresholds(self, uvF, irF, w):
        f, g, T = self.f, self.g, self.sensor
        F = weighted(self.uvFloor, self.irFloor, w)
        if self.bgLong:
            BG = weighted(g.uvMax[uvF], g.irMax[irF], w)
            BB = weighted(g.blockUvMax[uvF], g.blockIrMax[irF], w)
            t = (BG * factor(K_BG, T, g.theta) // 100) & M32
            if t < F:
                t = F & M32
            if self.flameLong:
                FM = weighted(f.uvMin[uvF], f.irMin[irF], w)
                ref = max(BG, F)
                if ref == 0:
                    return LOW_DIFFERENCE, None
                ratio = (FM * 100 // ref) & M32
                if ratio <= factor(RATIO, T, g.theta):
                    return LOW_DIFFERENCE, None
                ft = (FM * factor(K_FLAME, T, f.theta) // 100) & M32
                if BG < 2 * F and ft >= F:
                    t = max(t, ft)
            X = BB * factor(K_BLOCK, T, g.theta)
            if t != 0 and t < X // 110:
                block = min(X // t, 65535)
            else:
                block = 110
            return SUCCESS, (t, 10, block, 0)
        if self.flameLong:
            FM = weighted(f.uvMin[uvF], f.irMin[irF], w)
            t = (FM * factor(K_FLAME, T, f.theta) // 100) & M32
            if t < F:
                return LOW_INTENSITY, None
            return SUCCESS, (t, 10, 110, 0)
        return TOO_SHORT, None

    def process(self, sensor, flame, background):
        self.sensor = sensor
        self.uvFloor, self.irFloor = FLOORS.get(sensor, (0, 0))
        self.f, self.g = Input(flame), Input(background)
        self.flameLong = self.f.duration > 60
        self.bgLong = self.g.duration > 60
        f, g = self.f, self.g
        useUV = sensor != 5
        useIR = sensor in (5, 6)
        uvF = irF = 5

        if self.flameLong and self.bgLong:
            def pick(mins, maxs, floor, use, filt):
                best = 100
                for i in range(10):
                    if use and mins[i] >= 2 * floor:
                        ref = max(maxs[i], floor)
                        if ref == 0:
                            return None
                        r = mins[i] * 100 // ref
                        if r > best:
                            best, filt = r, i
                return use and best > 100, filt
            uv = pick(f.uvMin, g.uvMax, self.uvFloor, useUV, uvF)
            if uv is None:
                return LOW_DIFFERENCE, None
            ir = pick(f.irMin, g.irMax, self.irFloor, useIR, irF)
            if ir is None:
                return LOW_DIFFERENCE, None
            (useUV, uvF), (useIR, irF) = uv, ir
            if not useUV and not useIR:
                return LOW_DIFFERENCE, None
        elif self.flameLong:
            def pick(mins, maxs, floor, use, filt):
                if use and mins[5] < 2 * floor:
                    best = 0
                    for i in range(10):
                        if mins[i] >= 2 * floor and maxs[i] >= 2 * floor and maxs[i] > best:
                            best, filt = maxs[i], i
                    use = filt != 5
                return use, filt
            useUV, uvF = pick(f.uvMin, f.uvMax, self.uvFloor, useUV, uvF)
            useIR, irF = pick(f.irMin, f.irMax, self.irFloor, useIR, irF)
            if not useUV and not useIR:
                return LOW_INTENSITY, None
        elif not self.bgLong:
            return TOO_SHORT, None

        if useUV and useIR:
            if not self.flameLong:
                w = 100
            elif self.bgLong:
                refUV = max(g.uvMax[uvF], self.uvFloor)
                refIR = max(g.irMax[irF], self.irFloor)
                if refUV == 0 or refIR == 0:
                    return LOW_DIFFERENCE, None
                rUV = f.uvMin[uvF] * 100 // refUV
                rIR = f.irMin[irF] * 100 // refIR
                w = 100 if rUV >= rIR else 0
            elif f.uvMin[uvF] >= 2 * self.uvFloor:
                w = 100
            elif f.irMin[irF] < 2 * self.irFloor:
                return LOW_INTENSITY, None
            else:
                w = 0
        elif useUV:
            w = 100
        elif useIR:
            w = 0
        else:
            return UNKNOWN, None

        outcome, t = self.thresholds(uvF, irF, w)
        if outcome != SUCCESS:
            return outcome, None
        return SUCCESS, (uvF, irF, w) + t

    def update(self, uvF, irF, w):
        if uvF > 9 or irF > 9:
            return UNKNOWN, None
        return self.thresholds(uvF, irF, w)


def rate(flame, background, suggested, irF, uvF, w, threshold, sensor):
    if irF > 9 or uvF > 9:
        return 2, 1
    FM = weighted(flame.intensity[uvF]["uvMin"], flame.intensity[irF]["irMin"], w)
    BM = weighted(background.intensity[uvF]["uvMax"], background.intensity[irF]["irMax"], w)
    F = weighted(*LIMITS.get(sensor, (1400, 800)), w)
    if flame.valid and background.valid:
        num, den = max(F, FM), max(F, BM)
        if den == 0:
            ratio = math.nan if num == 0 else math.inf
        else:
            ratio = f32(f32(f32(num) * 100.0) / f32(den))
        if ratio >= 200.0:
            if threshold >= FM:
                return 1, 4
            if threshold >= suggested:
                return 0, 0
            if threshold >= BM:
                return 1, 6
            return 2, 5
        if ratio > 100.0:
            return 1, 3
        return 2, 3
    if flame.valid:
        if threshold >= FM:
            return 2, 4
        if threshold < suggested:
            return 1, 6
        if FM >= 2 * F:
            return 0, 0
        return 2, 2
    if background.valid:
        if threshold >= suggested:
            return 0, 0
        if threshold >= BM:
            return 1, 6
        return 2, 5
    return 2, 1


SENTINEL = (1, 2, 3, 4, 5, 6, 7)


def main():
    evaluation = Evaluation()
    out = []
    for line in sys.stdin:
        tokens = line.split()
        if not tokens:
            continue
        pos = 0
        sensor = int(tokens[pos]); pos += 1
        flame = DataSet(tokens[pos:pos + DataSet.SIZE]); pos += DataSet.SIZE
        background = DataSet(tokens[pos:pos + DataSet.SIZE]); pos += DataSet.SIZE
        updUV, updIR, updW = (int(t) for t in tokens[pos:pos + 3]); pos += 3
        suggested, rIR, rUV, rW, threshold, rSensor = (int(t) for t in tokens[pos:pos + 6]); pos += 6
        otherFlame = DataSet(tokens[pos:pos + DataSet.SIZE]); pos += DataSet.SIZE
        otherBackground = DataSet(tokens[pos:pos + DataSet.SIZE]); pos += DataSet.SIZE

        outcome, suggestion = evaluation.process(sensor, flame, background)
        s = list(suggestion if outcome == SUCCESS else SENTINEL)
        p = "P %d %s" % (outcome, " ".join(str(v) for v in s))

        u_outcome, t = evaluation.update(updUV, updIR, updW)
        if u_outcome == SUCCESS:
            s[3:7] = t
        u = "U %d %s" % (u_outcome, " ".join(str(v) for v in s[3:7]))

        q, reason = rate(flame, background, suggested, rIR, rUV, rW, threshold, rSensor)
        r = "R %d %d" % (q, reason)

        code, mergedFlame = merge_set(flame, otherFlame)
        mergedBackground = background
        if code == 0:
            code, mergedBackground = merge_set(background, otherBackground)
        m = "M %d %s %s" % (code, mergedFlame.text(), mergedBackground.text())
        out.append(" | ".join((p, u, r, m)))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
