#!/usr/bin/env python3
"""Turns the collected figures of a benchmark run into the Markdown report.

Usage on its own (re-render a finished run): report.py work/results/results.json [RESULTS.md]
"""
import json
import sys

PEERS = ["qpdf overlay", "pdftk stamp", "PyMuPDF insert_text", "PyMuPDF insert_text, incremental",
         "PyMuPDF show_pdf_page"]
# Opens the file and reads the page count at the page tree's root.
OPEN_FLOOR = "qpdf --show-npages"
# Opens the file and reads every page's dictionary: the floor of any tool built on qpdf that
# changes every page.
PAGE_WALK = "qpdf library, page-tree walk"
# The saves of PyMuPDF a stamp's time and memory are held against.
FITZ_SAVES = ["PyMuPDF insert_text", "PyMuPDF insert_text, incremental"]
MIB = 1024.0
# Above this load average (one minute) other work shared the cores while a section was timed.
BUSY_LOAD = 1.0

DOCUMENT_TITLES = {
    "big": "A bundle of {pages:,} pages ({mb:.1f} MB) made by PyMuPDF from the small corpus files: no two pages "
           "share content, few objects per page, no object streams",
    "book": "A real book of {pages:,} pages ({mb:.1f} MB): copies of the corpus's book with links, figures and a "
            "running line on every page, about {per_page:.0f} objects per page, most of them in object streams",
    "repeated-book": "The corpus's book as its typesetter wrote it, copied whole by qpdf, one copy after another, "
                     "to {pages:,} pages ({mb:.1f} MB): about {per_page:.1f} objects per page, no object streams, no "
                     "copy sharing an object with another",
}


def by_name(rows):
    return {r["name"]: r for r in rows}


def ratio(a, b):
    return f"{a / b:.2f}" if a and b else "-"


def spread(row):
    # hyperfine gives no standard deviation for a single run.
    return "-" if row["stddev"] is None else f"{row['stddev']:.3f}"


def growth_value(row):
    if not row["in_bytes"] or not row["out_bytes"]:
        return None
    return (row["out_bytes"] / row["in_bytes"] - 1) * 100


def growth(row):
    g = growth_value(row)
    return "-" if g is None else f"{g:+.1f} %"


def growth_bytes(row):
    """Output size - input size: what a run adds to the file (or, below 0, what it leaves out)."""
    if not row["in_bytes"] or not row["out_bytes"]:
        return "-"
    return f"{row['out_bytes'] - row['in_bytes']:+,}"


def per_unit_ms(row, units):
    return f"{row['median'] * 1000 / units:.4f}" if units else "-"


def mem(row):
    return f"{row['mem_kb'] / MIB:.0f}" if row["mem_kb"] else "-"


def table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "|".join("---" for _ in header) + "|"]
    lines += ["| " + " | ".join(r) + " |" for r in rows]
    return lines


def document_table(doc):
    rows = doc["rows"]
    names = by_name(rows)
    floor = names["qpdf rewrite"]
    opened = names.get(OPEN_FLOOR)
    walk = names.get(PAGE_WALK)
    fitz = names.get("PyMuPDF insert_text")
    header = (["Run", "Median s", "± σ", "CPU s", "ms / page", "ms / object", f"× {OPEN_FLOOR}", f"× {PAGE_WALK}",
               "× qpdf rewrite"] +
              [f"× {p}" for p in PEERS] +
              ["Output vs input", "Output growth bytes", "Peak RSS MiB", "RSS × qpdf rewrite",
               "RSS × PyMuPDF insert_text", "Output check"])
    out = []
    for r in rows:
        out.append([r["name"], f"{r['median']:.3f}", spread(r), f"{r['cpu']:.3f}",
                    per_unit_ms(r, doc["pages"]), per_unit_ms(r, doc.get("objects")),
                    ratio(r["median"], opened["median"]) if opened else "-",
                    ratio(r["median"], walk["median"]) if walk else "-", ratio(r["median"], floor["median"])] +
                   [ratio(r["median"], names[p]["median"]) if p in names else "-" for p in PEERS] +
                   [growth(r), growth_bytes(r), mem(r), ratio(r["mem_kb"], floor["mem_kb"]),
                    ratio(r["mem_kb"], fitz["mem_kb"]) if fitz else "-", r["check"]])
    return table(header, out)


def folder_table(folder):
    names = by_name(folder)
    floor = folder[0]
    one = names.get("vellora text, --jobs 1")
    header = ["Run", "Median s", "± σ", "CPU s", "× floor", "Speed-up over --jobs 1", "Output vs input",
              "Output growth bytes", "Peak RSS MiB", "Output check"]
    rows = []
    for r in folder:
        rows.append([r["name"], f"{r['median']:.3f}", spread(r), f"{r['cpu']:.3f}",
                     ratio(r["median"], floor["median"]), ratio(one["median"], r["median"]) if one else "-", growth(r),
                     growth_bytes(r), mem(r), r["check"]])
    return table(header, rows)


