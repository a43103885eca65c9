#!/usr/bin/env python3
"""Writes the interface's single-colour icons (resources/img/) from Bootstrap Icons (MIT licence,
Debian package bootstrap-icons; the notice is in resources/licenses/bootstrap-icons.txt).

Each icon becomes an SVG Tiny 1.2 document: one black path (the interface tints it), arcs turned
into cubic curves (Tiny path data has no arc command), every coordinate absolute. The flame and
signal-strength pictures keep colours of their own (the interface shows them untinted) and are
written here too; the flags, the logo, the range letters and the rating disc are drawn for the
project by hand and are not touched.

    python3 scripts/import_icons.py [/usr/share/bootstrap-icons/svg]

Run by hand when the table below changes; the build only reads the written files.
"""

import math
import os
import re
import sys
import xml.etree.ElementTree as ET

# Resource name (without .svg) -> Bootstrap icon name.
ICONS = {
    "agree": "file-earmark-check",
    "anonymous_account": "incognito",
    "arrow_down": "chevron-down",
    "arrow_left": "chevron-left",
    "arrow_repeat": "arrow-repeat",
    "arrow_right": "chevron-right",
    "book": "book",
    "burger": "list",
    "certificate": "patch-check",
    "chart": "bar-chart-line",
    "chart_envelope": "activity",
    "chart_line": "graph-up",
    "close": "x-lg",
    "confirm_repair": "clipboard-check",
    "connect": "plug",
    "data_history": "clock-history",
    "default": "arrow-counterclockwise",
    "delete": "trash",
    "done_checklist": "list-check",
    "done_mini": "check-lg",
    "door": "door-open",
    "edit": "pencil",
    "emoji_happy": "emoji-smile",
    "emoji_neutral": "emoji-neutral",
    "emoji_sad": "emoji-frown",
    "filter": "funnel",
    "firmware": "cpu",
    "health": "heart-pulse",
    "interface_ble": "bluetooth",
    "interface_modbus_rtu": "hdd-network",
    "interface_modbus_tcp": "ethernet",
    "interface_usb": "usb-symbol",
    "lock": "lock-fill",
    "maintenance": "wrench-adjustable",
    "message_error": "exclamation-octagon",
    "message_information": "info-circle",
    "message_warning": "exclamation-triangle",
    "minus": "dash-lg",
    "more_options": "three-dots",
    "op_mode_default": "circle",
    "op_mode_failure_shutdown": "x-octagon",
    "op_mode_first_start": "stars",
    "op_mode_init": "hourglass-split",
    "op_mode_normal": "check-circle",
    "op_mode_single_channel": "exclamation-diamond",
    "op_mode_update_enabled": "cloud-arrow-down",
    "op_mode_update_only": "cloud-arrow-down-fill",
    "password_invisible": "eye-slash",
    "password_visible": "eye",
    "play": "play-fill",
    "plus": "plus-lg",
    "qr": "qr-code",
    "question": "question-circle",
    "rename": "input-cursor-text",
    "reset": "arrow-counterclockwise",
    "security_token": "usb-drive",
    "settings_device": "gear-wide-connected",
    "setup": "sliders",
    "sort_a-z": "sort-alpha-down",
    "sort_time-asc": "sort-down-alt",
    "sort_time-desc": "sort-down",
    "sort_z-a": "sort-alpha-down-alt",
    "status": "speedometer2",
    "switch_user": "people",
    "system_account_manufacturer": "building",
    "system_account_recovery": "life-preserver",
    "system_account_service": "tools",
    "theme_dark": "moon",
    "theme_light": "sun",
    "toggle_button_off": "toggle-off",
    "toggle_button_on": "toggle-on",
    "unlock": "unlock",
    "upgrade": "arrow-up-circle",
    "user": "person",
    "user_safety_expert": "person-fill-check",
    "user_security_admin": "person-fill-lock",
    "user_technician": "person-fill-gear",
}

# Pictures shown in their own colours: resource name -> (Bootstrap icon, colour).
COLOURED = {
    "signalquality_low": ("reception-1", "#E74C3C"),
    "signalquality_decent": ("reception-2", "#E67E22"),
    "signalquality_high": ("reception-3", "#9ACD32"),
    "signalquality_perfect": ("reception-4", "#2ECC71"),
}

