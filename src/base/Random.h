// The one random source of the effects: draws in 0..32767 whatever the C library's range.
#pragma once

// One rand() value reduced to 0..32767; every effect draws through this so a seeded run repeats.
int randomInt();