def cell(row):
    return f"{row['median']:.3f} s, {row['cpu']:.3f} CPU s, {mem(row)} MiB"


def allocator_names(rows):
    seen = []
    for r in rows:
        if r["extra"]["allocator"] not in seen:
            seen.append(r["extra"]["allocator"])
    return seen


def allocator_table(rows, shipped, shipped_name):
    """One row per watermark list, one column per allocator; the last column is the shipped binary."""
    allocators = allocator_names(rows)
    labels = []
    for r in rows:
        if r["extra"]["label"] not in labels:
            labels.append(r["extra"]["label"])
    cells = {(r["extra"]["label"], r["extra"]["allocator"]): r for r in rows}
    shipped_rows = by_name(shipped)
    out = []
    for label in labels:
        line = [label] + [cell(cells[(label, a)]) if (label, a) in cells else "-" for a in allocators]
        own = shipped_rows.get("vellora " + label)
        line.append(cell(own) if own else "-")
        out.append(line)
    return table(["Watermarks"] + allocators + [shipped_name], out)


def folder_allocator_table(rows, shipped, shipped_name):
    allocators = allocator_names(rows)
    cells = {(r["extra"]["jobs"], r["extra"]["allocator"]): r for r in rows}
    shipped_rows = {r["extra"].get("jobs"): r for r in shipped if r["role"] == "vellora"}
    out = []
    for jobs in (1, 2):
        line = [f"--jobs {jobs}"] + [cell(cells[(jobs, a)]) if (jobs, a) in cells else "-" for a in allocators]
        line.append(cell(shipped_rows[jobs]) if jobs in shipped_rows else "-")
        out.append(line)
    speedups = []
    for a in allocators:
        one, two = cells.get((1, a)), cells.get((2, a))
        speedups.append(f"{one['median'] / two['median']:.2f} ×" if one and two else "-")
    one, two = shipped_rows.get(1), shipped_rows.get(2)
    speedups.append(f"{one['median'] / two['median']:.2f} ×" if one and two else "-")
    out.append(["Speed-up of --jobs 2"] + speedups)
    return table(["Run"] + allocators + [shipped_name], out)


def verdict(ok):
    return "yes" if ok else "**no**"


def appended_save_targets(key, names, text):
    """One text watermark against PyMuPDF's saves and the page-tree walk of qpdf, on the books."""
    saves = [names[n] for n in FITZ_SAVES if n in names]
    if key == "big" or not saves:
        return []
    faster = min(saves, key=lambda r: r["median"])
    rows = [[f"{key}.pdf: one text watermark ≤ 0.3 × PyMuPDF's faster save",
             f"{text['median']:.3f} s against {faster['name']} {faster['median']:.3f} s "
             f"({text['median'] / faster['median']:.2f} ×)", verdict(text["median"] <= 0.3 * faster["median"])]]
    measured = [r for r in saves if r["mem_kb"]]
    if measured and text["mem_kb"]:
        smaller = min(measured, key=lambda r: r["mem_kb"])
        rows.append([f"{key}.pdf: one text watermark's peak memory ≤ PyMuPDF's smaller peak",
                     f"{mem(text)} MiB against {smaller['name']} {mem(smaller)} MiB",
                     verdict(text["mem_kb"] <= smaller["mem_kb"])])
    walk = names.get(PAGE_WALK)
    if walk:
        memory = f", memory {ratio(text['mem_kb'], walk['mem_kb'])} ×" if walk["mem_kb"] else ""
        rows.append([f"{key}.pdf: one text watermark ≤ 2 × {PAGE_WALK} (aim)",
                     f"time {text['median'] / walk['median']:.2f} ×{memory} "
                     f"({walk['median']:.3f} s, {mem(walk)} MiB)", verdict(text["median"] <= 2 * walk["median"])])
    return rows


