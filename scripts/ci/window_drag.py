#!/usr/bin/env python3
"""Plays one move of a classic game in the real SDL window under X with real mouse events, and checks screenshots.

Started by scripts/ci/window-test.sh with DISPLAY set to an X server, the game binary, a data folder whose first
game (tutorial) is already played, and the assets folder. Only the standard library is used: screenshots are taken
with xwd and read here (ZPixmap, 24/32 bits per pixel), the mouse is driven with xdotool.

Checks: before the move the 64 field cells show the empty cell colour at their centres; the tray figure is dragged
in small steps by the mouse onto a target cell; afterwards exactly the figure's target cells show the figure's
colour, every other cell still the empty colour, the score area has changed, and the stored record agrees.
"""
import json
import os
import struct
import subprocess
import sys
import time

# The 1080 x 1920 canvas shown in a 540 x 960 window: half scale, no bars.
WINDOW_W, WINDOW_H = 540, 960
CELL = 60                       # one field cell in window pixels
FIELD_LEFT, FIELD_TOP = 30, 210  # the top-left corner of cell (0, 0)
TRAY_TOP, TRAY_BOTTOM = 760, 940
# The first tray figure is centred at x = 125; the widest second figure reaches no further left than x = 165.
FIRST_TRAY_RIGHT = 150
SCORE_BOX = (170, 70, 370, 160)  # the current score under the best score
TARGET = (2, 2)                  # the field cell the figure's top-left cell is dropped on
COLOUR_TOLERANCE = 40


def log(text):
    print(f"window-test: {text}", flush=True)


def fail(text):
    log(f"FAIL: {text}")
    sys.exit(1)


class Shot:
    """One xwd screenshot of a window, read as RGB."""

    def __init__(self, window, path):
        subprocess.run(["xwd", "-silent", "-id", window, "-out", path], check=True)
        data = open(path, "rb").read()
        header = struct.unpack(">25I", data[:100])
        header_size, _, pixmap_format, _, width, height = header[:6]
        byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
        red_mask, green_mask, blue_mask = header[14:17]
        colours = header[19]
        if pixmap_format != 2 or bits_per_pixel not in (24, 32):
            fail(f"unexpected xwd format {pixmap_format} with {bits_per_pixel} bits per pixel")
        self.width, self.height = width, height
        self.bytes_per_pixel = bits_per_pixel // 8
        self.line = bytes_per_line
        self.pixels = data[header_size + 12 * colours:]
        self.little = byte_order == 0
        self.shifts = [self.shift(mask) for mask in (red_mask, green_mask, blue_mask)]

    @staticmethod
    def shift(mask):
        shift = 0
        while mask and not mask & 1:
            mask >>= 1
            shift += 1
        return shift

    def at(self, x, y):
        start = y * self.line + x * self.bytes_per_pixel
        raw = self.pixels[start:start + self.bytes_per_pixel]
        value = int.from_bytes(raw, "little" if self.little else "big")
        return tuple((value >> shift) & 0xFF for shift in self.shifts)

    def region(self, box):
        x0, y0, x1, y1 = box
        return [self.at(x, y) for y in range(y0, y1) for x in range(x0, x1)]


def close(a, b, tolerance=COLOUR_TOLERANCE):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def cell_centre(x, y):
    return FIELD_LEFT + CELL * x + CELL // 2, FIELD_TOP + CELL * y + CELL // 2


def cell_colour(shot, x, y):
    """The most common colour of a cell's face, away from its inner mark and its bevel."""
    cx, cy = cell_centre(x, y)
    counts = {}
    for dx, dy in ((-14, -14), (14, -14), (-14, 14), (14, 14), (-12, 0), (12, 0), (0, -12), (0, 12)):
        colour = shot.at(cx + dx, cy + dy)
        counts[colour] = counts.get(colour, 0) + 1
    return max(counts, key=counts.get)


def saturated(colour):
    return max(colour) - min(colour) > 80 and max(colour) > 120


def figure_box(shot, colour, box):
    """The bounding box of the pixels of one colour inside box, or None."""
    x0, y0, x1, y1 = box
    xs, ys = [], []
    for y in range(y0, y1, 2):
        for x in range(x0, x1, 2):
            if close(shot.at(x, y), colour, 24):
                xs.append(x)
                ys.append(y)
    if len(xs) < 20:
        return None
    return min(xs), min(ys), max(xs), max(ys)


def xdotool(*arguments):
    subprocess.run(["xdotool", *map(str, arguments)], check=True)


def stored_game(data):
    preferences = json.load(open(os.path.join(data, "preferences.json")))
    return json.loads(preferences["entries"]["EndlessModeSaveData"]["value"])


def main():
    game, data, assets, work = sys.argv[1:5]
    shapes = {f["ID"]: f["cells"] for f in json.load(open(os.path.join(assets, "config", "FiguresConfig.json")))["figuresList"]}
    environment = dict(os.environ, BLOCKWISE_DATA_DIR=data)
    process = subprocess.Popen([game], env=environment, stdout=open(os.path.join(work, "game.log"), "w"),
                               stderr=subprocess.STDOUT)
    try:
        run(process, data, shapes, work)
    finally:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def wait_for_window(process):
    deadline = time.time() + 30
    while time.time() < deadline:
        if process.poll() is not None:
            fail(f"the game exited with {process.returncode} before showing its window")
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.2)
    fail("no game window appeared")


