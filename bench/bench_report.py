#!/usr/bin/env python3
"""Reads the JSON files the benchmark programs wrote and prints one table.

usage: bench_report.py RESULTS_DIR

Benchmarks named <case>/<side> are compared within their case: the "Quaerix" side against
each other side (Plain, PlainStable, PlainRange, QtSqlModel; on a server PlainLibpq,
PlainLibpqRange, QtPsqlModel). Two ratios are shown: of the times (the
fastest repetition of each side) and of the instructions per iteration that callgrind
counted (RESULTS_DIR/callgrind.json, from callgrind_counts.py). Targets are judged on the
instructions, which the machine's load does not move; on the times where there is no
count. Benchmarks whose last name part is a number of fields (10, 100, 1000, ...) are
shown with their growth from one size to the next (x10 for ten times the size is linear).
"""
import json
import os
import platform
import re
import sys

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

# Ratio targets: (case, other side) -> highest ratio allowed. Every plain program opens its
# connection as the DAO opens its own; "Plain" lets SQLite recompile a LIKE for a new
# pattern (counted), as a program written for SQLite alone would.
RATIO_TARGETS = [
    (r"^SearchAgain/", "Plain", 1.05),
    (r"^FirstSearch/", "Plain", 1.15),
    # A prefix against the careful program's own range on the NOCASE index (PlainRange);
    # the LIKE rows beside it (Plain, PlainStable) show SQLite's own LIKE, with no target.
    (r"^StartsWith/Selective$", "PlainRange", 1.2),
    (r"^StartsWith/NoMatch/", "PlainRange", 1.5),
    (r"^Equal/Text$", "Plain", 1.10),
    # The list of suggestions, from the keystroke to the list shown, against a careful
    # program's one seek per value on the same index.
    (r"^Suggest/", "Plain", 1.5),
    (r"^LookupActivation$", "Plain", 1.3),
    (r"^LookupActivationQt$", "Plain", 1.5),
    (r"^GridOpen/", "QtSqlModel", 1.0),
    # The widgets' rows model in a host's own view, against QSqlQueryModel in the same view.
    (r"^RowsModel/", "QtSqlModel", 1.0),
    # On a PostgreSQL server: plain libpq, and Qt's model over its QPSQL driver, which the
    # grid must beat twenty times over to the first screen.
    (r"^PgSearchAgain/", "PlainLibpq", 1.10),
    (r"^PgStartsWith/Selective$", "PlainLibpqRange", 1.5),
    (r"^PgStartsWith/NoMatch/", "PlainLibpqRange", 1.5),
    (r"^PgLookupActivation$", "PlainLibpq", 1.5),
    # The list of suggestions on a server, against a careful libpq program's walk of the
    # same index in one prepared statement.
    (r"^PgSuggest/", "PlainLibpqWalk", 1.5),
    (r"^PgGridOpen/", "QtPsqlModel", 0.05),
]
# A search for a pattern that starts with a star must be no slower than it was before the
# starting-with searches used the index: the panel's figures then (same machine and build
# type, 2026-12-24), instructions per search and time.
LEADING_BEFORE = {"instructions": 6.14e6, "seconds": 499e-6}
# The search for a prefix that matches nothing must not follow the table's size: from
# 100,000 to 1,000,000 parts at most this growth (linear would be x10).
NO_MATCH_GROWTH_LIMIT = 1.5
# The same on a server, in time (the server's work is not counted): at most x1.1; and the
# lists of suggestions on a server, each of its cases.
PG_NO_MATCH_GROWTH_LIMIT = 1.1
PG_SUGGEST_CASES = ["PgSuggest/Selective", "PgSuggest/Broad", "PgSuggest/NoMatch"]
# Growth targets of the series: (benchmark, from size, to size, highest growth, judged on).
# The activation's target is in time (its instructions grow x9.9: what it misses is the
# memory's); the others are judged on the instructions, x10 being linear.
SERIES_TARGETS = [
    ("BM_OpenPanel", 100, 1000, 11.0, "time"),
    ("FilterFile/Load", 1000, 10000, 11.0, "instructions"),
    ("BM_AddFieldsInCode", 1000, 10000, 11.0, "instructions"),
]
GRID_MEMORY_LIMIT_KB = 5 * 1024
FILTER_LOAD_LIMIT_MS = 100.0

