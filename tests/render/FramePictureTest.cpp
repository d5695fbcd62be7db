// Whole frames on a real context, read back from the window: light, shadow, normal maps and bloom.
#include "RenderTestScene.h"

#include "game/SpellLight.h"
#include "game/TorchLight.h"
#include "particles/BillboardPicture.h"
#include "particles/ParticleEmitter.h"
#include "readback/FrameReadback.h"
#include "support/GlTest.h"

#include <GL/glew.h>
#include <cstdlib>
#include <string>

using namespace testmaterial;

using FramePicture = GlTest;

namespace {

// Builds a warm orange torch, about (1.0, 0.58, 0.16) in colour. The power goes into both power
// and basePower, so the two agree until something else changes them.
game::TorchLight torchAt(glm::vec3 position, float power = 4.5f)
{
    game::TorchLight torch;
    torch.position = glm::vec4(position, 1.0f);
    torch.color = glm::vec3(1.0f, 147.0f / 255.0f, 41.0f / 255.0f);
    torch.power = power;
    torch.basePower = power;
    return torch;
}

// Copies a square of 2 * half pixels a side. The ranges are half-open: centre x 640 with half 100
// gives columns 540 to 739. The loops run row, column, channel, because push_back has to lay the
// values down in the order of an ordinary picture. Nothing is clamped, so the square must lie
// inside the picture.
Picture crop(const Picture& picture, glm::ivec2 centre, int half)
{
    Picture part;
    part.width = 2 * half;
    part.height = 2 * half;
    for (int y = centre.y - half; y < centre.y + half; ++y)
        for (int x = centre.x - half; x < centre.x + half; ++x)
            for (int c = 0; c < 4; ++c)
                part.rgba.push_back(picture.at(x, y, c));
    return part;
}

// The plain mean of red, green and blue, with alpha left out: (10, 20, 60) gives 30. Dividing by
// 3.0 keeps the fraction, which roughness needs for its small differences.
double brightness(const Picture& picture, int x, int y)
{
    return (picture.at(x, y, 0) + picture.at(x, y, 1) + picture.at(x, y, 2)) / 3.0;
}

// The largest second difference of brightness along rows and columns: a smooth gradient stays near 0,
// shadow acne and other speckle stand out.
double roughness(const Picture& picture, glm::ivec2 centre, int half)
{
    // The square includes both of its edges and each pixel looks at its neighbours, so the picture
    // must reach half + 1 pixels from the centre on each side.
    double worst = 0.0;
    for (int y = centre.y - half; y <= centre.y + half; ++y) {
        for (int x = centre.x - half; x <= centre.x + half; ++x) {
            const double here = 2.0 * brightness(picture, x, y);
            // A steady slope of 10, 12, 14 gives 10 - 24 + 14 = 0, while a dark speck of 10, 4, 10
            // gives 10 - 8 + 10 = 12.
            worst = std::max(worst, std::abs(brightness(picture, x - 1, y) - here + brightness(picture, x + 1, y)));
            worst = std::max(worst, std::abs(brightness(picture, x, y - 1) - here + brightness(picture, x, y + 1)));
        }
    }
    return worst;
}

// The frame with every light off: the dim fill alone, which lit and shadowed places share.
Picture unlitFrame(RenderTestScene& scene)
{
    // The list is copied because it is overwritten below. Putting it back leaves the caller's
    // lights as they were, and also removes the pointer to the local light before that light goes
    // out of scope.
    const std::vector<game::ILight*> lights = scene.lights;
    game::SpellLight off;
    scene.lights = {&off};
    // Drawn with the camera and meshes the scene has now. A caller that subtracts this picture
    // from another must not move either between the two frames.
    Picture picture = scene.frame();
    scene.lights = lights;
    return picture;
}

// Exact equality with no tolerance. The sizes are compared as well, since a 2 by 8 and a 4 by 4
// picture hold the same number of values.
bool samePictures(const Picture& a, const Picture& b)
{
    return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

} // namespace

TEST_F(FramePicture, StoneRoomUnderATorch)
{
    RenderTestScene scene(window);
    Material* stone = scene.addMaterial(stoneDiffuse, stoneNormal, stoneSpecular, 512);
    scene.addRoom(stone, stone, stone);
    scene.camera.position = glm::vec3(0.5f, 1.2f, -4.5f);
    scene.camera.rotation = glm::vec3(-12.0f, -8.0f, 0.0f);
    game::TorchLight torch = torchAt({-1.2f, 1.3f, 1.2f});
    scene.lights.push_back(&torch);
    // The flame stands at the torch's own position, so the picture shows it where the light comes
    // from.
    scene.torchFlames->addFlame(-1.2f, 1.3f, 1.2f);
    // Both values are set by hand, so the flame is drawn half-way through its span whatever
    // addFlame started it with.
    scene.torchFlames->flames.back().lifetime = 1.0f;
    scene.torchFlames->flames.back().remaining = 0.5f;

    // Diagnostics such as reportGlError print to standard output, so an empty capture means that
    // the frame reported nothing. The glGetError check further down catches an error that was
    // raised but not reported.
    testing::internal::CaptureStdout();
    const Picture picture = scene.frame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    saveArtefact(picture, "stone_room_torch");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The wall beside the torch is lit, the floor in the box's shadow gets next to nothing beyond the fill.
    const Picture unlit = unlitFrame(scene);
    EXPECT_GT(scene.brightnessAt(picture, {-2.5f, 1.5f, 5.0f}, 6), 40.0);
    // The line from the torch at (-1.2, 1.3, 1.2) to this point passes about (0, 0.52, -0.06) at
    // six tenths of the way, which is through the box.
    const glm::vec3 shadowed(0.8f, 0.0f, -0.9f);
    // Taking the unlit frame away leaves the torch's own share, so the limit of 8 does not depend
    // on how strong the fill is.
    EXPECT_LT(scene.brightnessAt(picture, shadowed, 6) - scene.brightnessAt(unlit, shadowed, 6), 8.0);
}

TEST_F(FramePicture, NearTheLightIsBrighterThanFarAway)
{
    // In the first case the near point is about 1.6 from the light and the far one about 8.2, so
    // falloff by the square of the distance alone gives a ratio near 26. The test asks for 3,
    // which leaves room for the fill and the angle of the surface.
    struct Case { glm::vec3 light; glm::vec3 near; glm::vec3 far; };
    const Case cases[] = {
        {{-2.5f, 1.4f, -1.0f}, {-2.5f, 0.0f, -1.8f}, {4.5f, 0.0f, 3.0f}},
        {{3.0f, 1.0f, 2.0f}, {2.2f, 0.0f, 2.0f}, {-4.0f, 0.0f, -2.0f}},
        {{0.0f, 2.0f, 4.5f}, {0.0f, 2.0f, 5.0f}, {0.0f, 0.0f, -5.0f}},
    };
    RenderTestScene scene(window);
    Material* plain = scene.addMaterial(plainGrey, flatNormal, noSpecular, 16);
    scene.addRoom(plain, plain, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.light.x << " " << c.light.y << " " << c.light.z);
        game::TorchLight torch = torchAt(c.light);
        // The list holds a pointer to this pass's torch, so it is replaced in each pass before the
        // frame is drawn.
        scene.lights = {&torch};
        const Picture picture = scene.frame();
        const double near = scene.brightnessAt(picture, c.near);
        const double far = scene.brightnessAt(picture, c.far);
        // Without this floor a nearly black picture could pass on the ratio alone, for instance
        // with 0.5 near and 0.1 far.
        EXPECT_GT(near, 30.0);
        EXPECT_GT(near, 3.0 * far);
        // Where the light no longer reaches, stone stays just visible.
        EXPECT_GT(far, 0.0);
    }
}

