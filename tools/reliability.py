#!/usr/bin/env python3
"""Reliability harness: kills the game while it plays and damages what it reads, then checks
that every restart keeps the player's progress and that nothing hangs or crashes.

Three parts, each with its own count in the summary line:

  kills    Several players, each in their own data folder, play headless through a random
           pointer (--dev --autoplay SEED) and are killed with SIGKILL at a random moment. After
           every kill: the store passes SQLite's integrity check, no record was lost or set
           aside, the player's level never goes down, and the saved table holds 52 distinct
           cards. Then a start without input: it brings the table back as it was, or deals
           afresh the very level of a table that could not come back (torn, or killed while
           being dealt), and changes no other record.
  records  Every record of a played store in turn is truncated, replaced by garbage, or given
           values of the wrong type; the game then starts and plays. It must start with the
           damage contained (a log line naming the key, the text kept under key + ".corrupt",
           the other records untouched) or stop with a non-zero status and a message naming
           the key; it must never hang or crash.
  assets   Every file under assets/ in turn is truncated, replaced by garbage or (JSON, CSV)
           given values of the wrong type; the game must start and play with a log line naming
           the file, or stop with a non-zero status and a message naming it; never hang or crash.

Run it on an optimised developer build (the autoplay switch exists only with developer tools):

    cmake --preset devtools && cmake --build --preset devtools -j5 --target tidemoor
    tools/reliability.py --kills 500 --jobs 4

The summary's last line:  runs R restarts S kills K records lost L crashes C hangs H faults F
Every fault is listed above it with the folder kept for a look (--keep DIR).
"""

import argparse
import concurrent.futures
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CRASH_MARKS = ("runtime error:", "AddressSanitizer", "LeakSanitizer", "terminate called",
               "Segmentation fault", "Aborted", "UndefinedBehaviorSanitizer")
TABLE_PREFIX = "SaveHistory_"
LEVEL_KEY = "SaveHistory_Level"
# Records a plain start may rewrite without any play (a new day's counters are dated).
START_WRITES = set()
# The saved table is one record in many keys: all or nothing.
TABLE_KEYS = ("SaveHistory_", "CardAnchor_", "CardSite_", "CardDeck", "CardDraw", "MoveHistory", "Stats")
# What starting a fresh deal writes besides the table.
DEAL_KEYS = {"DataStatistics", "draw1ModelStats", "draw3ModelStats"}


# Assets every start reads.
BOOT_READ = ("csv/", "Data/levels.json", "Data/levelOrderA.json", "audio/manifest.json")


def in_table(key):
    return key.removesuffix(".corrupt").startswith(TABLE_KEYS)


class Tally:
    """What the summary counts; shared by the worker threads."""

    def __init__(self):
        self.lock = threading.Lock()
        self.runs = self.restarts = self.kills = self.lost = self.crashes = self.hangs = 0
        self.faults = []
        self.notes = {}

    def add(self, **counts):
        with self.lock:
            for name, n in counts.items():
                setattr(self, name, getattr(self, name) + n)

    def fault(self, kind, text):
        with self.lock:
            self.faults.append((kind, text))

    def note(self, name, n=1):
        with self.lock:
            self.notes[name] = self.notes.get(name, 0) + n


TALLY = Tally()


def env_for_game():
    env = dict(os.environ)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0")
    env.setdefault("LSAN_OPTIONS", f"suppressions={ROOT / 'tests/lsan.supp'}:print_suppressions=0")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    env["XDG_DATA_HOME"] = tempfile.gettempdir() + "/tidemoor-reliability-xdg"  # never the player's
    return env


class Run:
    """One run of the game: its status (None when killed by us or timed out), stdout and stderr."""

    def __init__(self, status, out, err, killed=False, hung=False, signal_=None):
        self.status, self.out, self.err = status, out, err
        self.killed, self.hung, self.signal = killed, hung, signal_

    def crashed(self):
        return (self.signal is not None and not self.killed) or any(m in self.err for m in CRASH_MARKS)

    def deals(self):
        return [int(m) for m in re.findall(r"^autoplay: deal (-?\d+)$", self.out, re.M)]


LIVE = set()  # games running now, so a harness that is stopped takes them with it


def stop_games(*_):
    for proc in list(LIVE):
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    if _:
        sys.exit(1)


