// Builds the picture tests' small scenes from generated images and hand-made meshes.
#include "RenderTestScene.h"

#include "assets/MaterialImages.h"
#include "assets/ModelData.h"
#include "assets/QuadVertex.h"
#include "particles/BillboardPicture.h"
#include "readback/FrameReadback.h"

#include <GL/glew.h>
#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace testmaterial {

namespace {

// Cheap repeatable value noise in 0..1.
float hash(float x, float y)
{
    // The large factor pushes the sine's fine digits up into the fraction, so neighbouring whole
    // inputs give unrelated values. The callers pass floored coordinates, which gives a whole cell
    // one value.
    const float s = std::sin(x * 127.1f + y * 311.7f) * 43758.5453f;
    // Subtracting the floor also brings negative values into 0..1: -2.3 becomes 0.7.
    return s - std::floor(s);
}

// Height of the stone pattern: raised blocks of 8 x 8 per image with bevelled edges and a rough top.
float stoneHeight(float u, float v)
{
    // Eight rows, an even number, let the shifted rows continue when the image repeats.
    // stoneNormal samples slightly outside 0..1, where row -1 is shifted just as row 7 is.
    const float cells = 8.0f;
    const float cu = u * cells;
    const float row = std::floor(v * cells);
    // Every other row is shifted by half a block, as in a wall.
    const float shifted = cu + (static_cast<int>(row) % 2 == 0 ? 0.0f : 0.5f);
    // fu and fv are the position within the block, each from 0 to 1.
    const float fu = shifted - std::floor(shifted);
    const float fv = v * cells - row;
    // Distance to the nearest side, 0 at the joint and at most 0.5. The height climbs over the
    // first 0.12 of a block and is level after that: an edge of 0.03 gives a bevel of 0.25.
    const float edge = std::min(std::min(fu, 1.0f - fu), std::min(fv, 1.0f - fv));
    const float bevel = std::min(edge / 0.12f, 1.0f);
    return bevel * (0.9f + 0.1f * hash(std::floor(u * 256.0f), std::floor(v * 256.0f)));
}

} // namespace

glm::vec4 flatNormal(float, float)
{
    // Encodes the direction (0, 0, 1), as each component is stored as n * 0.5 + 0.5.
    return glm::vec4(0.5f, 0.5f, 1.0f, 1.0f);
}

glm::vec4 plainGrey(float, float)
{
    // The same grey everywhere, so differences in a picture come from the lighting and not from
    // the surface.
    return glm::vec4(0.6f, 0.6f, 0.6f, 1.0f);
}

glm::vec4 noSpecular(float, float)
{
    return glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
}

glm::vec4 stoneDiffuse(float u, float v)
{
    // Cells, rows and shift must match those in stoneHeight, or the blocks' shades would not line
    // up with their joints.
    const float cells = 8.0f;
    const float row = std::floor(v * cells);
    const float shift = static_cast<int>(row) % 2 == 0 ? 0.0f : 0.5f;
    const float block = hash(std::floor(u * cells + shift), row);
    const float grain = hash(std::floor(u * 256.0f), std::floor(v * 256.0f));
    // The first factor gives each block its own tone with fine grain, the second darkens the
    // joints to 0.55. The result stays below 0.73, so the red factor of 1.05 cannot push it past
    // 1.
    const float shade = (0.45f + 0.2f * block + 0.08f * grain) * (0.55f + 0.45f * stoneHeight(u, v));
    return glm::vec4(shade * 1.05f, shade, shade * 0.92f, 1.0f);
}

glm::vec4 stoneNormal(float u, float v)
{
    const float step = 1.0f / 256.0f;
    const float strength = 6.0f;
    // Central difference over two steps of 1/256. A bevel is 0.12 * 32 = 3.84 steps wide, so this
    // reaches about 0.5 there and 0 on a level, smooth top.
    const float right = stoneHeight(u + step, v) - stoneHeight(u - step, v);
    // v grows downwards, the normal map's y upwards.
    const float up = stoneHeight(u, v - step) - stoneHeight(u, v + step);
    // The normal leans away from the rise, hence the minus signs. With a strength of 6 a bevel's
    // difference of 0.5 becomes 3, a lean of about 72 degrees.
    const glm::vec3 n = glm::normalize(glm::vec3(-right * strength, -up * strength, 1.0f));
    return glm::vec4(n * 0.5f + 0.5f, 1.0f);
}