TEST_F(FramePicture, FloorBehindTheOccluderIsInItsShadow)
{
    // The face is the side of the shadow cube map that the shadow falls on, seen from the light.
    // From (-1.2, 3.2, 0) to (0.9, 0, 0) the direction is (2.1, -3.2, 0), whose largest part is
    // -y. In the seam case it is (2.95, -1.4, 2.95), where x and z tie. The place beside is
    // farther from the light than the one behind in each case, so without a shadow it would not be
    // the brighter one. The contact point is read only when contactVisible is set.
    struct Case { const char* face; glm::vec3 light; glm::vec3 behind; glm::vec3 beside; bool contactVisible; glm::vec3 contact; };
    const Case cases[] = {
        {"+x", {-2.5f, 1.4f, 0.0f}, {1.6f, 0.0f, 0.0f}, {1.6f, 0.0f, 1.9f}, true, {0.65f, 0.0f, 0.0f}},
        {"-x", {2.5f, 1.4f, 0.0f}, {-1.6f, 0.0f, 0.0f}, {-1.6f, 0.0f, 1.9f}, true, {-0.65f, 0.0f, 0.0f}},
        {"-z", {0.0f, 1.4f, 2.5f}, {0.0f, 0.0f, -1.6f}, {1.9f, 0.0f, -1.6f}, true, {0.0f, 0.0f, -0.65f}},
        {"+z", {0.0f, 1.4f, -2.5f}, {0.0f, 0.0f, 1.6f}, {1.9f, 0.0f, 1.6f}, false, {}},
        {"+x+z_seam", {-2.0f, 1.4f, -2.0f}, {0.95f, 0.0f, 0.95f}, {2.29f, 0.0f, -0.39f}, false, {}},
        {"-y", {-1.2f, 3.2f, 0.0f}, {0.9f, 0.0f, 0.0f}, {0.9f, 0.0f, 1.6f}, true, {0.62f, 0.0f, 0.0f}},
    };
    RenderTestScene scene(window);
    Material* plain = scene.addMaterial(plainGrey, flatNormal, noSpecular, 16);
    scene.addRoom(plain, plain, plain);
    // Taken once for the whole table, because only the lights change between the cases.
    const Picture unlit = unlitFrame(scene);
    // The light's own share of a place's brightness, over the fill that every place has.
    const auto lightAt = [&](const Picture& picture, glm::vec3 place, int radius) {
        return scene.brightnessAt(picture, place, radius) - scene.brightnessAt(unlit, place, radius);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        game::SpellLight light = whiteLightAt(c.light);
        scene.lights = {&light};
        const Picture picture = scene.frame();
        saveArtefact(picture, std::string("shadow_face_") + c.face);
        const double behind = lightAt(picture, c.behind, 2);
        const double beside = lightAt(picture, c.beside, 2);
        // Makes sure that light arrives at all. The two ratios below would mean little if the
        // place beside the shadow were almost dark.
        EXPECT_GT(beside, 20.0);
        EXPECT_LT(behind, 0.4 * beside);
        // The shadow starts right at the occluder's foot.
        if (c.contactVisible) {
            // A radius of 1 keeps the sample within the narrow strip at the box's foot. A shadow
            // that starts too far out leaves a lit gap here. The limit is 0.5, looser than the 0.4
            // for the middle of the shadow.
            EXPECT_LT(lightAt(picture, c.contact, 1), 0.5 * beside);
        }
    }
}

