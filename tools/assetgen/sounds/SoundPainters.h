// The painters of the generated sounds: each makes one sound from its seed, the same signal every run.
#pragma once

#include "sounds/Signal.h"

#include <cstdint>

// The steps and the body: a heel's hard click, grit and a short ring of stone over a light thud.
Signal paintFootstep(uint64_t seed);
Signal paintTurn(uint64_t seed);
Signal paintBump(uint64_t seed);

// The loops: each joins its own start as smoothly as any two of its samples follow each other. The torch's flame and
// the air hold no events of their own, which the scene scatters over them as it runs.
Signal paintTorchLoop(uint64_t seed);
Signal paintFireballLoop(uint64_t seed);
Signal paintAmbienceLoop(uint64_t seed);

// The events scattered over the loops: a crackle of the torch's wood, a drop of water falling into a pool.
Signal paintCrackle(uint64_t seed);
Signal paintDrip(uint64_t seed);

// The signals of the light spell and of a message.
Signal paintSpellCast(uint64_t seed);
Signal paintSpellEnd(uint64_t seed);
Signal paintChime(uint64_t seed);