KNOWN_KEYS = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type",
    "repetitions", "repetition_index", "threads", "iterations", "real_time", "cpu_time",
    "time_unit", "aggregate_name", "aggregate_unit", "error_occurred", "error_message",
    "big_o", "rms", "complexity_n",
}


def clean(name):
    return re.sub(r"/(manual_time|real_time|iterations:\d+)", "", name)


def load(results_dir):
    """name -> (seconds per iteration, counters): the fastest repetition of each benchmark.

    On a shared machine interference only ever adds time, so the fastest of the
    interleaved repetitions is the closest to what the code costs; both sides of a
    comparison are taken the same way."""
    runs = {}
    for file in sorted(os.listdir(results_dir)):
        if not file.endswith(".json") or file == "callgrind.json":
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


def load_counts(results_dir):
    path = os.path.join(results_dir, "callgrind.json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        return {k: v["instructions"] for k, v in json.load(f).items()}


def fmt_time(seconds):
    if seconds is None:
        return "error"
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def fmt_count(n):
    if n is None:
        return "-"
    if n >= 10e6:
        return f"{n / 1e6:,.1f}M"
    if n >= 10e3:
        return f"{n / 1e3:,.1f}k"
    return f"{n:,.0f}"


def ratio(a, b):
    return a / b if a and b else None


def fmt_ratio(r):
    return f"{r:.2f}" if r is not None else "-"


def target_for(case, other):
    for pattern, side, limit in RATIO_TARGETS:
        if re.search(pattern, case) and side == other:
            return limit
    return None


def judged(value, limit, on, strict=False):
    ok = value < limit if strict else value <= limit
    sign = "<" if strict else "<="
    return f"{'met' if ok else 'missed'} ({on} {sign} {limit:g})"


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


def comparisons(runs, counts, used):
    rows = []
    cases = {}
    for name in runs:
        case, _, side = name.rpartition("/")
        cases.setdefault(case, {})[side] = name
    for case in sorted(cases):
        sides = cases[case]
        if "Quaerix" not in sides or len(sides) < 2:
            continue
        mine, counters = runs[sides["Quaerix"]]
        my_count = counts.get(sides["Quaerix"])
        used.add(sides["Quaerix"])
        for side in sorted(s for s in sides if s != "Quaerix"):
            theirs, their_counters = runs[sides[side]]
            their_count = counts.get(sides[side])
            used.add(sides[side])
            time_ratio = ratio(mine, theirs)
            count_ratio = ratio(my_count, their_count)
            limit = target_for(case, side)
            verdict = ""
            if limit is not None:
                strict = limit == 1.0
                if count_ratio is not None:
                    verdict = judged(count_ratio, limit, "instructions", strict)
                elif time_ratio is not None:
                    verdict = judged(time_ratio, limit, "time", strict)
            if case == "StartsWith/Leading" and side == "Plain":
                verdict = leading_verdict(mine, my_count)
            rows.append((case, side, fmt_time(mine), fmt_time(theirs), fmt_ratio(time_ratio),
                         fmt_count(my_count), fmt_count(their_count), fmt_ratio(count_ratio),
                         verdict, notes(case, counters, their_counters)))
    return rows


def leading_verdict(seconds, count):
    before = LEADING_BEFORE
    if before["instructions"] and count:
        return judged(count / before["instructions"], 1.0, "instructions against before", False)
    if before["seconds"] and seconds:
        return judged(seconds / before["seconds"], 1.0, "time against before", False)
    return ""


def no_match_growth(runs, counts, case="StartsWith/NoMatch", limit=NO_MATCH_GROWTH_LIMIT,
                    what="the panel's search"):
    small = case + "/rows:100000/Quaerix"
    large = case + "/rows:1000000/Quaerix"
    if small not in runs or large not in runs:
        return None
    time_growth = ratio(runs[large][0], runs[small][0])
    count_growth = ratio(counts.get(large), counts.get(small))
    verdict = ""
    if count_growth is not None:
        verdict = judged(count_growth, limit, "growth in instructions")
    elif time_growth is not None:
        verdict = judged(time_growth, limit, "growth in time")
    return (case, "100,000 / 1,000,000 parts",
            f"{fmt_time(runs[small][0])} / {fmt_time(runs[large][0])}",
            "", "x" + fmt_ratio(time_growth),
            f"{fmt_count(counts.get(small))} / {fmt_count(counts.get(large))}", "",
            "x" + fmt_ratio(count_growth), verdict, what + ", 1,000,000 against 100,000")


def series(runs, counts, used):
    rows = []
    groups = {}
    for name in runs:
        m = re.match(r"^(.*)/(\d+)$", name)
        if m and not m.group(1).endswith(("rows:", "Quaerix", "Plain")):
            groups.setdefault(m.group(1), {})[int(m.group(2))] = name
    for base in sorted(groups):
        sizes = groups[base]
        for n in sizes:
            used.add(sizes[n])
        ordered = sorted(sizes)
        times = {n: runs[sizes[n]][0] for n in ordered}
        cnt = {n: counts.get(sizes[n]) for n in ordered}
        time_growth = []
        count_growth = []
        for a, b in zip(ordered, ordered[1:]):
            time_growth.append("x" + fmt_ratio(ratio(times[b], times[a])))
            count_growth.append("x" + fmt_ratio(ratio(cnt[b], cnt[a])))
        verdicts = []
        for name, lo, hi, limit, on in SERIES_TARGETS:
            if name != base or lo not in sizes or hi not in sizes:
                continue
            g = ratio(times[hi], times[lo]) if on == "time" else ratio(cnt[hi], cnt[lo])
            if g is not None:
                verdicts.append(f"{lo:,} to {hi:,}: x{g:.2f}, " + judged(g, limit, on))
        if base == "FilterFile/Load" and times.get(1000):
            ms = times[1000] * 1e3
            verdicts.append(f"1,000 fields {'met' if ms < FILTER_LOAD_LIMIT_MS else 'missed'} "
                            "(< 100 ms)")
        rows.append((base, " / ".join(f"{n:,}" for n in ordered) + " fields",
                     " / ".join(fmt_time(times[n]) for n in ordered), "",
                     " ".join(time_growth), " / ".join(fmt_count(cnt[n]) for n in ordered), "",
                     " ".join(count_growth), "; ".join(verdicts), ""))
    return rows


def notes(case, mine, theirs):
    out = []
    if "reprepares" in mine or "reprepares" in theirs:
        out.append(f"re-prepares per search {mine.get('reprepares', 0):.2f} vs "
                   f"{theirs.get('reprepares', 0):.2f}")
    if "prepares" in mine:
        out.append(f"prepares/search {mine['prepares']:g}")
    if "matches" in theirs:
        out.append(f"rows matching {theirs['matches']:.0f}")
    if "client_cpu_ms" in mine and case.startswith("Pg"):
        out.append(f"client CPU {fmt_time(mine['client_cpu_ms'] / 1e3)} vs "
                   f"{fmt_time(theirs.get('client_cpu_ms', 0) / 1e3)}")
    if case.startswith(("GridOpen/", "PgGridOpen/", "RowsModel/")):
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


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    runs = load(sys.argv[1])
    counts = load_counts(sys.argv[1])
    print(f"Machine: {machine()}")
    print()
    used = set()
    rows = comparisons(runs, counts, used)
    growths = [no_match_growth(runs, counts),
               no_match_growth(runs, counts, "PgStartsWith/NoMatch", PG_NO_MATCH_GROWTH_LIMIT)]
    growths += [no_match_growth(runs, counts, case, PG_NO_MATCH_GROWTH_LIMIT, "the panel's list")
                for case in PG_SUGGEST_CASES]
    for growth in growths:
        if growth:
            rows.append(growth)
    rows += series(runs, counts, used)
    for name in sorted(set(runs) - used):
        seconds, counters = runs[name]
        rows.append((name, "", fmt_time(seconds), "", "", fmt_count(counts.get(name)), "", "",
                     "", counters.get("error", "")))

    header = ("benchmark", "against", "Quaerix", "baseline", "time ratio", "Quaerix instr.",
              "baseline instr.", "instr. ratio", "target", "notes")
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
    line = lambda r: "| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |"
    print(line(header))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))
    return 0


if __name__ == "__main__":
    sys.exit(main())
