#!/usr/bin/env python3
"""Seeds of real replies of the local server, taken from the fault sweep's runs without faults.

Usage: seeds_from_sweep.py BUILD_E2E_DIR CORPUS_DIR

Each run's proxy log (requests in order) is paired with the game's log of the same part (a
"RESPONSE: " line for each answer, keys masked). A reply becomes a fuzz_replies seed: the
operation that asks for it, a 200, the body. For fuzz_screens, each screen gets the richest
manager load for it seen and the replies of the requests that screen makes. Existing seeds of the same
name are replaced; the largest replies are taken, as they reach the most of a decoder.
"""
import glob
import json
import os
import re
import sys

# The operations of fuzz_replies.cpp, by the path each asks for, in that file's order.
REPLY_OPS = {
    "/api/manager": 0, "/api/ManagerController/CreateManager2": 1, "/api/RecruitController/HireRecruit": 2,
    "/api/ManagerController/GetWrestlersFromManager": 4, "/api/ManagerController/AddFriendByName": 5,
    "/api/ManagerController/ClearManagerEvents": 6, "/api/ManagerController/GetHistory": 8,
    "/api/ManagerController/GetEpicRookie": 9, "/api/ManagerController/AllTimeWeeklyCreditRecord": 11,
    "/api/ManagerController/GetWorldLeaders_TopManagers": 12,
    "/api/ManagerController/GetWorldLeaders_TopWrestlers": 13, "/api/ManagerController/GetTourneyOpponent": 18,
    "/api/ManagerController/GetTourneyResults": 19, "/api/ManagerController/GetTourneyWrestlersRemaining": 20,
    "/api/ManagerController/AssignQuorvaneEnergy": 21, "/api/ManagerController/GetRecord_AllTimeWins": 23,
    "/api/ManagerController/GetRecruits": 24, "/api/ManagerController/FireRecruits": 25,
    "/api/ManagerController/UseBucks": 26, "/api/wrestler/lookingForMatch2": 27, "/api/wrestler/getMatches": 29,
    "/api/wrestler/getMatch": 30, "/api/wrestler/renameWrestler": 31, "/api/wrestler/getHistoryByName": 32,
    "/api/wrestler/EnterQuorvania": 33, "/api/wrestler/TrainWrestler": 34, "/api/wrestler/UnRetireWrestler": 36,
    "/api/wrestler/AntiAgeWrestler": 37, "/api/Wrestler/lookingForBulkMatch": 38,
    "/api/Wrestler/lookingForCompletedBulkMatch": 39, "/api/WrestlerPackController/OpenWrestlerPack": 40,
    "/api/ManagerPackController/OpenManagerPack": 41,
}
# The screens of fuzz_screens.cpp, by index, and the requests each makes.
SCREENS = {
    "hub": (0, []),
    "details": (1, ["/api/wrestler/getHistoryByName", "/api/wrestler/getMatches", "/api/wrestler/renameWrestler"]),
    "training": (2, ["/api/wrestler/TrainWrestler"]),
    "attach": (3, ["/api/ManagerController/AssignQuorvaneEnergy", "/api/manager"]),
    "trophies": (4, ["/api/ManagerController/GetHistory"]),
    "unretire": (5, ["/api/wrestler/UnRetireWrestler", "/api/manager"]),
    "staff": (6, []),
    "storechoice": (7, ["/api/ManagerController/UseBucks"]),
    "credits": (10, ["/api/ManagerController/UseBucks"]),
    "managerstore": (11, ["/api/ManagerController/UseBucks"]),
    "recovery": (12, ["/api/ManagerController/UseBucks", "/api/manager"]),
    "fire": (14, ["/api/ManagerController/FireRecruits"]),
    "rankings": (17, ["/api/ManagerController/GetEpicRookie"]),
    "wrestlercards": (8, ["/api/WrestlerPackController/OpenWrestlerPack", "/api/ManagerController/GetRecruits"]),
    "managercards": (9, ["/api/ManagerPackController/OpenManagerPack", "/api/manager"]),
    "recruits": (13, ["/api/ManagerController/GetRecruits", "/api/RecruitController/HireRecruit", "/api/manager"]),
    "tournament": (15, ["/api/ManagerController/GetTourneyResults", "/api/ManagerController/GetTourneyOpponent"]),
    "winners": (16, ["/api/ManagerController/GetTourneyResults"]),
    "rankwrestlers": (18, ["/api/ManagerController/GetWorldLeaders_TopWrestlers"]),
    "rankmanagers": (19, ["/api/ManagerController/GetWorldLeaders_TopManagers"]),
    "records": (20, ["/api/ManagerController/GetRecord_AllTimeWins"]),
    "friends": (21, ["/api/ManagerController/GetWrestlersFromManager", "/api/ManagerController/AddFriendByName"]),
}