def targets(data):
    docs = data["documents"]
    folder = by_name(data["folder"])
    rows = []
    for key, doc in docs.items():
        names = by_name(doc["rows"])
        floor = names["qpdf rewrite"]
        text = names.get("vellora text, standard font")
        if text is None:
            return [f"The vellora rows are missing from this run, so no target can be judged: {data['note'] or '?'}."]
        peers = [names[p] for p in PEERS if p in names]
        fastest = min(peers, key=lambda r: r["median"])
        rows.append([f"{key}.pdf: one text watermark faster than every peer",
                     f"{text['median']:.3f} s against {fastest['name']} {fastest['median']:.3f} s "
                     f"({text['median'] / fastest['median']:.2f} ×)", verdict(text["median"] < fastest["median"])])
        rows.append([f"{key}.pdf: one text watermark ≤ 1.0 × qpdf rewrite", f"{text['median'] / floor['median']:.2f} ×",
                     verdict(text["median"] <= floor["median"])])
        five = names.get("vellora all five kinds")
        if five:
            rows.append([f"{key}.pdf: all five kinds ≤ 1.3 × qpdf rewrite", f"{five['median'] / floor['median']:.2f} ×",
                         verdict(five["median"] <= 1.3 * floor["median"])])
        ours = [r for r in doc["rows"] if r["role"] == "vellora" and r["mem_kb"]]
        if ours and floor["mem_kb"]:
            worst = max(ours, key=lambda r: r["mem_kb"])
            rows.append([f"{key}.pdf: peak memory ≤ 1.2 × qpdf rewrite",
                         f"largest: {worst['name']} {worst['mem_kb'] / floor['mem_kb']:.2f} × "
                         f"({mem(worst)} MiB against {mem(floor)} MiB)",
                         verdict(worst["mem_kb"] <= 1.2 * floor["mem_kb"])])
            fitz = names.get("PyMuPDF insert_text")
            if key == "book" and fitz and fitz["mem_kb"]:
                rows.append([f"{key}.pdf: peak memory ≤ 2 × PyMuPDF insert_text",
                             f"largest: {worst['name']} {worst['mem_kb'] / fitz['mem_kb']:.2f} × "
                             f"({mem(worst)} MiB against {mem(fitz)} MiB)",
                             verdict(worst["mem_kb"] <= 2 * fitz["mem_kb"])])
        rows += appended_save_targets(key, names, text)
        sized = [p for p in peers if growth_value(p) is not None]
        if sized and growth_value(text) is not None:
            least = min(sized, key=growth_value)
            widest = max((r for r in doc["rows"] if r["role"] == "vellora" and growth_value(r) is not None),
                         key=growth_value)
            rows.append([f"{key}.pdf: output growth of one text watermark ≤ the least of any peer",
                         f"{growth(text)} against {least['name']} {growth(least)} (all five kinds: {growth(widest)})",
                         verdict(growth_value(text) <= growth_value(least))])
    one, two = folder.get("vellora text, --jobs 1"), folder.get("vellora text, --jobs 2")
    if one and two:
        same = data.get("jobs_outputs")
        rows.append([f"{data['small_count']} documents: --jobs 2 ≥ 1.7 × faster than --jobs 1, outputs identical",
                     f"{one['median'] / two['median']:.2f} × (CPU s {one['cpu']:.2f} and {two['cpu']:.2f}); "
                     f"outputs: {same or 'not compared'}",
                     verdict(one["median"] >= 1.7 * two["median"] and same == "identical")])
    ours = [r for d in docs.values() for r in d["rows"] if r["role"] == "vellora"]
    ours += [r for r in data["folder"] if r["role"] == "vellora"]
    bad = [r["name"] for r in ours if r["check"] != "ok"]
    rows.append(["Every vellora output passes qpdf --check with its page count",
                 "all ok" if not bad else "failed: " + ", ".join(bad), verdict(not bad)])
    return table(["Target", "Measured", "Met"], rows)


def load_lines(data):
    loads = data.get("loads", [])
    if not loads:
        return []
    busy = [entry for entry in loads if max(entry["before"], entry["after"]) > BUSY_LOAD]
    out = ["", "## Load of the machine while measuring", "",
           "One-minute load average before and after each timed section; above "
           f"{BUSY_LOAD:.0f} other work shared the two cores, and wall-clock times are then noisier than CPU "
           "times.", ""]
    out += table(["Section", "Load before", "Load after", "Machine"],
                 [[e["section"], f"{e['before']:.2f}", f"{e['after']:.2f}",
                   "busy" if e in busy else "quiet"] for e in loads])
    if busy:
        out += ["", f"The machine was busy during {len(busy)} of {len(loads)} sections: read the ratios and the "
                "CPU seconds rather than the seconds of wall-clock time there."]
    return out


def document_title(key, doc):
    title = DOCUMENT_TITLES.get(key, key)
    objects = doc.get("objects")
    return title.format(pages=doc["pages"], mb=doc["bytes"] / 1e6,
                        per_page=(objects / doc["pages"]) if objects else 17)


