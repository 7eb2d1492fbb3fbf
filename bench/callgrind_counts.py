#!/usr/bin/env python3
"""Counts the instructions of one iteration of every benchmark with callgrind.

usage: callgrind_counts.py RESULTS_DIR PROGRAM...

For each benchmark that the timing run wrote to RESULTS_DIR/<program>.json, the program
runs under valgrind --tool=callgrind at two fixed iteration counts
($QUAERIX_BENCH_ITERATIONS) with only that benchmark selected; the difference of the two
instruction counts divided by the difference of the iterations is the figure, so that
the set-up, the first search and whatever else runs once fall out. Collection is on only
inside the benchmarks' measured scopes (TMeasured, --collect-atstart=no), so the count
covers the steps the time covers; a benchmark without such a scope is counted whole.

Writes RESULTS_DIR/callgrind.json: {benchmark: {"instructions": per iteration,
"iterations": [low, high]}}. Instruction counts do not move with the machine's load.
"""
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
# At most this many programs under callgrind at once (the machine is shared).
WORKERS = int(os.environ.get("QUAERIX_CALLGRIND_JOBS", "4"))


def clean(name):
    return re.sub(r"/(manual_time|real_time|iterations:\d+)", "", name)


def timed_benchmarks(json_file):
    """clean name -> fastest seconds per iteration in the timing run."""
    with open(json_file) as f:
        data = json.load(f)
    out = {}
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate" or b.get("error_occurred") or "real_time" not in b:
            continue
        name = clean(b.get("run_name", b["name"]))
        seconds = b["real_time"] * UNIT[b.get("time_unit", "ns")]
        out[name] = min(seconds, out.get(name, seconds))
    return out


def iteration_counts(seconds):
    """Two iteration counts, fewer for slower benchmarks (callgrind runs ~50x slower)."""
    if seconds < 100e-6:
        return 10, 40
    if seconds < 2e-3:
        return 4, 12
    if seconds < 30e-3:
        return 2, 5
    return 1, 3


def collected(program, name, iterations, at_start, scratch):
    env = dict(os.environ, QUAERIX_BENCH_ITERATIONS=str(iterations))
    pattern = "^" + re.escape(name) + r"(/(manual_time|real_time|iterations:[0-9]+))*$"
    out_file = os.path.join(scratch, "callgrind.out")
    cmd = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out_file}",
           f"--collect-atstart={'yes' if at_start else 'no'}", program,
           f"--benchmark_filter={pattern}", "--benchmark_repetitions=1"]
    run = subprocess.run(cmd, env=env, capture_output=True, text=True)
    m = re.search(r"Collected\s*:\s*(\d+)", run.stderr)
    if run.returncode != 0 or m is None:
        raise RuntimeError(f"{name}: callgrind failed\n{run.stderr[-2000:]}")
    if "ERROR OCCURRED" in run.stdout or "error_occurred" in run.stdout:
        raise RuntimeError(f"{name}: the benchmark reported an error\n{run.stdout[-1000:]}")
    return int(m.group(1))


def count(program, name, seconds):
    low, high = iteration_counts(seconds)
    scratch = tempfile.mkdtemp(prefix="quaerix-callgrind-")
    try:
        at_start = False
        a = collected(program, name, low, at_start, scratch)
        b = collected(program, name, high, at_start, scratch)
        if a == 0 and b == 0:  # no measured scope: count the whole program
            at_start = True
            a = collected(program, name, low, at_start, scratch)
            b = collected(program, name, high, at_start, scratch)
        return name, {"instructions": (b - a) / (high - low), "iterations": [low, high],
                      "whole_program": at_start}
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    results = sys.argv[1]
    if shutil.which("valgrind") is None:
        print("valgrind is missing: no instruction counts", file=sys.stderr)
        return 1
    jobs = []
    for program in sys.argv[2:]:
        json_file = os.path.join(results, os.path.basename(program) + ".json")
        if not os.path.exists(json_file):
            continue
        for name, seconds in timed_benchmarks(json_file).items():
            jobs.append((program, name, seconds))
    counts = {}
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=WORKERS) as pool:
        futures = [pool.submit(count, *job) for job in jobs]
        for future in concurrent.futures.as_completed(futures):
            try:
                name, figures = future.result()
            except RuntimeError as e:
                print(e, file=sys.stderr)
                failed += 1
                continue
            counts[name] = figures
            print(f"  {name}: {figures['instructions']:,.0f} instructions per iteration")
    with open(os.path.join(results, "callgrind.json"), "w") as f:
        json.dump(counts, f, indent=1, sort_keys=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
