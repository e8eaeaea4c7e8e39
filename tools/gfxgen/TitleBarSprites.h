#pragma once

#include "tools/gfxgen/GfxWriter.h"

// The side windows' title-bar buttons, 12 x 12: 891 a minus (minimise,
// collapse, zoom out, take a point back), 892 a plus (restore, expand, zoom
// in, add a point), 1734 the extra icon button.
bool DrawMinusIcon(GfxImage& image);
bool DrawPlusIcon(GfxImage& image);
bool DrawSideIconButton(GfxImage& image);