def start(args, binary, workdir):
    # Every run's folder says how to repeat it.
    (workdir / "command.txt").write_text(" ".join([str(binary)] + args) + "\n")
    out = open(workdir / "stdout.txt", "w+", errors="replace")
    err = open(workdir / "stderr.txt", "w+", errors="replace")
    proc = subprocess.Popen([str(binary)] + args, stdout=out, stderr=err, env=env_for_game(),
                            start_new_session=True)
    LIVE.add(proc)
    return proc, out, err


def finish(proc, out, err, killed=False, hung=False):
    LIVE.discard(proc)
    status = proc.returncode
    sig = -status if status is not None and status < 0 else None
    out.seek(0)
    err.seek(0)
    run = Run(None if sig else status, out.read(), err.read(), killed, hung, sig)
    out.close()
    err.close()
    TALLY.add(runs=1)
    return run


def run_to_end(args, binary, workdir, timeout):
    proc, out, err = start(args, binary, workdir)
    try:
        proc.wait(timeout=timeout)
        return finish(proc, out, err)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()
        return finish(proc, out, err, killed=True, hung=True)


def run_and_kill(args, binary, workdir, after):
    proc, out, err = start(args, binary, workdir)
    try:
        proc.wait(timeout=after)
        return finish(proc, out, err)  # it ended by itself before the kill
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()
        return finish(proc, out, err, killed=True)


# --- the store -------------------------------------------------------------------------------

def read_store(data):
    """(integrity text, {key: value}) of the preference store in a data folder."""
    db = data / "prefs.sqlite"
    if not db.exists():
        return "missing", {}
    con = sqlite3.connect(str(db), timeout=10)
    try:
        integrity = con.execute("PRAGMA integrity_check").fetchone()[0]
        rows = dict(con.execute("SELECT key, value FROM prefs").fetchall())
    finally:
        con.close()
    return integrity, rows


def write_value(data, key, value):
    con = sqlite3.connect(str(data / "prefs.sqlite"), timeout=10)
    try:
        con.execute("UPDATE prefs SET value = ? WHERE key = ?", (value, key))
        con.commit()
    finally:
        con.close()


def set_aside_stores(data):
    return sorted(p.name for p in data.glob("prefs.sqlite.corrupt*"))


def table_cards(rows):
    """The cards of the saved table as (suit, rank) pairs, or None when no table is saved."""
    piles = [k for k in rows if k.startswith(TABLE_PREFIX) and k not in (LEVEL_KEY, "SaveHistory_DateTime")
             and not k.endswith(".corrupt")]
    texts = [rows[k] for k in piles if isinstance(rows[k], str) and rows[k]]
    if not texts:
        return None
    cards = []
    for text in texts:
        try:
            pile = json.loads(text)
        except ValueError:
            return ["unreadable"]
        for card in pile.get("cards", []) if isinstance(pile, dict) else []:
            cards.append((card.get("suit"), card.get("rank")) if isinstance(card, dict) else card)
    return cards


def is_whole_table(cards):
    return cards is not None and len(cards) == 52 and len(set(map(str, cards))) == 52


def saved_level(rows):
    text = rows.get(LEVEL_KEY) or ""
    return int(text) if re.fullmatch(r"-?\d+", text) else None


def changed_keys(before, after, ignore=()):
    keys = (set(before) | set(after)) - set(ignore)
    return sorted(k for k in keys if before.get(k) != after.get(k) and not clock_ran(k, before, after))


def clock_ran(key, before, after):
    """A table on show runs its clock: its deal's time may only have grown."""
    if key != "Stats" or json_field(before.get(key), "timeElapse") is None:
        return False
    try:
        grown = json.loads(after.get(key) or "")
    except ValueError:
        return False
    if not isinstance(grown, dict) or not isinstance(grown.get("timeElapse"), (int, float)):
        return False
    then = json_field(before.get(key), "timeElapse")
    if grown["timeElapse"] < then:
        return False
    grown["timeElapse"] = then
    return json.dumps(grown, separators=(",", ":")) == before.get(key)


# --- part 1: kills ---------------------------------------------------------------------------

def quiet_start(binary, data, workdir, timeout, frames=240):
    """A start with no input: boots, shows the home screen and quits."""
    return run_to_end(["--headless", "--frames", str(frames), "--data-dir", str(data)], binary, workdir,
                      timeout)


def judge_run(run, what, keep):
    if run.hung:
        TALLY.add(hangs=1)
        TALLY.fault("hang", f"{what}: no end within the time-out ({keep})")
        return False
    if run.crashed():
        TALLY.add(crashes=1)
        first = next((l for l in run.err.splitlines() if any(m in l for m in CRASH_MARKS)), "")
        TALLY.fault("crash", f"{what}: signal {run.signal} {first.strip()[:200]} ({keep})")
        return False
    return True


