#!/usr/bin/env python3
"""What the server received in one run of the fault sweep, against the run without faults.

Usage: sweep_check.py RUN_DIR CLEAN_DIR GRANTS

Reads the proxy logs (RUN_DIR/proxy.P.log: "N forwarded METHOD TARGET" or "N fault MODE METHOD
TARGET") and the server's store RUN_DIR/server.sqlite. Prints one line of problems, or nothing:
- an action (a POST, the two result polls aside) that reached the server more often in one part
  (one launch of the game) than in that part of the run without faults, and more than once;
  reloads of the manager within a part do not make a resend right;
- a purchase the server kept that no request of the game asked for, or a count of granted
  Bucks that is not GRANTS (one per grant-bucks line).
"""
import glob
import os
import re
import sqlite3
import sys
from collections import Counter
from urllib.parse import parse_qsl, urlsplit

# The two result polls are the only requests the game repeats by itself.
POLLS = re.compile(r"/(wrestler|Wrestler)/lookingForCompleted(Bulk)?Match$")
# The account key is made anew on each run's device.
VOLATILE = {"ManagerID"}


def received(folder):
    """The requests the server got, in order, as (part, method, path, query pairs)."""
    out = []
    for log in glob.glob(os.path.join(folder, "proxy.*.log")):
        part = int(log.rsplit(".", 2)[1])
        with open(log, encoding="utf-8", errors="replace") as f:
            for line in f:
                words = line.split()
                if len(words) >= 4 and words[1] == "forwarded":
                    method, target = words[2], words[3]
                elif len(words) >= 5 and words[1] == "fault" and words[2] == "drop":
                    method, target = words[3], words[4]
                else:
                    continue
                url = urlsplit(target)
                out.append((part, method, url.path, parse_qsl(url.query, keep_blank_values=True)))
    return sorted(out, key=lambda r: r[0])


def actions(requests):
    """How often each action went out in each part: a new launch of the game is a new start for
    the player, who may well ask again."""
    return Counter(
        (part, path + "?" + "&".join(f"{k}={v}" for k, v in query if k not in VOLATILE))
        for part, method, path, query in requests if method == "POST" and not POLLS.search(path))


def main():
    run, clean, grants = sys.argv[1], sys.argv[2], int(sys.argv[3])
    problems = []
    requests = received(run)
    allowed = actions(received(clean))
    for (part, action), n in sorted(actions(requests).items()):
        if n > max(1, allowed[(part, action)]):
            problems.append(f"sent {n} times in part {part}: {action.split('?')[0]}")

    asked = Counter(v for part, method, path, query in requests if path.endswith("/ManagerController/UseBucks")
                    for k, v in query if k == "ProductIdentifier")
    db = os.path.join(run, "server.sqlite")
    kept = Counter()
    granted = 0
    if os.path.exists(db):
        with sqlite3.connect(db) as con:
            for (product,) in con.execute("SELECT product FROM purchases ORDER BY id"):
                if product == "BucksGrant":
                    granted += 1
                else:
                    kept[product] += 1
    for product, n in sorted((kept - asked).items()):
        problems.append(f"{n} purchase(s) of {product} kept that the game did not ask for")
    if granted != grants:
        problems.append(f"{granted} Bucks grants kept, {grants} made")
    print("; ".join(problems))


if __name__ == "__main__":
    main()
