#!/usr/bin/env python3
"""A new player roams the demo world at random under Wine, and after every
pause the client's world must be the server's.

The fake server runs in this process with the demo's world (actions.py's
ActionWorld and the side windows; the wanderer steps every WANDER_SECONDS).
The program (RoamProbeWin32.cpp) logs in by itself, enters the game and
prints the player, the field's and the minimap's geometry and the 20 x 16
area around the player: its empty squares, its tiles' items and the
creatures on them.

For --minutes a random generator seeded with --seed mixes the inputs of a
player: arrow keys held (0.2 to 3 s) and tapped, the diagonal keys (End,
Home, Page Up, Page Down), clicks on field squares while a step is under
way, clicks on far squares of the minimap inside the world and past its
edge, clicks on the refused square and on walls, Escape, and idle moments
in which the server walks a path. Every 10 to 20 s everything is let go,
the wanderer stops, and once the server's walker is idle, the player at
rest and nothing has changed for SETTLED seconds, the client must have:
- the player where the server has him;
- around him, every square of the world with its items (the server's), and
  none outside it;
- every creature there where the server has it, the wanderer when the
  server has it there, and no step's clone.
At the end the window is closed and the program prints the minimap's
colours of the world's squares: each square an area message covered shows
its ground's colour (water, wall or grass), none is black, and a square
that never arrived is unexplored.

A failure names the seed, the last inputs and the mismatch; a run by hand
takes --minutes 30 and --seed to repeat a run's inputs (the timing of Wine
still differs).
"""
import collections
import os
import random
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "..", "fakeserver"))
import actions  # noqa: E402
import fakeserver as fs  # noqa: E402
from minimapworld import tile_colour  # noqa: E402
import sidewindows  # noqa: E402
import winedriver  # noqa: E402
import world as fake_world  # noqa: E402
from winedriver import Failure, wait_until, xdotool  # noqa: E402

WALK_PATH = 0x1A
WANDER_SECONDS = 1.0
# How long nothing may change before the client counts as settled: longer
# than a step of the player (about 0.5 s) and of the server's walker (0.3 s).
SETTLED = 1.5
SETTLE_TIMEOUT = 90
WORLD = (fake_world.WORLD_X, fake_world.WORLD_Y)
FLOOR = fake_world.FLOOR
# The area the server keeps the player in, from his square.
LEFT, RIGHT, UP, DOWN = 9, 10, 7, 8
ARROWS = ["Up", "Down", "Left", "Right"]
DIAGONALS = ["End", "Home", "Prior", "Next"]
REFUSED = (118, 120)
# The free squares next to the refused one, each with the key of the step onto it.
NEXT_TO_REFUSED = [((119, 120), "Left"), ((117, 120), "Right"), ((118, 121), "Up"), ((119, 121), "Home"),
                   ((117, 121), "Prior")]
WALLS = [(121, 120), (118, 119), (100, 120), (147, 110), (125, 100), (110, 147)]


def in_world(square):
    return square[0] in WORLD[0] and square[1] in WORLD[1]


def item_id(item):
    return item if isinstance(item, int) else item[0]


class RoamWorld(actions.ActionWorld):
    """The demo's world, which also keeps every square an area message
    covered and counts the walker's steps."""

    def __init__(self, **kwargs):
        super().__init__(**kwargs)
        self.sent = set()
        self.server_steps = 0

    def _area(self, name, width, height, x0, y0):
        self.sent.update((x, y) for x in range(x0, x0 + width) for y in range(y0, y0 + height))
        return super()._area(name, width, height, x0, y0)

    def _server_step(self, direction):
        self.server_steps += 1
        super()._server_step(direction)

    def minimap_colour(self, square):
        """The colour the client's tile rule gives the square."""
        return tile_colour(self.items[square])