glm::vec4 stoneSpecular(float u, float v)
{
    // From 0.1 in the joints to 0.45 on the highest parts, so the blocks shine more than the gaps.
    const float s = 0.1f + 0.35f * stoneHeight(u, v);
    return glm::vec4(s, s, s, 1.0f);
}

TexelFunction leaningNormal(glm::vec3 tangentSpaceNormal)
{
    // Normalised once and captured by value, so the returned function does not depend on the
    // argument's lifetime.
    const glm::vec3 n = glm::normalize(tangentSpaceNormal);
    return [n](float, float) { return glm::vec4(n * 0.5f + 0.5f, 1.0f); };
}

} // namespace testmaterial

namespace {

// An array rather than a pointer, so that sizeof minus 1 gives the length without the terminator.
// It has static storage, so names that point to it stay valid.
const char materialName[] = "test";

SDL_Surface* makeImage(const TexelFunction& texel, int size)
{
    // RGBA32 means the bytes R, G, B, A in memory on any platform, which the channel loop below
    // relies on. The caller owns the surface; here that is done through MaterialImages and its
    // release().
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < size; ++y) {
        // Rows are stepped by the pitch in bytes, which may be larger than size * 4.
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < size; ++x) {
            // Samples at the texel's centre, with v = 0 at the first row. The clamp keeps the
            // conversion to a byte in range.
            const glm::vec4 c = glm::clamp(texel((x + 0.5f) / size, (y + 0.5f) / size), 0.0f, 1.0f);
            for (int channel = 0; channel < 4; ++channel)
                row[x * 4 + channel] = static_cast<uint8_t>(std::lround(c[channel] * 255.0f));
        }
    }
    return surface;
}

ModelVertex modelVertex(glm::vec3 position, glm::vec3 normal, glm::vec3 tangent, glm::vec3 binormal, glm::vec2 uv)
{
    ModelVertex vertex{};
    // Positions have w = 1 so that a matrix moves them; the directions below have w = 0 so that
    // its translation leaves them alone.
    vertex.position = glm::vec4(position, 1.0f);
    vertex.normal = glm::vec4(normal, 0.0f);
    vertex.tangent = glm::vec4(tangent, 0.0f);
    vertex.binormal = glm::vec4(binormal, 0.0f);
    vertex.color = glm::vec4(1.0f);
    vertex.uv1 = glm::vec4(uv, 0.0f, 0.0f);
    return vertex;
}

void appendQuad(MeshRecord& record, glm::vec3 topLeft, glm::vec3 alongU, glm::vec3 alongV)
{
    // The quad faces the side from which alongU runs right and alongV down. For the floor, (0, 0,
    // -14) x (-14, 0, 0) points to +y. Neither edge may be zero or parallel to the other, as the
    // normal would be undefined.
    const glm::vec3 normal = glm::normalize(glm::cross(alongV, alongU));
    const glm::vec3 tangent = glm::normalize(alongU);
    // Reversed because v runs down the image while the normal map's y runs up.
    const glm::vec3 binormal = -glm::normalize(alongV);
    // Taken before the corners are added, so that several quads can share one record: a box's
    // second face uses indices 4 to 7.
    const auto base = static_cast<uint32_t>(record.vertices.size());
    record.vertices.push_back(modelVertex(topLeft, normal, tangent, binormal, {0.0f, 0.0f}));
    record.vertices.push_back(modelVertex(topLeft + alongV, normal, tangent, binormal, {0.0f, 1.0f}));
    record.vertices.push_back(modelVertex(topLeft + alongU + alongV, normal, tangent, binormal, {1.0f, 1.0f}));
    record.vertices.push_back(modelVertex(topLeft + alongU, normal, tangent, binormal, {1.0f, 0.0f}));
    for (uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u})
        record.indices.push_back(base + index);
}

} // namespace

game::SpellLight whiteLightAt(glm::vec3 position, float power)
{
    game::SpellLight light;
    light.position = glm::vec4(position, 1.0f);
    light.color = glm::vec3(1.0f);
    light.power = power;
    return light;
}

