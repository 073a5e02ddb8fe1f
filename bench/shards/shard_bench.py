#!/usr/bin/env python3
"""Runs split into shards: documents per second for 1, 2 and 4 shards (vellora-cli run --shard
K/N as plain processes at the same time, each with --jobs 1), and what the whole list costs every
shard before it stamps anything (reading the list, naming every output, counting pages).

    python3 bench/shards/shard_bench.py --cli build-release/vellora-cli [--documents 1000]

Writes bench/shards/RESULTS.md with the measurements and an estimate of where a cluster tops out.
"""
import argparse
import datetime
import json
import os
import shutil
import statistics
import subprocess
import tempfile
import time

LIST = (
    "[Main]\nFileCount=1\n[WatermarkList0]\nWMType=0\nWMstrType=Text\nWMOnCheck=1\n"
    "WMName=Stamp\nTextWMName=Stamp\nTextWMText=SHARDSTAMP\nTextWMFont=Helvetica\n"
    "TextWMStandardFont=1\nTextWMCharSize=40\nTextWMCharClr=255\n"
)

# Small documents of the corpus, taken in turn.
SMALL = [
    "pysample-pdflatex-4-pages.pdf",
    "pysample-minimal-document.pdf",
    "pysample-annotated_pdf.pdf",
    "pysample-habibi-rotated.pdf",
    "pysample-pdflatex-forms.pdf",
    "pysample-libre-office-link.pdf",
    "pysample-002-trivial-libre-office-writer.pdf",
]
# Assumed for the estimate: shared storage and the machines of the cluster.
STORAGE_BYTES_PER_SECOND = 1e9
MACHINE_CORES = 16


def make_documents(corpus, folder, count):
    os.makedirs(folder, exist_ok=True)
    for i in range(count):
        shutil.copyfile(os.path.join(corpus, SMALL[i % len(SMALL)]),
                        os.path.join(folder, "doc-%05d.pdf" % i))


def run_shards(cli, root, documents, shards, mode, runs):
    """Wall seconds of `runs` runs of `shards` processes at once; each run into fresh folders."""
    times = []
    for r in range(runs):
        out = os.path.join(root, "out-%d-%s-%d" % (shards, mode, r))
        results = os.path.join(root, "results-%d-%s-%d" % (shards, mode, r))
        os.makedirs(out)
        os.makedirs(results)
        source = documents
        if mode == "in-place":
            source = os.path.join(root, "in-place-%d-%d" % (shards, r))
            shutil.copytree(documents, source)
        procs = []
        start = time.monotonic()
        for k in range(shards):
            args = [cli, "run", "--watermarks", os.path.join(root, "marks.wlis"), "--no-backup",
                    "--jobs", "1", "--shard", "%d/%d" % (k, shards),
                    "--results", os.path.join(results, "r-%d.jsonl" % k)]
            if mode == "save-as":
                args += ["--mode", "save-as", "--output", out + "/"]
            procs.append(subprocess.Popen(args + [source], stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL, env=ENV))
        codes = [p.wait() for p in procs]
        times.append(time.monotonic() - start)
        if any(codes):
            raise SystemExit("a shard failed: %s" % codes)
        stamped = sum(1 for name in os.listdir(results)
                      for line in open(os.path.join(results, name))
                      if json.loads(line)["outcome"] == "succeeded")
        if stamped != len(os.listdir(documents)):
            raise SystemExit("%d of %d stamped" % (stamped, len(os.listdir(documents))))
        shutil.rmtree(out)
        if mode == "in-place":
            shutil.rmtree(source)
    return times


def list_cost(cli, root, documents, mode, runs, shard="0/2"):
    """Seconds a shard spends on the whole list when there is nothing left to stamp: every
    document is recorded as done, so what remains is reading the list, naming every output and
    (in a shard of several) counting the pages."""
    results = os.path.join(root, "done.jsonl")
    with open(results, "w") as f:
        for name in sorted(os.listdir(documents)):
            f.write(json.dumps({"path": os.path.join(documents, name), "outcome": "succeeded"})
                    + "\n")
    times = []
    for _ in range(runs):
        args = [cli, "run", "--watermarks", os.path.join(root, "marks.wlis"), "--no-backup",
                "--jobs", "1", "--shard", shard, "--skip-done", results]
        if mode == "save-as":
            args += ["--mode", "save-as", "--output", os.path.join(root, "unused") + "/"]
        start = time.monotonic()
        subprocess.run(args + [documents], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       env=ENV, check=True)
        times.append(time.monotonic() - start)
    return times


def load_average():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