def player(index, kills, binary, base, timeout, rng_seed):
    rng = random.Random(rng_seed * 1000 + index)
    home = base / f"player{index}"
    data = home / "data"
    data.mkdir(parents=True, exist_ok=True)
    last_rows = {}
    for k in range(kills):
        seed = rng.randrange(1, 2**31)
        after = rng.uniform(0.2, 3.5)
        snapshot(data, home / "before-kill")
        run = run_and_kill(["--headless", "--dev", "--autoplay", str(seed), "--seed", str(seed),
                            "--data-dir", str(data)], binary, home, after)
        label = f"player {index} kill {k + 1} (seed {seed}, {after:.2f} s)"
        if not judge_run(run, label, data):
            snapshot(data, base / "faults" / f"p{index}k{k + 1}")
        # Undamaged play: the move history must always fit the table it undoes.
        for line in run.err.splitlines():
            if "undo refused" in line:
                TALLY.fault("history", f"{label}: {line.strip()[:160]}")
                snapshot(home / "before-kill", base / "faults" / f"p{index}k{k + 1}-history")
        if run.killed:
            TALLY.add(kills=1)
        elif run.status != 0:
            TALLY.fault("exit", f"{label}: ended by itself with status {run.status}: "
                                f"{run.err.strip().splitlines()[-1:] }")
        deals = run.deals()
        TALLY.note("deals seen", len(deals))
        integrity, rows = read_store(data)
        if integrity != "ok":
            TALLY.fault("store", f"{label}: integrity check says {integrity}")
        aside = set_aside_stores(data)
        if aside:
            TALLY.add(lost=1)
            TALLY.fault("lost", f"{label}: the store was set aside as {aside}")
            for p in data.glob("prefs.sqlite.corrupt*"):
                p.unlink()
        lost = [key for key in last_rows if last_rows[key] and key not in rows]
        corrupt = [key for key in rows if key.endswith(".corrupt") and key not in last_rows]
        if lost or corrupt:
            TALLY.add(lost=len(lost) + len(corrupt))
            TALLY.fault("lost", f"{label}: records gone {lost}, set aside {corrupt}")
        level_before = json_field(last_rows.get("UserData"), "Level")
        level_now = json_field(rows.get("UserData"), "Level")
        if level_before is not None and (level_now is None or level_now < level_before):
            TALLY.add(lost=1)
            TALLY.fault("lost", f"{label}: the player's level went from {level_before} to {level_now}")
        # The table at the kill: whole (it must come back as it is), torn, or none saved.
        cards = table_cards(rows)
        level = saved_level(rows)
        dealt = json_field(rows.get("DataStatistics"), "lastPlayLevelId")
        won = (json_field(rows.get("DataStatistics"), "winTimes") or 0) > \
            (json_field(last_rows.get("DataStatistics"), "winTimes") or 0)
        due = None  # the level a fresh deal must have, when the table cannot come back
        first = False  # killed before the first deal began: a start may deal it
        if cards is not None and is_whole_table(cards):
            TALLY.note("tables whole at a kill")
        elif cards is not None:
            TALLY.note("tables torn at a kill")
            TALLY.fault("table", f"{label}: the saved table holds {len(cards)} cards, "
                                 f"{len(set(map(str, cards)))} distinct (level {level})")
            due = level if level is not None else dealt
        elif dealt and not won:
            # No table saved and no win: killed while a deal was being dealt or replaced.
            TALLY.note("no table at a kill")
            due = dealt
        elif cards is None and not dealt:
            TALLY.note("no deal yet at a kill")
            first = True
        # A start without input: it may bring the table back (a player still in the guide goes
        # straight to it) or deal the due level afresh, and change nothing else.
        snapshot(data, home / "before-start")
        quiet = quiet_start(binary, data, home, timeout)
        TALLY.add(restarts=1)
        if judge_run(quiet, f"{label}: plain start", data) and quiet.status != 0:
            TALLY.fault("exit", f"{label}: a plain start ended with status {quiet.status}: "
                                f"{quiet.err.strip().splitlines()[-1:]}")
        integrity, after_rows = read_store(data)
        fresh = saved_level(after_rows) is not None and table_cards(after_rows) != cards
        allowed = set(START_WRITES)
        if fresh and (due is not None or first):
            allowed |= {k for k in set(rows) | set(after_rows) if in_table(k)} | DEAL_KEYS
        if fresh and due is not None:
            TALLY.note("same-level checks")
            if saved_level(after_rows) != due:
                TALLY.fault("level", f"{label}: the restart dealt level {saved_level(after_rows)} where "
                                     f"level {due} could not come back")
        changed = changed_keys(rows, after_rows, allowed)
        if changed:
            snapshot(home / "before-start", base / "faults" / f"p{index}k{k + 1}-before-start")
            TALLY.add(lost=len([c for c in changed if c in rows and c not in after_rows]))
            TALLY.fault("start", f"{label}: a plain start changed {changed}: " +
                        "; ".join(f"{c}: {str(rows.get(c))[:80]} -> {str(after_rows.get(c))[:80]}"
                                  for c in changed[:3]))
        last_rows = after_rows
    snapshot(data, base / "played" / f"player{index}")


