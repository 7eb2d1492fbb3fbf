#!/usr/bin/env python3
"""Reads the JSON files the benchmark programs wrote and prints one table.

usage: bench_report.py RESULTS_DIR

Benchmarks named <case>/<side> are compared within their case: the "Quaerix" side against
each other side (Plain, PlainNoMutex, QtSqlModel), the ratio being Quaerix's time divided
by the other's. Benchmarks with the arguments 10, 100 and 1000 (the filter file and the
activation) are shown with their growth from one size to the next (10 means linear).
"""
import json
import os
import platform
import re
import subprocess
import sys

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

# Targets: (case prefix, other side) -> (highest ratio allowed, what the target says).
RATIO_TARGETS = [
    (r"^SearchAgain/", "Plain", 1.10),
    (r"^FirstSearch/", "Plain", 1.25),
    (r"^LookupActivation", "Plain", 1.5),
    (r"^GridOpen/", "QtSqlModel", 1.0),
]
GRID_MEMORY_LIMIT_KB = 5 * 1024
ACTIVATION_GROWTH_LIMIT = 12.0
FILTER_LOAD_LIMIT_MS = 100.0


def load(results_dir):
    """name -> (seconds per iteration, counters): the fastest repetition of each benchmark.

    On a shared machine interference only ever adds time, so the fastest of the
    interleaved repetitions is the closest to what the code costs; both sides of a
    comparison are taken the same way."""
    runs = {}
    for file in sorted(os.listdir(results_dir)):
        if not file.endswith(".json"):
            continue
        with open(os.path.join(results_dir, file)) as f:
            data = json.load(f)
        for b in data.get("benchmarks", []):
            name = clean(b.get("run_name", b["name"]))
            if b.get("error_occurred"):
                runs[name] = (None, {"error": b.get("error_message", "")})
                continue
            if b.get("run_type") == "aggregate" or "real_time" not in b:
                continue
            seconds = b["real_time"] * UNIT[b.get("time_unit", "ns")]
            counters = {k: v for k, v in b.items() if k not in KNOWN_KEYS}
            if name not in runs or (runs[name][0] is not None and seconds < runs[name][0]):
                runs[name] = (seconds, counters)
    return runs


KNOWN_KEYS = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type",
    "repetitions", "repetition_index", "threads", "iterations", "real_time", "cpu_time",
    "time_unit", "aggregate_name", "aggregate_unit", "error_occurred", "error_message",
    "big_o", "rms", "complexity_n",
}


def clean(name):
    return re.sub(r"/(manual_time|real_time|iterations:\d+)", "", name)


def fmt_time(seconds):
    if seconds is None:
        return "error"
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def target_for(case, other):
    for pattern, side, limit in RATIO_TARGETS:
        if re.search(pattern, case) and side == other:
            return limit
    return None


def machine():
    cpu = platform.processor() or "unknown CPU"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    mem = ""
    try:
        with open("/proc/meminfo") as f:
            kb = int(f.readline().split()[1])
            mem = f"{kb / 1024 / 1024:.1f} GiB"
    except (OSError, ValueError, IndexError):
        pass
    load = ""
    try:
        load = " ".join(open("/proc/loadavg").read().split()[:3])
    except OSError:
        pass
    return f"{os.cpu_count()} CPUs ({cpu}), {mem} memory, load average {load}"


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    runs = load(sys.argv[1])
    print(f"Machine: {machine()}")
    print()
    rows = []
    used = set()

    # Comparisons within a case.
    cases = {}
    for name in runs:
        case, _, side = name.rpartition("/")
        cases.setdefault(case, {})[side] = name
    for case in sorted(cases):
        sides = cases[case]
        if "Quaerix" not in sides or len(sides) < 2:
            continue
        mine, counters = runs[sides["Quaerix"]]
        used.add(sides["Quaerix"])
        for side in sorted(s for s in sides if s != "Quaerix"):
            theirs, their_counters = runs[sides[side]]
            used.add(sides[side])
            ratio = mine / theirs if mine and theirs else None
            limit = target_for(case, side)
            verdict = ""
            if limit is not None and ratio is not None:
                verdict = ("met" if ratio <= limit else "missed") + (
                    f" (< {limit:g})" if limit == 1.0 else f" (<= {limit:g})")
            note = notes(case, counters, their_counters)
            rows.append((case, fmt_time(mine), side, fmt_time(theirs),
                         f"{ratio:.2f}" if ratio else "-", verdict, note))

    # Sizes 10, 100, 1000 of one benchmark.
    series = {}
    for name in runs:
        m = re.match(r"^(.*)/(10|100|1000)$", name)
        if m:
            series.setdefault(m.group(1), {})[int(m.group(2))] = name
    for base in sorted(series):
        sizes = series[base]
        times = {n: runs[sizes[n]][0] for n in sizes}
        for n in sizes:
            used.add(sizes[n])
        growth = []
        for a, b in ((10, 100), (100, 1000)):
            if times.get(a) and times.get(b):
                growth.append(f"x{times[b] / times[a]:.1f}")
        verdict = ""
        if base == "BM_OpenPanel" and times.get(100) and times.get(1000):
            g = times[1000] / times[100]
            ok = "met" if g <= ACTIVATION_GROWTH_LIMIT else "missed"
            verdict = f"{ok} (x{ACTIVATION_GROWTH_LIMIT:g} at most, 100 to 1,000: x{g:.2f})"
        if base == "FilterFile/Load" and times.get(1000):
            ms = times[1000] * 1e3
            verdict = f"1,000 fields {'met' if ms < FILTER_LOAD_LIMIT_MS else 'missed'} (< 100 ms)"
        rows.append((base, " / ".join(fmt_time(times.get(n)) for n in (10, 100, 1000)),
                     "10 / 100 / 1000 fields", "growth " + " ".join(growth), "", verdict, ""))

    for name in sorted(set(runs) - used):
        seconds, counters = runs[name]
        rows.append((name, fmt_time(seconds), "", "", "", "", counters.get("error", "")))

    header = ("benchmark", "Quaerix", "against", "baseline", "ratio", "target", "notes")
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
    line = lambda r: "| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |"
    print(line(header))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))
    return 0


def notes(case, mine, theirs):
    out = []
    if case.startswith(("SearchAgain/", "FirstSearch/")):
        if "reprepares" in mine or "reprepares" in theirs:
            out.append(f"re-prepares per search {mine.get('reprepares', 0):.2f} vs "
                       f"{theirs.get('reprepares', 0):.2f}")
        if "prepares" in mine:
            out.append(f"prepares/search {mine['prepares']:g}")
    if case.startswith("GridOpen/"):
        kb = mine.get("rss_growth_kb")
        their_kb = theirs.get("rss_growth_kb")
        if kb is not None:
            ok = "met" if kb < GRID_MEMORY_LIMIT_KB else "missed"
            out.append(f"peak memory growth {kb:.0f} kB vs {their_kb:.0f} kB ({ok}, < 5 MB)")
        if "rows_visible" in mine:
            out.append(f"rows on screen {mine['rows_visible']:.0f} vs "
                       f"{theirs.get('rows_visible', 0):.0f}, read {mine.get('rows_read', 0):.0f} "
                       f"vs {theirs.get('rows_read', 0):.0f}")
    return "; ".join(out)


if __name__ == "__main__":
    sys.exit(main())
