#!/usr/bin/env python3
"""Reads an strace -f -y trace of one launch and checks, for the per-user engine file (in
.../Config/) and then the installation's (in .../config/): the copy is written, flushed after its
last write, and renamed over the file after that; the folder is flushed after the rename; the
installation's copy is first written after the per-user file and its folder are on disk; the game
starts after both. Prints each step with its place in the trace.
    check-engine-trace.py TRACE"""
import re
import sys

COPY = "KorvaneLauncher.new"
FILE = "KorvaneRuvelEngine.ini"
GAME = "KorvaneRuvel.exe"


def calls(path):
    """The trace's calls in the order in which they returned: (pid, name, arguments, result)."""
    pending = {}
    with open(path, errors="replace") as trace:
        for line in trace:
            pid, _, rest = line.rstrip("\n").partition(" ")
            rest = rest.strip()
            if rest.endswith("<unfinished ...>"):
                pending[pid] = rest[: -len("<unfinished ...>")]
                continue
            resumed = re.match(r"<\.\.\. \w+ resumed>(.*)", rest)
            if resumed:
                rest = pending.pop(pid, "") + resumed.group(1)
            call = re.match(r"(\w+)\((.*)\)\s+=\s+(-?\d+)", rest)
            if call:
                yield pid, call.group(1), call.group(2), int(call.group(3))


def steps(path):
    """Each step on the engine files, in order: (place, step, folder name)."""
    found = []
    for place, (pid, name, arguments, result) in enumerate(calls(path)):
        if result < 0:
            continue
        descriptor = re.match(r"\d+<([^>]*)>", arguments)
        target = descriptor.group(1) if descriptor else ""
        folder = target.rsplit("/", 2)[-2] if target.count("/") >= 2 else ""
        if name in ("write", "pwrite64", "writev") and target.endswith("/" + COPY):
            found.append((place, "write", folder))
        elif name in ("fsync", "fdatasync") and target.endswith("/" + COPY):
            found.append((place, "flush copy", folder))
        elif name in ("fsync", "fdatasync") and target.rsplit("/", 1)[-1] in ("Config", "config"):
            found.append((place, "flush folder", target.rsplit("/", 1)[-1]))
        elif name.startswith("rename"):
            names = re.findall(r'"([^"]*)"', arguments)
            if len(names) == 2 and names[0].endswith("/" + COPY) and names[1].endswith("/" + FILE):
                found.append((place, "rename", names[1].rsplit("/", 2)[-2]))
        elif name == "execve" and GAME in arguments:
            found.append((place, "game", ""))
    return found


def main():
    found = steps(sys.argv[1])
    for place, step, folder in found:
        print(f"{place:7} {step:12} {folder}")
    problems = []
    last = -1
    for folder in ("Config", "config"):
        writes = [p for p, s, f in found if s == "write" and f == folder]
        flushes = [p for p, s, f in found if s == "flush copy" and f == folder]
        renames = [p for p, s, f in found if s == "rename" and f == folder]
        folder_flushes = [p for p, s, f in found if s == "flush folder" and f == folder]
        if not (writes and flushes and renames and folder_flushes):
            problems.append(f"{folder}: writes {len(writes)}, copy flushes {len(flushes)}, renames {len(renames)}, "
                            f"folder flushes {len(folder_flushes)}")
            continue
        rename = renames[0]
        last_write = max(p for p in writes if p < rename) if any(p < rename for p in writes) else None
        flush = [p for p in flushes if last_write is not None and last_write < p < rename]
        if not flush:
            problems.append(f"{folder}: the copy is not flushed between its last write and its rename")
        if not any(p > rename for p in folder_flushes):
            problems.append(f"{folder}: the folder is not flushed after the rename")
        if writes[0] < last:
            problems.append(f"{folder}: its copy is written before the file before it is on disk")
        last = min((p for p in folder_flushes if p > rename), default=rename)
    games = [p for p, s, _ in found if s == "game"]
    if not games:
        problems.append("the game did not start")
    elif games[0] < last:
        problems.append("the game starts before the files are on disk")
    for problem in problems:
        print("trace: " + problem, file=sys.stderr)
    sys.exit(1 if problems else 0)


main()