def wait_for_tray(window, data, work):
    """The start wave is over when the record holds the dealt tray and the field shows only empty cells."""
    deadline = time.time() + 30
    while time.time() < deadline:
        time.sleep(0.5)
        record = stored_game(data)
        if not record.get("FiguresInContainer") or record["FiguresInContainer"][0]["id"] < 0:
            continue
        shot = Shot(window, os.path.join(work, "before.xwd"))
        colours = {shot.at(*cell_centre(x, y)) for y in range(8) for x in range(8)}
        if len(colours) == 1:
            return shot, record
    fail("the game did not reach a dealt tray on an empty field")


def run(process, data, shapes, work):
    window = wait_for_window(process)
    geometry = subprocess.run(["xdotool", "getwindowgeometry", window], capture_output=True, text=True).stdout
    log("window " + " ".join(geometry.split()))
    before, record = wait_for_tray(window, data, work)
    if (before.width, before.height) != (WINDOW_W, WINDOW_H):
        fail(f"the window is {before.width} x {before.height}, not {WINDOW_W} x {WINDOW_H}")
    empty = before.at(*cell_centre(0, 0))
    log(f"64 empty cells of colour {empty}")

    figure = record["FiguresInContainer"][0]
    cells = shapes[figure["id"]]
    min_x = min(c["x"] for c in cells)
    min_y = min(c["y"] for c in cells)
    targets = {(TARGET[0] + c["x"] - min_x, TARGET[1] + c["y"] - min_y) for c in cells}

    tray_pixels = [(x, y) for y in range(TRAY_TOP, TRAY_BOTTOM, 2) for x in range(0, FIRST_TRAY_RIGHT, 2)
                   if saturated(before.at(x, y))]
    if not tray_pixels:
        fail("no figure at the first tray position")
    colours = {}
    for x, y in tray_pixels:
        colours[before.at(x, y)] = colours.get(before.at(x, y), 0) + 1
    colour = max(colours, key=colours.get)
    press = min(tray_pixels, key=lambda p: abs(p[0] - sum(q[0] for q in tray_pixels) / len(tray_pixels))
                + abs(p[1] - sum(q[1] for q in tray_pixels) / len(tray_pixels)))
    log(f"dragging figure {figure['id']} of colour {colour} from {press} onto cells {sorted(targets)}")

    score_before = before.region(SCORE_BOX)
    pointer = list(press)
    xdotool("mousemove", "--window", window, *pointer)
    time.sleep(0.2)
    xdotool("mousedown", "1")
    time.sleep(0.2)

    def move_by(dx, dy, steps=8):
        for step in range(1, steps + 1):
            xdotool("mousemove", "--window", window, round(pointer[0] + dx * step / steps),
                    round(pointer[1] + dy * step / steps))
            time.sleep(0.03)
        pointer[0] += dx
        pointer[1] += dy
        time.sleep(0.3)

    def floating(name):
        shot = Shot(window, os.path.join(work, name))
        return figure_box(shot, colour, (0, 0, WINDOW_W, TRAY_TOP + 40))

    # Two steps up measure how far the figure goes per pixel of mouse; then it is carried onto its target.
    move_by(0, -40)
    first = floating("drag1.xwd")
    move_by(0, -60)
    second = floating("drag2.xwd")
    if first is None or second is None:
        fail("the dragged figure is not seen above the tray")
    speed = max((first[1] - second[1]) / 60.0, 0.1)
    goal = (FIELD_LEFT + CELL * TARGET[0] + 2, FIELD_TOP + CELL * TARGET[1] + 2)
    for attempt in range(3):
        box = floating(f"drag{attempt + 3}.xwd")
        if box is None:
            fail("the dragged figure was lost")
        dx, dy = (goal[0] - box[0]) / speed, (goal[1] - box[1]) / speed
        if abs(dx) < 6 and abs(dy) < 6:
            break
        move_by(round(dx), round(dy))
    xdotool("mouseup", "1")
    time.sleep(2.0)

    after = Shot(window, os.path.join(work, "after.xwd"))
    problems = []
    for y in range(8):
        for x in range(8):
            shown = cell_colour(after, x, y)
            if (x, y) in targets and not close(shown, colour):
                problems.append(f"target cell {(x, y)} shows {shown}, not the figure's {colour}")
            if (x, y) not in targets and shown != empty and after.at(*cell_centre(x, y)) != empty:
                problems.append(f"cell {(x, y)} shows {shown}, not empty")
    if after.region(SCORE_BOX) == score_before:
        problems.append("the score area did not change")
    stored = stored_game(data)
    filled = {(i % 8, i // 8) for i, kind in enumerate(stored.get("Field", [])) if kind != -1}
    if filled != targets:
        problems.append(f"the record holds cells {sorted(filled)}, the figure was dropped on {sorted(targets)}")
    if stored.get("Score") != len(cells):
        problems.append(f"the record holds the score {stored.get('Score')} for a figure of {len(cells)} cells")
    if problems:
        fail("; ".join(problems))
    log(f"placed {len(cells)} cells on their targets in the figure's colour, score area changed, record agrees")


if __name__ == "__main__":
    main()
