// Painters of the dungeon's eight materials; each returns its colour, relief and shininess layers.
#pragma once

#include "textures/MaterialCanvas.h"

// Side of every material image in pixels.
constexpr int materialImageSize = 512;

// Stone blocks in about ten courses over a 3 m square wall face.
MaterialCanvas paintWallStones();
// Worn flagstones over a 3 m square of floor (the ceiling shares them).
MaterialCanvas paintFloorFlagstones();
// Small bricks; u runs once around the column's four faces (a quarter each), v down its height.
MaterialCanvas paintPillarBricks();
// Weathered stone with faint scales for the dragon statue.
MaterialCanvas paintDragonStone();
// Hammered dark iron with a little rust.
MaterialCanvas paintTorchHolderIron();
// Rusty wrought iron streaked along v.
MaterialCanvas paintPortcullisIron();
// Polished, slightly worn gold; the left part a field of heaped coins for the heap (see GoldImageLayout.h).
MaterialCanvas paintGold();
// Wooden stick for u below 0.7, wound charred cloth for u from 0.7 on; v runs around the stick.
MaterialCanvas paintTorchWoodAndCloth();
