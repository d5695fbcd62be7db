// An ordered group of emitters that is started, updated and drawn as one and can be switched off.
#pragma once

#include <vector>

class ParticleEmitter;

class ParticleSystem {
public:
    // The system refers to its emitters; their creator keeps and frees them.
    void addEmitter(ParticleEmitter* emitter);
    // Every emitter's initial batch, in order, whether or not the system is active.
    void init();
    // Nothing while inactive, so a switched-off system stays frozen as it is.
    void update(float dt);

    std::vector<ParticleEmitter*> emitters;
    bool active = false;
};
