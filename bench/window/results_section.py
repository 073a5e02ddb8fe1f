"""What the window bench scripts share: their figures file read, and their section of RESULTS.md
written in place between its markers (added at the end the first time)."""
import datetime
import os


def read_figures(path):
    """The "name value unit" lines of a bench's output, as {name: value}."""
    figures = {}
    for line in open(path):
        parts = line.split()
        if len(parts) == 3:
            figures[parts[0]] = float(parts[1])
    return figures


def run_facts():
    """When the run ended, the cores, and the load average then."""
    now = datetime.datetime.utcnow().strftime("%Y-%m-%d %H:%M UTC")
    load = " ".join(open("/proc/loadavg").read().split()[:3])
    return now, os.cpu_count(), load


def target_rows(rows):
    """The table of targets: (target, measured, met) each."""
    lines = ["| Target | Measured | Met |", "|---|---|---|"]
    return lines + [f"| {t} | {m} | {'yes' if ok else 'no'} |" for t, m, ok in rows]


def write_section(results, name, lines):
    """Puts lines between "<!-- NAME: begin -->" and "<!-- NAME: end -->" in the results file."""
    begin, end = f"<!-- {name}: begin -->", f"<!-- {name}: end -->"
    section = "\n".join([begin] + lines + [end])
    text = open(results).read()
    if begin in text and end in text:
        text = text[:text.index(begin)] + section + text[text.index(end) + len(end):]
    else:
        text = text.rstrip("\n") + "\n\n" + section + "\n"
    open(results, "w").write(text)