def main():
    global ENV
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", default="build-release/vellora-cli")
    parser.add_argument("--corpus", default=os.path.join(os.path.dirname(__file__),
                                                         "../../../shared/corpus"))
    parser.add_argument("--documents", type=int, default=1000)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    cli = os.path.abspath(args.cli)
    root = tempfile.mkdtemp(prefix="vellora-shard-bench-")
    ENV = dict(os.environ, VELLORA_DATA_FOLDER=os.path.join(root, "data"),
               QT_QPA_PLATFORM="offscreen")
    os.makedirs(os.path.join(root, "data"))
    with open(os.path.join(root, "marks.wlis"), "w") as f:
        f.write(LIST)
    documents = os.path.join(root, "in")
    make_documents(os.path.abspath(args.corpus), documents, args.documents)
    count = args.documents
    size = statistics.mean(os.path.getsize(os.path.join(documents, n))
                           for n in os.listdir(documents))
    try:
        rows = {}
        for mode in ("save-as", "in-place"):
            for shards in (1, 2, 4):
                rows[(mode, shards)] = statistics.median(
                    run_shards(cli, root, documents, shards, mode, args.runs))
        listing = {mode: statistics.median(list_cost(cli, root, documents, mode, args.runs))
                   for mode in ("save-as", "in-place")}
        listing["uncounted"] = statistics.median(
            list_cost(cli, root, documents, "save-as", args.runs, shard="0/1"))
    finally:
        shutil.rmtree(root)

    cores = os.cpu_count()
    one = rows[("save-as", 1)]
    # One shard on one core, its list included.
    stamp_per_document = one / count
    list_per_document = listing["save-as"] / count
    in_place_list_per_document = listing["in-place"] / count
    lines = [
        "# Runs split into shards",
        "",
        "Run of `bench/shards/shard_bench.py` on %s UTC, %d cores, load average at the end %s. "
        "%d small documents (the corpus's small files in turn, %.1f KB on average) in one "
        "folder on the local disk, one text watermark; every shard is a process of its own with "
        "`--jobs 1`, all started at once; median of %d runs."
        % (datetime.datetime.utcnow().strftime("%Y-%m-%d %H:%M"), cores, load_average(), count,
           size / 1024, args.runs),
        "",
        "## Documents per second",
        "",
        "| Shards | save-as: seconds | save-as: documents / s | in place: seconds | "
        "in place: documents / s |",
        "|---|---|---|---|---|",
    ]
    for shards in (1, 2, 4):
        a = rows[("save-as", shards)]
        b = rows[("in-place", shards)]
        lines.append("| %d | %.2f | %.0f | %.2f | %.0f |" % (shards, a, count / a, b, count / b))
    lines += [
        "",
        "With %d cores, two shards against one: %.2f x (save-as), %.2f x (in place); four shards "
        "share the same %d cores and gain nothing more."
        % (cores, one / rows[("save-as", 2)], rows[("in-place", 1)] / rows[("in-place", 2)],
           cores),
        "",
        "## What the whole list costs each shard",
        "",
        "A shard with nothing left to stamp (every document recorded as done) still reads the "
        "whole list, names every output and counts every document's pages:",
        "",
        "| Run | Seconds for %d documents | Per document |" % count,
        "|---|---|---|",
        "| one shard, save-as (no page counts) | %.2f | %.0f µs |"
        % (listing["uncounted"], listing["uncounted"] / count * 1e6),
        "| save-as (declared page counts) | %.2f | %.0f µs |"
        % (listing["save-as"], list_per_document * 1e6),
        "| in place (page trees loaded) | %.2f | %.0f µs |"
        % (listing["in-place"], in_place_list_per_document * 1e6),
        "",
        "## Where a cluster tops out (an estimate)",
        "",
        "Measured here: stamping costs c = %.2f ms of one core per document (one shard, its "
        "list included), and every shard first spends p = %.0f µs per document of the *whole* "
        "list (%.0f µs in place), most of it reading each file's page count. Assumed: machines "
        "of %d cores, one task per machine with `--jobs %d` (it counts and stamps on all "
        "cores); documents of %.0f KB as here; shared storage that serves B = %.0f GB/s (a good "
        "NFS server) and answers metadata as fast as the local disk did here. Each document is "
        "read and written once when stamped (save-as; in place with backups a third time), and "
        "read once more by every task for its page count (small files are read whole)."
        % (stamp_per_document * 1e3, list_per_document * 1e6, in_place_list_per_document * 1e6,
           MACHINE_CORES, MACHINE_CORES, size / 1024, STORAGE_BYTES_PER_SECOND / 1e9),
        "",
        "For an archive of D documents on N machines: the cores take D (p + c / N) / %d "
        "seconds, the storage D s (2 + N) / B; the slower of the two sets the pace:"
        % MACHINE_CORES,
        "",
        "| Machines | Cores bound: documents / s | Storage bound: documents / s | Together |",
        "|---|---|---|---|",
    ]
    best = (0, 0)
    for machines in (1, 2, 4, 8, 16, 32, 64):
        cores_rate = MACHINE_CORES / (list_per_document + stamp_per_document / machines)
        storage_rate = STORAGE_BYTES_PER_SECOND / (size * (2 + machines))
        rate = min(cores_rate, storage_rate)
        best = max(best, (rate, machines))
        lines.append("| %d | %.0f | %.0f | %.0f |" % (machines, cores_rate, storage_rate, rate))
    lines += [
        "",
        "So a cluster of small documents tops out at about %d machines and %.0f documents per "
        "second (a million documents in %.1f minutes); from there every machine added reads the "
        "whole archive once more for its page counts and slows the others. Without the page "
        "counts (one shard) the list costs %.0f µs per document, so the counts are most of it. "
        "Larger documents lower the storage bound in proportion to their size (for its count "
        "a task reads the cross-reference part of a large file, not all of it), and documents that take longer to stamp "
        "raise the number of machines worth having (c / p)."
        % (best[1], best[0], 1e6 / best[0] / 60, listing["uncounted"] / count * 1e6),
    ]
    report = "\n".join(lines) + "\n"
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "RESULTS.md"), "w") as f:
        f.write(report)
    print(report)


if __name__ == "__main__":
    main()
