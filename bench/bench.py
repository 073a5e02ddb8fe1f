#!/usr/bin/env python3
"""Runs the whole benchmark: makes the documents and watermark lists, times every tool with
hyperfine, measures peak memory and output size, checks every output, compares allocators, and
writes the report.

Run through run-bench.sh, which installs the tools and builds vellora-cli first.
"""
import argparse
import json
import os
import platform
import re
import shlex
import shutil
import subprocess
import sys
import time
from dataclasses import dataclass, field

import make_docs
import make_lists
import report

HERE = os.path.dirname(os.path.abspath(__file__))

# The documents every row runs on: (key, file name). report.py describes them.
DOCUMENTS = [("big", "big.pdf"), ("book", "book.pdf"), ("repeated-book", "repeated-book.pdf")]

VELLORA_LISTS = [("text, standard font", "text-standard"), ("text, subset font", "text-subset"),
                 ("image", "image"), ("PDF page", "pdf-page"), ("all five kinds", "all-five")]

# Allocators compared on the same code (vellora-cli-system-malloc), by environment only.
# "glibc, tuned" is what mallopt(M_ARENA_MAX, 1) and mallopt(M_TOP_PAD, 32 MiB) at start-up would
# set: one arena for every thread (the worker reuses what the main thread freed) and fewer, larger
# steps when the heap grows.
LIBDIR = "/usr/lib/x86_64-linux-gnu"
ALLOCATORS = [
    ("glibc", {}),
    ("glibc, tuned", {"GLIBC_TUNABLES": "glibc.malloc.arena_max=1:glibc.malloc.top_pad=33554432"}),
    ("jemalloc", {"LD_PRELOAD": f"{LIBDIR}/libjemalloc.so.2"}),
    ("mimalloc", {"LD_PRELOAD": f"{LIBDIR}/libmimalloc.so.2"}),
]


@dataclass
class Case:
    name: str  # shown in the tables and given to hyperfine; unique within one hyperfine call
    role: str  # "floor", "peer", "reference", "vellora" or "allocator"
    argv: list
    outputs: str  # a file or a folder the run writes; None for a run that writes nothing
    inputs: str  # the file or folder it reads
    pages: int = 0  # pages each output must have (0: compare with its input file by file)
    mem_kb: int = 0
    out_bytes: int = 0
    in_bytes: int = 0
    check: str = "-"
    extra: dict = field(default_factory=dict)


def sh(argv):
    return " ".join(shlex.quote(a) for a in argv)


def tree_bytes(path):
    if os.path.isfile(path):
        return os.path.getsize(path)
    total = 0
    for root, _, files in os.walk(path):
        total += sum(os.path.getsize(os.path.join(root, f)) for f in files if f.lower().endswith(".pdf"))
    return total


def pdf_files(path):
    if os.path.isfile(path):
        return [path]
    return sorted(os.path.join(path, f) for f in os.listdir(path) if f.lower().endswith(".pdf"))


def page_count(path):
    r = subprocess.run(["qpdf", "--show-npages", path], capture_output=True, text=True)
    return int(r.stdout.strip()) if r.returncode in (0, 3) and r.stdout.strip().isdigit() else -1


def object_counts(path):
    """Objects in the file's cross-reference table, and how many of them sit in object streams."""
    r = subprocess.run(["qpdf", "--show-xref", path], capture_output=True, text=True)
    lines = r.stdout.splitlines()
    return len(lines), sum(1 for line in lines if "compressed;" in line and "uncompressed" not in line)


def check_outputs(case):
    """qpdf --check on every output and the page count against the input: a fast run that writes
    a broken or short file must not look like a win."""
    outs = pdf_files(case.outputs)
    ins = pdf_files(case.inputs)
    if not outs:
        return "no output"
    if len(outs) != len(ins):
        return f"{len(outs)} of {len(ins)} files"
    for out, src in zip(outs, ins):
        r = subprocess.run(["qpdf", "--check", out], capture_output=True, text=True)
        if r.returncode not in (0, 3):  # 3: warnings only
            return f"qpdf --check failed: {os.path.basename(out)}"
        want = case.pages or page_count(src)
        if page_count(out) != want:
            return f"page count differs: {os.path.basename(out)}"
    return "ok"


