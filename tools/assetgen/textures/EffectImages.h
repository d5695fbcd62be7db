// Painters of the billboard effects' images: the flame atlas, the smoke puff and the glitter sparkle.
#pragma once

#include "picture/Picture.h"

// Side of one flame frame and the number of frames along each side of the atlas.
constexpr int flameCellSize = 64;
constexpr int flameAtlasCells = 4;

// A 4 x 4 atlas of flames on a transparent ground, each flame standing on the lower part of its cell;
// the first row is one flicker cycle, the other rows more flames of other shapes.
Picture paintFlameAtlas();
// A soft grey puff that fades out towards its rim.
Picture paintSmokePuff();
// A small four-pointed silver sparkle.
Picture paintGlitter();
