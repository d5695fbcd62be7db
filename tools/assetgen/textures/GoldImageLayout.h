// How the gold image is shared out: a field of heaped coins for the heap, plain metal for coins and ingots.
#pragma once

// The coin field covers u from 0 to this fraction, over the whole height; plain gold covers the rest.
constexpr float goldCoinFieldWidth = 0.75f;
// The coin field is laid over the heap from above; this many metres of floor span the field's width.
constexpr float goldCoinFieldMetres = 1.25f;
// Radius of a painted coin in metres, the same as a modelled one.
constexpr float goldCoinRadius = 0.019f;