TEST_F(FramePicture, LitFlatSurfacesShowNoAcne)
{
    // The grazing cases are the hard ones for a shadow map. A light 0.3 above the floor meets a
    // point 2.5 away at about 7 degrees, so the stored depth changes quickly from one texel to the
    // next.
    struct Case { const char* name; glm::vec3 light; glm::vec3 probe; bool eyeLevel; };
    const Case cases[] = {
        {"floor, light high", {0.0f, 2.5f, 0.0f}, {2.0f, 0.0f, 1.0f}, false},
        {"floor, light low", {0.0f, 1.0f, 0.0f}, {2.5f, 0.0f, 0.5f}, false},
        {"floor, light grazing", {0.0f, 0.3f, 0.0f}, {2.5f, 0.0f, 0.0f}, false},
        {"wall, light grazing", {0.0f, 2.0f, 4.7f}, {1.8f, 2.0f, 5.0f}, true},
    };
    RenderTestScene scene(window);
    Material* plain = scene.addMaterial(plainGrey, flatNormal, noSpecular, 16);
    // No third material is passed, unlike in the shadow tests, since lights at x = z = 0 would
    // otherwise sit in or right above the box.
    scene.addRoom(plain, plain, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The camera is not put back afterwards, so a case at eye level has to stay behind the
        // floor cases. The view is marked dirty because earlier passes have already drawn with the
        // old camera.
        if (c.eyeLevel) {
            scene.camera.position = glm::vec3(0.0f, 2.0f, -2.0f);
            scene.camera.rotation = glm::vec3(0.0f);
            scene.camera.viewDirty = true;
        }
        game::SpellLight light = whiteLightAt(c.light);
        scene.lights = {&light};
        const Picture picture = scene.frame();
        // Projected after the camera has been placed, so that the pixel matches the frame just
        // drawn.
        const glm::ivec2 probe = scene.project(c.probe);
        // A black patch is perfectly smooth too, so the place must be seen to be lit before its
        // smoothness counts.
        EXPECT_GT(scene.brightnessAt(picture, c.probe, 20), 15.0);
        // Rounding alone can reach this limit. With whole-number channels each value is off by at
        // most 0.5, and the second difference adds up to 0.5 + 2 * 0.5 + 0.5 = 2.
        EXPECT_LE(roughness(picture, probe, 20), 2.0);
    }
}