# The second half of a file identifier changes with every save by design; everything else of two
# runs over the same input must be the same byte for byte.
FILE_ID = re.compile(rb"(/ID\s*\[\s*<[0-9A-Fa-f]*>\s*<)([0-9A-Fa-f]*)(>)")


def same_outputs(folder_a, folder_b):
    """None when both folders hold the same files with the same bytes (file identifiers aside),
    else the first difference."""
    a, b = pdf_files(folder_a), pdf_files(folder_b)
    if [os.path.basename(p) for p in a] != [os.path.basename(p) for p in b]:
        return "different file names"
    for x, y in zip(a, b):
        with open(x, "rb") as fx, open(y, "rb") as fy:
            dx, dy = (FILE_ID.sub(lambda m: m.group(1) + b"0" * len(m.group(2)) + m.group(3), f.read())
                      for f in (fx, fy))
        if dx != dy:
            return f"{os.path.basename(x)} differs"
    return None


def clear_outputs(case):
    if case.outputs is None:
        return
    if os.path.isdir(case.outputs):
        shutil.rmtree(case.outputs)
        os.makedirs(case.outputs)
    elif os.path.exists(case.outputs):
        os.remove(case.outputs)


def slug(text):
    return re.sub(r"[^A-Za-z0-9]+", "-", text).strip("-")


def measure_memory(case, results):
    log = os.path.join(results, "time-" + slug(case.name) + ".txt")
    clear_outputs(case)
    r = subprocess.run(["/usr/bin/time", "-v", "-o", log] + case.argv, capture_output=True, text=True)
    if r.returncode != 0:
        case.check = f"exit {r.returncode}: {(r.stderr or r.stdout).strip().splitlines()[-1:] or ''}"
        return
    with open(log) as f:
        m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", f.read())
    case.mem_kb = int(m.group(1)) if m else 0
    case.in_bytes = tree_bytes(case.inputs)
    if case.outputs is None:
        return
    case.out_bytes = tree_bytes(case.outputs)
    # The allocator rows run the code of the vellora rows, whose outputs are checked.
    case.check = check_outputs(case) if case.role != "allocator" else "-"


def load_average():
    return round(os.getloadavg()[0], 2)


def hyperfine(cases, runs, json_path, loads, section):
    """Times the cases; records the machine's load average before and after, since a busy
    machine moves wall-clock times far more than CPU times."""
    cmd = ["hyperfine", "--warmup", "1", "--runs", str(runs), "--export-json", json_path, "--style", "basic"]
    for c in cases:
        # Every tool writes a fresh file: no run gains from overwriting the output of the last one.
        if c.outputs is None:
            cmd += ["--prepare", "true"]
        elif c.outputs.endswith(".pdf"):
            cmd += ["--prepare", sh(["rm", "-f", c.outputs])]
        else:
            cmd += ["--prepare", sh(["rm", "-rf", c.outputs]) + " && " + sh(["mkdir", "-p", c.outputs])]
    for c in cases:
        cmd += ["-n", c.name, sh(c.argv)]
    before = load_average()
    subprocess.run(cmd, check=True)
    loads.append({"section": section, "before": before, "after": load_average()})
    with open(json_path) as f:
        return {r["command"]: r for r in json.load(f)["results"]}


def timed(case, times):
    t = times[case.name]
    return dict(vars(case), median=t["median"], stddev=t["stddev"], cpu=t["user"] + t["system"])


def probe_vellora(cli, work, lists, docs):
    """Returns None when `vellora-cli run` works on a small document, else why not."""
    if not cli or not os.access(cli, os.X_OK):
        return f"vellora-cli not found ({cli})"
    out = os.path.join(work, "out", "probe")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    argv = vellora_run(cli, os.path.join(lists, "text-standard.wlis"), out, [os.path.join(docs, "small", "doc-0001.pdf")], 1)
    r = subprocess.run(argv, capture_output=True, text=True)
    if r.returncode != 0 or not pdf_files(out):
        msg = (r.stderr or r.stdout).strip().splitlines()
        return f"`vellora-cli run` does not work yet (exit {r.returncode}: {msg[-1] if msg else 'no output'})"
    return None


