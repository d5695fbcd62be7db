// The portcullis: square iron bars, vertical ones ending in spikes at the floor, crossed by horizontal ones.
#include "models/Box.h"
#include "models/LevelModels.h"
#include "models/SweptTube.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {

constexpr float width = 3.0f;
constexpr float height = 3.0f;
constexpr int verticalBars = 10;
constexpr float barHalf = 0.03f;
constexpr float spikeLength = 0.24f;
constexpr float crossBarHeights[] = {0.5f, 1.1f, 1.7f, 2.3f, 2.9f};
// The iron image spans the height of the gate, its streaks along v.
constexpr float ironMetres = 3.0f;

// A bar of square section along its path, lit as four flat faces.
SweptTube squareBar(const std::vector<TubeSection>& sections, const glm::vec3& up, float uCentre)
{
    SweptTube bar;
    bar.sections = sections;
    bar.up = up;
    bar.sides = 4;
    bar.startAngle = static_cast<float>(M_PI) * 0.25f;
    bar.smooth = false;
    float length = 0.0f;
    for (size_t i = 1; i < sections.size(); ++i)
        length += glm::length(sections[i].centre - sections[i - 1].centre);
    const float perimeter = 8.0f * barHalf;
    bar.uv = uvWindow(glm::vec2(uCentre, 0.5f), glm::vec2(perimeter, length) / ironMetres);
    return bar;
}

} // namespace

MeshBuilder buildPortcullis()
{
    MeshBuilder mesh;
    const float corner = barHalf * std::sqrt(2.0f);
    const float spacing = width / verticalBars;
    for (int i = 0; i < verticalBars; ++i) {
        const float x = -width * 0.5f + spacing * (static_cast<float>(i) + 0.5f);
        const std::vector<TubeSection> bar = {
            {glm::vec3(x, height, 0.0f), glm::vec2(corner)},
            {glm::vec3(x, spikeLength, 0.0f), glm::vec2(corner)},
            {glm::vec3(x, 0.0f, 0.0f), glm::vec2(0.0f)},
        };
        addSweptTube(mesh, squareBar(bar, glm::vec3(0, 0, 1), 0.06f + 0.088f * static_cast<float>(i)));
    }
    // The cross bars are a little thinner front to back, so the vertical bars stand proud where they cross.
    const glm::vec2 crossSection = glm::vec2(0.022f, 0.035f) * std::sqrt(2.0f);
    int n = 0;
    for (float y : crossBarHeights) {
        const std::vector<TubeSection> bar = {
            {glm::vec3(-width * 0.5f, y, 0.0f), crossSection},
            {glm::vec3(width * 0.5f, y, 0.0f), crossSection},
        };
        addSweptTube(mesh, squareBar(bar, glm::vec3(0, 1, 0), 0.15f + 0.17f * static_cast<float>(n++)));
        // A rivet plate where each vertical bar crosses.
        for (int i = 0; i < verticalBars; ++i) {
            const float x = -width * 0.5f + spacing * (static_cast<float>(i) + 0.5f);
            const glm::mat4 at = glm::translate(glm::mat4(1.0f), glm::vec3(x, y, 0.0f));
            addBox(mesh, at, glm::vec3(0.085f, 0.085f, 0.072f), ironMetres,
                   glm::vec2(0.1f + 0.08f * static_cast<float>(i), 0.2f + 0.12f * static_cast<float>(n)));
        }
    }
    return mesh;
}
