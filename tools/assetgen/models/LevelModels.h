// The nine models of the level, each authored as the level shows it: Y up, metres, around its placement origin.
#pragma once

#include "models/MeshBuilder.h"

// A 3 x 3 m stone slab on the tile's -Z side: its face at z = 0 looks along +Z, it stands from y = 0 to 3.
MeshBuilder buildWall();
// The floor square at height 0 facing up, and the ceiling square at height 3 facing down, 3 x 3 m each.
MeshBuilder buildFloor();
MeshBuilder buildCeiling();
// A square brick column hanging from the origin (the top of a tile corner) down 3 m to the floor.
MeshBuilder buildPillar();
// An iron bracket on the tile's +X wall (the wall surface at x = 0, the tile towards -X).
MeshBuilder buildTorchHolder();
// A wooden torch with a wrapped head, rising from the origin along the holder's grip.
MeshBuilder buildTorch();
// An iron grid of bars in the plane z = 0, 3 m wide and 3 m high, spikes down to the floor.
MeshBuilder buildPortcullis();
// A heap of coins with some ingots on the floor around the origin.
MeshBuilder buildGold();
// A stone dragon on a plinth, about 1.8 m high, standing on the floor around the origin.
MeshBuilder buildDragonStatue();

// Where the holder grips the torch and where the torch stands, in the holder's frame, and the torch's direction.
struct TorchMount {
    glm::vec3 torchBase;
    glm::vec3 direction;
};
TorchMount torchMount();