class Roam:
    def __init__(self, program, server, world, window, rng, seed):
        self.program = program
        self.server = server
        self.world = world
        self.window = window
        self.rng = rng
        self.seed = seed
        self.latest = {}
        self.read = 0
        self.held = set()
        self.inputs = collections.deque(maxlen=25)
        self.tally = collections.Counter()  # the inputs made, by kind
        self.started = time.monotonic()
        self.pauses = 0

    # -- the program's lines --

    def take_lines(self):
        """Takes in what the program printed; keeps the latest line of each kind."""
        self.program.poll()
        lines = self.program.lines
        for line in lines[self.read:]:
            self.latest[line.split(" ", 1)[0]] = line
        # A long run prints many area lines: only the tail is kept for a failure.
        if len(lines) > 4000:
            del lines[:-400]
        self.read = len(lines)

    def line(self, kind):
        self.take_lines()
        return self.latest.get(kind)

    def numbers(self, kind):
        line = self.line(kind)
        if not line or line.endswith(" none"):
            return None
        return [int(v) for v in line.split()[1:]]

    # -- inputs --

    def note(self, text):
        self.inputs.append(f"{time.monotonic() - self.started:7.2f} s {text} ({self.line('player')})")

    def focus(self):
        xdotool("windowfocus", "--sync", self.window)

    def key_down(self, key):
        self.focus()
        xdotool("keydown", key)
        self.held.add(key)

    def key_up(self, key):
        xdotool("keyup", key)
        self.held.discard(key)

    def let_go(self):
        for key in list(self.held):
            self.key_up(key)

    def hold(self, key, seconds, during=None):
        """Holds a key for a while; `during` acts once a step is under way."""
        self.note(f"hold {key} {seconds:.2f} s")
        self.key_down(key)
        try:
            end = time.monotonic() + seconds
            if during:
                # A step under way, or a key that does not walk (a wall ahead):
                # the click comes all the same, before the key is let go.
                wait_until(lambda: (self.line("player") or "").endswith(" walk") or time.monotonic() > end,
                           seconds + 5, "a step under way", interval=0.01)
                during()
            remaining = end - time.monotonic()
            if remaining > 0:
                time.sleep(remaining)  # the length of the press, not a wait for the client
        finally:
            self.key_up(key)

    def tap(self, key):
        self.note(f"tap {key}")
        self.focus()
        xdotool("key", key)

    def field_point(self, square):
        """The screen point in the middle of a field square, or None when the
        field does not show it."""
        origin, field = self.numbers("origin"), self.numbers("field")
        if not origin or not field:
            return None
        vx, vy, tw, th, cx, cy, _ = field
        column, row = square[0] - cx, square[1] - cy
        if not (0 <= column < 17 and 0 <= row < 13):
            return None
        return origin[0] + vx + column * tw + tw // 2, origin[1] + vy + row * th + th // 2

    def minimap_point(self, square):
        """A screen point on the minimap whose square by the window's rule
        (Minimap::PositionAt) is `square`, or None when it is not shown."""
        origin, minimap = self.numbers("origin"), self.numbers("minimap")
        if not origin or not minimap:
            return None
        left, top, right, bottom, first_x, first_y, chunk_x, chunk_y, zoom4, _ = minimap
        zoom = zoom4 / 4
        px = chunk_x + int((square[0] - (first_x & ~255)) * zoom + zoom / 2)
        py = chunk_y + int((square[1] - (first_y & ~255)) * zoom + zoom / 2)
        if not (left <= px < right and top <= py < bottom):
            return None
        return origin[0] + px, origin[1] + py

    def click(self, point, what):
        self.note(f"click {what} at {point}")
        winedriver.click_at(*point)

    def click_square(self, square, what):
        """On the field when it shows the square, else on the minimap."""
        point = self.field_point(square)
        if point:
            self.click(point, f"{what} {square} on the field")
            self.tally["clicks on the field"] += 1
            return
        point = self.minimap_point(square)
        if point:
            self.click(point, f"{what} {square} on the minimap")
            self.tally["clicks on the minimap"] += 1

    def field_square(self):
        """A square the field shows, at random."""
        field = self.numbers("field")
        if not field:
            return None
        return field[4] + self.rng.randrange(17), field[5] + self.rng.randrange(13)

    def click_field_square(self):
        square = self.field_square()
        if square:
            self.click_square(square, "field square")

    def far_square(self):
        """A square the minimap shows far from the player: mostly in the
        world, now and then past its edge."""
        if self.rng.random() < 0.7:
            return self.rng.choice(WORLD[0]), self.rng.choice(WORLD[1])
        edge = self.rng.choice(["left", "right", "top", "bottom"])
        near, far = self.rng.randrange(90, 100), self.rng.randrange(148, 158)
        along = self.rng.randrange(95, 153)
        return {"left": (near, along), "right": (far, along), "top": (along, near), "bottom": (along, far)}[edge]

    def click_minimap(self):
        for _ in range(20):
            square = self.far_square()
            point = self.minimap_point(square)
            if point:
                self.click(point, f"minimap {square}")
                self.tally["clicks on the minimap"] += 1
                return

    def walk_over(self, timeout=30):
        """Waits until the server walks no path and the player is at rest,
        or for the time-out: the inputs go on either way."""
        try:
            wait_until(lambda: not self.world.walking and (self.line("player") or "").endswith(" rest"),
                       timeout, "the walk's end")
        except Failure:
            pass

    def next_to_refused(self):
        """To a square next to the refused one, then steps onto it by key,
        a click on it (refused at once: its first step is blocked), or both."""
        square, key = self.rng.choice(NEXT_TO_REFUSED)
        self.click_square(square, "next to the refused square")
        self.walk_over()
        how = self.rng.choice(["hold", "tap", "click", "click and key", "key and click"])
        self.note(f"at {tuple(self.world.player)}: {how} onto the refused square")
        if how == "hold":
            self.hold(key, self.rng.uniform(0.2, 2.0))
        elif how == "tap":
            self.tap(key)
        elif how == "click":
            self.click_square(REFUSED, "the refused square")
        elif how == "click and key":
            self.click_square(REFUSED, "the refused square")
            self.hold(self.rng.choice([key] + ARROWS), self.rng.uniform(0.2, 1.5))
        else:
            self.hold(key, self.rng.uniform(0.3, 1.5),
                      during=lambda: self.click_square(REFUSED, "the refused square"))

    def act(self):
        rng = self.rng
        choice = rng.choices(
            ["hold", "tap", "diagonal", "hold and click", "field", "minimap", "walk and key", "refused", "wall",
             "escape", "idle"],
            weights=[16, 10, 10, 12, 8, 8, 14, 10, 4, 4, 6])[0]
        self.tally[choice] += 1
        if choice == "hold":
            self.hold(rng.choice(ARROWS), rng.uniform(0.2, 3.0))
        elif choice == "tap":
            for _ in range(rng.randrange(1, 4)):
                self.tap(rng.choice(ARROWS))
        elif choice == "diagonal":
            if rng.random() < 0.5:
                self.hold(rng.choice(DIAGONALS), rng.uniform(0.2, 3.0))
            else:
                self.tap(rng.choice(DIAGONALS))
        elif choice == "hold and click":
            self.hold(rng.choice(ARROWS + DIAGONALS), rng.uniform(0.2, 3.0), during=self.click_field_square)
        elif choice == "field":
            self.click_field_square()
        elif choice == "minimap":
            self.click_minimap()
        elif choice == "walk and key":
            # The keys take over while the server walks a path.
            self.click_minimap()
            seconds = rng.uniform(0.2, 2.5)
            self.note(f"walking {seconds:.2f} s")
            time.sleep(seconds)  # the player lets the server walk a while
            key = rng.choice(ARROWS + DIAGONALS)
            if rng.random() < 0.5:
                self.tap(key)
            else:
                self.hold(key, rng.uniform(0.2, 1.5))
        elif choice == "refused":
            if rng.random() < 0.5:
                self.next_to_refused()
            else:
                # From afar: the walker meets the refused square at the end
                # of the path (0x2e), the client's new path is refused at once,
                # and a key comes about then.
                paths = len(self.server.requests_of(WALK_PATH, "game"))
                self.click_square(REFUSED, "the refused square")
                try:
                    # The client sends a stop before the path.
                    path = wait_until(lambda: [r for r in self.server.requests_of(WALK_PATH, "game")[paths:]
                                               if r.fields.get("steps")], 5, "the path to the refused square")
                    steps = len(path[0].fields["steps"])
                except Failure:
                    steps = 0  # no path (the refused square is out of sight)
                seconds = steps * self.world.step_seconds * rng.uniform(0.7, 1.6)
                self.note(f"walking {seconds:.2f} s")
                time.sleep(seconds)  # the player lets the server walk a while
                self.hold(rng.choice(ARROWS + DIAGONALS), rng.uniform(0.2, 2.0))
        elif choice == "wall":
            self.click_square(rng.choice(WALLS), "a wall")
        elif choice == "escape":
            self.tap("Escape")
        else:
            seconds = rng.uniform(0.5, 3.0)
            self.note(f"idle {seconds:.2f} s")
            time.sleep(seconds)  # the player waits while a path is walked
        time.sleep(rng.uniform(0.0, 0.4))  # the player's own pace between inputs

    # -- the pause and its checks --

    def settle(self):
        """Lets go of everything, stops the wanderer, and waits until the
        walker is idle, the player at rest and nothing changes for a while."""
        self.let_go()
        self.note("pause")
        self.world.stop_wandering()
        last = [None, time.monotonic()]

        def settled():
            self.take_lines()
            with self.world.lock:
                now = (len(self.server.requests), self.world.walking, tuple(self.world.player),
                       self.latest.get("player"), self.latest.get("holes"), self.latest.get("tiles"))
            if now != last[0]:
                last[0], last[1] = now, time.monotonic()
                return False
            return (not now[1] and (now[3] or "").endswith(" rest") and
                    time.monotonic() - last[1] >= SETTLED)
        try:
            wait_until(settled, SETTLE_TIMEOUT, "the player at rest with the walk over", interval=0.05)
        except Failure as failure:
            self.fail(f"{failure}: the server {'is walking' if self.world.walking else 'is idle'} with the player "
                      f"at {self.world.player}")

    def check(self):
        """The client's world around the player is the server's."""
        self.pauses += 1
        server_at = tuple(self.world.player)
        npc = tuple(self.world.npc)
        player = self.line("player")
        if player != f"player {server_at[0]} {server_at[1]} {FLOOR} rest":
            self.fail(f"the client has {player!r}, the server the player at {server_at}")
        holes_line, tiles_line = self.line("holes"), self.line("tiles")
        words = holes_line.split()
        if [int(v) for v in words[1:4]] != [*server_at, FLOOR]:
            self.fail(f"the area line is not the player's: {holes_line!r}")
        holes = [tuple(int(v) for v in h.split(",")) for h in words[4][2:].split(";")] if words[4] != "h=-" else []
        inside = [h for h in holes if in_world(h)]
        if inside:
            self.fail(f"squares of the world without a tile or items: {inside}")

        # The tiles' items, column by column, as the server has them.
        squares = tiles_line.split()[2:]
        wrong = []
        index = 0
        for x in range(server_at[0] - LEFT, server_at[0] + RIGHT + 1):
            for y in range(server_at[1] - UP, server_at[1] + DOWN + 1):
                shown = squares[index]
                index += 1
                ids = [] if shown in "-." else sorted(int(v) for v in shown.split("+"))
                wanted = sorted(item_id(i) for i in self.world.items[(x, y)]) if in_world((x, y)) else []
                if ids != wanted:
                    wrong.append(((x, y), ids, wanted))
        if wrong:
            self.fail(f"squares whose items differ from the server's (square, client, server): {wrong[:8]}"
                      f"{' ...' if len(wrong) > 8 else ''} ({len(wrong)} in all)")

        # The creatures: each where the server has it, the wanderer shown
        # when it stands in the area, no clone.
        places = {fake_world.PLAYER_ID: server_at, fake_world.NPC_ID: npc}
        if self.world.visitor:
            places[fake_world.VISITOR_ID] = tuple(self.world.visitor)
        shown = []
        if words[5] != "c=-":
            for entry in words[5][2:].split(";"):
                name, at = entry.split("@")
                shown.append((name, tuple(int(v) for v in at.split(","))))
        clones = [s for s in shown if s[0].startswith("~")]
        misplaced = [s for s in shown if not s[0].startswith("~") and places.get(int(s[0])) != s[1]]
        ids = [int(s[0]) for s in shown if not s[0].startswith("~")]
        twice = sorted({i for i in ids if ids.count(i) > 1})
        in_area = {i: at for i, at in places.items()
                   if server_at[0] - LEFT <= at[0] <= server_at[0] + RIGHT and
                   server_at[1] - UP <= at[1] <= server_at[1] + DOWN}
        missing = [(i, at) for i, at in in_area.items() if (str(i), at) not in shown]
        if clones or misplaced or twice or missing:
            self.fail(f"creatures: shown {shown}; the server has {places}; clones {clones}, not where the server "
                      f"has them {misplaced}, listed twice {twice}, not shown {missing}")

    def pause(self):
        self.settle()
        self.check()
        self.note(f"pause {self.pauses} checked")
        self.world.wander(WANDER_SECONDS, self.world_rng)

    def fail(self, text):
        self.let_go()
        state = [self.latest.get(k) for k in ("player", "goal", "status", "field", "minimap", "holes")]
        raise Failure(f"seed {self.seed}, {time.monotonic() - self.started:.1f} s into the run, pause "
                      f"{self.pauses}: {text}\nlast inputs:\n  " + "\n  ".join(self.inputs) +
                      "\nlatest state:\n  " + "\n  ".join(str(s) for s in state) +
                      f"\nserver: player {self.world.player}, wanderer {self.world.npc}, "
                      f"walking {self.world.walking}, {self.counts()}")

    def counts(self):
        steps = self.world.steps
        paths = [r for r in self.server.requests_of(WALK_PATH, "game") if r.fields.get("steps")]
        return (f"{len(steps)} keyboard steps ({sum(1 for s in steps if not s[2])} refused), {len(paths)} paths "
                f"({len(self.world.walks)} walked, {len(paths) - len(self.world.walks)} refused at once), "
                f"{self.world.server_steps} steps of the walker, {len(self.world.interruptions)} resumes, "
                f"{self.world.walk_stops} stops")


