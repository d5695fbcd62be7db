// An ordered group of emitters.
#include "particles/ParticleSystem.h"

#include "particles/ParticleEmitter.h"

// Passes start and update on to the emitters in the order they were added; one added after init()
// has no initial batch until init() runs again.
void ParticleSystem::addEmitter(ParticleEmitter* emitter)
{
    emitters.push_back(emitter);
}

void ParticleSystem::init()
{
    for (ParticleEmitter* emitter : emitters)
        emitter->emitInitialBatch();
}

void ParticleSystem::update(float dt)
{
    if (!active)
        return;
    for (ParticleEmitter* emitter : emitters)
        emitter->update(dt);
}