def replies(e2e):
    """Every (path, body) the clean runs saw."""
    out = []
    for clean in glob.glob(os.path.join(e2e, "fault_sweep_*", "clean")):
        for log in glob.glob(os.path.join(clean, "proxy.*.log")):
            part = log.rsplit(".", 2)[1]
            with open(log) as f:
                paths = [line.split()[3].split("?")[0] for line in f if line.split()[1:2] == ["forwarded"]]
            with open(os.path.join(clean, f"game.{part}.log"), errors="replace") as f:
                bodies = [line[len("RESPONSE: "):].rstrip("\n") for line in f if line.startswith("RESPONSE: ")]
            # Polls the driver answered while it waited may log no line; pair only what lines up.
            if len(paths) == len(bodies):
                out += zip(paths, bodies)
    return out


def trimmed(body):
    """Long lists cut to their first three entries: the fuzzer reads inputs of up to 8 KB, and
    a fourth wrestler reaches no more of a decoder than the third."""
    def cut(v):
        if isinstance(v, list):
            return [cut(x) for x in v[:3]]
        if isinstance(v, dict):
            return {k: cut(x) for k, x in v.items()}
        return v
    try:
        return json.dumps(cut(json.loads(body)), separators=(",", ":"), ensure_ascii=False)
    except ValueError:
        return body


def main():
    e2e, corpus = sys.argv[1:3]
    seen = [(path, trimmed(body)) for path, body in replies(e2e)]
    best = {}
    for path, body in seen:
        if path in REPLY_OPS and len(body) > len(best.get(path, "")):
            best[path] = body
    # Two loads reach the most: the one with the most tournament entries (for competition) and
    # the largest (the showcase account: retired wrestlers, energy, cards).
    loads = [b for p, b in seen if p == "/api/manager"]
    tournament = max(loads, key=lambda b: (b.count('"TournamentID"'), len(b)))
    largest = max(loads, key=len)
    best["/api/manager"] = largest
    out = os.path.join(corpus, "fuzz_replies")
    for path, body in sorted(best.items()):
        name = "real-" + re.sub(r"[^A-Za-z0-9]+", "-", path.split("/")[-1]).strip("-")
        with open(os.path.join(out, name), "wb") as f:
            f.write(bytes([REPLY_OPS[path], 0]) + body.encode())
    if tournament != largest:
        with open(os.path.join(out, "real-manager-tournament"), "wb") as f:
            f.write(bytes([0, 0]) + tournament.encode())
    out = os.path.join(corpus, "fuzz_screens")
    os.makedirs(out, exist_ok=True)
    for name, (index, paths) in SCREENS.items():
        load = tournament if index >= 15 else largest
        bodies = [load] + [best[p] for p in paths if p in best]
        with open(os.path.join(out, "real-" + name), "wb") as f:
            f.write(bytes([index, 0, 0]) + b"\0".join(b.encode() for b in bodies))


if __name__ == "__main__":
    main()