def json_field(text, name):
    try:
        value = json.loads(text) if text else None
    except ValueError:
        return None
    return value.get(name) if isinstance(value, dict) else None


def snapshot(data, where):
    shutil.rmtree(where, ignore_errors=True)
    shutil.copytree(data, where)


# --- mutations -------------------------------------------------------------------------------

def wrong_types(value, rng, extremes, count=4):
    """A few copies of a JSON value with one member or element given a value of another type."""
    spots = []

    def walk(node, path):
        if isinstance(node, dict):
            for k, v in node.items():
                spots.append(path + [k])
                walk(v, path + [k])
        elif isinstance(node, list):
            for i, v in enumerate(node[:3]):
                spots.append(path + [i])
                walk(v, path + [i])

    walk(value, [])
    out = []
    for path in rng.sample(spots, min(count, len(spots))):
        copy = json.loads(json.dumps(value))
        node = copy
        for p in path[:-1]:
            node = node[p]
        old = node[path[-1]]
        node[path[-1]] = (7 if isinstance(old, str) else
                          "seven" if isinstance(old, (int, float, bool)) or old is None else
                          -2147483648 if isinstance(old, list) else [1, "x"])
        out.append(("wrong type at " + "/".join(map(str, path)), json.dumps(copy)))
    if not extremes:
        return out
    # Numbers at the edges: counters that would overflow, amounts no player has.
    numbers = [p for p in spots if isinstance(follow(value, p), (int, float)) and not isinstance(
        follow(value, p), bool)]
    for path in rng.sample(numbers, min(2, len(numbers))):
        for extreme in (2147483647, -400000000, 1e308):
            copy = json.loads(json.dumps(value))
            parent = follow(copy, path[:-1])
            parent[path[-1]] = extreme
            out.append((f"{extreme:g} at " + "/".join(map(str, path)), json.dumps(copy)))
    return out


def follow(node, path):
    for p in path:
        node = node[p]
    return node