# Flames: the outer flame and, drawn over it, its inner tongue (the icon's second sub-path).
FLAMES = {
    "flame_on": ("#E67E22", "#F1C40F"),
    "flame_off": ("#8C8C8C", "#C8C8C8"),
}

TOKEN = re.compile(r"[MmLlHhVvCcSsQqTtAaZz]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")
ARGS = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2, "A": 7, "Z": 0}


def fmt(v):
    text = f"{v:.4f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def arc_to_cubics(x1, y1, rx, ry, phi_deg, large, sweep, x2, y2):
    """Endpoint arc (SVG implementation notes, F.6) as cubic curves of at most 90 degrees each."""
    if (x1, y1) == (x2, y2):
        return []
    rx, ry = abs(rx), abs(ry)
    if rx == 0 or ry == 0:
        return [(x1, y1, x2, y2, x2, y2)]
    phi = math.radians(phi_deg)
    cos_p, sin_p = math.cos(phi), math.sin(phi)
    dx, dy = (x1 - x2) / 2, (y1 - y2) / 2
    x1p = cos_p * dx + sin_p * dy
    y1p = -sin_p * dx + cos_p * dy
    scale = x1p * x1p / (rx * rx) + y1p * y1p / (ry * ry)
    if scale > 1:
        rx, ry = rx * math.sqrt(scale), ry * math.sqrt(scale)
    num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p
    den = rx * rx * y1p * y1p + ry * ry * x1p * x1p
    coef = math.sqrt(max(0.0, num / den)) if den else 0.0
    if large == sweep:
        coef = -coef
    cxp, cyp = coef * rx * y1p / ry, -coef * ry * x1p / rx
    cx = cos_p * cxp - sin_p * cyp + (x1 + x2) / 2
    cy = sin_p * cxp + cos_p * cyp + (y1 + y2) / 2

    def angle(ux, uy, vx, vy):
        a = math.atan2(ux * vy - uy * vx, ux * vx + uy * vy)
        return a

    theta1 = angle(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry)
    delta = angle((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry)
    if not sweep and delta > 0:
        delta -= 2 * math.pi
    elif sweep and delta < 0:
        delta += 2 * math.pi
    segments = max(1, math.ceil(abs(delta) / (math.pi / 2) - 1e-9))
    step = delta / segments
    k = 4 / 3 * math.tan(step / 4)
    curves = []

    def point(t):
        ct, st = math.cos(t), math.sin(t)
        return (cx + rx * ct * cos_p - ry * st * sin_p, cy + rx * ct * sin_p + ry * st * cos_p)

    def derivative(t):
        ct, st = math.cos(t), math.sin(t)
        return (-rx * st * cos_p - ry * ct * sin_p, -rx * st * sin_p + ry * ct * cos_p)

    t = theta1
    for i in range(segments):
        t2 = t + step
        p1, p2 = point(t), point(t2)
        d1, d2 = derivative(t), derivative(t2)
        if i == segments - 1:
            p2 = (x2, y2)
        curves.append((p1[0] + k * d1[0], p1[1] + k * d1[1], p2[0] - k * d2[0], p2[1] - k * d2[1], p2[0], p2[1]))
        t = t2
    return curves


def tiny_path(d):
    """Path data as absolute M, L, C, Q and Z commands (arcs, shorthands and H/V resolved)."""
    tokens = TOKEN.findall(d)
    out = []
    i = 0
    cmd = None
    x = y = sx = sy = 0.0
    last_c = last_q = None  # reflected control points for S and T
    while i < len(tokens):
        if tokens[i].isalpha():
            cmd = tokens[i]
            i += 1
            if cmd in "Zz":
                out.append("Z")
                x, y = sx, sy
                last_c = last_q = None
                continue
        n = ARGS[cmd.upper()]
        vals = [float(v) for v in tokens[i:i + n]]
        i += n
        rel = cmd.islower()
        up = cmd.upper()
        ox, oy = (x, y) if rel else (0.0, 0.0)
        if up == "M":
            x, y = vals[0] + ox, vals[1] + oy
            sx, sy = x, y
            out.append(f"M{fmt(x)} {fmt(y)}")
            cmd = "l" if rel else "L"  # further pairs are line-tos
            last_c = last_q = None
        elif up == "L":
            x, y = vals[0] + ox, vals[1] + oy
            out.append(f"L{fmt(x)} {fmt(y)}")
            last_c = last_q = None
        elif up == "H":
            x = vals[0] + (x if rel else 0.0)
            out.append(f"L{fmt(x)} {fmt(y)}")
            last_c = last_q = None
        elif up == "V":
            y = vals[0] + (y if rel else 0.0)
            out.append(f"L{fmt(x)} {fmt(y)}")
            last_c = last_q = None
        elif up in ("C", "S"):
            if up == "C":
                c1 = (vals[0] + ox, vals[1] + oy)
                c2 = (vals[2] + ox, vals[3] + oy)
                end = (vals[4] + ox, vals[5] + oy)
            else:
                c1 = (2 * x - last_c[0], 2 * y - last_c[1]) if last_c else (x, y)
                c2 = (vals[0] + ox, vals[1] + oy)
                end = (vals[2] + ox, vals[3] + oy)
            out.append("C" + " ".join(fmt(v) for v in (*c1, *c2, *end)))
            x, y = end
            last_c, last_q = c2, None
        elif up in ("Q", "T"):
            if up == "Q":
                c = (vals[0] + ox, vals[1] + oy)
                end = (vals[2] + ox, vals[3] + oy)
            else:
                c = (2 * x - last_q[0], 2 * y - last_q[1]) if last_q else (x, y)
                end = (vals[0] + ox, vals[1] + oy)
            out.append("Q" + " ".join(fmt(v) for v in (*c, *end)))
            x, y = end
            last_q, last_c = c, None
        elif up == "A":
            end = (vals[5] + ox, vals[6] + oy)
            for c in arc_to_cubics(x, y, vals[0], vals[1], vals[2], int(vals[3]), int(vals[4]), *end):
                out.append("C" + " ".join(fmt(v) for v in c))
            x, y = end
            last_c = last_q = None
    return "".join(out)


def read_paths(source):
    root = ET.parse(source).getroot()
    ns = "{http://www.w3.org/2000/svg}"
    paths = []
    for element in root.iter():
        if element.tag == ns + "path":
            paths.append((element.get("fill-rule"), tiny_path(element.get("d"))))
        elif element.tag != ns + "svg":
            raise SystemExit(f"{source}: element {element.tag} is not handled")
    return root.get("viewBox"), paths


def document(source, view_box, paths):
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<!-- From Bootstrap Icons ({os.path.basename(source)}), MIT licence: see resources/licenses/bootstrap-icons.txt -->\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="40" height="40" viewBox="{view_box}">\n'
        + "\n".join(paths)
        + "\n</svg>\n"
    )


