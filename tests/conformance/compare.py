#!/usr/bin/env python3
"""Compares two conformance reports, ours and the one Wine gives, through the list of deliberate differences.

Usage: compare.py OURS WINDOWS [--differences FILE] [--without PREFIX]... [--names FIRST,SECOND]

A report holds one observation per line, "<key> = <value>". Every key present in either report is compared.
A key whose lines differ (or that one report lacks) is a deliberate difference when a pattern of the
differences file matches it, and unexpected otherwise. A pattern that matches no difference any more is
stale: the list must say only what is true. --without drops the keys that start with PREFIX from both reports
(the test images' observations on a machine without them), and keeps the patterns for them from counting as
stale. Without --differences every difference is unexpected.

Prints the counts and, for each unexpected difference, both lines; exits 1 when anything is unexpected or
stale, 2 when a report or the list cannot be read.
"""

import argparse
import fnmatch
import sys


class ReadError(Exception):
    pass


def read_report(path):
    """The report's observations as an ordered dict of key to value."""
    observations = {}
    try:
        with open(path, encoding="utf-8", errors="replace") as file:
            lines = file.read().splitlines()
    except OSError as error:
        raise ReadError(f"{path}: cannot read: {error.strerror}")
    for number, line in enumerate(lines, 1):
        key, separator, value = line.partition(" = ")
        if not separator or not key or " " in key:
            raise ReadError(f"{path}:{number}: not an observation (\"<key> = <value>\"): {line!r}")
        if key in observations:
            raise ReadError(f"{path}:{number}: the key {key} comes twice")
        observations[key] = value
    if not observations:
        raise ReadError(f"{path}: holds no observation")
    return observations


def read_differences(path):
    """The list's entries, in order, as [pattern, reason, line number]. Patterns on consecutive lines share
    the reason indented below the last of them."""
    groups = []  # [[pattern, line number]...], [reason lines]
    try:
        with open(path, encoding="utf-8") as file:
            lines = file.read().splitlines()
    except OSError as error:
        raise ReadError(f"{path}: cannot read: {error.strerror}")
    for number, line in enumerate(lines, 1):
        if not line.strip() or line.startswith("#"):
            continue
        if line[0] in " \t":
            if not groups:
                raise ReadError(f"{path}:{number}: a reason before any key pattern")
            groups[-1][1].append(line.strip())
            continue
        if " " in line.strip():
            raise ReadError(f"{path}:{number}: a key pattern holds no space: {line!r}")
        if not groups or groups[-1][1]:
            groups.append([[], []])
        groups[-1][0].append((line.strip(), number))
    entries = []
    for patterns, reason in groups:
        if not reason:
            raise ReadError(f"{path}:{patterns[-1][1]}: {patterns[-1][0]} has no reason (indented lines below it)")
        entries += [[pattern, " ".join(reason), number] for pattern, number in patterns]
    return entries


def main():
    parser = argparse.ArgumentParser(description="Compares our conformance report with the one Wine gives.")
    parser.add_argument("ours")
    parser.add_argument("windows")
    parser.add_argument("--differences", help="the list of deliberate differences")
    parser.add_argument("--without", action="append", default=[], metavar="PREFIX",
                        help="leave out the keys that start with PREFIX")
    parser.add_argument("--names", default="ours,wine", help="what to call the two reports in the output")
    arguments = parser.parse_args()

    try:
        ours = read_report(arguments.ours)
        windows = read_report(arguments.windows)
        entries = read_differences(arguments.differences) if arguments.differences else []
    except ReadError as error:
        print(f"compare: {error}", file=sys.stderr)
        return 2

    def left_out(key):
        return any(key.startswith(prefix) for prefix in arguments.without)

    dropped = [key for key in list(ours) + list(windows) if left_out(key)]
    keys = [key for key in ours if not left_out(key)]
    keys += [key for key in windows if key not in ours and not left_out(key)]

    equal = 0
    deliberate = 0
    unexpected = []
    used = set()
    for key in keys:
        mine = ours.get(key)
        theirs = windows.get(key)
        if mine == theirs:
            equal += 1
            continue
        matched = [entry for entry in entries if fnmatch.fnmatchcase(key, entry[0])]
        if matched:
            deliberate += 1
            used.update(entry[0] for entry in matched)
            continue
        unexpected.append((key, mine, theirs))

    # The shared keys must come in the same order on both builds, or the two programs do not do the same.
    shared_ours = [key for key in ours if key in windows and not left_out(key)]
    shared_windows = [key for key in windows if key in ours and not left_out(key)]
    order_differs = shared_ours != shared_windows

    # A pattern for keys left out cannot be judged: it may still be true where those keys are observed.
    stale = [entry for entry in entries
             if entry[0] not in used and not left_out(entry[0])
             and not any(fnmatch.fnmatchcase(key, entry[0]) for key in dropped)]

    first_name, _, second_name = arguments.names.partition(",")
    width = max(len(first_name), len(second_name)) + 1
    for key, mine, theirs in unexpected:
        print(f"unexpected difference: {key}")
        for name, value in ((first_name, mine), (second_name, theirs)):
            label = f"{name}:".ljust(width)
            print(f"  {label} {key} = {value}" if value is not None else f"  {label} (no {key})")
    for pattern, _reason, number in stale:
        print(f"stale entry: {arguments.differences}:{number}: {pattern} matches no difference any more")
    if order_differs:
        first = next(i for i, (a, b) in enumerate(zip(shared_ours, shared_windows)) if a != b)
        print(f"the keys come in another order from {shared_ours[first]} ({first_name}) / "
              f"{shared_windows[first]} ({second_name})")

    print(f"observations compared: {len(keys)}")
    print(f"equal: {equal}")
    print(f"deliberate differences: {deliberate}")
    print(f"unexpected differences: {len(unexpected)}")
    if dropped:
        print(f"left out: {len(set(dropped))} keys starting with {', '.join(arguments.without)}")
    if stale:
        print(f"stale list entries: {len(stale)}")
    return 1 if unexpected or stale or order_differs else 0


if __name__ == "__main__":
    sys.exit(main())
