#!/bin/bash
#SBATCH --job-name=vellora
#SBATCH --array=0-15
#SBATCH --cpus-per-task=2
#SBATCH --output=vellora-%A_%a.log
#
# Stamps watermarks onto a large set of PDF files as a Slurm array job. Every task reads the
# same list of documents and stamps its own slice of it (vellora-cli run --shard auto): slices
# hold about as many pages each, and every output and backup is named as one run over the whole
# list would name it, so no two tasks ever write the same file. Each task appends one JSON line
# per document to RESULTS/results-<task id>.jsonl. The first task to start keeps the split in
# RESULTS/shard-plan.json and the others take their slices from it, instead of each counting the
# pages of every document; remove it before running the array over another list.
#
#   sbatch --array=0-15 vellora-array.sbatch INPUT WATERMARKS OUTPUT RESULTS [OPTION...]
#
#   INPUT       a folder of PDF files (searched with its subfolders), or a text file that lists
#               PDF files or folders, one per line (better for millions of files: every task
#               reads the list instead of searching the folders again)
#   WATERMARKS  the watermark list ("*.wlis") whose ticked watermarks are stamped
#   OUTPUT      the folder the stamped files are saved into, outside INPUT; "-" saves each file
#               in place (with a NAME.BAK.pdf backup beside it unless OPTION says otherwise)
#   RESULTS     the folder of the results files
#   OPTION...   more options of vellora-cli run, the same for every task (--settings FILE,
#               --no-backup, --only NAME ...)
#
# Instead of the arguments, the variables VELLORA_INPUT, VELLORA_WATERMARKS, VELLORA_OUTPUT and
# VELLORA_RESULTS may be exported (sbatch --export=ALL,VELLORA_INPUT=...). Also:
#   VELLORA_CLI        the program (default: vellora-cli on the PATH)
#   VELLORA_SKIP_DONE  1: leave out the documents the results folder records as stamped, so
#                      that running the array again stamps only what failed or never ran
#   VELLORA_SHARDS     the number of slices, when only some tasks run again: with the array
#                      --array=3,7 of a run of 16 tasks, VELLORA_SHARDS=16
#
# A task exits 1 when a document of its slice failed, so `sacct -j JOB` shows which tasks to look
# at; `vellora-cli report RESULTS` lists the failures and the totals of all of them.
set -euo pipefail

input=${1:-${VELLORA_INPUT:-}}
watermarks=${2:-${VELLORA_WATERMARKS:-}}
output=${3:-${VELLORA_OUTPUT:-}}
results=${4:-${VELLORA_RESULTS:-}}
shift $(($# < 4 ? $# : 4))
cli=${VELLORA_CLI:-vellora-cli}

fail() {
    echo "vellora-array: $*" >&2
    exit 2
}

[ -n "$input" ] && [ -n "$watermarks" ] && [ -n "$output" ] && [ -n "$results" ] ||
    fail "give INPUT WATERMARKS OUTPUT RESULTS (or VELLORA_INPUT ... VELLORA_RESULTS)"
[ -n "${SLURM_ARRAY_TASK_ID:-}" ] || fail "not a task of an array job: submit with sbatch --array=0-N"
command -v "$cli" >/dev/null || fail "no program $cli (set VELLORA_CLI)"
[ -e "$input" ] || fail "no input $input"
[ -f "$watermarks" ] || fail "no watermark list $watermarks"
mkdir -p "$results"

args=(run --watermarks "$watermarks" --shard auto --jobs "${SLURM_CPUS_PER_TASK:-1}"
    --results "$results/results-$SLURM_ARRAY_TASK_ID.jsonl")
if [ -d "$input" ]; then
    args+=(--recursive)
    paths=("$input")
else
    args+=(--paths-from "$input")
    paths=()
fi
if [ "$output" != "-" ]; then
    mkdir -p "$output"
    args+=(--mode save-as --output "$output/")
fi
[ -z "${VELLORA_SHARDS:-}" ] || args+=(--shard-count "$VELLORA_SHARDS")
args+=(--shard-plan "$results/shard-plan.json")
[ "${VELLORA_SKIP_DONE:-0}" != 1 ] || args+=(--skip-done "$results")

exec "$cli" "${args[@]}" "$@" "${paths[@]}"
