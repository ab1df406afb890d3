#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Bytes against look for Brelin's encoder beside libjpeg-turbo, mozjpeg (sharp 0.35,
# `mozjpeg: true`) and jpegli (its defaults and 4:2:0), on the same pixels, in one run,
# judged by SSIMULACRA 2, butteraugli and SSIM: see bench/encode_compare.py.
# Usage: bench/encode-compare.sh [PHOTO...]   (default: the first 8 photos of the corpus
# that bench/make-corpus.sh builds; ALL=1 for all of them). WORK (default
# /tmp/brelin-encode-compare) keeps the references and results. The reference tools
# `ssimulacra2`, `butteraugli_main` (libjxl's) and `cjpegli` come from the PATH, or from
# SSIMULACRA2, BUTTERAUGLI and CJPEGLI.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
corpus="${CORPUS:-/tmp/corpus}"
work="${WORK:-/tmp/brelin-encode-compare}"
for tool in "${SSIMULACRA2:-ssimulacra2}" "${BUTTERAUGLI:-butteraugli_main}" "${CJPEGLI:-cjpegli}"; do
    command -v "$tool" >/dev/null || {
        echo "encode-compare: $tool not found: put it on the PATH or name it in SSIMULACRA2," \
            "BUTTERAUGLI or CJPEGLI" >&2
        exit 2
    }
done
"$here/scripts/build.sh" "$here/build" >/dev/null
sharp_dir="${XDG_CACHE_HOME:-$HOME/.cache}/brelin-bench/sharp"
if [ ! -d "$sharp_dir/node_modules/sharp" ]; then
    mkdir -p "$sharp_dir"
    npm install --silent --prefix "$sharp_dir" sharp@0.35.5 >/dev/null
fi
cp "$here/bench/sharp_encode.js" "$sharp_dir/"
photos=("$@")
if [ ${#photos[@]} -eq 0 ]; then
    mapfile -t photos < <(find "$corpus/plain" -name '*.jpg' | sort | head -n "$([ -n "${ALL:-}" ] && echo 1000 || echo 8)")
fi
exec /usr/bin/python3 "$here/bench/encode_compare.py" "$work" "$here/build/bin/brelin-bench-encode" \
    "$sharp_dir" "${photos[@]}"
