// The scene's sources and events turned into the mixer's voices.
#include "app/SceneSound.h"

#include "audio/WavFile.h"
#include "game/Camera.h"
#include "game/Player.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <glm/geometric.hpp>
#include <utility>

const char* const SceneSound::cueFiles[cueCount] = {
    "footstep_1", "footstep_2", "footstep_3", "footstep_4", "footstep_5", "footstep_6",    "footstep_7",
    "footstep_8", "turn",       "bump",       "torch_loop", "fireball_loop", "spell_cast", "spell_end",
    "chime",      "ambience_loop", "crackle_1", "crackle_2", "crackle_3", "crackle_4",    "drip_1",
    "drip_2",     "drip_3",
};

namespace {

// The events scattered over the loops look this far ahead of the mix, more than a frame, so that each is started
// on the sample it is due at.
constexpr uint64_t lookAhead = SceneSound::sampleRate / 20;

uint64_t framesOf(float seconds)
{
    return static_cast<uint64_t>(seconds * SceneSound::sampleRate);
}

} // namespace

SceneSound::Moment SceneSound::Moment::of(const Camera& camera, const game::Player& player, size_t glyphs)
{
    Moment moment;
    moment.moving = player.moving;
    moment.actionKind = player.actionKind;
    moment.column = player.column;
    moment.row = player.row;
    moment.yaw = camera.rotation.y;
    moment.casting = player.casting;
    moment.spellLit = player.lightClock < game::Player::spellLightSeconds;
    moment.messageGlyphs = glyphs;
    moment.refusedMoves = player.refusedMoves;
    return moment;
}

SceneSound::Events SceneSound::between(const Moment& before, const Moment& now)
{
    // An action is heard as it begins; one that began and ended within a long frame shows only in its result.
    const bool begun = now.moving && !before.moving;
    // Idle in both frames, so a changed place means a whole action fell between them: column 4
    // then 5 is still one step. The frame in which a step ends is neither begun nor over, so that
    // step is not heard twice.
    const bool over = !now.moving && !before.moving;
    const bool walking = now.actionKind == game::Player::Step || now.actionKind == game::Player::Sidestep;
    Events events;
    events.stepped = walking && (begun || (over && (now.column != before.column || now.row != before.row)));
    events.turned = now.actionKind == game::Player::Turn && (begun || (over && now.yaw != before.yaw));
    events.castBegan = now.casting && !before.casting;
    events.spellEnded = before.spellLit && !now.spellLit;
    events.messageShown = now.messageGlyphs > before.messageGlyphs;
    // Compared for difference rather than growth, so the counter may wrap round to zero.
    events.bumped = now.refusedMoves != before.refusedMoves;
    return events;
}

SceneSound::SceneSound(Output chosen, float volume, const std::vector<glm::vec3>& torchPlaces,
                       TileOcclusion occlusion, uint64_t seed)
    : output(chosen), stone(std::move(occlusion)), random(seed)
{
    for (const glm::vec3& place : torchPlaces)
        torches.push_back({place});
    loudest.reserve(torches.size());
    mixer.masterVolume = volume;
    if (output == Output::Silent)
        return;
    std::string problem;
    if (!loadSounds(problem))
        fallSilent(problem);
    else if (output != Output::Deferred)
        play();
}

void SceneSound::openDevice()
{
    // A second call does nothing, because the first leaves the output Live or Silent.
    if (output != Output::Deferred)
        return;
    // Set before play, which opens the device only for Live.
    output = Output::Live;
    play();
}

void SceneSound::play()
{
    std::string problem;
    if (output == Output::Live && !playback.open(mixer, problem)) {
        fallSilent(problem);
        return;
    }
    // An opened device may already be pulling from the mixer, so the loops start under the lock.
    // Offline comes through here too, without a device.
    playback.lock();
    startLoops();
    playback.unlock();
}

void SceneSound::fallSilent(const std::string& problem)
{
    fprintf(stderr, "no sound: %s\n", problem.c_str());
    fflush(stderr);
    output = Output::Silent;
}