def vellora_run(cli, wlis, outdir, inputs, jobs, env=None):
    # The trailing "/" makes --output a folder: each document keeps its own name there.
    # --settings LIST: the list holds no settings section, so the run uses the default settings.
    prefix = ["env"] + [f"{k}={v}" for k, v in env.items()] if env else []
    return prefix + [cli, "run", "--watermarks", wlis, "--settings", wlis, "--no-backup", "--mode", "save-as",
                     "--output", outdir.rstrip("/") + "/", "--jobs", str(jobs)] + inputs


def linked_allocator(cli):
    """The allocator a binary links ahead of the C library, as ldd lists it."""
    try:
        out = subprocess.run(["ldd", cli], capture_output=True, text=True).stdout
    except OSError:
        return "?"
    for name in ("mimalloc", "jemalloc", "tcmalloc"):
        if f"lib{name}" in out:
            return f"{name} (linked)"
    return "glibc"


def build_floor(work):
    """Compiles the qpdf-library yardsticks: {program name: path}, empty when the compiler or
    libqpdf-dev is missing."""
    built = {}
    for name in ("text_stamp_floor", "page_walk_floor"):
        exe = os.path.join(work, "bin", name)
        os.makedirs(os.path.dirname(exe), exist_ok=True)
        try:
            flags = subprocess.run(["pkg-config", "--cflags", "--libs", "libqpdf"], capture_output=True, text=True,
                                   check=True).stdout.split()
            subprocess.run(["g++", "-std=c++20", "-O2", os.path.join(HERE, "floor", name + ".cpp"), *flags,
                            "-o", exe], check=True)
        except (OSError, subprocess.CalledProcessError) as e:
            print(f"== no qpdf-library yardstick {name}: {e}", flush=True)
            continue
        built[name] = exe
    return built


def machine_info():
    cpu = "unknown"
    try:
        out = subprocess.run(["lscpu"], capture_output=True, text=True).stdout
        m = re.search(r"Model name:\s*(.+)", out)
        cpu = m.group(1).strip() if m else cpu
    except OSError:
        pass
    with open("/proc/meminfo") as f:
        mem_kb = int(re.search(r"MemTotal:\s+(\d+)", f.read()).group(1))
    osname = platform.platform()
    try:
        with open("/etc/os-release") as f:
            osname = re.search(r'PRETTY_NAME="([^"]+)"', f.read()).group(1)
    except (OSError, AttributeError):
        pass

    def version(argv, pattern=r"(\d+\.\d+(\.\d+)?)"):
        try:
            r = subprocess.run(argv, capture_output=True, text=True)
            m = re.search(pattern, r.stdout + r.stderr)
            return m.group(1) if m else "?"
        except OSError:
            return "missing"

    import fitz
    return {
        "CPU": cpu,
        "Cores": str(os.cpu_count()),
        "RAM": f"{mem_kb / 1024 / 1024:.1f} GiB",
        "OS": f"{osname}, kernel {platform.release()}",
        "Load average at start": " ".join(f"{x:.2f}" for x in os.getloadavg()),
        "Tools": (f"qpdf {version(['qpdf', '--version'])}, pdftk {version(['pdftk', '--version'])}, "
                  f"PyMuPDF {fitz.VersionBind}, hyperfine {version(['hyperfine', '--version'])}"),
    }


def kept_sections(path):
    """Sections other scripts keep in RESULTS.md between their markers (bench/preview's)."""
    try:
        with open(path) as f:
            old = f.read()
    except OSError:
        return ""
    begin, end = "<!-- preview bench: begin -->", "<!-- preview bench: end -->"
    if begin not in old or end not in old:
        return ""
    return "\n" + begin + old.split(begin, 1)[1].split(end, 1)[0] + end + "\n"


