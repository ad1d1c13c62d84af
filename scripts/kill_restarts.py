#!/usr/bin/env python3
"""Kills `ratshot autoplay` with SIGKILL at random moments, restarting it on the same save each
time, and checks after every kill that the save holds each level's outcome once or not at all.

    python3 scripts/kill_restarts.py --runs 300 [--program build/default/ratshot] [--seed 1]

Not a test of the suite: it takes a minute or two and its kill moments are random. After each
kill the save (copied aside, as the game would find it) must show
  - the level index and number agreeing (number = index + 1 while the list lasts, then the index
    on its last entry),
  - a number between the level the run booted on and one past the level it was killed in,
  - the "killrat" mission holding exactly the kills of the levels the number says were paid: the
    mission is saved with the payout, so this is the ledger of levels paid,
  - a balance of exactly the balance when the level to be played was loaded, when it is the level
    the run booted on or the level before it changed nothing but the payout and the map bonus,
    and otherwise within what that level's map could have added or spent.
Prints a line per failed kill and a summary; exits non-zero when any kill failed.
"""
import argparse
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

LAST_INDEX = 14  # the default pack's list has 15 levels

RECORD = re.compile(
    r'\] level (\d+) ".*?" \w+ (won|lost|unfinished)[^:]*: kills (\d+), .*?; balance (-?\d+) '
    r'\+ payout (\d+) \+ map bonus (\d+) \+ prizes (\d+) \+ mission rewards (\d+) \+ daily rewards (\d+) '
    r'\+ coin packs (\d+) - purchases (\d+)(.*?) = (-?\d+)')
LOADED = re.compile(r'\] level loaded: number (\d+), index (\d+)')
KILL = re.compile(r'\] kill ')


def read_save(path, scratch):
    """The save's values, read from a copy so that the save itself stays as the kill left it."""
    if not os.path.exists(path):
        return None
    for name in os.listdir(scratch):
        os.remove(os.path.join(scratch, name))
    copy = os.path.join(scratch, "save.db")
    for part in ("", "-wal"):
        if os.path.exists(path + part):
            shutil.copyfile(path + part, copy + part)
    db = sqlite3.connect(copy)
    values = dict(db.execute("SELECT key, value FROM prefs"))
    db.close()
    return {
        "index": int(values.get("levelindex", 0)),
        "number": int(values.get("levelnum", 1)),
        "money": int(values.get("money", 0)),
        "kills": int(values.get("killrat_mission_value", 0)),
    }


def parse(lines):
    """Per level loaded in the run, in order: number, kills, and its record when it finished."""
    levels = []
    for line in lines:
        m = LOADED.search(line)
        if m:
            levels.append({"number": int(m.group(1)), "kills": 0, "record": None})
            continue
        if not levels:
            continue
        if KILL.search(line):
            levels[-1]["kills"] += 1
        m = RECORD.search(line)
        if m and int(m.group(1)) == levels[-1]["number"]:
            result = m.group(2)
            g = [int(x) for x in (m.group(1),) + m.groups()[2:11]]
            # A lost level is played again and pays nothing.
            levels[-1]["kills"] = g[1] if result != "lost" else 0
            levels[-1]["record"] = {
                "balance": g[2], "payout": g[3], "bonus": g[4],
                "gains": g[5] + g[6] + g[7] + g[8], "purchases": g[9],
                "others": m.group(12).strip(), "closing": int(m.group(13)),
            }
    return levels


def check(before, after, levels):
    """What is wrong with the save `after` a run that began on `before` and played `levels`."""
    problems = []
    n, i = after["number"], after["index"]
    if i < LAST_INDEX and n != i + 1 or i > LAST_INDEX or i == LAST_INDEX and n < LAST_INDEX + 1:
        problems.append(f"index {i} and number {n} disagree")
    first = before["number"] if before else 1
    last = levels[-1]["number"] if levels else first
    if not first <= n <= last + 1:
        problems.append(f"number {n} outside {first}..{last + 1}")
        return problems
    # The ledger of levels paid: the kills of every level below the saved number.
    kills = (before["kills"] if before else 0) + sum(l["kills"] for l in levels if l["number"] < n)
    if after["kills"] != kills:
        problems.append(f"killrat {after['kills']}, the levels paid killed {kills}")
    # The balance when level n was loaded, where the run tells it.
    opening = before["money"] if before else 0
    if n == first:
        if after["money"] != opening:
            problems.append(f"balance {after['money']} on the level booted on, which opened at {opening}")
        return problems
    prev = next((l["record"] for l in levels if l["number"] == n - 1), None)
    if prev is None or prev["others"]:
        return problems  # level n - 1 was paid but its line was not printed: only the ledger above
    paid = prev["balance"] + prev["payout"] + prev["bonus"]
    if prev["gains"] == 0 and prev["purchases"] == 0:
        if after["money"] != paid or paid != prev["closing"]:
            problems.append(f"balance {after['money']}, level {n - 1} closed at {prev['closing']}")
    elif not paid - prev["purchases"] <= after["money"] <= paid + prev["gains"]:
        problems.append(f"balance {after['money']} outside {paid - prev['purchases']}..{paid + prev['gains']}")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=300)
    parser.add_argument("--program", default="build/default/ratshot")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--most-wait", type=float, default=0.3, help="longest wall seconds before a kill")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="ratshot-kills-")
    scratch = os.path.join(work, "scratch")
    os.mkdir(scratch)
    save = os.path.join(work, "save.db")
    failed = resumed_after = replayed = 0
    before = None
    for run in range(1, args.runs + 1):
        out_path = os.path.join(work, f"run-{run}.txt")
        with open(out_path, "w") as out:
            proc = subprocess.Popen(
                ["stdbuf", "-oL", args.program, "autoplay", "--save", save, "--seconds", "0",
                 "--seed", str(run)], stdout=out, stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0.02, args.most_wait))
            proc.send_signal(signal.SIGKILL)
            proc.wait()
        with open(out_path) as f:
            levels = parse(f.readlines())
        after = read_save(save, scratch)
        if after is None:
            before = None
            continue  # killed before the save was made
        problems = check(before, after, levels)
        last = levels[-1]["number"] if levels else after["number"]
        if after["number"] > last:
            resumed_after += 1
        else:
            replayed += 1
        if problems:
            failed += 1
            print(f"run {run}: " + "; ".join(problems) + f" (output in {out_path})")
        before = after
    print(f"{args.runs} kills: {failed} failed; the last level played resumed after {resumed_after} times, "
          f"replayed {replayed} times; final save: level {before['number'] if before else '-'}, "
          f"{before['money'] if before else '-'} coins ({work})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