def check_minimap(program, world, seed):
    """The minimap's colours the program printed at its end."""
    rows = {}
    for line in program.lines:
        if line.startswith("colours "):
            words = line.split()
            rows[int(words[1])] = [int(v) for v in words[2].split(",")]
    if sorted(rows) != list(WORLD[1]):
        raise Failure(f"seed {seed}: the program printed the minimap rows {sorted(rows)}")
    black, unexplored, wrong, stray = [], [], [], []
    for y in WORLD[1]:
        for x, colour in zip(WORLD[0], rows[y]):
            square = (x, y)
            if square not in world.sent:
                if colour != 0:
                    stray.append((square, colour))
            elif colour == 100:
                black.append(square)
            elif colour == 0:
                unexplored.append(square)
            elif colour != world.minimap_colour(square):
                wrong.append((square, colour, world.minimap_colour(square)))
    if black or unexplored or wrong or stray:
        raise Failure(f"seed {seed}: the minimap shows squares that arrived as nothing {black[:20]}, as "
                      f"unexplored {unexplored[:20]}, in another colour (square, shown, ground) {wrong[:20]}, "
                      f"and squares that never arrived {stray[:20]} ({len(black)}, {len(unexplored)}, "
                      f"{len(wrong)}, {len(stray)} in all)")
    return len([s for s in world.sent if in_world(s)])