def git_commit():
    r = subprocess.run(["git", "-C", HERE, "rev-parse", "--short", "HEAD"], capture_output=True, text=True)
    return r.stdout.strip() or "?"


def document_cases(key, doc, stamp, out, floors, pages):
    """The floor, the peers and the yardstick on one document."""
    py = sys.executable
    peers = os.path.join(HERE, "peers")
    o = lambda name: os.path.join(out, f"{key}-{name}")  # noqa: E731
    cases = [
        # Opens the file and reads its page tree, nothing more: the least any qpdf-based tool costs.
        Case("qpdf --show-npages", "floor", ["qpdf", "--show-npages", doc], None, doc, pages),
    ]
    if "page_walk_floor" in floors:
        cases.append(Case(report.PAGE_WALK, "floor", [floors["page_walk_floor"], doc], None, doc, pages))
    cases += [
        Case("cp", "floor", ["cp", doc, o("cp.pdf")], o("cp.pdf"), doc, pages),
        Case("qpdf rewrite", "floor", ["qpdf", doc, o("qpdf.pdf")], o("qpdf.pdf"), doc, pages),
        Case("qpdf overlay", "peer", ["qpdf", doc, "--overlay", stamp, "--repeat=1", "--", o("qpdf-overlay.pdf")],
             o("qpdf-overlay.pdf"), doc, pages),
        Case("pdftk stamp", "peer", ["pdftk", doc, "stamp", stamp, "output", o("pdftk.pdf")], o("pdftk.pdf"), doc,
             pages),
        Case("PyMuPDF insert_text", "peer", [py, os.path.join(peers, "fitz_insert_text.py"), doc, o("fitz-text.pdf")],
             o("fitz-text.pdf"), doc, pages),
        Case("PyMuPDF insert_text, incremental", "peer",
             [py, os.path.join(peers, "fitz_insert_text_incremental.py"), doc, o("fitz-text-incr.pdf")],
             o("fitz-text-incr.pdf"), doc, pages),
        Case("PyMuPDF show_pdf_page", "peer",
             [py, os.path.join(peers, "fitz_show_pdf_page.py"), doc, stamp, o("fitz-page.pdf")],
             o("fitz-page.pdf"), doc, pages),
    ]
    if "text_stamp_floor" in floors:
        cases.append(Case("qpdf library, text stamp", "reference",
                          [floors["text_stamp_floor"], doc, o("floor-text.pdf")],
                          o("floor-text.pdf"), doc, pages))
    return cases


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--corpus", required=True)
    ap.add_argument("--cli", default="")
    ap.add_argument("--cli-system-malloc", default="",
                    help="vellora-cli built with the C library's allocator, for the allocator table")
    ap.add_argument("--work", default=os.path.join(HERE, "work"))
    ap.add_argument("--results-md", default=os.path.join(HERE, "RESULTS.md"))
    ap.add_argument("--runs", type=int, default=int(os.environ.get("BENCH_RUNS", "5")))
    ap.add_argument("--pages", type=int, default=2000)
    ap.add_argument("--small", type=int, default=500)
    ap.add_argument("--no-allocators", action="store_true", help="skip the comparison of allocators")
    ap.add_argument("--smoke", action="store_true",
                    help="a check that every row runs: small documents, one timed run, no allocators, "
                         "the report in work/results/RESULTS-smoke.md")
    args = ap.parse_args()
    if args.smoke:
        args.pages, args.small, args.runs, args.no_allocators = 60, 20, 1, True
        args.results_md = os.path.join(os.path.abspath(args.work), "results", "RESULTS-smoke.md")

    started = time.time()
    machine = machine_info()
    loads = []
    work = os.path.abspath(args.work)
    docs, lists, out, results = (os.path.join(work, d) for d in ("docs", "lists", "out", "results"))
    for d in (docs, lists, out, results):
        os.makedirs(d, exist_ok=True)
    # A home of its own: the settings in the user's own data folder (page scaling, page ranges,
    # backups) must not change what is measured.
    home = os.path.join(work, "home")
    os.makedirs(home, exist_ok=True)
    os.environ["HOME"] = home
    os.environ.pop("XDG_DOCUMENTS_DIR", None)
    os.environ.pop("XDG_CONFIG_HOME", None)

    print("== making documents", flush=True)
    paths = {key: os.path.join(docs, name) for key, name in DOCUMENTS}
    small = os.path.join(docs, "small")
    stamp = os.path.join(docs, "stamp.pdf")
    shutil.rmtree(small, ignore_errors=True)
    pages = {"big": make_docs.make_big(args.corpus, paths["big"], args.pages),
             "book": make_docs.make_book(args.corpus, paths["book"], args.pages),
             "repeated-book": make_docs.make_repeated_book(args.corpus, paths["repeated-book"], args.pages)}
    make_docs.make_small(args.corpus, small, args.small)
    make_docs.make_stamp(stamp)
    make_lists.write_all(lists, os.path.join(args.corpus, "pysample-image.jpg"), stamp)
    for key, path in paths.items():
        print(f"{os.path.basename(path)}: {pages[key]} pages, {os.path.getsize(path) / 1e6:.1f} MB", flush=True)
    print(f"small/: {args.small} documents", flush=True)

    floors = build_floor(work)
    o = lambda name: os.path.join(out, name)  # noqa: E731
    doc_cases = {key: document_cases(key, paths[key], stamp, out, floors, pages[key]) for key in paths}
    small_out_qpdf = o("small-qpdf")
    folder_cases = [
        Case("qpdf rewrite, each file", "floor",
             ["sh", "-c", 'for f in "$1"/*.pdf; do qpdf "$f" "$2/${f##*/}" || exit 1; done', "sh", small,
              small_out_qpdf], small_out_qpdf, small),
    ]
    allocator_cases = {key: [] for key in paths}
    folder_allocator_cases = []

    note = probe_vellora(args.cli, work, lists, docs)
    twin = args.cli_system_malloc if args.cli_system_malloc and os.access(args.cli_system_malloc, os.X_OK) else ""
    allocator_note = None
    if args.no_allocators:
        allocator_note = "skipped (--no-allocators)"
    elif not twin:
        allocator_note = "skipped: no vellora-cli built with the C library's allocator (--cli-system-malloc)"
    small_inputs = pdf_files(small)
    text_list = os.path.join(lists, "text-standard.wlis")
    if note is None:
        for key, path in paths.items():
            for label, wlis in VELLORA_LISTS:
                dest = o(f"{key}-v-{wlis}")
                doc_cases[key].append(Case("vellora " + label, "vellora",
                                           vellora_run(args.cli, os.path.join(lists, wlis + ".wlis"), dest, [path], 1),
                                           dest, path, pages[key], extra={"list": wlis}))
                if allocator_note is None:
                    for alloc, env in ALLOCATORS:
                        dest = o(f"{key}-a-{slug(alloc)}-{wlis}")
                        allocator_cases[key].append(Case(
                            f"{alloc}: {label}", "allocator",
                            vellora_run(twin, os.path.join(lists, wlis + ".wlis"), dest, [path], 1, env), dest, path,
                            pages[key], extra={"allocator": alloc, "label": label}))
        for jobs in (1, 2):
            dest = o(f"v-small-jobs{jobs}")
            folder_cases.append(Case(f"vellora text, --jobs {jobs}", "vellora",
                                     vellora_run(args.cli, text_list, dest, small_inputs, jobs), dest, small,
                                     extra={"jobs": jobs}))
            if allocator_note is None:
                for alloc, env in ALLOCATORS:
                    dest = o(f"small-a-{slug(alloc)}-jobs{jobs}")
                    folder_allocator_cases.append(Case(
                        f"{alloc}: --jobs {jobs}", "allocator", vellora_run(twin, text_list, dest, small_inputs, jobs, env),
                        dest, small, extra={"allocator": alloc, "jobs": jobs}))
    else:
        print("== skipping the vellora runs: " + note, flush=True)

    everything = [c for cs in doc_cases.values() for c in cs] + folder_cases
    everything += [c for cs in allocator_cases.values() for c in cs] + folder_allocator_cases
    for c in everything:
        if c.outputs is not None and not c.outputs.endswith(".pdf"):
            shutil.rmtree(c.outputs, ignore_errors=True)
            os.makedirs(c.outputs)

    times = {}
    for key in paths:
        print(f"== timing {key}.pdf", flush=True)
        # pdftk is ten times slower than the rest: fewer runs keep the whole bench within minutes.
        slow = [c for c in doc_cases[key] if c.name == "pdftk stamp"]
        t = hyperfine([c for c in doc_cases[key] if c not in slow], args.runs,
                      os.path.join(results, f"{key}.json"), loads, f"{key}.pdf")
        t.update(hyperfine(slow, min(args.runs, 3), os.path.join(results, f"{key}-slow.json"), loads,
                           f"{key}.pdf, pdftk"))
        times[key] = t
    print("== timing the folder of small documents", flush=True)
    folder_runs = max(1 if args.smoke else 3, args.runs - 2)
    folder_times = hyperfine(folder_cases, folder_runs, os.path.join(results, "folder.json"), loads, "folder")
    allocator_times = {}
    folder_allocator_times = {}
    if allocator_note is None and note is None:
        for key in paths:
            print(f"== allocators on {key}.pdf", flush=True)
            allocator_times[key] = hyperfine(allocator_cases[key], max(3, args.runs - 2),
                                             os.path.join(results, f"{key}-allocators.json"), loads,
                                             f"{key}.pdf, allocators")
        print("== allocators on the folder", flush=True)
        folder_allocator_times = hyperfine(folder_allocator_cases, folder_runs,
                                           os.path.join(results, "folder-allocators.json"), loads,
                                           "folder, allocators")

    print("== peak memory, output size and output checks", flush=True)
    for c in everything:
        measure_memory(c, results)
    one, two = (next((c for c in folder_cases if c.extra.get("jobs") == j), None) for j in (1, 2))
    identical = None
    if one and two:
        diff = same_outputs(one.outputs, two.outputs)
        identical = "identical" if diff is None else diff

    if args.cli and os.path.exists(args.cli):
        built = time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime(os.path.getmtime(args.cli)))
        machine["vellora-cli"] = f"{os.path.relpath(args.cli, os.path.dirname(HERE))} (built {built})"
        machine["Allocator of vellora-cli"] = linked_allocator(args.cli)
    machine["Load average at end"] = " ".join(f"{x:.2f}" for x in os.getloadavg())
    data = {
        "machine": machine,
        "commit": git_commit(),
        "date": time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime(started)),
        "runs": args.runs,
        "documents": {key: {"pages": pages[key], "bytes": os.path.getsize(paths[key]),
                            "objects": object_counts(paths[key])[0],
                            "in_object_streams": object_counts(paths[key])[1],
                            "rows": [timed(c, times[key]) for c in doc_cases[key]],
                            "allocators": [timed(c, allocator_times[key]) for c in allocator_cases[key]]
                            if key in allocator_times else []}
                      for key in paths},
        "small_count": args.small,
        "note": note,
        "allocator_note": allocator_note,
        "folder": [timed(c, folder_times) for c in folder_cases],
        "folder_allocators": [timed(c, folder_allocator_times) for c in folder_allocator_cases]
        if folder_allocator_times else [],
        "jobs_outputs": identical,
        "loads": loads,
        "duration": time.time() - started,
    }
    with open(os.path.join(results, "results.json"), "w") as f:
        json.dump(data, f, indent=1)
    text = report.render(data)
    print(text)
    text += kept_sections(args.results_md)
    tmp = args.results_md + ".tmp"
    with open(tmp, "w") as f:
        f.write(text)
    os.replace(tmp, args.results_md)
    print(f"== written {args.results_md} ({data['duration']:.0f} s)")


if __name__ == "__main__":
    main()