def path_element(colour, rule, d):
    attrs = f' fill-rule="{rule}"' if rule else ""
    return f'  <path fill="{colour}"{attrs} d="{d}"/>'


def convert(source, colour="#000000"):
    view_box, paths = read_paths(source)
    return document(source, view_box, [path_element(colour, rule, d) for rule, d in paths])


def flame(source, outer, inner):
    view_box, paths = read_paths(source)
    (rule, d), = paths
    tongue = "M" + d.split("M")[2]
    return document(source, view_box, [path_element(outer, rule, d), path_element(inner, None, tongue)])


def main():
    source_dir = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/bootstrap-icons/svg"
    target_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "img")
    written = {}
    for name, icon in ICONS.items():
        written[name] = convert(os.path.join(source_dir, icon + ".svg"))
    for name, (icon, colour) in COLOURED.items():
        written[name] = convert(os.path.join(source_dir, icon + ".svg"), colour)
    for name, (outer, inner) in FLAMES.items():
        written[name] = flame(os.path.join(source_dir, "fire.svg"), outer, inner)
    for name, text in sorted(written.items()):
        with open(os.path.join(target_dir, name + ".svg"), "w", encoding="utf-8") as out:
            out.write(text)
    print(f"{len(written)} icons written to {os.path.normpath(target_dir)}")


if __name__ == "__main__":
    main()