def roam(args):
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 32)
    print(f"roam: seed {seed}, {args.minutes} minutes", flush=True)
    rng = random.Random(seed)
    world = RoamWorld(login_burst=False)
    server = fs.FakeServer(gfx_stamp=fs.read_gfx_stamp(args.gfx), behaviours=[world, sidewindows.SideWindows()],
                           log=lambda text: None)
    with server:
        work = winedriver.prepare_client(
            args.scratch, args.gfx, server.login_port,
            b"[options]\r\nwindowwidth=1000\r\nwindowheight=700\r\nwindowmaximized=false\r\n")
        os.environ["VELMORA_ROAM_MINIMAP"] = (f"{WORLD[0][0]} {WORLD[1][0]} {len(WORLD[0])} {len(WORLD[1])} "
                                              f"{FLOOR}")
        program = winedriver.Program(args.source, args.program, cwd=work)
        with winedriver.running(program, tail=30, clean=(winedriver.options_folder(), args.scratch)):
            window = winedriver.game_window(program)
            r = Roam(program, server, world, window, rng, seed)
            r.world_rng = random.Random(seed + 1)
            wait_until(lambda: r.line("player") == f"player {fake_world.START[0]} {fake_world.START[1]} {FLOOR} rest"
                       and r.numbers("minimap") and r.numbers("field"), 60, "the player at the start")
            world.wander(WANDER_SECONDS, r.world_rng)
            end = time.monotonic() + args.minutes * 60
            try:
                while time.monotonic() < end:
                    pause_at = min(end, time.monotonic() + rng.uniform(10, 20))
                    while time.monotonic() < pause_at:
                        r.act()
                    r.pause()
                    print(f"pause {r.pauses} at {time.monotonic() - r.started:.0f} s: player at "
                          f"{tuple(world.player)}; {r.counts()}", flush=True)
            finally:
                r.let_go()
            world.stop_wandering()
            winedriver.close_cleanly(program, window, server)
            squares = check_minimap(program, world, seed)
            print(f"roam: seed {seed}, {args.minutes} minutes, {r.pauses} pauses checked, {squares} squares of "
                  f"the world arrived; {r.counts()}; inputs {dict(sorted(r.tally.items()))}")


def options(parser):
    parser.add_argument("--minutes", type=float, default=1.25)
    parser.add_argument("--seed", type=int, default=None, help="a fresh one when not given")


def main():
    args = winedriver.scratch_args(options)
    roam(args)
    print("roam: all checks passed")


if __name__ == "__main__":
    winedriver.run(main)
