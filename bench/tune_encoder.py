#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Tuning of Brelin's encoder: each setting given (BRELIN_TUNE's "name=value ..." form, as
brelin-bench-encode reads it) is judged on the same references and qualities as
encode_compare.py, and its Bjontegaard rate difference against libjpeg-turbo printed for
SSIMULACRA 2 and butteraugli's 3-norm (the two the settings are tuned on) and SSIM, with
the mean SSIMULACRA 2 at each quality, over the tuning half of the photos (the first, third
and so on in name order) or, with HALF=held-out, the other half (HALF=all: every photo);
with PER_PHOTO=1, each photo's rate differences too; with LOOK_ONLY=1, only the bytes and
the mean SSIMULACRA 2 at each quality, judged by it alone (to set a quality's scale).
Usage: tune_encoder.py WORKDIR BRELIN_BENCH_ENCODE SETTING... (photos: the references
encode_compare.py left in WORKDIR; a SETTING "@NAME" shows the results encode_compare.py
kept for its encoder NAME, such as @jpegli-420, for comparison). Results are kept in WORKDIR/judged-v2.json under the
setting and the encoder's build."""
import concurrent.futures
import hashlib
import json
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from encode_compare import METRICS, QUALITIES, SSIMULACRA2, bd_rate, judge, run  # noqa: E402


def judge_look(ref, out):
    ppm = out + ".ppm"
    run(["sh", "-c", f'djpeg "{out}" > "{ppm}"'])
    s2 = float(run([SSIMULACRA2, ref + ".ppm", ppm]).stdout.split()[0])
    os.remove(ppm)
    return os.path.getsize(out), s2


def main():
    work, bench, settings = sys.argv[1], sys.argv[2], sys.argv[3:]
    refs = sorted(os.path.join(work, f[:-4]) for f in os.listdir(work)
                  if f.endswith(".png") and os.path.exists(os.path.join(work, f[:-4] + ".ppm")))
    half = os.environ.get("HALF", "tuning")
    refs = refs[1::2] if half == "held-out" else refs if half == "all" else refs[0::2]
    cache_path = os.path.join(work, "judged-v2.json")
    cache = json.load(open(cache_path)) if os.path.exists(cache_path) else {}
    look_only = bool(os.environ.get("LOOK_ONLY"))
    base = {}
    for ref in [] if look_only else refs:
        for q in QUALITIES:
            out = f"{ref}.libjpeg-turbo.q{q}.jpg"
            if out not in cache:
                run(["sh", "-c", f'cjpeg -optimize -quality {q} "{ref}.ppm" > "{out}"'])
                cache[out] = judge(ref, out)
            base[(ref, q)] = cache[out]
    metrics = list(METRICS)[:3]
    print(f"{'setting':44} " + " ".join(f"{m:>19}" for m in metrics) + "  SSIMULACRA 2 by quality")
    # Results are kept per setting and per build of the encoder.
    build = hashlib.sha1(open(bench, "rb").read()).hexdigest()
    for setting in settings:
        tag = hashlib.sha1((build + setting).encode()).hexdigest()[:10]
        env = dict(os.environ, BRELIN_TUNE=setting)
        results, jobs = {}, {}
        with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
            for ref in refs:
                for q in QUALITIES:
                    out = (f"{ref}.{setting[1:]}.q{q}.jpg" if setting.startswith("@")
                           else f"{ref}.tune-{tag}.q{q}.jpg")
                    key = out + ("#look" if look_only else "")
                    if key in cache or out in cache:
                        results[(ref, q)] = cache.get(out, cache.get(key))
                        continue
                    run([bench, ref + ".png", str(q), out], env=env)
                    jobs[(ref, q)] = (key, pool.submit(judge_look if look_only else judge, ref, out))
            for k, (key, f) in jobs.items():
                results[k] = cache[key] = f.result()
        json.dump(cache, open(cache_path, "w"))
        if look_only:
            print(f"{setting or '(defaults)':44} " + " ".join(
                f"{q}:{np.mean([results[(r, q)][1] for r in refs]):.2f}/"
                f"{sum(results[(r, q)][0] for r in refs)}" for q in QUALITIES), flush=True)
            continue
        cells, per_photo = [], []
        for i, (metric, rising) in enumerate(list(METRICS.items())[:3]):
            v = [bd_rate([base[(r, q)][0] for q in QUALITIES],
                         [rising(base[(r, q)][1 + i]) for q in QUALITIES],
                         [results[(r, q)][0] for q in QUALITIES],
                         [rising(results[(r, q)][1 + i]) for q in QUALITIES]) for r in refs]
            cells.append(f"{np.nanmean(v):+8.2f}% /{np.nanmedian(v):+7.2f}%")
            per_photo.append(v)
        looks = " ".join(f"{q}:{np.mean([results[(r, q)][1] for r in refs]):.2f}"
                         for q in QUALITIES)
        print(f"{setting or '(defaults)':44} " + " ".join(f"{c:>19}" for c in cells) + "  " + looks,
              flush=True)
        if os.environ.get("PER_PHOTO"):
            for k, ref in enumerate(refs):
                print(f"    {os.path.basename(ref):34} " +
                      " ".join(f"{v[k]:+7.2f}%" for v in per_photo) + "  " +
                      " ".join(f"{q}:{results[(ref, q)][1]:.2f}/{results[(ref, q)][0]}"
                               for q in QUALITIES), flush=True)


if __name__ == "__main__":
    main()
