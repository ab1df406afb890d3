#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Rate and distortion of JPEG encoders on the same pixels. Each photo is fitted into 1920
pixels once as a lossless reference (vips thumbnail, colour profile stripped); every
encoder encodes that reference at each quality; each result, decoded by libjpeg-turbo
(djpeg), is judged against it with SSIMULACRA 2, butteraugli (its 3-norm and its maximum)
and mean luma SSIM; the Bjontegaard rate difference of each encoder against libjpeg-turbo
gives the bytes it saves at the same look, per photo, with mean and median, over all the
photos and over each half: the photos in name order taken alternately, the first, third
and so on for tuning, the others held out to check.
Usage: encode_compare.py WORKDIR BRELIN_BENCH_ENCODE SHARP_JOB_DIR PHOTO...
Environment: QUALITIES (default "55 70 80 88 94"), ENCODERS (a subset of the names below;
by default all but brelin-444, Brelin's encoder with full-resolution chroma),
TAG (a name for this run's Brelin results, so that several settings can be compared);
the reference tools from the PATH or SSIMULACRA2, BUTTERAUGLI (libjxl's butteraugli_main)
and CJPEGLI.
Results are kept in WORKDIR/judged-v2.json and not made again: the peers' always,
Brelin's when TAG names them."""
import json
import concurrent.futures
import os
import subprocess
import sys

import numpy as np
from scipy.ndimage import gaussian_filter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ssim import read_pnm, luma  # noqa: E402

QUALITIES = [int(q) for q in os.environ.get("QUALITIES", "55 70 80 88 94").split()]


SSIMULACRA2 = os.environ.get("SSIMULACRA2", "ssimulacra2")
BUTTERAUGLI = os.environ.get("BUTTERAUGLI", "butteraugli_main")
CJPEGLI = os.environ.get("CJPEGLI", "cjpegli")
# What each metric says of a result, in the order judge() gives them, and how each is
# turned into a quantity that rises with the look for the rate differences.
METRICS = {
    "SSIMULACRA 2": lambda v: v,
    "butteraugli 3-norm": lambda v: -v,
    "SSIM": lambda v: -np.log10(max(1e-12, 1 - v)),
    "butteraugli max": lambda v: -v,
}


def run(args, **kw):
    return subprocess.run(args, check=True, capture_output=True, **kw)


def encoders(bench, sharp_dir):
    return {
        "libjpeg-turbo": lambda ref, q, out: run(
            ["sh", "-c", f'cjpeg -optimize -quality {q} "{ref}.ppm" > "{out}"']),
        "mozjpeg": lambda ref, q, out: run(
            ["node", os.path.join(sharp_dir, "sharp_encode.js"), ref + ".png", str(q), out],
            cwd=sharp_dir),
        "jpegli": lambda ref, q, out: run([CJPEGLI, ref + ".ppm", out, "-q", str(q)]),
        "jpegli-420": lambda ref, q, out: run(
            [CJPEGLI, ref + ".ppm", out, "-q", str(q), "--chroma_subsampling=420"]),
        "brelin-before": lambda ref, q, out: run([bench, "--libjpeg", ref + ".png", str(q), out]),
        "brelin": lambda ref, q, out: run([bench, ref + ".png", str(q), out]),
        "brelin-444": lambda ref, q, out: run([bench, "--444", ref + ".png", str(q), out]),
    }


def ssim(a, b):
    # Gaussian window 11x11, sigma 1.5, as bench/ssim.py.
    c1, c2 = (0.01 * 255) ** 2, (0.03 * 255) ** 2
    f = lambda x: gaussian_filter(x, 1.5, truncate=3.5)
    ma, mb = f(a), f(b)
    va, vb, cov = f(a * a) - ma * ma, f(b * b) - mb * mb, f(a * b) - ma * mb
    s = ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2))
    return float(s.mean())


def judge(ref, out):
    """Bytes, then the metrics in METRICS order, of the result as libjpeg-turbo decodes it."""
    ppm = out + ".ppm"
    run(["sh", "-c", f'djpeg "{out}" > "{ppm}"'])
    s = ssim(luma(read_pnm(ref + ".ppm")), luma(read_pnm(ppm)))
    s2 = float(run([SSIMULACRA2, ref + ".ppm", ppm]).stdout.split()[0])
    lines = run([BUTTERAUGLI, ref + ".ppm", ppm, "--pnorm", "3"]).stdout.decode().split("\n")
    b_max = float(lines[0].split()[0])
    b3 = float(next(l for l in lines if l.startswith("3-norm:")).split()[1])
    os.remove(ppm)
    return os.path.getsize(out), s2, b3, s, b_max


def bd_rate(rate_a, dist_a, rate_b, dist_b):
    """Mean log-rate difference of B against A over the distances both reach, as a
    percentage; distances are 'higher is better' here."""
    lo, hi = max(min(dist_a), min(dist_b)), min(max(dist_a), max(dist_b))
    if lo >= hi:
        return float("nan")
    deg = min(3, len(rate_a) - 1)
    pa = np.polyint(np.polyfit(dist_a, np.log(rate_a), deg))
    pb = np.polyint(np.polyfit(dist_b, np.log(rate_b), deg))
    ia = np.polyval(pa, hi) - np.polyval(pa, lo)
    ib = np.polyval(pb, hi) - np.polyval(pb, lo)
    return (np.exp((ib - ia) / (hi - lo)) - 1) * 100


def main():
    work, bench, sharp_dir, photos = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    os.makedirs(work, exist_ok=True)
    table = encoders(bench, sharp_dir)
    # Variants of Brelin's encoder that a run does not use are judged only when asked for.
    default = [n for n in table if n not in ("brelin-444",)]
    names = [n for n in table if n in os.environ.get("ENCODERS", " ".join(default)).split()]
    refs = []
    for photo in photos:
        ref = os.path.join(work, os.path.splitext(os.path.basename(photo))[0])
        if not os.path.exists(ref + ".png"):
            run(["vips", "thumbnail", photo, ref + ".png[strip]", "1920", "--size", "down"])
            run(["vips", "copy", ref + ".png", ref + ".ppm"])
        refs.append(ref)
    cache_path = os.path.join(work, "judged-v2.json")
    cache = json.load(open(cache_path)) if os.path.exists(cache_path) else {}
    tag = os.environ.get("TAG", "")
    jobs, results = {}, {}
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        for ref in refs:
            for name in names:
                for q in QUALITIES:
                    mine = name.startswith("brelin") and name != "brelin-before"
                    out = f"{ref}.{name}{tag if mine else ''}.q{q}.jpg"
                    # Brelin's own results are judged again unless a TAG names them.
                    if (tag or not mine) and out in cache:
                        results[(ref, name, q)] = tuple(cache[out])
                        continue
                    table[name](ref, q, out)
                    jobs[(ref, name, q)] = (out, pool.submit(judge, ref, out))
        for k, (out, f) in jobs.items():
            results[k] = f.result()
            cache[out] = results[k]
    json.dump(cache, open(cache_path, "w"))
    metrics = list(METRICS)
    print(f"{'encoder':14} {'quality':>7} {'bytes(sum)':>11} " +
          " ".join(f"{m + '(mean)':>24}" for m in metrics))
    for name in names:
        for q in QUALITIES:
            rows = [results[(ref, name, q)] for ref in refs]
            print(f"{name:14} {q:7d} {sum(r[0] for r in rows):11d} " +
                  " ".join(f"{np.mean([r[1 + i] for r in rows]):24.4f}"
                           for i in range(len(metrics))))
    # BD-rates per encoder, metric and photo.
    bd = {}
    for name in names:
        if name == "libjpeg-turbo":
            continue
        for ref in refs:
            base = [results[(ref, "libjpeg-turbo", q)] for q in QUALITIES]
            this = [results[(ref, name, q)] for q in QUALITIES]
            for i, (metric, rising) in enumerate(METRICS.items()):
                bd[(name, metric, ref)] = bd_rate([r[0] for r in base],
                                                  [rising(r[1 + i]) for r in base],
                                                  [r[0] for r in this],
                                                  [rising(r[1 + i]) for r in this])
    ordered = sorted(refs, key=os.path.basename)
    halves = {"all photos": ordered, "tuning half": ordered[0::2], "held-out half": ordered[1::2]}
    for title, group in halves.items():
        if not group:
            continue
        print()
        print(f"BD-rate against libjpeg-turbo, {title} ({len(group)}), mean / median "
              "(negative: fewer bytes at the same look)")
        print(f"{'encoder':14} " + " ".join(f"{m:>22}" for m in metrics))
        for name in names:
            if name == "libjpeg-turbo":
                continue
            cells = []
            for metric in metrics:
                v = [bd[(name, metric, ref)] for ref in group]
                cells.append(f"{np.nanmean(v):+9.1f}% / {np.nanmedian(v):+7.1f}%")
            print(f"{name:14} " + " ".join(f"{c:>22}" for c in cells))
    print()
    print("per photo (" + " / ".join(metrics[:3]) + "):")
    for ref in ordered:
        print(f"  {os.path.basename(ref):34} " + "  ".join(
            f"{n} " + "/".join(f"{bd[(n, m, ref)]:+.1f}" for m in metrics[:3])
            for n in names if n != "libjpeg-turbo"))


if __name__ == "__main__":
    main()
