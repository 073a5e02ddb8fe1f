#!/usr/bin/env python3
"""Hot directories: the time from a file's arrival to its stamped output, and the throughput of
a burst, measured on a real watcher (vellora-cli watch) and a real folder.

    python3 bench/hotdirs/hotdir_bench.py --cli build-release/vellora-cli [--corpus DIR]

Arrival is the moment the file is closed in the watched folder; the output counts once the
watcher reports it (one JSON line per file). The settle time (how long a file must stand still)
is part of every latency: it is measured at the default (1000 ms) and at 200 ms. Writes the
report to bench/hotdirs/RESULTS.md.
"""
import argparse
import datetime
import json
import os
import shutil
import statistics
import subprocess
import tempfile
import threading
import time

LIST = (
    "[Main]\nFileCount=1\n[WatermarkList0]\nWMType=0\nWMstrType=Text\nWMOnCheck=1\n"
    "WMName=Stamp\nTextWMName=Stamp\nTextWMText=HOTSTAMP\nTextWMFont=Helvetica\n"
    "TextWMStandardFont=1\nTextWMCharSize=40\nTextWMCharClr=255\n"
)


class Watcher:
    def __init__(self, cli, root, jobs, settle_ms):
        for sub in ("in", "out", "done", "data"):
            os.makedirs(os.path.join(root, sub), exist_ok=True)
        marks = os.path.join(root, "marks.wlis")
        with open(marks, "w") as f:
            f.write(LIST)
        env = dict(os.environ, VELLORA_DATA_FOLDER=os.path.join(root, "data"),
                   QT_QPA_PLATFORM="offscreen")
        self.root = root
        self.done = {}
        self.lock = threading.Lock()
        self.proc = subprocess.Popen(
            [cli, "watch", "--in", os.path.join(root, "in"), "--out", os.path.join(root, "out"),
             "--done", os.path.join(root, "done"), "--watermarks", marks, "--jobs", str(jobs),
             "--settle-ms", str(settle_ms), "--json"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        time.sleep(1.0)

    def _read(self):
        for line in self.proc.stdout:
            now = time.monotonic()
            event = json.loads(line)
            with self.lock:
                self.done[os.path.basename(event["file"])] = (now, event["outcome"])

    def wait_for(self, count, timeout):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            with self.lock:
                if len(self.done) >= count:
                    return True
            time.sleep(0.01)
        return False

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=60)


def drop(source, folder, name):
    target = os.path.join(folder, name)
    shutil.copyfile(source, target)
    return time.monotonic()


def percentile(values, p):
    ordered = sorted(values)
    k = max(0, min(len(ordered) - 1, round(p / 100 * (len(ordered) - 1))))
    return ordered[k]


def latency(cli, source, settle_ms, count, gap):
    root = tempfile.mkdtemp(prefix="hotdir-bench-")
    try:
        w = Watcher(cli, root, 1, settle_ms)
        arrived = {}
        for i in range(count):
            name = f"one-{i:04d}.pdf"
            arrived[name] = drop(source, os.path.join(root, "in"), name)
            time.sleep(gap)
        ok = w.wait_for(count, 120)
        w.stop()
        if not ok:
            raise SystemExit("the watcher did not stamp every file")
        lat = [w.done[n][0] - arrived[n] for n in arrived]
        return statistics.median(lat), percentile(lat, 99)
    finally:
        shutil.rmtree(root, ignore_errors=True)


def burst(cli, source, jobs, count):
    root = tempfile.mkdtemp(prefix="hotdir-bench-")
    try:
        w = Watcher(cli, root, jobs, 200)
        start = time.monotonic()
        for i in range(count):
            drop(source, os.path.join(root, "in"), f"burst-{i:05d}.pdf")
        ok = w.wait_for(count, 1800)
        end = max(t for t, _ in w.done.values())
        w.stop()
        if not ok:
            raise SystemExit("the watcher did not stamp every file of the burst")
        failed = sum(1 for _, outcome in w.done.values() if outcome != "succeeded")
        return count / (end - start), end - start, failed
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    repo = os.path.dirname(os.path.dirname(here))
    ap = argparse.ArgumentParser()
    ap.add_argument("--cli", default=os.path.join(repo, "build-release", "vellora-cli"))
    ap.add_argument("--corpus", default=os.path.join(repo, "..", "shared", "corpus"))
    ap.add_argument("--files", type=int, default=100, help="files for the latency runs")
    ap.add_argument("--burst", type=int, default=1000)
    args = ap.parse_args()
    source = os.path.join(args.corpus, "pysample-minimal-document.pdf")
    rows = []
    for settle in (1000, 200):
        med, p99 = latency(args.cli, source, settle, args.files, 0.25)
        rows.append(f"| one-page file, settle {settle} ms | {med * 1000:.0f} | {p99 * 1000:.0f} |")
    bursts = []
    for jobs in (1, 2):
        rate, seconds, failed = burst(args.cli, source, jobs, args.burst)
        bursts.append((jobs, rate, seconds, failed))
    load = os.getloadavg()
    lines = [
        "# Hot directories",
        "",
        f"Run of `bench/hotdirs/hotdir_bench.py` on {datetime.datetime.utcnow():%Y-%m-%d %H:%M} UTC,"
        f" {os.cpu_count()} cores, load average at the end {load[0]:.2f}. Arrival: the file is"
        " closed in the watched folder; done: the watcher reports the stamped output (its JSON line)."
        " Files: the corpus's one-page pdfTeX document, a text watermark.",
        "",
        f"## From arrival to stamped output ({args.files} files, one every 250 ms, --jobs 1)",
        "",
        "| Files | Median ms | 99th percentile ms |",
        "|---|---|---|",
        *rows,
        "",
        "The settle time is the floor: a file is taken only once it has stood still that long and",
        "no program has it open for writing.",
        "",
        f"## A burst of {args.burst} files dropped at once (settle 200 ms)",
        "",
        "| --jobs | Files / s | Seconds from the first drop to the last output | Failed |",
        "|---|---|---|---|",
        *[f"| {j} | {r:.1f} | {s:.1f} | {f} |" for j, r, s, f in bursts],
        "",
        f"--jobs 2 against --jobs 1: {bursts[1][1] / bursts[0][1]:.2f} x.",
        "",
    ]
    report = "\n".join(lines)
    with open(os.path.join(here, "RESULTS.md"), "w") as f:
        f.write(report)
    print(report)


if __name__ == "__main__":
    main()
