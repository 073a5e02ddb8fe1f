#!/usr/bin/env bash
# Measures the window with a large document list in a Release build: adding a folder tree of
# 10,000 PDF files by a drop (against the command line's "info" over the same files), sorting by
# each column, ticking a watermark and a run, each with the longest time the event loop did not
# answer, and the memory each listed document costs. Writes the section "Window with a large
# list" of bench/RESULTS.md and leaves the other sections as they are.
#
#   bash bench/window/run-window-bench.sh
#
# Environment: VELLORA_CORPUS (default ../shared/corpus from the repository root),
# VELLORA_WINDOW_BENCH_BUILD_DIR (default build-window-bench), WINDOW_BENCH_COUNT (documents,
# default 10000), WINDOW_BENCH_RUN_COUNT (documents the run stamps, default all of them).
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/install-deps.sh

source bench/bench-setup.sh
bench_find_corpus run-window-bench
build=${VELLORA_WINDOW_BENCH_BUILD_DIR:-build-window-bench}
bench_release_build "$build" VELLORA_BUILD_WINDOW_BENCH window_bench vellora-cli

count=${WINDOW_BENCH_COUNT:-10000}
work=bench/work/window
mkdir -p "$work"
export QT_QPA_PLATFORM=offscreen
"$build/bench/window/window_bench" --corpus "$corpus" --cli "$build/vellora-cli" --work "$work" \
    --count "$count" --run-count "${WINDOW_BENCH_RUN_COUNT:-$count}" | tee "$work/figures.txt"

PYTHONPATH=bench/window /usr/bin/python3 -B - "$work/figures.txt" bench/RESULTS.md "$count" \
    "$(git rev-parse --short HEAD)" <<'PY'
import sys
from results_section import read_figures, run_facts, target_rows, write_section
figures_file, results, count, commit = sys.argv[1:]
fig = read_figures(figures_file)
columns = ["Name", "Path", "Size", "Password", "Pages", "Information"]
sorts = [fig.get(f"sort_{c}_ms", 0) for c in columns]
delays = [fig.get(k, 0) for k in ["add_longest_delay_ms", "tick_longest_delay_ms",
                                  "run_longest_delay_ms"] + [f"sort_{c}_longest_delay_ms" for c in columns]]
now, cores, load = run_facts()
rows = [
    ("Adding ≤ 1.5 x the command line's info", f"{fig.get('add_vs_cli_info', 0):.2f} x "
     f"({fig.get('add_ms', 0):.0f} ms against {fig.get('cli_info_ms', 0):.0f} ms)",
     fig.get("add_vs_cli_info", 99) <= 1.5),
    ("Each sort ≤ 200 ms (the slowest column)", f"{max(sorts):.0f} ms", max(sorts) <= 200),
    ("The event loop never waits > 100 ms (the longest delay of all)", f"{max(delays):.0f} ms",
     max(delays) <= 100),
    ("Memory ≤ 2 KB per listed document", f"{fig.get('memory_per_document', 0):.0f} bytes",
     fig.get("memory_per_document", 1e9) <= 2048),
]
section = [
    "## Window with a large list",
    "",
    f"Fresh run of `bench/window/run-window-bench.sh` on {now} at commit {commit} (Release build, "
    f"{cores} cores, load average {load} when it ended), with {int(float(count)):,} "
    "copies of a one-page document in folders of a hundred, dropped on the list of a shown "
    "window. The longest delay is the longest time a 5 ms timer of the window's thread went "
    "unanswered while the step ran.",
    "",
    "| Step | Time ms | Longest delay ms |",
    "|---|---|---|",
    f"| add (drop of the tree) | {fig.get('add_ms', 0):.0f} | {fig.get('add_longest_delay_ms', 0):.0f} |",
]
for c, s in zip(columns, sorts):
    section.append(f"| sort by {c} | {s:.0f} | {fig.get(f'sort_{c}_longest_delay_ms', 0):.0f} |")
section += [
    f"| tick a watermark | - | {fig.get('tick_longest_delay_ms', 0):.0f} |",
    f"| run over {fig.get('run_documents', 0):.0f} documents | {fig.get('run_ms', 0):.0f} | "
    f"{fig.get('run_longest_delay_ms', 0):.0f} |",
    "",
]
write_section(results, "window bench", section + target_rows(rows))
PY
sed -n '/<!-- window bench: begin -->/,/<!-- window bench: end -->/p' bench/RESULTS.md
