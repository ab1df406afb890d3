#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails on an include that runs against the layers: each folder of the project includes
its own headers and those of the folders below it, never one above, so that the engine's
parts build and test alone (scaling and the marker tools on the standard library only, the
metric and the encoder on scaling, the platform layer on those) and no two folders include
each other."""
import os
import re
import sys

# What each folder may include besides itself, lowest first.
BELOW = {
    "scaling": set(),
    "markers": set(),
    "look": {"scaling"},
    "encoding": {"scaling"},
    "platform": {"scaling", "markers", "encoding"},
    "settings": {"scaling", "markers", "encoding", "platform"},
    "filelist": {"scaling", "markers", "encoding", "platform"},
    "processing": {"scaling", "markers", "encoding", "look", "platform", "settings", "filelist"},
    "compare": {"scaling", "markers", "encoding", "look", "platform", "settings", "filelist",
                "processing"},
    "ui": {"scaling", "markers", "encoding", "look", "platform", "settings", "filelist",
           "processing", "compare"},
    "cli": {"scaling", "markers", "encoding", "look", "platform", "settings", "filelist",
            "processing", "compare"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+)/')


def folders(root):
    """Each layer's source folder: src/NAME, tools/markers, cli."""
    for name in BELOW:
        for path in (os.path.join(root, "src", name), os.path.join(root, "tools", name),
                     os.path.join(root, name)):
            if os.path.isdir(path):
                yield name, path


def main(root):
    wrong = []
    checked = 0
    for layer, path in folders(root):
        allowed = BELOW[layer] | {layer}
        for directory, _, files in os.walk(path):
            for f in files:
                if not f.endswith((".cpp", ".h")):
                    continue
                source = os.path.join(directory, f)
                checked += 1
                with open(source, encoding="utf-8") as text:
                    for number, line in enumerate(text, 1):
                        m = INCLUDE.match(line)
                        if m and m.group(1) in BELOW and m.group(1) not in allowed:
                            wrong.append(f"{os.path.relpath(source, root)}:{number}: "
                                         f"{layer} includes {m.group(1)}, a layer above it")
    if checked == 0:
        print("no sources found under", root)
        return 1
    for w in wrong:
        print(w)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