RenderTestScene::RenderTestScene(Window* window)
{
    renderer.init(window);
    // The same size as the read-backs in frame() and sceneImage(), so that project() returns
    // pixels of those pictures.
    camera.viewportWidth = 1280;
    camera.viewportHeight = 800;
    // Looks at the origin from above: the downward angle is atan(10 / 3.6), about 70.2 degrees.
    camera.position = glm::vec3(0.0f, 10.0f, -3.6f);
    camera.rotation = glm::vec3(-70.2f, 0.0f, 0.0f);

    // White discs, one in each cell of a 4 x 4 atlas.
    const auto white = [](float u, float v) {
        // Position within the atlas cell, from -1 to 1 with 0 in the middle. A radius of 0.8
        // leaves a transparent margin, 1.6 texels in these 16-texel cells, between a disc and its
        // neighbours.
        const float du = (u * 4.0f - std::floor(u * 4.0f) - 0.5f) * 2.0f;
        const float dv = (v * 4.0f - std::floor(v * 4.0f) - 0.5f) * 2.0f;
        const float inside = std::sqrt(du * du + dv * dv) < 0.8f ? 1.0f : 0.0f;
        return glm::vec4(1.0f, 1.0f, 1.0f, inside);
    };
    MaterialImages images;
    images.name = ResourceName{sizeof(materialName) - 1, materialName};
    images.diffuse = makeImage(white, 64);
    torchFlames = std::make_unique<TorchFlames>(BillboardPicture{createBillboardQuad(0.25f), createTexture(images)});
    glitter = std::make_unique<GlitterEffect>(BillboardPicture{createBillboardQuad(1.0f), createTexture(images)});
    // Only now, because both effects build their texture from the same image.
    images.release();

    QuadVertex corners[4] = {};
    const glm::vec2 uvs[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    const glm::vec2 positions[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    for (int i = 0; i < 4; ++i)
        corners[i] = QuadVertex{glm::vec4(positions[i], 0.0f, 1.0f), glm::vec4(0.0f, 0.0f, 0.0f, 0.8f), uvs[i]};
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    // The scene owns the geometry, and the mesh below only points to it.
    ownedGeometry.push_back(createQuadGeometry(corners, indices));
    screenQuad = std::make_unique<gui::Rectangle>(Mesh{ownedGeometry.back().get()});
    // From (-1, -1) with a size of 2 the unit quad covers the whole window.
    screenQuad->setPosition(-1.0f, -1.0f);
    screenQuad->setSize(2.0f, 2.0f);
    screenQuad->updateTransform();
    screenQuad->setTextured(true);
    canvas = std::make_unique<gui::Canvas>();
}

Material* RenderTestScene::addMaterial(const TexelFunction& diffuse, const TexelFunction& normal,
                                       const TexelFunction& specular, int size)
{
    MaterialImages images;
    images.name = ResourceName{sizeof(materialName) - 1, materialName};
    images.diffuse = makeImage(diffuse, size);
    images.normal = makeImage(normal, size);
    images.specular = makeImage(specular, size);
    ownedMaterials.push_back(createMaterial(images));
    // The surfaces are needed only until the material has been created from them.
    images.release();
    // The renderer's list holds a plain pointer; the scene keeps ownership.
    renderer.materialList().push_back(ownedMaterials.back().get());
    return ownedMaterials.back().get();
}

Texture* RenderTestScene::addTexture(const TexelFunction& image, int size)
{
    ownedTextures.push_back(makeTexture(image, size));
    return ownedTextures.back().get();
}

std::unique_ptr<Texture> RenderTestScene::makeTexture(const TexelFunction& image, int size)
{
    // Only the diffuse image is filled in. Unlike addTexture, this leaves the texture with the
    // caller, who must keep it while it is drawn.
    MaterialImages images;
    images.name = ResourceName{sizeof(materialName) - 1, materialName};
    images.diffuse = makeImage(image, size);
    std::unique_ptr<Texture> texture = createTexture(images);
    images.release();
    return texture;
}

Mesh* RenderTestScene::addQuad(Material* material, glm::vec3 topLeft, glm::vec3 alongU, glm::vec3 alongV)
{
    ModelData model;
    model.meshCount = 1;
    model.meshes.emplace_back();
    appendQuad(model.meshes.back(), topLeft, alongU, alongV);
    return addModelMesh(material, model);
}

Mesh* RenderTestScene::addBox(Material* material, glm::vec3 centre, glm::vec3 halfSize)
{
    ModelData model;
    model.meshCount = 1;
    model.meshes.emplace_back();
    MeshRecord& record = model.meshes.back();
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}};
    for (const glm::vec3& n : normals) {
        // Sides run v down the box; the top and bottom run v towards -z, as the floor does.
        const glm::vec3 down = n.y == 0.0f ? glm::vec3(0, -1, 0) : glm::vec3(0, 0, -n.y);
        // Points right for someone facing this side from outside, which makes appendQuad's normal
        // come out as n. For n = +z and down = -y it is +x.
        const glm::vec3 right = glm::cross(n, down);
        // The dot product picks the half size along this axis, and doubling it gives the full
        // edge.
        const glm::vec3 alongU = right * 2.0f * glm::abs(glm::dot(right, halfSize) / glm::length(right));
        const glm::vec3 alongV = down * 2.0f * glm::abs(glm::dot(down, halfSize));
        // From the centre out to the face, then back by half of each edge. For addRoom's box the
        // +z face starts at (-0.5, 1, 0.5).
        const glm::vec3 topLeft = centre + n * glm::abs(glm::dot(n, halfSize)) - alongU * 0.5f - alongV * 0.5f;
        appendQuad(record, topLeft, alongU, alongV);
    }
    // All six faces form one mesh of 24 vertices, as corners are not shared between faces with
    // different normals.
    return addModelMesh(material, model);
}

