#!/usr/bin/env python3
"""Ctrl+S in the game under Wine, pressed as a player presses it.

The client logs in by itself against the fake server and enters the game
(ScreenshotProbeWin32.cpp); it says its client size, where the chat line lies,
whether the chat line has the keyboard focus and what the status line shows.
The driver clicks into the chat line and taps Ctrl+S (real key events through
xdotool), once per run:
- Direct3D 9 and OpenGL write a PNG of the client area's size into the folder
  that `sspath` names (made by the client), and the picture is what the window
  shows;
- DirectDraw cannot read the screen: the status line says "No screenshot was
  saved." and no file comes;
- a folder whose parent is missing cannot be made: the same text, no file and
  no folder.
"""
import glob
import os
import shutil
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "..", "fakeserver"))
import fakeserver as fs  # noqa: E402
import world  # noqa: E402
import winedriver  # noqa: E402
from winedriver import Failure, Shot  # noqa: E402

WIDTH, HEIGHT = 1000, 700
RUNS = [
    # the option "engine", what the run shows, the folder below the scratch
    # folder that sspath names, whether a file comes
    ("direct3d", "Direct3D 9", "shots", True),
    ("opengl", "OpenGL", "shots", True),
    ("directdraw", "DirectDraw", "shots", False),
    ("direct3d", "Direct3D 9 and a folder whose parent is missing", os.path.join("missing", "shots"), False),
]
SAVING = "Saving_screenshot..."
NOT_SAVED = "No_screenshot_was_saved."
# The window may change a little between the capture and the X screenshot
# (the status text, an animated flower, a walking creature).
MATCHING = 0.95
TOLERANCE = 16
# The world's light settles for a while after the game starts: the window
# counts as still once two screenshots in a row are almost the same.
STILL = 0.99


def wine_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def parse_state(line):
    return dict(part.split("=", 1) for part in line.split()[1:])


def rect(value):
    return tuple(int(v) for v in value.split(","))


def png_pixels(path):
    """The PNG file's width, height and pixels as R, G, B bytes, top row first."""
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise Failure(f"{path} is not a PNG file")
    width, height = struct.unpack(">II", head[16:24])
    pixels = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True,
                            timeout=60).stdout
    return width, height, pixels


def matching_share(pixels, shot, tolerance=TOLERANCE):
    """The share of pixels that look alike in a picture and the X screenshot."""
    same = 0
    for i in range(0, min(len(pixels), len(shot.pixels)) - 2, 3):
        if all(abs(pixels[i + k] - shot.pixels[i + k]) <= tolerance for k in range(3)):
            same += 1
    return same / (shot.width * shot.height)


def wait_still(window, what):
    last = [Shot(window)]

    def still():
        shot = Shot(window)
        share = matching_share(shot.pixels, last[0], tolerance=0)
        last[0] = shot
        return share >= STILL
    winedriver.wait_until(still, 60, what, interval=0.2)


def keep(args, engine, png, shot):
    """Keeps the file and the X screenshot for the one who looks into a
    failure, beside the scratch folder, which goes with the run."""
    kept = args.scratch + "-kept"
    os.makedirs(kept, exist_ok=True)
    shutil.copy(png, os.path.join(kept, f"{engine}-file.png"))
    with open(os.path.join(kept, f"{engine}-window.ppm"), "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (shot.width, shot.height) + shot.pixels)
    return kept


def ctrl_s(args, engine, name, folder, saved):
    server = fs.FakeServer(gfx_stamp=fs.read_gfx_stamp(args.gfx), behaviours=[world.World()], log=lambda text: None)
    page = fs.StatusPage("Test server.")
    shots = os.path.join(args.scratch, folder)
    options = (f"[options]\r\nwindowwidth={WIDTH}\r\nwindowheight={HEIGHT}\r\nwindowmaximized=false\r\n"
               f"engine={engine}\r\nsspath={wine_path(shots)}\r\n").encode()
    with server, page:
        work = winedriver.prepare_client(args.scratch, args.gfx, server.login_port, options)
        with winedriver.client_run(args, page.port, work) as program:
            window = winedriver.game_window(program)
            session = winedriver.StateSession(program, server, window, parse_state)
            state = session.wait_state(lambda st: st["input"] != "-", f"{name}: the chat line")
            x, y, w, h = rect(state["input"])
            winedriver.click_at(x + w // 2, y + h // 2, window)
            state = session.wait_state(lambda st: st["chatfocus"] == "1", f"{name}: the focus in the chat line")
            client = rect(state["client"])
            wait_still(window, f"{name}: the game screen to settle")
            winedriver.xdotool("key", "ctrl+s")
            if saved:
                session.wait_state(lambda st: st["status"] == SAVING, f'{name}: "Saving screenshot..."')
                # The file takes its name whole once it is written.
                files = winedriver.wait_until(lambda: glob.glob(os.path.join(shots, "*.png")), 30,
                                              f"{name}: the PNG file of Ctrl+S", interval=0.1)
                width, height, pixels = png_pixels(files[0])
                if (width, height) != client:
                    raise Failure(f"{name}: the screenshot is {width} x {height}, not the client area {client}")
                shot = Shot(window)
                share = matching_share(pixels, shot)
                if share < MATCHING:
                    kept = keep(args, engine, files[0], shot)
                    raise Failure(f"{name}: the screenshot is not what the window shows "
                                  f"(only {share:.0%} of its pixels are; both kept in {kept})")
                print(f"{name}: Ctrl+S wrote {os.path.basename(files[0])}, {width} x {height}, "
                      f"{share:.0%} of it as the window shows")
            else:
                session.wait_state(lambda st: st["status"] == NOT_SAVED, f'{name}: "No screenshot was saved."')
                if os.path.exists(shots):
                    raise Failure(f"{name}: Ctrl+S made {shots} ({os.listdir(shots)})")
                print(f'{name}: Ctrl+S wrote nothing and said "No screenshot was saved."')
            winedriver.close_cleanly(program, window, server)


def main():
    args = winedriver.scratch_args()
    for run in RUNS:
        ctrl_s(args, *run)
    print("screenshots: all checks passed")


if __name__ == "__main__":
    winedriver.run(main)