bool SceneSound::loadSounds(std::string& problem)
{
    for (int cue = 0; cue < cueCount; ++cue) {
        const std::string path = std::string("assets/sound/") + cueFiles[cue] + ".wav";
        // A sound folder of the twelve files there were before the other steps, the crackles and the drips still
        // plays: with four steps, and nothing scattered over the loops.
        const bool optional = (cue >= Footstep1 + 4 && cue <= Footstep8) || cue >= Crackle1;
        std::error_code error;
        if (optional && !std::filesystem::exists(path, error))
            continue;
        audio::Sound& sound = sounds[static_cast<size_t>(cue)];
        if (!audio::WavFile::load(path, sound, problem))
            return false;
        if (sound.sampleRate != sampleRate || sound.frameCount() == 0) {
            problem = path + " holds " + std::to_string(sound.frameCount()) + " frames at " +
                      std::to_string(sound.sampleRate) + " Hz; the mixer plays sounds at " +
                      std::to_string(sampleRate) + " Hz";
            return false;
        }
    }
    steps = loadedFrom(Footstep1, stepVariants);
    crackles = loadedFrom(Crackle1, Crackle4 - Crackle1 + 1);
    drips = loadedFrom(Drip1, Drip3 - Drip1 + 1);
    return true;
}

int SceneSound::loadedFrom(int first, int most) const
{
    int count = 0;
    while (count < most && sounds[static_cast<size_t>(first + count)].frameCount() > 0)
        ++count;
    return count;
}

void SceneSound::startLoops()
{
    // The ambience is all around, so it stays in the middle wherever the eye goes; the loops give way to the events.
    audio::Mixer::Voicing ambient;
    ambient.kind = audio::Mixer::Kind::Ambient;
    mixer.play(sounds[AmbienceLoop], true, ambient);
}

SceneSound::Step SceneSound::chooseStep(SeededRandom& random, int previous, int variants)
{
    Step step;
    // One of the others, so that no step sounds twice in a row.
    step.variant = random.range(0, previous >= 0 ? variants - 2 : variants - 1);
    if (previous >= 0 && step.variant >= previous)
        ++step.variant;
    step.pitch = random.uniform(0.97f, 1.03f);
    step.level = std::pow(10.0f, random.uniform(-2.0f, 2.0f) / 20.0f);
    return step;
}

void SceneSound::playAt(const audio::Sound& sound, uint64_t due, const glm::vec3& place, float walls, float level,
                        float pitch)
{
    audio::Mixer::Voicing voicing;
    voicing.kind = audio::Mixer::Kind::Place;
    voicing.level = level;
    voicing.pitch = pitch;
    voicing.placed = true;
    voicing.source = place;
    voicing.walls = walls;
    const uint64_t now = mixer.framesMixed();
    voicing.delayFrames = due > now ? static_cast<size_t>(due - now) : 0;
    mixer.play(sound, false, voicing);
}

void SceneSound::hearDrips(const glm::vec3& eye)
{
    const uint64_t now = mixer.framesMixed();
    if (nextDrip == 0)
        nextDrip = now + framesOf(random.uniform(0.5f, 2.0f));
    while (drips > 0 && nextDrip < now + lookAhead) {
        // Somewhere in the roof round the eye, as near as a step or as far as three tiles.
        const float angle = random.uniform(0.0f, 6.2831853f);
        const float distance = random.uniform(2.0f, 9.0f);
        const glm::vec3 place = eye + glm::vec3(distance * std::cos(angle), 1.2f, distance * std::sin(angle));
        const int drip = Drip1 + random.range(0, drips - 1);
        const float level = random.uniform(0.3f, 0.8f);
        const float pitch = random.uniform(0.9f, 1.15f);
        playAt(sounds[static_cast<size_t>(drip)], nextDrip, place, stone.between(eye, place), level, pitch);
        nextDrip += framesOf(random.uniform(0.7f, 4.0f));
    }
}

size_t SceneSound::torchStart(size_t torch, size_t loopFrames)
{
    // A step of the golden ratio round the loop keeps any number of torches apart.
    return static_cast<size_t>(std::fmod(0.6180339887 * static_cast<double>(torch), 1.0) * loopFrames);
}