def text_mutations(text, rng, is_json, extremes=False):
    out = [("truncated", text[: len(text) // 2]), ("empty", ""),
           ("garbage", "".join(chr(rng.randrange(1, 0x2FF)) for _ in range(64)))]
    if is_json:
        try:
            value = json.loads(text)
        except ValueError:
            value = None
        if value is not None:
            out += [("a list instead", "[]"), ("a number instead", "42")] + wrong_types(value, rng, extremes)
    return out


def outcome(run, name, what, keep, contained_check=None):
    """Judges a start on damaged input; answers a short word for the notes."""
    if not judge_run(run, what, keep):
        return "crash" if not run.hung else "hang"
    if run.status not in (0, None):
        if name not in run.err:
            TALLY.fault("message", f"{what}: stopped with {run.status} but stderr does not name {name}: "
                                   f"{run.err.strip().splitlines()[-1:]}")
        return "stopped"
    if contained_check:
        problem = contained_check()
        if problem:
            TALLY.fault("contained", f"{what}: {problem} ({keep})")
            return "uncontained"
    return "contained"


def with_progress(played, where):
    snapshot(played, where)
    _, rows = read_store(where)
    user = json.loads(rows["UserData"])
    user.update({"Level": 7, "Exp": 5.0, "Coin": 1234.0})
    write_value(where, "UserData", json.dumps(user, separators=(",", ":")))
    return where


def records_part(binary, base, played, timeout, rng):
    """Every record of a played store in turn, damaged in each way."""
    integrity, rows = read_store(played)
    keys = sorted(k for k in rows if isinstance(rows[k], str) and not k.endswith(".corrupt"))
    jobs = []
    for key in keys:
        for kind, text in text_mutations(rows[key], rng, rows[key][:1] in "{[", extremes=True):
            jobs.append((key, kind, text))
    return keys, jobs


def record_job(binary, base, played, timeout, key, kind, text, seed, n):
    work = base / "records" / f"{n:04d}"
    shutil.rmtree(work, ignore_errors=True)
    data = work / "data"
    shutil.copytree(played, data)
    _, before = read_store(data)
    write_value(data, key, text)
    what = f"record {key} {kind}"
    quiet = quiet_start(binary, data, work, timeout)
    TALLY.add(restarts=1)
    log = (data / "tidemoor.log").read_text(errors="replace") if (data / "tidemoor.log").exists() else ""

    def contained():
        integrity, after = read_store(data)
        # A bad pile sets the whole table aside and deals its level afresh; nothing else may change.
        mine = (lambda k: in_table(k) or k in DEAL_KEYS) if in_table(key) else (lambda k: k.removesuffix(
            ".corrupt") == key)
        others = changed_keys({k: v for k, v in before.items() if not mine(k)},
                              {k: v for k, v in after.items() if not mine(k)}, START_WRITES)
        if others:
            TALLY.add(lost=len(others))
            return f"other records changed: {others}"
        if in_table(key) and after.get(LEVEL_KEY) != before.get(LEVEL_KEY) and key != LEVEL_KEY:
            return f"the table came back at level {after.get(LEVEL_KEY)}, not {before.get(LEVEL_KEY)}"
        if in_table(key):
            return None
        if after.get(key) != text and text.strip() and key + ".corrupt" not in after and \
                after.get(key) not in (None, ""):
            return "the damaged text was replaced without being kept under .corrupt"
        if after.get(key) != text and key not in log and key + ".corrupt" not in after:
            return "replaced without a log line naming the key"
        return None

    result = outcome(quiet, key, what, work, contained)
    TALLY.note(f"records {result}")
    if result in ("contained", "stopped"):
        # Then play on the damaged store, so the table and the windows read it too.
        play = run_to_end(["--headless", "--dev", "--autoplay", str(seed), "--frames", "4000",
                           "--data-dir", str(data)], binary, work, timeout)
        judge_run(play, what + " (played)", work)
        if play.status not in (0, None) and not play.hung:
            TALLY.fault("exit", f"{what} (played): status {play.status}")
    if result == "contained" and not any(f[1].startswith(what) for f in TALLY.faults):
        shutil.rmtree(work, ignore_errors=True)


def asset_mutations(file, rng):
    raw = file.read_bytes()
    if file.suffix in (".json", ".csv", ".txt"):
        text = raw.decode("utf-8", errors="replace")
        out = text_mutations(text, rng, file.suffix == ".json")
        if file.suffix == ".csv":
            lines = text.splitlines()
            if len(lines) > 2:
                cells = lines[2].split(",")
                numbers = [i for i, c in enumerate(cells) if re.fullmatch(r"-?\d+(\.\d+)?", c.strip())]
                pick = rng.choice(numbers) if numbers else len(cells) // 2
                bad = ",".join(["x" if i == pick else c for i, c in enumerate(cells)])
                out += [("a number cell made text", "\n".join(lines[:2] + [bad] + lines[3:]) + "\n"),
                        ("a short row", "\n".join(lines[:2] + [cells[0]] + lines[3:]) + "\n"),
                        ("header only", lines[0] + "\n")]
        return [(k, t.encode()) for k, t in out]
    return [("truncated", raw[: len(raw) // 2]), ("empty", b""), ("garbage", bytes(rng.randrange(256)
                                                                              for _ in range(256)))]


def asset_job(binary, base, assets, played, timeout, rel, kind, content, seed, n):
    work = base / "assets" / f"{n:04d}"
    shutil.rmtree(work, ignore_errors=True)
    tree = work / "assets"
    # Links for every file but the damaged one: a copy of the tree in a moment.
    shutil.copytree(assets, tree, copy_function=os.link)
    target = tree / rel
    target.unlink()
    target.write_bytes(content)
    data = work / "data"
    shutil.copytree(played, data)
    what = f"asset {rel} {kind}"
    name = str(Path(rel).with_suffix(""))
    play = run_to_end(["--headless", "--dev", "--autoplay", str(seed), "--frames", "4000",
                       "--data-dir", str(data), "--assets-dir", str(tree)], binary, work, timeout)
    TALLY.add(restarts=1)
    result = outcome(play, name, what, work)
    if result == "contained" and name not in play.err:
        # Tables, the catalogue, the sounds' list and the texts are read by every start: damage
        # to them must be said. Art and templates may simply not have been shown in this run.
        if rel.startswith(BOOT_READ):
            TALLY.fault("silent", f"{what}: started and played without a line naming {name} ({work})")
            result = "silent"
        else:
            result = "contained unnoticed"
    TALLY.note(f"assets {result}")
    if result in ("contained", "stopped") and not any(f[1].startswith(what) for f in TALLY.faults):
        shutil.rmtree(work, ignore_errors=True)


# --- main ------------------------------------------------------------------------------------

def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--binary", default=str(ROOT / "build/devtools/bin/tidemoor"))
    ap.add_argument("--kills", type=int, default=500, help="kills in all, shared by the players")
    ap.add_argument("--jobs", type=int, default=4, help="games at once")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--timeout", type=float, default=90, help="seconds a start may take before it hangs")
    ap.add_argument("--parts", default="kills,records,assets")
    ap.add_argument("--keep", default=None, help="folder for the runs (default: a new temporary one)")
    ap.add_argument("--assets", default=str(ROOT / "assets"))
    ap.add_argument("--sample", type=float, default=1.0,
                    help="share of the damaged stores and trees to run (a sanitizer build is slow)")
    args = ap.parse_args()

    binary = Path(args.binary)
    signal.signal(signal.SIGTERM, stop_games)
    signal.signal(signal.SIGINT, stop_games)
    if not binary.exists():
        sys.exit(f"no game at {binary}: cmake --preset devtools && cmake --build --preset devtools "
                 f"--target tidemoor")
    base = Path(args.keep or tempfile.mkdtemp(prefix="tidemoor-reliability-"))
    base.mkdir(parents=True, exist_ok=True)
    # A copy, so a rebuild while the harness runs changes nothing under it.
    shutil.copy2(binary, base / "tidemoor")
    binary = base / "tidemoor"
    parts = set(args.parts.split(","))
    rng = random.Random(args.seed)
    began = time.time()
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs)

    def wait(futures):
        for f in concurrent.futures.as_completed(futures):
            f.result()

    played = base / "played" / "player0"
    if "kills" in parts:
        players = max(1, args.jobs)
        share = [args.kills // players + (1 if i < args.kills % players else 0) for i in range(players)]
        wait([pool.submit(player, i, share[i], binary, base, args.timeout, args.seed) for i in range(players)])
        print(f"kills: {TALLY.kills} in {time.time() - began:.0f} s", flush=True)
    if not played.exists():
        # A short life to damage: a few kills of one player.
        player(0, 5, binary, base, args.timeout, args.seed)
    if "records" in parts:
        # Random play never wins a deal, so give the player some progress that a reset would lose.
        played = with_progress(played, base / "played" / "with-progress")
        keys, jobs = records_part(binary, base, played, args.timeout, rng)
        jobs = [j for j in jobs if rng.random() < args.sample]
        print(f"records: {len(keys)} kinds, {len(jobs)} damaged stores: {', '.join(keys)}", flush=True)
        wait([pool.submit(record_job, binary, base, played, args.timeout, key, kind, text,
                          rng.randrange(1, 2**31), n) for n, (key, kind, text) in enumerate(jobs)])
    if "assets" in parts:
        assets = Path(args.assets)
        files = sorted(p for p in assets.rglob("*") if p.is_file())
        jobs = [(str(f.relative_to(assets)), kind, content) for f in files
                for kind, content in asset_mutations(f, rng) if rng.random() < args.sample]
        print(f"assets: {len(files)} files, {len(jobs)} damaged trees", flush=True)
        wait([pool.submit(asset_job, binary, base, assets, played, args.timeout, rel, kind, content,
                          rng.randrange(1, 2**31), n) for n, (rel, kind, content) in enumerate(jobs)])
    pool.shutdown()

    for kind, text in TALLY.faults:
        print(f"FAULT {kind}: {text}")
    for name, n in sorted(TALLY.notes.items()):
        print(f"  {name}: {n}")
    print(f"folder {base}, {time.time() - began:.0f} s")
    print(f"runs {TALLY.runs} restarts {TALLY.restarts} kills {TALLY.kills} records lost {TALLY.lost} "
          f"crashes {TALLY.crashes} hangs {TALLY.hangs} faults {len(TALLY.faults)}")
    return 1 if TALLY.faults else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    finally:
        stop_games()
