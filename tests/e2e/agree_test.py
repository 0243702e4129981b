#!/usr/bin/env python3
"""The agreement check on small hub dumps: what moves by itself agrees, a changed figure does not."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))


def text(t, x=320, y=100):
    return {"kind": "text", "text": t, "x": x, "y": y, "w": 10, "h": 10, "alpha": 1}


def image(name, x=320, y=450):
    return {"kind": "image", "image": name, "x": x, "y": y, "w": 10, "h": 10, "alpha": 1}


def hub(counters, tile, neighbour=()):
    """The hub's own items, a neighbour tile, then the centred tile from its panel on."""
    return ([image("images/ScreenBackground.png", 320, 480)] + [text(t) for t in counters] +
            [image("images/LargeBorderedPanelBlue2.png", 530)] + [text(t, 530, 320) for t in neighbour] +
            [image("images/LargeBorderedPanelBlue2.png", 320)] + [text(t, 320, 240) for t in tile[0]] +
            [image(i) for i in tile[1]])


def write(folder, prefix, counters, tile, staff, scene="scenes.GameMainMenu", neighbour=()):
    for slot in range(1, 9):
        items = hub(counters, tile if slot == 1 else (["HIRE"], []), neighbour)
        with open(os.path.join(folder, f"{prefix}-hub-{slot}.jsonl"), "w") as f:
            f.write(json.dumps({"scene": scene}) + "\n" + "".join(json.dumps(i) + "\n" for i in items))
    with open(os.path.join(folder, f"{prefix}-staff.jsonl"), "w") as f:
        f.write(json.dumps({"scene": "scenes.Staff"}) + "\n" + "".join(json.dumps(text(t)) + "\n" for t in staff))


BASE = dict(counters=["100", "1015", "#5", "Quorvania starts in 5 hours"],
            tile=(["Ivan Cannon", "Age 19", "2 Wins  0 Losses"], ["images/Eyes3.png", "images/Lightning.png"]),
            staff=["TRAINER", "Available for 6 days 23 hours 59 minutes"])


class Agree(unittest.TestCase):
    def run_agree(self, before, after):
        with tempfile.TemporaryDirectory() as tmp:
            write(tmp, "before", **before)
            write(tmp, "after", **after)
            out = subprocess.run([sys.executable, os.path.join(HERE, "agree.py"), tmp, "before", "after"],
                                 capture_output=True, text=True)
            return out.returncode, out.stdout

    def test_cases(self):
        def changed(**kw):
            return {**BASE, **kw}

        cases = [
            # name, after the relaunch, exit code, a line the report holds
            ("the same", BASE, 0, ""),
            ("an hour countdown past its hour", changed(counters=["100", "1015", "#5", "Quorvania starts in 4 hours"]),
             0, ""),
            ("an hour countdown two hours off", changed(counters=["100", "1015", "#5", "Quorvania starts in 3 hours"]),
             1, "before only: text Quorvania starts in 5 hours"),
            ("a staff countdown minutes on",
             changed(staff=["TRAINER", "Available for 7 days 0 hours 3 minutes"]), 0, ""),
            ("a staff countdown half an hour off",
             changed(staff=["TRAINER", "Available for 6 days 23 hours 29 minutes"]), 1,
             "after only:  text Available for 6 days 23 hours 29 minutes"),
            ("a blink", changed(tile=(BASE["tile"][0], ["images/EyesClosed.png", "images/Lightning.png"])), 0, ""),
            ("an energy less", changed(tile=(BASE["tile"][0], ["images/Eyes3.png"])), 1,
             "before only: image images/Lightning.png"),
            ("the credits", changed(counters=["100", "1005", "#5", "Quorvania starts in 5 hours"]), 1,
             "after only:  text 1005"),
            ("a record", changed(tile=(["Ivan Cannon", "Age 19", "1 Wins  0 Losses"], BASE["tile"][1])), 1,
             "the hub's slot 1:"),
            ("a neighbour's half-hidden text does not count", changed(neighbour=["Age 20"]), 0, ""),
        ]
        for name, after, code, line in cases:
            with self.subTest(name):
                rc, out = self.run_agree(BASE, after)
                self.assertEqual(rc, code, out)
                self.assertIn(line, out)

    def test_not_on_the_hub_before(self):
        rc, out = self.run_agree({**BASE, "scene": "scenes.ServerError"}, BASE)
        self.assertEqual(rc, 3)
        self.assertIn("not on the hub (scenes.ServerError)", out)


if __name__ == "__main__":
    unittest.main()
