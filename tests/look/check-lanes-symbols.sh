#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when the metric's AVX2 object defines a weak symbol (an inline function or template
# instance): the linker may keep that copy, built with AVX2, for callers on any processor.
# Usage: check-lanes-symbols.sh NM LIBRARY
nm="$1"
library="$2"
found=$("$nm" -C "$library" | awk '
    /^GaussianLanes\.cpp\.o:$/ { inside = 1; next }
    /\.o:$/ { inside = 0 }
    inside && / [WVu] / && !/personality/ { print }')
[ -z "$found" ] && exit 0
echo "weak symbols in GaussianLanes.cpp.o:"
echo "$found"
exit 1
