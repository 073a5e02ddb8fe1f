#!/usr/bin/env python3
"""Turns the collected figures of a benchmark run into the Markdown report.

Usage on its own (re-render a finished run): report.py work/results/results.json [RESULTS.md]
"""
import json
import sys

PEERS = ["qpdf overlay", "pdftk stamp", "PyMuPDF insert_text", "PyMuPDF show_pdf_page"]
MIB = 1024.0


def by_name(rows):
    return {r["name"]: r for r in rows}


def ratio(a, b):
    return f"{a / b:.2f}" if a and b else "-"


def growth(row):
    if not row["in_bytes"] or not row["out_bytes"]:
        return "-"
    return f"{(row['out_bytes'] / row['in_bytes'] - 1) * 100:+.1f} %"


def mem(row):
    return f"{row['mem_kb'] / MIB:.0f}" if row["mem_kb"] else "-"


def table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "|".join("---" for _ in header) + "|"]
    lines += ["| " + " | ".join(r) + " |" for r in rows]
    return lines


def big_table(big):
    names = by_name(big)
    floor = names["qpdf rewrite"]
    header = (["Run", "Median s", "± σ", "CPU s", "× qpdf rewrite", "× cp"] + [f"× {p}" for p in PEERS] +
              ["Output vs input", "Peak RSS MiB", "RSS × qpdf rewrite", "Output check"])
    rows = []
    for r in big:
        rows.append([r["name"], f"{r['median']:.3f}", f"{r['stddev']:.3f}", f"{r['cpu']:.3f}",
                     ratio(r["median"], floor["median"]), ratio(r["median"], names["cp"]["median"])] +
                    [ratio(r["median"], names[p]["median"]) for p in PEERS] +
                    [growth(r), mem(r), ratio(r["mem_kb"], floor["mem_kb"]), r["check"]])
    return table(header, rows)


def folder_table(folder):
    names = by_name(folder)
    floor = folder[0]
    one = names.get("vellora text, --jobs 1")
    header = ["Run", "Median s", "± σ", "CPU s", "× floor", "Speed-up over --jobs 1", "Output vs input", "Peak RSS MiB",
              "Output check"]
    rows = []
    for r in folder:
        rows.append([r["name"], f"{r['median']:.3f}", f"{r['stddev']:.3f}", f"{r['cpu']:.3f}",
                     ratio(r["median"], floor["median"]), ratio(one["median"], r["median"]) if one else "-", growth(r), mem(r), r["check"]])
    return table(header, rows)


def verdict(ok):
    return "yes" if ok else "**no**"


def targets(data):
    big = by_name(data["big"])
    folder = by_name(data["folder"])
    floor = big["qpdf rewrite"]
    text = big.get("vellora text, standard font")
    if text is None:
        return [f"The vellora rows are missing from this run, so no target can be judged: {data['note'] or '?'}."]
    rows = []
    fastest = min((big[p] for p in PEERS), key=lambda r: r["median"])
    rows.append(["One text watermark on every page faster than every peer",
                 f"{text['median']:.3f} s against {fastest['name']} {fastest['median']:.3f} s "
                 f"({text['median'] / fastest['median']:.2f} ×)", verdict(text["median"] < fastest["median"])])
    rows.append(["One text watermark ≤ 1.3 × qpdf rewrite", f"{text['median'] / floor['median']:.2f} ×",
                 verdict(text["median"] <= 1.3 * floor["median"])])
    five = big.get("vellora all five kinds")
    if five:
        rows.append(["All five kinds ≤ 2 × qpdf rewrite", f"{five['median'] / floor['median']:.2f} ×",
                     verdict(five["median"] <= 2 * floor["median"])])
    ours = [r for r in data["big"] + data["folder"] if r["role"] == "vellora"]
    # Read on the large document: on one-page files the fixed cost of a font dictionary dominates.
    sized = [r for r in data["big"] if r["role"] == "vellora" and r["in_bytes"] and r["out_bytes"]]
    if sized:
        worst = max(sized, key=lambda r: r["out_bytes"] / r["in_bytes"])
        rows.append(["Output size ≤ input + 2 % (large document)", f"largest: {worst['name']} {growth(worst)}",
                     verdict(worst["out_bytes"] <= 1.02 * worst["in_bytes"])])
    measured = [r for r in data["big"] if r["role"] == "vellora" and r["mem_kb"]]
    if measured and floor["mem_kb"]:
        worst = max(measured, key=lambda r: r["mem_kb"])
        rows.append(["Peak memory ≤ 1.5 × qpdf rewrite",
                     f"largest: {worst['name']} {worst['mem_kb'] / floor['mem_kb']:.2f} × "
                     f"({mem(worst)} MiB against {mem(floor)} MiB)",
                     verdict(worst["mem_kb"] <= 1.5 * floor["mem_kb"])])
    one, two = folder.get("vellora text, --jobs 1"), folder.get("vellora text, --jobs 2")
    if one and two:
        rows.append([f"{data['small_count']} documents: --jobs 2 ≥ 1.7 × faster than --jobs 1",
                     f"{one['median'] / two['median']:.2f} ×", verdict(one["median"] >= 1.7 * two["median"])])
    bad = [r["name"] for r in ours if r["check"] != "ok"]
    rows.append(["Every vellora output passes qpdf --check with its page count",
                 "all ok" if not bad else "failed: " + ", ".join(bad), verdict(not bad)])
    return table(["Target", "Measured", "Met"], rows)


def render(data):
    m = data["machine"]
    load = float(m["Load average at start"].split()[0])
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
    if load > 0.5:
        out += ["", f"The machine was not idle when the run started (load average {load:.2f}): other work "
                "shared its cores, so the times are noisy and the ratios matter more than the seconds."]
    out += ["", f"## One document of {data['pages']:,} pages ({data['big_bytes'] / 1e6:.1f} MB, no two pages "
            "share content)", ""]
    out += big_table(data["big"])
    out += ["", f"## A folder of {data['small_count']} small documents (one text watermark, standard font)", ""]
    out += folder_table(data["folder"])
    out += ["", "## Targets", ""]
    out += targets(data)
    out += ["", "What the profile of these runs shows, and what is proposed: bench/PROFILE.md.", "",
            "What each row runs:", "",
            "- cp, qpdf rewrite: the floor, copying the file and rewriting it with qpdf unchanged.",
            "- qpdf library, text stamp: bench/floor/text_stamp_floor.cpp, the least a text stamp on every page "
            "costs through the qpdf library (shared font and graphics state, one small stream per page, streams "
            "passed through): the yardstick for vellora's writer.",
            "- qpdf overlay: `qpdf IN --overlay STAMP --repeat=1 -- OUT`; pdftk stamp: `pdftk IN stamp STAMP "
            "output OUT`; STAMP is one page with the text watermark (60 pt Helvetica, blue, 45°, 50 % opaque).",
            "- PyMuPDF insert_text: the same text with the page number, rotated and translucent, on every page; "
            "PyMuPDF show_pdf_page: the stamp page drawn over every page; both saved with compression "
            "(bench/peers/). PyMuPDF 1.21 writes the rotation of insert_text as `cm` inside BT/ET, which "
            "MuPDF draws and poppler does not; the work timed is the same.",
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
