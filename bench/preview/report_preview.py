#!/usr/bin/env python3
"""Turns the preview benchmark's JSON into the "Previews" section of bench/RESULTS.md.

    report_preview.py RESULTS.json RESULTS.md

The section sits between two markers; it replaces an earlier one and goes to the end of the file
otherwise, so the other sections stay as they are.
"""
import datetime
import json
import os
import subprocess
import sys

BEGIN = "<!-- preview bench: begin -->"
END = "<!-- preview bench: end -->"

DOCUMENTS = [
    ("one-page", "one-page document (LibreOffice Writer)"),
    ("2000-pages", "the bench's 2,000-page document"),
    ("book", "books/freeculture.pdf (352 pages)"),
    ("30-MB", "a 3,200-page document of about 30 MB"),
]
KINDS = [("text", "text"), ("date-time", "date/time"), ("image", "image"),
         ("pdf-page", "PDF page"), ("shape", "shape")]


def medians(results):
    """run name (without the iteration and repetition suffixes) -> median aggregate."""
    found = {}
    for b in results["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        name = b["run_name"].split("/iterations:")[0]
        found[name] = b
    return found


def ms(entry):
    return entry["real_time"] if entry else None


def cpu(entry):
    return entry.get("CPU ms") if entry else None


def fmt(value, digits=1):
    return "–" if value is None else f"{value:.{digits}f}"


def section(results):
    m = medians(results)
    context = results["context"]
    commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True,
                            text=True).stdout.strip() or "?"
    load = " ".join(f"{x:.2f}" for x in os.getloadavg())
    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    lines = [BEGIN, "## Previews", "",
             f"Fresh run of `bench/preview/run-preview-bench.sh` on {when} at commit {commit} "
             f"(Release build, {context.get('num_cpus', '?')} cores, load average {load} when it "
             "ended). Every time is the median, in milliseconds, of single requests made through "
             "`PreviewService` as the window makes them, from the request to the picture arriving "
             "by queued signal, for a 400 x 566 pane; the document's file is in the system's "
             "cache. CPU is the processor time the process spent on a request (both threads): on "
             "a busy machine the clock time is mostly waiting for a core, the CPU time is the "
             "work. A tick toggles one of five watermarks (one of each kind) on a document whose "
             "page 1 is in memory; a first show forgets the pages in memory first. \"Read\" is "
             "what the process read from files (/proc/self/io), against a whole load of the "
             "document as a run loads it.", "",
             "| Document | File MB | Tick ms | Tick CPU ms | First show ms | First show CPU ms "
             "| Read at first show MB | Whole load ms | Read by a whole load MB |",
             "|---|---|---|---|---|---|---|---|---|"]
    for key, label in DOCUMENTS:
        first = m.get(f"FirstShow/{key}")
        whole = m.get(f"WholeLoad/{key}")
        tick = m.get(f"Tick/{key}")
        lines.append(
            f"| {label} | {fmt(first and first.get('file MB'))} | {fmt(ms(tick))} "
            f"| {fmt(cpu(tick))} | {fmt(ms(first))} | {fmt(cpu(first))} "
            f"| {fmt(first and first.get('MB read'), 2)} | {fmt(ms(whole))} "
            f"| {fmt(whole and whole.get('MB read'), 2)} |")
    lines += ["", "| Editor preview on the blank page | Median ms | CPU ms |", "|---|---|---|"]
    for key, label in KINDS:
        editor = m.get(f"Editor/{key}")
        lines.append(f"| {label} | {fmt(ms(editor))} | {fmt(cpu(editor))} |")

    def verdict(value, limit):
        return "–" if value is None else ("yes" if value <= limit else "**no**")

    def target(label, entry, limit):
        clock, work = ms(entry), cpu(entry)
        return (f"| {label} | {fmt(clock)} ms ({fmt(work)} ms CPU) | {verdict(clock, limit)} "
                f"| {verdict(work, limit)} |")

    editors = [m.get(f"Editor/{k}") for k, _ in KINDS]
    slowest = max((e for e in editors if e), key=lambda e: e["real_time"], default=None)
    lines += ["", "| Target | Measured: median (its CPU) | Met by the clock | Met by the CPU time |",
              "|---|---|---|---|",
              target("Tick on the 2,000-page document ≤ 60 ms", m.get("Tick/2000-pages"), 60),
              target("Tick on a one-page document ≤ 60 ms", m.get("Tick/one-page"), 60),
              target("First show of a 30 MB document ≤ 300 ms", m.get("FirstShow/30-MB"), 300),
              target("Editor preview of each kind ≤ 30 ms (the slowest kind)", slowest, 30),
              END]
    return "\n".join(lines) + "\n"


def main():
    with open(sys.argv[1]) as f:
        results = json.load(f)
    path = sys.argv[2]
    text = open(path).read() if os.path.exists(path) else "# Benchmark results\n"
    new = section(results)
    if BEGIN in text and END in text:
        head, rest = text.split(BEGIN, 1)
        tail = rest.split(END, 1)[1].lstrip("\n")
        text = head + new + ("\n" + tail if tail else "")
    else:
        text = text.rstrip("\n") + "\n\n" + new
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write(text)
    os.replace(tmp, path)


if __name__ == "__main__":
    main()
