#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Brelin's SSIMULACRA 2.1 beside the reference tool on the same pairs, timed in turn in
# one run: each photo (default: the corpus's plain JPEGs) fitted into 1920 px once as a
# lossless reference (vips thumbnail, profile stripped, as PPM), encoded by cjpeg at
# QUALITIES (default 40 45 … 95); each result scored by `brelin-bench-look` (its score, and
# the milliseconds of one candidate with the original's side prepared, decode included)
# and by SSIMULACRA2 (the reference tool, default `ssimulacra2` on the PATH; handed PPMs, so that no
# profile is applied; its whole run timed). Prints one line per pair, then the largest
# difference, the mean and median time of each and their ratio.
# Usage: bench/look-compare.sh [PHOTO…]   (CORPUS, QUALITIES, WORK, SSIMULACRA2)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
corpus="${CORPUS:-/tmp/corpus}"
work="${WORK:-/tmp/brelin-look-compare}"
qualities="${QUALITIES:-40 45 50 55 60 65 70 75 80 85 90 95}"
reference="${SSIMULACRA2:-ssimulacra2}"
ours="$here/build/bin/brelin-bench-look"
[ -x "$ours" ] || "$here/scripts/build.sh" "$here/build" >/dev/null
photos=("$@")
[ ${#photos[@]} -gt 0 ] || mapfile -t photos < <(find "$corpus/plain" -name '*.jpg' | sort)
mkdir -p "$work"
now() { date +%s%N; }
printf 'photo\tquality\tbrelin\treference\tdifference\tbrelin_ms\treference_ms\n'
for photo in "${photos[@]}"; do
    ref="$work/$(basename "${photo%.*}")"
    [ -f "$ref.ppm" ] || {
        vips thumbnail "$photo" "$ref.png[strip]" 1920 --size down
        vips copy "$ref.png" "$ref.ppm"
    }
    for q in $qualities; do
        cjpeg -quality "$q" "$ref.ppm" >"$ref.q$q.jpg"
        djpeg -ppm "$ref.q$q.jpg" >"$ref.q$q.ppm"
        mapfile -t mine < <("$ours" "$ref.ppm" "$ref.q$q.jpg")
        start=$(now)
        theirs=$("$reference" "$ref.ppm" "$ref.q$q.ppm")
        ms=$((($(now) - start) / 1000000))
        # Our lines: the score, "prepare N ms", "score N ms".
        score_ms=$(awk '{print $2}' <<<"${mine[2]}")
        awk -v p="$(basename "$ref")" -v q="$q" -v a="${mine[0]}" -v b="$theirs" \
            -v m="$score_ms" -v r="$ms" \
            'BEGIN { printf "%s\t%s\t%.4f\t%.4f\t%+.4f\t%s\t%s\n", p, q, a, b, a - b, m, r }'
    done
done | tee "$work/pairs.tsv"
python3 - "$work/pairs.tsv" <<'PY'
import statistics, sys
rows = [l.rstrip("\n").split("\t") for l in open(sys.argv[1]) if not l.startswith("photo")]
worst = max(rows, key=lambda r: abs(float(r[4])))
mine = [float(r[5]) for r in rows]
theirs = [float(r[6]) for r in rows]
print(f"{len(rows)} pairs: largest difference {abs(float(worst[4])):.4f} ({worst[0]} q{worst[1]}); "
      f"within 0.2: {sum(abs(float(r[4])) <= 0.2 for r in rows)}")
print(f"one candidate: brelin mean {statistics.mean(mine):.0f} ms, median {statistics.median(mine):.0f} ms; "
      f"reference mean {statistics.mean(theirs):.0f} ms, median {statistics.median(theirs):.0f} ms; "
      f"ratio of means {statistics.mean(theirs) / statistics.mean(mine):.1f}x")
PY