TEST_F(FramePicture, NormalMapTiltsTheSurfaceTowardsTangentAndBinormal)
{
    // The floor's texture runs u along -x and the image's up along +z.
    const glm::vec3 towardsTangent(-2.0f, 0.8f, 0.0f);
    // Both lights stand low and to one side, so a flat floor catches them at a slant and a lean of
    // about 30 degrees makes a large difference.
    const glm::vec3 towardsBinormal(0.0f, 0.8f, 2.0f);
    // For the light at (-2, 0.8, 0) the cosine on a flat floor is about 0.37. Leaning towards it
    // raises that to about 0.78, some 2.1 times as much, and leaning away brings it below zero, so
    // no direct light is left. The limits of 1.5 and 0.5 lie between these results and an
    // unchanged floor.
    struct Case { const char* name; glm::vec3 lean; glm::vec3 light; bool brighter; };
    const Case cases[] = {
        {"leaning right, light on the right", {0.5f, 0.0f, 0.87f}, towardsTangent, true},
        {"leaning left, light on the right", {-0.5f, 0.0f, 0.87f}, towardsTangent, false},
        {"leaning up, light above", {0.0f, 0.5f, 0.87f}, towardsBinormal, true},
        {"leaning down, light above", {0.0f, -0.5f, 0.87f}, towardsBinormal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double flatBrightness = 0.0;
        double leaningBrightness = 0.0;
        // Draws the same floor under the same light twice. Only the normal map differs, so a
        // change in brightness comes from the map alone.
        for (bool leaning : {false, true}) {
            RenderTestScene scene(window);
            Material* floor = scene.addMaterial(plainGrey, leaning ? leaningNormal(c.lean) : flatNormal, noSpecular, 16);
            // The first edge runs along -x and the second along -z, which fixes the directions of
            // the tangent and binormal. Turning the quad would mean moving the two lights as well.
            scene.addQuad(floor, {7.0f, 0.0f, 7.0f}, {-14.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -14.0f});
            game::SpellLight light = whiteLightAt(c.light, 4.5f);
            scene.lights = {&light};
            const Picture picture = scene.frame();
            (leaning ? leaningBrightness : flatBrightness) = scene.brightnessAt(picture, {0.0f, 0.0f, 0.0f}, 4);
        }
        if (c.brighter)
            EXPECT_GT(leaningBrightness, 1.5 * flatBrightness);
        else
            EXPECT_LT(leaningBrightness, 0.5 * flatBrightness);
    }
}

TEST_F(FramePicture, BrightFlameGlowsIntoTheDarkAroundIt)
{
    RenderTestScene scene(window);
    Material* plain = scene.addMaterial(plainGrey, flatNormal, noSpecular, 16);
    scene.addRoom(plain, plain, nullptr);
    // With this light the room shows only its dim fill, so the flame is the one bright thing that
    // can glow.
    game::SpellLight off;
    scene.lights.push_back(&off);
    const glm::vec3 centre(0.0f, 0.5f, 0.0f);
    scene.torchFlames->addFlame(centre.x, centre.y, centre.z);
    scene.torchFlames->flames.back().lifetime = 1.0f;
    scene.torchFlames->flames.back().remaining = 0.5f;
    const Picture picture = scene.frame();
    // Read straight after the frame it belongs to. It is the scene without the glow, so
    // subtracting it from the window's picture leaves the glow alone.
    const Picture sceneImage = scene.sceneImage();
    const glm::ivec2 middle = scene.project(centre);
    saveArtefact(crop(picture, middle, 100), "bloom_flame");

    // The disc covers 0.8 of the half-metre billboard; measure its radius on screen.
    scene.camera.updateView();
    // The camera's right axis in world space is the first row of the view matrix. glm indexes by
    // column first, so the row is picked out of three columns.
    const glm::vec3 right(scene.camera.view[0][0], scene.camera.view[1][0], scene.camera.view[2][0]);
    // The disc's radius is 0.8 * 0.5 / 2 = 0.2 metres. Moving along the camera's right axis keeps
    // the depth unchanged, so the shift in x on screen is the radius in pixels.
    const int radius = std::abs(scene.project(centre + right * 0.2f).x - middle.x);
    // An assertion that ends the test, because the rings below are multiples of this radius and
    // would crowd into the flame's middle if it were tiny.
    ASSERT_GT(radius, 4);
    struct Ring { int from, to; double least, most; };
    // With a radius of 20 the near ring covers offsets 22 to 25 and the far one 100 to 120. Just
    // outside the disc the glow must be at least 20; five radii out it must have faded to 1 or
    // less.
    for (const Ring& ring : {Ring{radius + 2, radius + 5, 20.0, 255.0}, Ring{5 * radius, 6 * radius, 0.0, 1.0}}) {
        for (int dx = ring.from; dx <= ring.to; ++dx) {
            for (int sign : {-1, 1}) {
                SCOPED_TRACE(testing::Message() << "offset " << sign * dx);
                // Four pixels per offset: left and right in the row, then below and above in the
                // column. This shows that the blur spreads both ways.
                for (const glm::ivec2& pixel : {middle + glm::ivec2(sign * dx, 0), middle + glm::ivec2(0, sign * dx)}) {
                    const double glow = brightness(picture, pixel.x, pixel.y) - brightness(sceneImage, pixel.x, pixel.y);
                    EXPECT_GE(glow, ring.least);
                    EXPECT_LE(glow, ring.most);
                }
            }
        }
    }
}

TEST_F(FramePicture, LightArraysFollowTheListOrder)
{
    game::SpellLight spellOff = whiteLightAt({1.0f, 1.0f, 1.0f}, 0.0f);
    game::TorchLight torch = torchAt({-2.0f, 1.4f, 0.0f});
    // Near the box, the last mesh drawn, so that each light reaches it and keeps its power for that draw.
    game::SpellLight a = whiteLightAt({1.0f, 1.5f, 0.5f}, 1.0f);
    game::SpellLight b = whiteLightAt({-1.5f, 0.5f, 1.0f}, 2.0f);
    game::SpellLight c = whiteLightAt({0.5f, 3.0f, -2.0f}, 3.0f);
    game::SpellLight d = whiteLightAt({-1.0f, -2.0f, -3.0f}, 6.0f);
    // The count is the number of lights the shader should be given. A light with zero power still
    // takes a slot, so the second case expects 2. With five lights the first four are kept and d
    // is left out.
    struct Case { const char* name; std::vector<game::ILight*> lights; int count; };
    const Case cases[] = {
        {"one torch", {&torch}, 1},
        {"switched-off spell light first", {&spellOff, &torch}, 2},
        {"five lights", {&a, &b, &c, &torch, &d}, 4},
    };
    RenderTestScene scene(window);
    Material* plain = scene.addMaterial(plainGrey, flatNormal, noSpecular, 16);
    scene.addRoom(plain, plain, plain);
    const GLuint program = scene.renderer.programName(GameRenderer::Program::Lit);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        scene.lights = k.lights;
        // The values are read from the program after the frame. A uniform keeps what was last set,
        // so these are the ones used for the last mesh.
        scene.render();
        // Starts at a value that cannot be a valid count, so a query that writes nothing is not
        // mistaken for a result.
        GLint count = -1;
        glGetUniformiv(program, glGetUniformLocation(program, "numLights"), &count);
        EXPECT_EQ(count, k.count);
        for (int i = 0; i < k.count; ++i) {
            // Each array element has a location of its own, looked up by a name such as
            // lightPosition[2].
            const GLint position = glGetUniformLocation(program, ("lightPosition[" + std::to_string(i) + "]").c_str());
            const GLint power = glGetUniformLocation(program, ("lightPower[" + std::to_string(i) + "]").c_str());
            const GLint color = glGetUniformLocation(program, ("lightColor[" + std::to_string(i) + "]").c_str());
            glm::vec4 p;
            glm::vec3 rgb;
            float watts = -1.0f;
            glGetUniformfv(program, position, &p[0]);
            glGetUniformfv(program, color, &rgb[0]);
            glGetUniformfv(program, power, &watts);
            // Exact comparison is right here, since the floats are only stored in the program and
            // read back.
            EXPECT_EQ(p, k.lights[i]->getPosition());
            EXPECT_EQ(rgb, k.lights[i]->getColor());
            EXPECT_EQ(watts, k.lights[i]->getPower());
        }
    }
}

