#!/usr/bin/env python3
"""The fault sweep's look at what the server received: resends and purchases, on small logs."""
import os
import sqlite3
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
KEY_A, KEY_B = "a" * 32, "b" * 32
LOAD = "GET /api/manager?ManagerID={key}&AppVersion=1.4.7"
CREATE = "POST /api/ManagerController/CreateManager2?ManagerName=Fuzz%20Boss&ManagerID={key}"
TRAIN = "POST /api/wrestler/quorvaneTraining?ManagerID={key}&WrestlerID=26&Skill=3"
POLL = "POST /api/wrestler/lookingForCompletedMatch?WrestlerID=26&LookingForMatchID=94"
BUY = "POST /api/ManagerController/UseBucks?ManagerID={key}&ProductIdentifier=Credits_1000"


def write_run(folder, parts, key, purchases=()):
    """parts: per part, its requests as "forwarded" lines, or ("drop", request) for a dropped one."""
    os.makedirs(folder, exist_ok=True)
    for p, requests in enumerate(parts, 1):
        with open(os.path.join(folder, f"proxy.{p}.log"), "w") as f:
            for n, r in enumerate(requests, 1):
                if isinstance(r, tuple):
                    f.write(f"{n} fault {r[0]} {r[1].format(key=key)}\n")
                else:
                    f.write(f"{n} forwarded {r.format(key=key)}\n")
    con = sqlite3.connect(os.path.join(folder, "server.sqlite"))
    con.execute("CREATE TABLE purchases(id INTEGER PRIMARY KEY, manager_id INTEGER, product TEXT, "
                "bucks INTEGER, granted TEXT, date INTEGER)")
    con.executemany("INSERT INTO purchases(manager_id, product) VALUES (1, ?)", [(p,) for p in purchases])
    con.commit()
    con.close()


class SweepCheck(unittest.TestCase):
    def check(self, run_parts, clean_parts, purchases=(), grants=0):
        with tempfile.TemporaryDirectory() as tmp:
            clean, run = os.path.join(tmp, "clean"), os.path.join(tmp, "run")
            write_run(clean, clean_parts, KEY_A)
            write_run(run, run_parts, KEY_B, purchases)
            out = subprocess.run([sys.executable, os.path.join(HERE, "sweep_check.py"), run, clean, str(grants)],
                                 capture_output=True, text=True, check=True)
            return out.stdout.strip()

    def test_resends(self):
        clean = [[LOAD, CREATE, LOAD, TRAIN, POLL, POLL]]
        cases = [
            # name, the faulted run's parts, the problem expected ("" for none)
            ("polls repeat, the account key differs", [[LOAD, CREATE, LOAD, TRAIN, POLL, POLL, POLL, POLL]], ""),
            ("a training resent", [[LOAD, CREATE, LOAD, TRAIN, TRAIN]], "sent 2 times in part 1: /api/wrestler/quorvaneTraining"),
            ("a dropped reply, then resent", [[LOAD, CREATE, LOAD, ("drop", TRAIN), TRAIN]],
             "sent 2 times in part 1: /api/wrestler/quorvaneTraining"),
            ("resent after a reload", [[LOAD, CREATE, LOAD, TRAIN, LOAD, TRAIN]],
             "sent 2 times in part 1: /api/wrestler/quorvaneTraining"),
            ("asked again after a new launch", [[LOAD, CREATE, LOAD, TRAIN], [LOAD, TRAIN]], ""),
            ("resent in a later part", [[LOAD, CREATE], [LOAD, TRAIN, TRAIN]],
             "sent 2 times in part 2: /api/wrestler/quorvaneTraining"),
            ("a closed request is not received", [[LOAD, CREATE, LOAD, ("close", TRAIN), TRAIN]], ""),
        ]
        for name, run, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.check(run, clean), expected)

    def test_an_action_the_script_repeats(self):
        clean = [[LOAD, CREATE, TRAIN, LOAD, TRAIN]]
        self.assertEqual(self.check([[LOAD, CREATE, TRAIN, TRAIN]], clean), "")
        self.assertEqual(self.check([[LOAD, CREATE, TRAIN, TRAIN, TRAIN]], clean),
                         "sent 3 times in part 1: /api/wrestler/quorvaneTraining")

    def test_purchases(self):
        clean = [[LOAD, CREATE, BUY]]
        cases = [
            ("asked and kept", [[LOAD, CREATE, BUY]], ["Credits_1000"], 0, ""),
            ("asked, refused", [[LOAD, CREATE, BUY]], [], 0, ""),
            ("dropped reply, kept", [[LOAD, CREATE, ("drop", BUY)]], ["Credits_1000"], 0, ""),
            ("never asked", [[LOAD, CREATE]], ["Credits_1000"], 0,
             "1 purchase(s) of Credits_1000 kept that the game did not ask for"),
            ("kept twice, asked once", [[LOAD, CREATE, BUY]], ["Credits_1000", "Credits_1000"], 0,
             "1 purchase(s) of Credits_1000 kept that the game did not ask for"),
            ("a grant made and kept", [[LOAD, CREATE]], ["BucksGrant"], 1, ""),
            ("a grant lost", [[LOAD, CREATE]], [], 1, "0 Bucks grants kept, 1 made"),
        ]
        for name, run, kept, grants, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.check(run, clean, kept, grants), expected)


if __name__ == "__main__":
    unittest.main()
