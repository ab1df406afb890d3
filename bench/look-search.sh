#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Automatic quality against its oracle, over photos fitted into 1920 px as a run fits them
# (default: the project's photos and every third of the corpus's plain JPEGs): for each
# look in LOOKS (default 70,80,90), the quality the search chooses, its probes and bytes,
# beside the lowest quality whose result reaches the look (a sweep of every quality), the
# result checked with the reference tool (SSIMULACRA2, default
# `ssimulacra2` on the PATH; at least the look less 0.3); then the one fixed quality
# that brings every photo to 80 and its bytes.
# Usage: bench/look-search.sh [PHOTO…]   (CORPUS, LOOKS, WORK, SSIMULACRA2)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
corpus="${CORPUS:-/tmp/corpus}"
work="${WORK:-/tmp/brelin-look-search}"
looks="${LOOKS:-70,80,90}"
reference="${SSIMULACRA2:-ssimulacra2}"
bench="$here/build/bin/brelin-bench-look-search"
[ -x "$bench" ] || "$here/scripts/build.sh" "$here/build" >/dev/null
photos=("$@")
if [ ${#photos[@]} -eq 0 ]; then
    mapfile -t photos < <(ls "$here"/tests/data/photos/*.jpg "$here"/tests/data/hdr/*.jpg
        find "$corpus/plain" -name '*.jpg' | sort | awk 'NR % 3 == 1')
fi
mkdir -p "$work"
[ -s "$work/search.tsv" ] || "$bench" --out "$work" "$looks" "${photos[@]}" >"$work/search.tsv"
exec python3 - "$work" "$reference" <<'PY'
import os, statistics, subprocess, sys
work, reference = sys.argv[1], sys.argv[2]
rows, sweeps = [], {}
for line in open(os.path.join(work, "search.tsv")):
    f = line.split()
    if f[0] == "sweep":
        sweeps[f[1]] = {int(q): (float(s), int(b)) for q, s, b in (x.split(":") for x in f[2:])}
    else:
        rows.append(f)
for look in sorted({int(r[1]) for r in rows}):
    these = [r for r in rows if int(r[1]) == look]
    reached = [r for r in these if r[6] != "-"]
    below = [r for r in reached if float(r[3]) < look]
    chosen = sum(int(r[4]) for r in reached)
    oracle = sum(int(r[7]) for r in reached)
    checked = []
    for r in reached:
        ppm = os.path.join(work, r[0] + ".ppm")
        jpg = os.path.join(work, f"{r[0]}-{look}.jpg")
        decoded = subprocess.run(["djpeg", "-ppm", jpg], capture_output=True, check=True).stdout
        with open(os.path.join(work, "decoded.ppm"), "wb") as out:
            out.write(decoded)
        score = float(subprocess.run([reference, ppm, os.path.join(work, "decoded.ppm")],
                                     capture_output=True, text=True, check=True).stdout)
        checked.append((score - float(r[3]), score - look if float(r[3]) >= look else 0.0, r[0]))
    agree = max(checked, key=lambda c: abs(c[0])) if checked else (0.0, 0.0, "-")
    worst = min(checked, key=lambda c: c[1]) if checked else (0.0, 0.0, "-")
    print(f"look {look}: {len(these)} photos, {len(reached)} reachable, "
          f"{len(these) - len(reached)} not (told), {len(below)} reachable but told not reached; "
          f"bytes {chosen} against the oracle's {oracle} ({100.0 * (chosen / oracle - 1):+.2f} %); "
          f"probes median {statistics.median(int(r[5]) for r in these)}, "
          f"mean {statistics.mean(int(r[5]) for r in these):.2f}, max {max(int(r[5]) for r in these)}; "
          f"reference minus ours at most {agree[0]:+.3f} ({agree[2]}), reference minus the "
          f"look where reached at worst {worst[1]:+.3f} ({worst[2]})")
# The one fixed quality that brings every photo that can reach 80 to it, and its bytes.
reach = {r[0]: int(r[6]) for r in rows if int(r[1]) == 80 and r[6] != "-"}
if reach:
    fixed = max(reach.values())
    at_fixed = sum(sweeps[n][min(fixed, max(sweeps[n]))][1] for n in reach)
    per_photo = sum(sweeps[n][q][1] for n, q in reach.items())
    print(f"look 80 by one fixed quality: {fixed} ({at_fixed} bytes); per photo {per_photo} bytes "
          f"({100.0 * (per_photo / at_fixed - 1):+.1f} %)")
PY