TEST_F(FramePicture, WhatTheLitPassLeavesOut)
{
    RenderTestScene scene(window);
    Material* plain = scene.addMaterial(plainGrey, flatNormal, noSpecular, 16);
    scene.addRoom(plain, plain, nullptr);
    game::SpellLight off;
    game::TorchLight torch = torchAt({-2.0f, 1.4f, 0.0f});
    // Three weak lights in the corners fill the places beside the torch, making four.
    game::SpellLight weak[3] = {whiteLightAt({5, 1, 5}, 0.5f), whiteLightAt({-5, 1, 5}, 0.5f), whiteLightAt({5, 1, -5}, 0.5f)};
    // Strong and in the middle of the floor, so the picture would plainly change if it were let
    // in.
    game::SpellLight blinding = whiteLightAt({0.0f, 0.5f, 0.0f}, 20.0f);

    // With no light at all the scene is drawn by its dim fill only, as under a light that is off.
    scene.lights = {&off};
    // Serves as the reference twice: for the frame without lights and for the mesh without a
    // material.
    const Picture unlit = scene.frame();
    scene.lights.clear();
    testing::internal::CaptureStdout();
    const Picture noLights = scene.frame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(samePictures(noLights, unlit));
    const double ambient = scene.brightnessAt(noLights, {0.0f, 0.0f, 0.0f});
    EXPECT_GT(ambient, 0.0);
    // Dim: at most a quarter of the grey's own brightness.
    EXPECT_LT(ambient, 0.25 * plainGrey(0.0f, 0.0f).r * 255.0);

    // A fifth light finds no room in the light arrays.
    scene.lights = {&torch, &weak[0], &weak[1], &weak[2]};
    const Picture four = scene.frame();
    // Added at the end, so the four lights before it keep their places and the frame must come out
    // identical.
    scene.lights.push_back(&blinding);
    EXPECT_TRUE(samePictures(scene.frame(), four));

    // A mesh without a material is not drawn by the lit pass.
    scene.lights = {&off};
    // The box gets a material first and loses it on the next line. With the light off no shadow
    // can show, so only drawing the box itself could alter the picture.
    Mesh* box = scene.addBox(plain, {0.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f});
    box->material = nullptr;
    EXPECT_TRUE(samePictures(scene.frame(), unlit));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FramePicture, FrameWithEveryEffectReportsNoGlError)
{
    RenderTestScene scene(window);
    Material* stone = scene.addMaterial(stoneDiffuse, stoneNormal, stoneSpecular, 128);
    scene.addRoom(stone, stone, stone);
    game::TorchLight torch = torchAt({-2.0f, 1.4f, 0.0f});
    game::SpellLight spell = whiteLightAt({0.0f, 1.8f, -2.0f}, 4.5f);
    game::TorchLight fireball = torchAt({2.0f, 1.2f, 2.0f}, 7.5f);
    // Three lights of two kinds, which fits within the four places of the light arrays.
    scene.lights = {&torch, &spell, &fireball};

    scene.torchFlames->addFlame(-2.0f, 1.4f, 0.0f);
    scene.glitter->active = true;
    for (int i = 0; i < 5; ++i) {
        GlitterParticle sparkle;
        sparkle.position = glm::vec3(0.2f * i, 1.5f, -1.0f);
        scene.glitter->particles.push_back(sparkle);
    }
    Texture* smokeTexture = scene.addTexture(plainGrey);
    ParticleEmitter smoke(BillboardPicture{createBillboardQuad(1.0f), scene.makeTexture(plainGrey)}, 1.0f);
    ParticleEmitter flame(BillboardPicture{createBillboardQuad(0.25f), scene.makeTexture(plainGrey)}, 4.0f);
    // The smoke keeps its default blend mode, so the two emitters leave the blending choice to be
    // made per emitter.
    flame.blendMode = BlendMode::Additive;
    for (ParticleEmitter* emitter : {&smoke, &flame}) {
        for (int i = 0; i < 3; ++i) {
            Particle particle;
            particle.position = glm::vec3(2.0f, 1.0f + 0.3f * i, 2.0f);
            particle.size = glm::vec2(0.4f, 0.6f);
            particle.transparency = 0.5f;
            emitter->particles.push_back(particle);
        }
    }
    // The system and the scene are given addresses, so the emitters and the system must outlive
    // the frames drawn below.
    ParticleSystem system;
    system.addEmitter(&smoke);
    system.addEmitter(&flame);
    system.active = true;
    scene.particleSystems = {&system};

    // A copy, so that giving the glyph a material does not change the screen quad's own mesh.
    Mesh glyph = *scene.screenQuad->getMesh();
    glyph.material = smokeTexture;
    // The renderer keeps the mesh's address, not a copy, so the glyph has to stay alive until the
    // last render.
    scene.renderer.addOverlayText(&glyph, 1);
    gui::Rectangle panel(*scene.screenQuad->getMesh());
    panel.setPosition(-0.9f, 0.6f);
    panel.setSize(0.4f, 0.3f);
    // Called after the position and size are set, so that the transform is worked out from both.
    panel.updateTransform();
    scene.canvas->controls.push_back(&panel);

    testing::internal::CaptureStdout();
    // Repeated so that GL state left behind by one frame meets the start of the next.
    for (int frame = 0; frame < 3; ++frame)
        scene.render();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // These frames were drawn with render, which returns no picture, so the window is read back
    // here.
    saveArtefact(readback::framebuffer(1280, 800), "every_effect");
}

