#!/usr/bin/env python3
"""The box driver's check of one line of the program, at the edge of each of
its conditions: the line of a box that went well passes, and each field one
step off it fails with its own message. Needs no Wine: the native tree runs
it."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver  # noqa: E402

WHAT = "direct3d, csmt on"
BOX = 4


def closed(**fields):
    """The program's line for box BOX, as a box that went well prints it but
    for `fields`."""
    values = {"answer": driver.OK, "frames": 3, "seen": BOX, "pressed": BOX, **fields}
    return f"closed {BOX} " + " ".join(f"{name} {value}" for name, value in values.items())


# The line, and the failure it makes (None: it passes).
CASES = [
    (closed(), None),
    (closed(frames=0), "no frame was presented before box 4"),
    (closed(frames=1), None),
    (closed(answer=0), "box 4 was answered 0, not OK (1): it could not be shown"),
    (closed(answer=2), "box 4 was answered 2, not OK (1): not closed by the OK button"),
    (closed(seen=BOX - 1), "box 4 went without the closer: it had found 3 and pressed 4 of 4 boxes"),
    (closed(pressed=BOX - 1), "box 4 went without the closer: it had found 4 and pressed 3 of 4 boxes"),
    ("FAIL BeginScene failed at frame 9, before box 4: nothing was presented",
     "BeginScene failed at frame 9, before box 4: nothing was presented"),
]


class CheckBox(unittest.TestCase):
    def test_each_condition_at_its_edge(self):
        for line, failure in CASES:
            with self.subTest(line=line):
                if failure is None:
                    driver.check_box(WHAT, BOX, line)
                    continue
                with self.assertRaises(driver.Failure) as caught:
                    driver.check_box(WHAT, BOX, line)
                self.assertEqual(str(caught.exception), f"{WHAT}: {failure}")


if __name__ == "__main__":
    unittest.main()