Mesh* RenderTestScene::addModelMesh(Material* material, const ModelData& model)
{
    // The geometry is stored first because the mesh takes a pointer to it.
    ownedGeometry.push_back(createModelGeometry(model));
    ownedMeshes.push_back(std::make_unique<Mesh>(Mesh{ownedGeometry.back().get(), material}));
    renderer.meshList().push_back(ownedMeshes.back().get());
    return ownedMeshes.back().get();
}

void RenderTestScene::addRoom(Material* floor, Material* wall, Material* box)
{
    // A floor of 14 x 14 centred on the origin and facing up, then a wall 4 high at z = 5 that
    // faces the origin. The optional box stands on the floor, from y = 0 to 1.
    addQuad(floor, {7.0f, 0.0f, 7.0f}, {-14.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -14.0f});
    addQuad(wall, {7.0f, 4.0f, 5.0f}, {-14.0f, 0.0f, 0.0f}, {0.0f, -4.0f, 0.0f});
    if (box != nullptr)
        addBox(box, {0.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f});
}

void RenderTestScene::render()
{
    // Reads the members afresh on every call, so a test may replace the flames or reset the canvas
    // between frames.
    renderer.renderFrame(&camera, &lights, torchFlames.get(), glitter.get(), screenQuad.get(), &particleSystems,
                         canvas.get());
}

Picture RenderTestScene::frame()
{
    render();
    // The swap leaves the presented picture in the back buffer too, where the read-back finds it.
    return readback::framebuffer(1280, 800);
}

Picture RenderTestScene::sceneImage()
{
    // Reads what the last frame left in the scene framebuffer and draws nothing itself, so
    // render() or frame() must come first.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, renderer.framebufferName(GameRenderer::Framebuffer::Scene));
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    Picture picture = readback::framebuffer(1280, 800);
    // The window's framebuffer is bound before GL_BACK is chosen, because glReadBuffer acts on the
    // framebuffer bound for reading. frame() relies on this state.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    return picture;
}

void RenderTestScene::useFloatBloomImages()
{
    // Gives the existing textures new storage under the same names, so values above 1 are kept and
    // small ones are not rounded to 8 bits. The contents are undefined until a pass writes them.
    for (GameRenderer::Image image : {GameRenderer::Image::Bloom, GameRenderer::Image::BloomSwap}) {
        glBindTexture(GL_TEXTURE_2D, renderer.imageName(image));
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 1280, 800, 0, GL_RGBA, GL_FLOAT, nullptr);
    }
}

glm::ivec2 RenderTestScene::project(glm::vec3 world)
{
    // Brings the view matrix up to date with the camera, so a test can call this before it
    // renders.
    camera.updateView();
    const glm::vec4 clip = camera.getProjection() * camera.view * glm::vec4(world, 1.0f);
    // The point must lie in front of the camera for the division to make sense. The default
    // camera's target, the origin, gives (0, 0) and so pixel (640, 400). Points outside the view
    // give pixels outside the picture.
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>(std::lround((ndc.x * 0.5f + 0.5f) * camera.viewportWidth)),
            static_cast<int>(std::lround((0.5f - ndc.y * 0.5f) * camera.viewportHeight))};
}

double RenderTestScene::brightnessAt(const Picture& picture, glm::vec3 world, int radius)
{
    const glm::ivec2 pixel = project(world);
    // A square of odd side centred on the pixel, so a radius of 0 measures that pixel alone.
    return picture.meanBrightness(pixel.x - radius, pixel.y - radius, 2 * radius + 1, 2 * radius + 1);
}
