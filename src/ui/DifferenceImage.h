// SPDX-License-Identifier: GPL-3.0-or-later
// The compare window's "Differences": where the result departs from the original, as a
// heat map over the original in grey, yellow where a difference begins to show, red where
// it is plain to see.
#pragma once

#include "look/LookPlane.h"
#include "scaling/Bitmap.h"

#include <QImage>

// The original's grey, dimmed, under the map's heat; a null image when their sizes differ.
QImage differenceImage(const Bitmap& original, const LookPlane<float>& differences);