// Also run by itself under GALLIUM_DRIVER=softpipe, so that the lit shader is known to build and draw on a second
// GL implementation, not only on the rasteriser that the other tests use.
TEST_F(FramePicture, LitStoneOnTheDriverAtHand)
{
    const char* driver = std::getenv("GALLIUM_DRIVER");
    // The null check comes first because building a std::string from a null pointer is undefined.
    if (driver != nullptr && std::string(driver) == "softpipe") {
        // Setting the variable does not prove that the driver was loaded, so the context is asked
        // for its renderer's name.
        const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        EXPECT_NE(renderer.find("softpipe"), std::string::npos) << renderer;
    }
    RenderTestScene scene(window);
    Material* stone = scene.addMaterial(stoneDiffuse, stoneNormal, stoneSpecular, 64);
    scene.addRoom(stone, stone, stone);
    game::TorchLight torch = torchAt({-2.5f, 1.4f, -1.0f});
    scene.lights = {&torch};
    testing::internal::CaptureStdout();
    const Picture picture = scene.frame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The driver's name is part of the file name, so pictures from runs on different drivers can
    // be compared side by side.
    saveArtefact(picture, std::string("lit_stone_") + (driver != nullptr ? driver : "default"));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const Picture unlit = unlitFrame(scene);
    // The shadow check at the end uses two floor points that mirror each other across z = -1, the
    // torch's own z. They are equally far from the torch, so without the box they would get the
    // same light.
    const auto lightAt = [&](glm::vec3 place) {
        return scene.brightnessAt(picture, place, 2) - scene.brightnessAt(unlit, place, 2);
    };
    const double near = lightAt({-2.5f, 0.0f, -1.8f});
    EXPECT_GT(near, 30.0);
    EXPECT_GT(near, 3.0 * lightAt({4.5f, 0.0f, 3.0f}));
    // The box casts its shadow away from the torch.
    EXPECT_LT(lightAt({1.6f, 0.0f, 0.6f}), 0.5 * lightAt({1.6f, 0.0f, -2.6f}));
}
