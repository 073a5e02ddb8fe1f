#!/usr/bin/env bash
# Measures the window with a large watermark library in a Release build: 100,000 watermarks
# loaded and shown, the thumbnail view scrolled from top to bottom, rows ticked and every
# watermark checked, each with the longest time the event loop did not answer; the thumbnails
# made, the memory held, the writes of "RunVar.ini", and how soon the program ends on SIGTERM.
# Writes the section "Window with a large library" of bench/RESULTS.md and leaves the other
# sections as they are.
#
#   bash bench/window/run-library-bench.sh
#
# Environment: VELLORA_WINDOW_BENCH_BUILD_DIR (default build-window-bench), LIBRARY_BENCH_COUNT
# (watermarks, default 100000).
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/install-deps.sh

source bench/bench-setup.sh
build=${VELLORA_WINDOW_BENCH_BUILD_DIR:-build-window-bench}
bench_release_build "$build" VELLORA_BUILD_WINDOW_BENCH library_bench vellora

count=${LIBRARY_BENCH_COUNT:-100000}
work=bench/work/library
mkdir -p "$work"
export QT_QPA_PLATFORM=offscreen
"$build/bench/window/library_bench" --work "$work" --program "$build/vellora" --count "$count" |
    tee "$work/figures.txt"

PYTHONPATH=bench/window /usr/bin/python3 -B - "$work/figures.txt" bench/RESULTS.md "$count" \
    "$(git rev-parse --short HEAD)" <<'PY'
import sys
from results_section import read_figures, run_facts, target_rows, write_section
figures_file, results, count, commit = sys.argv[1:]
fig = read_figures(figures_file)
g = lambda k: fig.get(k, 0)
now, cores, load = run_facts()
delays = max(g("scroll_longest_delay_ms"), g("tick_longest_delay_ms"))
rows = [
    ("Loads and shows in ≤ 3 s", f"{g('load_and_show_ms') / 1000:.1f} s",
     g("load_and_show_ms") <= 3000),
    ("The event loop never waits > 100 ms while scrolling and ticking",
     f"{delays:.0f} ms", delays <= 100),
    ("Thumbnails only for the rows shown (not one per watermark)",
     f"{g('thumbnails_made'):.0f} of {int(float(count)):,}", g("thumbnails_made") < float(count) / 10),
    ("At most one write of RunVar.ini per change of the user's",
     f"{g('writes'):.0f} writes for {g('user_changes'):.0f} changes",
     g("writes") <= g("user_changes")),
    ("SIGTERM ends the program promptly (≤ 5 s, the library written first)",
     f"{g('sigterm_exit_ms') / 1000:.1f} s, exit code {g('sigterm_exit_code'):.0f}",
     g("sigterm_exit_ms") <= 5000 and g("sigterm_exit_code") == 0),
]
section = [
    "## Window with a large library",
    "",
    f"Fresh run of `bench/window/run-library-bench.sh` on {now} at commit {commit} (Release build, "
    f"{cores} cores, load average {load} when it ended), with {int(float(count)):,} "
    f"watermarks of the five kinds in RunVar.ini ({g('file_mb'):.0f} MB), none with a thumbnail "
    "file yet. The longest delay is the longest time a 5 ms timer of the window's thread went "
    "unanswered while the step ran.",
    "",
    "| Step | Figure |",
    "|---|---|",
    f"| one write of the whole file | {g('write_whole_ms'):.0f} ms |",
    f"| one tick mark written as each was before (file read, changed, written) | {g('write_one_mark_ms'):.0f} ms |",
    f"| load and show the window | {g('load_and_show_ms'):.0f} ms |",
    f"| thumbnails of the first screen, 3 s after | {g('first_screen_thumbnails'):.0f} |",
    f"| scroll top to bottom, {g('scroll_pages'):.0f} pages at 16 ms each | {g('scroll_ms'):.0f} ms, longest delay {g('scroll_longest_delay_ms'):.0f} ms |",
    f"| thumbnails made in all | {g('thumbnails_made'):.0f} |",
    f"| tick 5 rows and check all | longest delay {g('tick_longest_delay_ms'):.0f} ms |",
    f"| writes of RunVar.ini for those 6 changes | {g('writes'):.0f} (the last done {g('tick_writes_waited_ms'):.0f} ms after) |",
    f"| memory held by the window | {g('memory_mb'):.0f} MB (peak of the process {g('peak_memory_mb'):.0f} MB) |",
    f"| the write on quitting | {g('quit_write_ms'):.0f} ms |",
    f"| SIGTERM to exit of `vellora` with the library shown | {g('sigterm_exit_ms'):.0f} ms |",
    "",
]
write_section(results, "library bench", section + target_rows(rows))
PY
sed -n '/<!-- library bench: begin -->/,/<!-- library bench: end -->/p' bench/RESULTS.md