void SceneSound::hearTorches(const glm::vec3& eye)
{
    loudest.clear();
    for (size_t i = 0; i < torches.size(); ++i) {
        Torch& torch = torches[i];
        const float distance = glm::length(torch.place - eye);
        torch.walls = stone.between(eye, torch.place);
        torch.loudness = distance <= torchReach ? audio::Mixer::fullDistance / std::max(distance, 1.0f) *
                                                      std::pow(audio::Mixer::wallGain, torch.walls)
                                                : 0.0f;
        if (torch.loudness > 0.0f)
            loudest.push_back(i);
    }
    // Equally loud torches keep the level's order, so that every run hears the same ones.
    std::sort(loudest.begin(), loudest.end(), [this](size_t a, size_t b) {
        return torches[a].loudness != torches[b].loudness ? torches[a].loudness > torches[b].loudness : a < b;
    });
    const size_t heard = std::min(loudest.size(), torchBudget);
    for (size_t rank = heard; rank < loudest.size(); ++rank)
        torches[loudest[rank]].loudness = 0.0f;
    const audio::Sound& loop = sounds[TorchLoop];
    const uint64_t now = mixer.framesMixed();
    for (size_t i = 0; i < torches.size(); ++i) {
        Torch& torch = torches[i];
        if (torch.loudness == 0.0f) {
            mixer.stop(torch.voice);
            torch.voice = -1;
            continue;
        }
        // Crackles in bursts and lulls: mostly a few a second, now and then a quick run.
        torch.nextCrackle = std::max(torch.nextCrackle, now);
        while (crackles > 0 && torch.nextCrackle < now + lookAhead) {
            const int crackle = Crackle1 + random.range(0, crackles - 1);
            const float strength = random.uniform(0.2f, 1.0f);
            const float pitch = random.uniform(0.85f, 1.2f);
            playAt(sounds[static_cast<size_t>(crackle)], torch.nextCrackle, torch.place, torch.walls,
                   strength * strength, pitch);
            const float gap = random.uniform(0.0f, 1.0f);
            torch.nextCrackle += framesOf(gap < 0.3f ? random.uniform(0.02f, 0.08f) : random.uniform(0.1f, 0.6f));
        }
        if (!mixer.playing(torch.voice)) {
            audio::Mixer::Voicing voicing;
            voicing.kind = audio::Mixer::Kind::Ambient;
            voicing.startFrame = torchStart(i, loop.frameCount());
            voicing.placed = true;
            voicing.source = torch.place;
            voicing.walls = torch.walls;
            torch.voice = mixer.play(loop, true, voicing);
        }
        mixer.place(torch.voice, torch.place, torch.walls);
    }
}

void SceneSound::frame(const Camera& camera, const game::Player& player, const glm::vec3& fireball,
                       bool fireballBurning, size_t messageGlyphs)
{
    const Moment now = Moment::of(camera, player, messageGlyphs);
    const Events events = between(previous, now);
    previous = now;
    // Until a device pulls the mix, a voice started would wait in it and be heard late, all at once.
    if (output != Output::Live && output != Output::Offline)
        return;

    const glm::vec3 forward = -camera.backVector();
    const glm::vec3 right = glm::cross(forward, glm::vec3(0.0f, 1.0f, 0.0f));
    playback.lock();
    mixer.setListener(camera.position, right);
    mixer.reverbLevel = reverbLevel;
    // The more open tiles round the eye, the longer the room rings: from a cell's 0.6 s to a hall's 1.4 s.
    const int room = (2 * roomSteps + 1) * (2 * roomSteps + 1);
    mixer.reverbSeconds = 0.6f + 0.8f * static_cast<float>(stone.openAround(camera.position, roomSteps)) / room;
    hearTorches(camera.position);
    hearDrips(camera.position);
    if (fireballBurning && !mixer.playing(fireballVoice)) {
        audio::Mixer::Voicing roar;
        roar.kind = audio::Mixer::Kind::Place;
        fireballVoice = mixer.play(sounds[FireballLoop], true, roar);
    }
    else if (!fireballBurning && mixer.playing(fireballVoice)) {
        mixer.stop(fireballVoice);
        fireballVoice = -1;
    }
    if (fireballVoice >= 0)
        mixer.place(fireballVoice, fireball, stone.between(camera.position, fireball));
    hear(events);
    playback.unlock();
}

void SceneSound::hear(const Events& events)
{
    // The player's own sounds are at the eye, so they are heard in the middle.
    if (events.stepped) {
        const Step step = chooseStep(random, lastStep, steps);
        lastStep = step.variant;
        audio::Mixer::Voicing voicing;
        voicing.level = step.level;
        voicing.pitch = step.pitch;
        mixer.play(sounds[static_cast<size_t>(Footstep1 + step.variant)], false, voicing);
    }
    if (events.turned)
        mixer.play(sounds[TurnCue], false);
    if (events.bumped)
        mixer.play(sounds[Bump], false);
    if (events.castBegan)
        mixer.play(sounds[SpellCast], false);
    if (events.spellEnded)
        mixer.play(sounds[SpellEnd], false);
    // The chime tells of a message, not of the dungeon: the stone does not answer it.
    if (events.messageShown) {
        audio::Mixer::Voicing message;
        message.room = 0.0f;
        mixer.play(sounds[Chime], false, message);
    }
}

void SceneSound::mix(int16_t* out, size_t frames)
{
    // Only Offline advances the mixer here; with Live the device does the mixing. The buffer must
    // hold two samples a frame, so 512 frames fill 1024 values.
    if (output == Output::Offline)
        mixer.mix(out, frames);
    else
        std::fill(out, out + 2 * frames, int16_t{0});
}
