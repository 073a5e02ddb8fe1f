#!/usr/bin/env python3
"""Figures that a busy machine moves little: CPU seconds (user + system), page faults and peak
resident memory of each run, from the kernel's accounting of the finished process (wait4), with
the load average beside them. For the rows of bench.py when its clock times are noise.

    /usr/bin/python3 -B bench/cpu_figures.py --cli build-release/vellora-cli \\
        --cli-system-malloc build-release/vellora-cli-system-malloc [--runs 3] [--out FILE.md]

Uses the documents and lists bench.py made under bench/work (run bench/run-bench.sh once)."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench  # noqa: E402  (the rows' commands and the allocators)


def measure(cmd, outdir, runs):
    """Median CPU s, median wall s, median minor faults and the largest peak RSS (MiB) of `runs`
    runs; the output folder is emptied before each."""
    cpu, wall, faults, rss = [], [], [], []
    for _ in range(runs):
        shutil.rmtree(outdir, ignore_errors=True)
        os.makedirs(outdir)
        start = time.monotonic()
        p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(p.pid, 0)
        wall.append(time.monotonic() - start)
        if os.waitstatus_to_exitcode(status) != 0:
            raise SystemExit(f"failed (exit {os.waitstatus_to_exitcode(status)}): {' '.join(cmd)}")
        cpu.append(usage.ru_utime + usage.ru_stime)
        faults.append(usage.ru_minflt)
        rss.append(usage.ru_maxrss / 1024)
    return statistics.median(cpu), statistics.median(wall), statistics.median(faults), max(rss)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cli", required=True)
    ap.add_argument("--cli-system-malloc", required=True)
    ap.add_argument("--work", default=os.path.join(bench.HERE, "work"))
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--out", default="")
    args = ap.parse_args()
    os.environ["HOME"] = os.path.join(args.work, "home")
    docs, lists = os.path.join(args.work, "docs"), os.path.join(args.work, "lists")
    out = os.path.join(args.work, "cpu-out")
    peers = os.path.join(bench.HERE, "peers")
    text, five = os.path.join(lists, "text-standard.wlis"), os.path.join(lists, "all-five.wlis")
    small = os.path.join(docs, "small")
    small_inputs = sorted(os.path.join(small, f) for f in os.listdir(small))

    rows = []
    for key, name in bench.DOCUMENTS:
        doc = os.path.join(docs, name)
        rows.append((name, "qpdf rewrite", ["qpdf", doc, os.path.join(out, "q.pdf")]))
        rows.append((name, "PyMuPDF insert_text",
                     ["/usr/bin/python3", os.path.join(peers, "fitz_insert_text.py"), doc,
                      os.path.join(out, "f.pdf")]))
        rows.append((name, "vellora text (linked allocator)", bench.vellora_run(args.cli, text, out, [doc], 1)))
        rows.append((name, "vellora all five kinds (linked allocator)",
                     bench.vellora_run(args.cli, five, out, [doc], 1)))
        for alloc, env in bench.ALLOCATORS:
            rows.append((name, f"vellora text, {alloc}",
                         bench.vellora_run(args.cli_system_malloc, text, out, [doc], 1, env)))
    for jobs in (1, 2):
        rows.append(("500 documents", f"vellora text --jobs {jobs} (linked allocator)",
                     bench.vellora_run(args.cli, text, out, small_inputs, jobs)))
        for alloc, env in bench.ALLOCATORS:
            rows.append(("500 documents", f"vellora text --jobs {jobs}, {alloc}",
                         bench.vellora_run(args.cli_system_malloc, text, out, small_inputs, jobs, env)))

    lines = [f"Measured {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}, {args.runs} runs a row "
             "(median CPU, wall and faults; largest peak RSS).", "",
             "| Document | Run | CPU s | Wall s | Minor faults | Peak RSS MiB | Load (1 min) |",
             "|---|---|---|---|---|---|---|"]
    for where, label, cmd in rows:
        cpu, wall, faults, rss = measure(cmd, out, args.runs)
        line = (f"| {where} | {label} | {cpu:.3f} | {wall:.3f} | {faults:,.0f} | {rss:.0f} | "
                f"{os.getloadavg()[0]:.2f} |")
        print(line, flush=True)
        lines.append(line)
    shutil.rmtree(out, ignore_errors=True)
    if args.out:
        with open(args.out, "w") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
