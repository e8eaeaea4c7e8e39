#!/usr/bin/env python3
"""Message boxes over a back end that keeps presenting, under Wine.

The program (BoxesOverFramesWin32.cpp) presents a few frames, shows a
platform message box right behind the last present, has a thread of its own
press OK, and does so again, --boxes times, once with each --engine. Under
Wine, Direct3D 9 and DirectDraw show their frames from a drawing thread of
their own (the command stream, csmt), which talks to the X server; a box
made on the main thread while that thread still presented deadlocked both
inside Xlib: the box's window was there but never shown, and the program
never came back. Before every box the application has the back end finish
its frames (platform::SetBeforeMessageBox); the driver fails when a box is
not gone within BOX_WAIT seconds, and the program is then killed.

It also fails on a run that proves nothing: a box answered other than OK
(0: the box could not be shown), a box the closer thread did not find and
press, no frame presented before a box, or a frame whose BeginScene failed
(the program says "FAIL ..." and ends).

What makes the freeze likely enough to be seen, when the hook is taken away:
- csmt on for the program (WINE_D3D_CONFIG), as in a player's Wine; the
  prefix of scripts/test switches it off, and without that thread no box
  ever froze;
- an X server of the test's own, started with the lowest priority, so that
  on a busy machine its answers come late and the drawing thread waits on
  the X connection for longer (the prefix and the other tests keep theirs);
- the program's windows unmanaged (Wine's "Managed" = N for this program
  alone): without a window manager Wine waits two seconds for one at every
  box that closes, and a box then takes a tenth of that.

Options for reproducing by hand: --engine (direct3d, directdraw, opengl; may
be given more than once), --boxes, --csmt off, --load N busy loops beside the
program, --unfinished, with which the program takes the application's
before-box hook away again, and --unpresented, with which it ends no frame,
so that the check of the presented frames can be seen to fail.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import winedriver  # noqa: E402
from winedriver import Failure  # noqa: E402

ENGINES = {"opengl": 1, "direct3d": 2, "directdraw": 3}
BOX_WAIT = 20     # seconds from the program asking for a box to the box gone
START_WAIT = 120  # seconds for the window and the back end
PROGRAM = "boxes_over_frames.exe"
OK = 1            # the answer of a box whose OK was pressed


def extra_args(parser):
    parser.add_argument("--engine", choices=sorted(ENGINES), action="append")
    parser.add_argument("--boxes", type=int, default=100)
    parser.add_argument("--csmt", choices=("on", "off"), default="on")
    parser.add_argument("--load", type=int, default=0)
    parser.add_argument("--unfinished", action="store_true")
    parser.add_argument("--unpresented", action="store_true")


class LowPriorityDisplay:
    """An Xvfb of this test's own at the lowest priority; DISPLAY names it
    while it runs."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.saved = os.environ.get("DISPLAY")
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=lambda: os.nice(19))
        os.close(write_end)
        with os.fdopen(read_end, "rb") as pipe:
            number = pipe.readline().strip()
        if not number:
            self.server.kill()
            raise Failure("the test's own X server did not start")
        os.environ["DISPLAY"] = ":" + number.decode()
        return self

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait()
        if self.saved is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = self.saved


def unmanaged_windows(source):
    """Wine's "Managed" = N for this program alone, in the test prefix."""
    subprocess.run([os.path.join(source, "scripts", "wine-run"), "reg", "add",
                    rf"HKCU\Software\Wine\AppDefaults\{PROGRAM}\X11 Driver", "/v", "Managed", "/t", "REG_SZ",
                    "/d", "N", "/f"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=60)


def main():
    args = winedriver.parse_args(extra_args)
    if os.path.basename(args.program) != PROGRAM:
        raise Failure(f"the program must be {PROGRAM}, for its Wine setting")
    # For the program alone: the prefix's own setting stays for the other tests.
    os.environ["WINE_D3D_CONFIG"] = f"csmt={1 if args.csmt == 'on' else 0}"
    unmanaged_windows(args.source)
    loads = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(args.load)]
    try:
        with LowPriorityDisplay():
            for engine in args.engine or ["direct3d", "directdraw"]:
                run_boxes(args, engine)
    finally:
        for load in loads:
            load.kill()
            load.wait()


def check_box(what, box, line):
    """Fails unless the line says box `box` was shown, pressed by the closer
    and answered OK, with frames presented before it."""
    if line.startswith("FAIL "):
        raise Failure(f"{what}: {line[5:]}")
    words = line.split()
    got = dict(zip(words[2::2], map(int, words[3::2])))
    if got.get("answer") != OK:
        raise Failure(f"{what}: box {box} was answered {got.get('answer')}, not OK ({OK}): "
                      f"{'it could not be shown' if got.get('answer') == 0 else 'not closed by the OK button'}")
    if got.get("seen") != box or got.get("pressed") != box:
        raise Failure(f"{what}: box {box} went without the closer: it had found {got.get('seen')} "
                      f"and pressed {got.get('pressed')} of {box} boxes")
    if not got.get("frames"):
        raise Failure(f"{what}: no frame was presented before box {box}")


def run_boxes(args, engine):
    broken = [word for word in ("unfinished", "unpresented") if getattr(args, word)]
    what = ", ".join([engine, f"csmt {args.csmt}"] + broken)
    work = tempfile.mkdtemp(prefix="velmora-boxes-")
    program_args = [str(ENGINES[engine]), str(args.boxes)] + broken
    program = winedriver.Program(args.source, args.program, program_args, cwd=work)
    try:
        ready = program.wait_line(lambda l: l == "ready" or l.startswith("no-"), START_WAIT,
                                  f"{engine}: the back end was made")
        if ready != "ready":
            raise Failure(f"{engine}: the program could not start: {ready}")
        first = time.monotonic()
        for box in range(1, args.boxes + 1):
            try:
                line = program.wait_line(lambda l, box=box: l.startswith((f"closed {box} ", "FAIL ")), BOX_WAIT,
                                         f"box {box} closed")
            except Failure:
                asked = f"box {box}" in program.lines
                if program.process.poll() is not None:
                    raise Failure(f"{what}: the program ended with code {program.process.returncode} "
                                  f"after {box - 1} boxes") from None
                raise Failure(f"{what}: box {box} {'was asked for but never went' if asked else 'never came'} "
                              f"within {BOX_WAIT} s: the program froze after {box - 1} boxes") from None
            check_box(what, box, line)
        program.wait_line(lambda l: l == "ended", BOX_WAIT, f"{engine}: the end")
        frames = next((l.split()[1] for l in program.lines if l.startswith("frames ")), "?")
        print(f"{what}: {args.boxes} boxes over {frames} presented frames in {time.monotonic() - first:.1f} s, "
              f"each answered OK and pressed by the closer", flush=True)
    finally:
        program.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    winedriver.run(main)
    print("boxes over frames: all checks passed")