def render(data):
    m = data["machine"]
    shipped_name = f"shipped vellora-cli ({m.get('Allocator of vellora-cli', '?')})"
    out = [
        "# Benchmark results",
        "",
        f"Fresh run of `bench/run-bench.sh` on {data['date']} at commit {data['commit']}. Times are hyperfine "
        f"medians of {data['runs']} runs (pdftk: 3) after one warm-up (whole process, start to exit); peak memory is the "
        "maximum resident set size of one run under `/usr/bin/time -v`; every output was checked with "
        "`qpdf --check` and its page count. Ratios are this row's time divided by the named row's time, "
        "so below 1 is faster. CPU s is the mean user + system time of a run: on a busy machine it is steadier "
        "than the wall-clock median.",
        "",
        "## Machine",
        "",
    ]
    out += table(["", ""], [[k, v] for k, v in m.items()])
    out += load_lines(data)
    for key, doc in data["documents"].items():
        out += ["", f"## {key}.pdf: {document_title(key, doc)}", ""]
        out += document_table(doc)
    out += ["", f"## A folder of {data['small_count']} small documents (one text watermark, standard font)", ""]
    out += folder_table(data["folder"])
    if data.get("jobs_outputs"):
        out += ["", f"Outputs of --jobs 2 against --jobs 1, byte for byte apart from the file identifier that every "
                f"save renews: {data['jobs_outputs']}."]
    out += ["", "## Allocators", ""]
    if data.get("allocator_note"):
        out += [f"Not compared in this run: {data['allocator_note']}."]
    else:
        out += ["The same code (vellora-cli-system-malloc, built without an allocator of its own) under each "
                "allocator: glibc as it is; glibc tuned as mallopt(M_ARENA_MAX, 1) and mallopt(M_TOP_PAD, 32 MiB) "
                "would tune it (set through GLIBC_TUNABLES); jemalloc and mimalloc from their Debian packages through "
                "LD_PRELOAD. The last column is the shipped vellora-cli, which links its allocator. Each cell: "
                "median wall-clock s, CPU s, peak RSS MiB."]
        for key, doc in data["documents"].items():
            if doc.get("allocators"):
                out += ["", f"### {key}.pdf", ""]
                out += allocator_table(doc["allocators"], doc["rows"], shipped_name)
        if data.get("folder_allocators"):
            out += ["", f"### The folder of {data['small_count']} documents", ""]
            out += folder_allocator_table(data["folder_allocators"], data["folder"], shipped_name)
    out += ["", "## Targets", ""]
    out += targets(data)
    out += ["", "What the profile of these runs shows: bench/PROFILE.md.", "",
            "What each row runs:", "",
            "- cp, qpdf rewrite: the floor, copying the file and rewriting it with qpdf unchanged; qpdf --show-npages: "
            "opening the file and reading the page count at the root of its page tree; qpdf library, page-tree "
            "walk: bench/floor/page_walk_floor.cpp, opening the file and reading every page's dictionary "
            "(qpdf reads the whole object stream a page lies in), the least any tool built on qpdf that changes "
            "every page costs.",
            "- qpdf library, text stamp: bench/floor/text_stamp_floor.cpp, the least a text stamp on every page "
            "costs through the qpdf library (shared font and graphics state, one small stream per page, streams "
            "passed through): the yardstick for vellora's writer.",
            "- qpdf overlay: `qpdf IN --overlay STAMP --repeat=1 -- OUT`; pdftk stamp: `pdftk IN stamp STAMP "
            "output OUT`; STAMP is one page with the text watermark (60 pt Helvetica, blue, 45°, 50 % opaque).",
            "- PyMuPDF insert_text: the same text with the page number, rotated and translucent, on every page; "
            "PyMuPDF show_pdf_page: the stamp page drawn over every page; both saved with compression "
            "(bench/peers/), without object streams. PyMuPDF insert_text, incremental: the same text, saved as an "
            "update appended to a copy of the input (`saveIncr()`; the copy is timed too). PyMuPDF 1.21 writes the "
            "rotation of insert_text as `cm` inside BT/ET, which MuPDF draws and poppler does not; the work timed is "
            "the same.",
            "- ms / page and ms / object: the median divided by the document's pages and by the objects of its "
            "cross-reference table (`qpdf --show-xref`); output growth bytes: output size minus input size.",
            "- vellora: `vellora-cli run --mode save-as` with the lists of bench/make_lists.py: the text with "
            "\"%PageNumber%\" in Helvetica (standard font) or DejaVu Sans (embedded subset), a JPEG picture, "
            "the stamp page stretched over the page, and all five kinds at once (text, date/time, picture, "
            "stamp page, rectangle).",
            ""]
    return "\n".join(out)


def main():
    with open(sys.argv[1]) as f:
        text = render(json.load(f))
    if len(sys.argv) > 2:
        with open(sys.argv[2], "w") as f:
            f.write(text)
    else:
        print(text)


if __name__ == "__main__":
    main()
