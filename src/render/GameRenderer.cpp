// The renderer's set-up, teardown and the passes of one frame: shadow cube map, lit scene, billboards, bloom, overlay.
#include "render/GameRenderer.h"

#include "assets/Material.h"
#include "assets/Mesh.h"
#include "assets/MeshGeometry.h"
#include "base/SdlFatal.h"
#include "game/Camera.h"
#include "game/ILight.h"
#include "gui/Canvas.h"
#include "gui/Control.h"
#include "gui/Rectangle.h"
#include "particles/Flame.h"
#include "particles/GlitterEffect.h"
#include "particles/GlitterParticle.h"
#include "particles/Particle.h"
#include "particles/ParticleEmitter.h"
#include "particles/ParticleSystem.h"
#include "particles/TorchFlames.h"
#include "platform/GlDiagnostics.h"
#include "platform/GlDialect.h"
#include "platform/Window.h"
#include "platform/WindowSize.h"
#include "render/Frustum.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace {

constexpr int32_t shadowMapSize = 1024;

// The programs' files, attribute layouts and the message that ends the process if one cannot be made.
const ProgramFiles litFiles{"assets/shader/multiLight.vert", "assets/shader/multiLight.frag", AttributeLayout::Model,
                            "Shader fuckup (multiLight)"};
const ProgramFiles guiFiles{"assets/shader/guiShader.vert", "assets/shader/guiShader.frag",
                            AttributeLayout::PositionColorUv, "Shader fuckup (gui)"};
const ProgramFiles shadowFiles{"assets/shader/shadowMap.vert", "assets/shader/shadowMap.frag", AttributeLayout::Model,
                               "Shader fuckup (depth)"};
const ProgramFiles torchParticleFiles{"assets/shader/torchParticle.vert", "assets/shader/torchParticle.frag",
                                      AttributeLayout::PositionColorUv, "Shader fuckup (torch)"};
const ProgramFiles bloomFiles{"assets/shader/bloomShader.vert", "assets/shader/bloomShader.frag",
                              AttributeLayout::PositionColorUv, "Shader fuckup (bloom)"};
const ProgramFiles brightPassFiles{"assets/shader/brightPassShader.vert", "assets/shader/brightPassShader.frag",
                                   AttributeLayout::PositionColorUv, "Shader fuckup (brightpass)"};
const ProgramFiles hBlurFiles{"assets/shader/hBlur.vert", "assets/shader/blur.frag", AttributeLayout::PositionColorUv,
                              "Shader fuckup (hBlur)"};
const ProgramFiles vBlurFiles{"assets/shader/vBlur.vert", "assets/shader/blur.frag", AttributeLayout::PositionColorUv,
                              "Shader fuckup (vBlur)"};
// The particle program fails under the torch program's message, as it always has.
const ProgramFiles particleFiles{"assets/shader/particleShader.vert", "assets/shader/particleShader.frag",
                                 AttributeLayout::PositionColorUv, "Shader fuckup (torch)"};

// Flames and glitter sparkles are drawn this wide and high.
constexpr float squareBillboardSize = 0.5f;

// A view of no geometry, such as a glyph of a font whose quads are not built, draws nothing through the names 0.
const MeshGeometry noGeometry;

const MeshGeometry& geometryOf(const Mesh& mesh)
{
    return mesh.geometry != nullptr ? *mesh.geometry : noGeometry;
}

void bindGeometry(const MeshGeometry& geometry)
{
    glBindBuffer(GL_ARRAY_BUFFER, geometry.vertexBuffer.get());
    glBindVertexArray(geometry.vertexArray.get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, geometry.indexBuffer.get());
}

GLuint textureName(const Texture* texture)
{
    return texture != nullptr ? texture->id.get() : 0;
}

GlTexture createColorTarget(int32_t width, int32_t height, GLint internalFormat = GL_RGBA,
                            GLenum type = GL_UNSIGNED_BYTE)
{
    GlTexture texture = GlTexture::generate();
    glBindTexture(GL_TEXTURE_2D, texture.get());
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GL_RGBA, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

} // namespace

GameRenderer::GameRenderer() = default;

// Without init every handle holds nothing, and going calls no GL at all.
GameRenderer::~GameRenderer() = default;

void GameRenderer::init(Window* targetWindow)
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glViewport(0, 0, targetWindow->width, targetWindow->height);
    platform::enableSeamlessCubes();
    window = targetWindow;
    GLint largestTexture = 0;
    GLint largestRenderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largestRenderbuffer);
    largestTarget = std::min(largestTexture, largestRenderbuffer);
    placeTargets(targetWindow->width, targetWindow->height);
    reportGlError(__LINE__);

    litProgram.load(litFiles);
    reportGlError(__LINE__);
    guiProgram.load(guiFiles);
    reportGlError(__LINE__);
    createShadowTarget();
    shadowProgram.load(shadowFiles);
    reportGlError(__LINE__);
    torchParticleProgram.load(torchParticleFiles);
    reportGlError(__LINE__);
    createSceneTarget();
    createBloomTarget();
    bloomProgram.load(bloomFiles);
    reportGlError(__LINE__);
    brightPassProgram.load(brightPassFiles);
    reportGlError(__LINE__);
    hBlurProgram.load(hBlurFiles);
    reportGlError(__LINE__);
    vBlurProgram.load(vBlurFiles);
    reportGlError(__LINE__);
    particleProgram.load(particleFiles);
    reportGlError(__LINE__);
}

void GameRenderer::drawElements(const MeshGeometry& geometry)
{
    glDrawElements(GL_TRIANGLES, geometry.indexCount, GL_UNSIGNED_INT, nullptr);
    ++passDraws[static_cast<int>(currentPass)];
}

void GameRenderer::drawMesh(const Mesh& mesh)
{
    const MeshGeometry& geometry = geometryOf(mesh);
    bindGeometry(geometry);
    drawElements(geometry);
}

void GameRenderer::drawTexturedGeometry(const MeshGeometry& geometry, GLuint texture)
{
    bindGeometry(geometry);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    drawElements(geometry);
}

template <typename Record, typename UvOffset>
void GameRenderer::drawSquareBillboards(const BillboardProgram& program, const std::vector<Record>& records,
                                        const BillboardPicture& picture, Camera& camera, UvOffset uvOffsetOf)
{
    program.use();
    for (const Record& record : records) {
        program.uploadCamera(camera);
        program.uploadSquare(record.position, squareBillboardSize, uvOffsetOf(record));
        drawTexturedGeometry(*picture.quad, picture.texture->id.get());
    }
}

void GameRenderer::createShadowTarget()
{
    shadowCubeMap = GlTexture::generate();
    glBindTexture(GL_TEXTURE_CUBE_MAP, shadowCubeMap.get());
    // Linear filtering on a comparison texture gives every shadow tap a 2 x 2 filter for free.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glTexParameterf(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_COMPARE_MODE, static_cast<GLfloat>(GL_COMPARE_REF_TO_TEXTURE));
    glTexParameterf(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_COMPARE_FUNC, static_cast<GLfloat>(GL_LEQUAL));
    for (GLenum face = 0; face < 6; ++face)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_DEPTH_COMPONENT24, shadowMapSize, shadowMapSize, 0,
                     GL_DEPTH_COMPONENT, platform::depth24Type, nullptr);
    reportGlError(__LINE__);

    shadowFramebuffer = GlFramebuffer::generate();
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer.get());
    platform::attachDepthCube(shadowCubeMap.get());
    if (!checkFramebuffer())
        sdlFatal("FBO fuckup");
    reportGlError(__LINE__);
}

void GameRenderer::createSceneTarget()
{
    screen.sceneColorTexture = createColorTarget(targetWidth, targetHeight);
    screen.sceneDepthBuffer = GlRenderbuffer::generate();
    glBindRenderbuffer(GL_RENDERBUFFER, screen.sceneDepthBuffer.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, targetWidth, targetHeight);
    // The glow is kept linear, so that blended billboards add it up as light adds; 10 bits keep its faint end
    // finer than the 8-bit bloom images that follow.
    screen.brightTexture = createColorTarget(targetWidth, targetHeight, GL_RGB10_A2, GL_UNSIGNED_INT_2_10_10_10_REV);
    reportGlError(__LINE__);

    screen.sceneFramebuffer = GlFramebuffer::generate();
    glBindFramebuffer(GL_FRAMEBUFFER, screen.sceneFramebuffer.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screen.sceneColorTexture.get(), 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, screen.brightTexture.get(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screen.sceneDepthBuffer.get());
    const GLenum sceneDrawBuffers[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(2, sceneDrawBuffers);
    if (!checkFramebuffer())
        sdlFatal("FBO fuckup");
    reportGlError(__LINE__);
}

void GameRenderer::createBloomTarget()
{
    screen.bloomTexture = createColorTarget(targetWidth, targetHeight);
    screen.bloomSwapTexture = createColorTarget(targetWidth, targetHeight);
    screen.bloomFramebuffer = GlFramebuffer::generate();
    glBindFramebuffer(GL_FRAMEBUFFER, screen.bloomFramebuffer.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screen.bloomTexture.get(), 0);
    reportGlError(__LINE__);
}

void GameRenderer::placeTargets(int32_t width, int32_t height)
{
    // A drawable larger than GL's targets may be is drawn into its lower-left part; black fills the rest.
    targetWidth = std::min(width, largestTarget);
    targetHeight = std::min(height, largestTarget);
    // The overlay is laid out in the pixels of the start size: each keeps its size and its distance from the
    // lower-left corner, so the bitmap font stays sharp and the text stays near the bottom at any size.
    const float x = static_cast<float>(platform::windowWidth) / static_cast<float>(targetWidth);
    const float y = static_cast<float>(platform::windowHeight) / static_cast<float>(targetHeight);
    overlayPlacement = glm::mat4(1.0f);
    overlayPlacement[0][0] = x;
    overlayPlacement[1][1] = y;
    overlayPlacement[3][0] = x - 1.0f;
    overlayPlacement[3][1] = y - 1.0f;
}

void GameRenderer::resizeTargets(int32_t width, int32_t height)
{
    if (std::min(width, largestTarget) == targetWidth && std::min(height, largestTarget) == targetHeight)
        return;
    // The old targets go before their successors are made.
    screen = ScreenTargets();
    placeTargets(width, height);
    createSceneTarget();
    createBloomTarget();
}

void GameRenderer::addOverlayText(Mesh* meshArray, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        overlayText.push_back(&meshArray[i]);
}

GLuint GameRenderer::programName(Program program) const
{
    switch (program) {
    case Program::Lit: return litProgram.program.programId();
    case Program::Overlay: return guiProgram.program.programId();
    case Program::Shadow: return shadowProgram.program.programId();
    case Program::TorchBillboards: return torchParticleProgram.program.programId();
    case Program::Composite: return bloomProgram.program.programId();
    case Program::BrightPass: return brightPassProgram.program.programId();
    case Program::HorizontalBlur: return hBlurProgram.program.programId();
    case Program::VerticalBlur: return vBlurProgram.program.programId();
    case Program::Particles: return particleProgram.program.programId();
    }
    return 0;
}

GLuint GameRenderer::framebufferName(Framebuffer framebuffer) const
{
    switch (framebuffer) {
    case Framebuffer::Shadow: return shadowFramebuffer.get();
    case Framebuffer::Scene: return screen.sceneFramebuffer.get();
    case Framebuffer::Bloom: return screen.bloomFramebuffer.get();
    }
    return 0;
}

GLuint GameRenderer::imageName(Image image) const
{
    switch (image) {
    case Image::ShadowCube: return shadowCubeMap.get();
    case Image::SceneColor: return screen.sceneColorTexture.get();
    case Image::Bright: return screen.brightTexture.get();
    case Image::Bloom: return screen.bloomTexture.get();
    case Image::BloomSwap: return screen.bloomSwapTexture.get();
    }
    return 0;
}

void GameRenderer::renderFrame(Camera* camera, std::vector<game::ILight*>* lights, TorchFlames* torchFlames,
                               GlitterEffect* glitter, gui::Rectangle* screenQuad,
                               std::vector<ParticleSystem*>* particleSystems, gui::Canvas* canvas)
{
    clearWindow();
    prepareShadowPass(*lights);
    passBegins(RenderPass::ShadowFaces);
    drawShadowMap(*lights);
    passEnds(RenderPass::ShadowFaces);
    passBegins(RenderPass::Lit);
    drawLitScene(*camera, *lights);
    passEnds(RenderPass::Lit);

    beginBillboards();
    passBegins(RenderPass::Billboards);
    drawFlames(*torchFlames, *camera);
    stopDepthWrites();
    drawGlitter(*glitter, *camera);
    drawParticles(*particleSystems, *camera);
    passEnds(RenderPass::Billboards);
    endBillboards();

    // Bloom: the bright image halved into the bloom image's lower-left quarter, blurred there horizontally and
    // vertically, then enlarged into the composite in the window. Each report reads one pending error, so this second
    // one in a row tells of a second error that the billboards left.
    reportGlError(__LINE__);
    const Mesh& quad = *screenQuad->getMesh();
    passBegins(RenderPass::Bright);
    drawBrightImage(quad);
    passEnds(RenderPass::Bright);
    passBegins(RenderPass::Blurs);
    blurBloom(hBlurProgram, screen.bloomTexture.get(), screen.bloomSwapTexture.get(), quad);
    blurBloom(vBlurProgram, screen.bloomSwapTexture.get(), screen.bloomTexture.get(), quad);
    passEnds(RenderPass::Blurs);
    passBegins(RenderPass::Composite);
    drawComposite(quad);
    passEnds(RenderPass::Composite);

    passBegins(RenderPass::Overlay);
    drawOverlay(canvas);
    passEnds(RenderPass::Overlay);

    present();
}

void GameRenderer::clearWindow()
{
    // The composite overwrites the targets' part of the window whole and nothing tests the window's depth: only a
    // drawable that the targets do not cover has a rest to keep black.
    if (targetWidth == window->width && targetHeight == window->height)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GameRenderer::prepareShadowPass(const std::vector<game::ILight*>& lights)
{
    placeMeshBounds();
    prepareShadowMatrices(lights);
    reportGlError(__LINE__);
    // The shadow and lit passes rely on the depth test and write every colour they draw as it is, so both are stated
    // where they begin, whatever the overlay left.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    reportGlError(__LINE__);
}

void GameRenderer::placeMeshBounds()
{
    // The list only grows while the level is built, so a steady frame resizes nothing.
    worldBounds.resize(meshes.size());
    for (size_t i = 0; i < meshes.size(); ++i)
        worldBounds[i] = geometryOf(*meshes[i]).bounds.transformed(meshes[i]->modelMatrix);
}

void GameRenderer::prepareShadowMatrices(const std::vector<game::ILight*>& lights)
{
    // With no light there is no shadow caster; the lit shader then samples no shadow either.
    if (lights.empty())
        return;
    const glm::vec4 p = lights.front()->getPosition();
    const glm::mat4 projection = glm::perspectiveFov(glm::radians(90.0f), static_cast<float>(shadowMapSize),
                                                     static_cast<float>(shadowMapSize), 0.125f, 1024.0f);
    const glm::mat4 translation = glm::translate(glm::mat4(1.0f), glm::vec3(-p.x, -p.y, -p.z));
    const glm::vec3 origin(0.0f);
    const glm::vec3 centres[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const glm::vec3 ups[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};
    for (int face = 0; face < 6; ++face)
        shadowFaceMatrices[face] = projection * glm::lookAt(origin, centres[face], ups[face]) * translation;
}

void GameRenderer::drawShadowMap(const std::vector<game::ILight*>& lights)
{
    if (!lights.empty()) {
        const glm::vec3 light(lights.front()->getPosition());
        // Casters for the light's greatest reach, so that a flicker leaves every face as it is; one beyond the reach
        // of the power now lies past all that the light now lights, as it would at any lesser power.
        const float power = lights.front()->getGreatestPower();
        shadowCasters.beginFrame(light, meshes);
        bool bound = false;
        for (int face = 0; face < ShadowCasters::faceCount; ++face) {
            // A face that would draw what it holds keeps it: the torch stands still, and so does the stone.
            if (!shadowCasters.chooseFace(face, Frustum(shadowFaceMatrices[face]), power, worldBounds))
                continue;
            if (!bound) {
                glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer.get());
                glViewport(0, 0, shadowMapSize, shadowMapSize);
                shadowProgram.use();
                bound = true;
            }
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face,
                                   shadowCubeMap.get(), 0);
            glClear(GL_DEPTH_BUFFER_BIT);
            for (const uint32_t i : shadowCasters.casters(face)) {
                const Mesh& mesh = *meshes[i];
                RendererProgram::uploadMatrix(shadowProgram.depthMvp, shadowFaceMatrices[face] * mesh.modelMatrix);
                drawMesh(mesh);
            }
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GameRenderer::drawLitScene(Camera& camera, const std::vector<game::ILight*>& lights)
{
    glBindFramebuffer(GL_FRAMEBUFFER, screen.sceneFramebuffer.get());
    glViewport(0, 0, targetWidth, targetHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    litProgram.use();
    litProgram.uploadFrame(camera, lights);
    const Frustum frustum(camera.getProjection() * camera.view);

    for (size_t i = 0; i < meshes.size(); ++i) {
        const Mesh* mesh = meshes[i];
        // A mesh without a material has no textures to shade with; it still casts its shadow.
        if (mesh->material == nullptr || !frustum.meets(worldBounds[i]))
            continue;
        const auto& material = static_cast<const Material&>(*mesh->material);
        RendererProgram::uploadMatrix(litProgram.modelMatrix, mesh->modelMatrix);
        litProgram.uploadLightsReaching(worldBounds[i]);
        const MeshGeometry& geometry = geometryOf(*mesh);
        bindGeometry(geometry);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, material.id.get());
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, material.normal.get());
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, material.specular.get());
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_CUBE_MAP, shadowCubeMap.get());
        drawElements(geometry);
    }
}

void GameRenderer::beginBillboards()
{
    // Billboards blend over the scene from both sides; the flames still write depth.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    reportGlError(__LINE__);
}

void GameRenderer::drawFlames(TorchFlames& torchFlames, Camera& camera)
{
    drawSquareBillboards(torchParticleProgram, torchFlames.flames, torchFlames.picture, camera,
                         [](const Flame& flame) { return flame.frame() * 0.25f; });
}

void GameRenderer::stopDepthWrites()
{
    // Glitter and emitter particles neither write depth nor hide each other.
    glDepthMask(GL_FALSE);
    // The glitter relies on alpha blending, so it is stated where the glitter begins, whatever the flames did.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GameRenderer::drawGlitter(GlitterEffect& glitter, Camera& camera)
{
    if (!glitter.active)
        return;
    drawSquareBillboards(torchParticleProgram, glitter.particles, glitter.picture, camera,
                         [](const GlitterParticle&) { return 0.0f; });
}

void GameRenderer::drawParticles(const std::vector<ParticleSystem*>& particleSystems, Camera& camera)
{
    particleProgram.use();
    for (const ParticleSystem* system : particleSystems) {
        if (!system->active)
            continue;
        for (const ParticleEmitter* emitter : system->emitters) {
            for (const Particle& particle : emitter->particles) {
                // A value outside the enumeration leaves the function the previous draw set.
                switch (emitter->blendMode) {
                case BlendMode::Alpha: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
                case BlendMode::Additive: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
                }
                particleProgram.uploadCamera(camera);
                particleProgram.uploadParticle(particle);
                drawTexturedGeometry(*emitter->picture.quad, emitter->picture.texture->id.get());
            }
        }
    }
}

void GameRenderer::endBillboards()
{
    glDepthMask(GL_TRUE);
    // Each post-processing step writes every pixel of its quad whole and nothing hides it: neither the depth test nor
    // blending has anything to do there, and each costs a read of what the target holds.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    reportGlError(__LINE__);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    reportGlError(__LINE__);
}

void GameRenderer::drawBrightImage(const Mesh& quad)
{
    glBindFramebuffer(GL_FRAMEBUFFER, screen.bloomFramebuffer.get());
    // Every post-processing step draws at the targets' size, the composite into that much of the window.
    glViewport(0, 0, targetWidth, targetHeight);
    // The step writes the whole quarter that the glow lives in and nothing ever draws beside it, so new images are
    // cleared once, in their first frame, and the texels beside the quarter that an edge fetch touches hold no glow.
    // A clear in init would leave the driver work in flight when a later start-up failure ends the process.
    if (!screen.bloomCleared) {
        for (const GlTexture* image : {&screen.bloomSwapTexture, &screen.bloomTexture}) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, image->get(), 0);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        screen.bloomCleared = true;
    }
    brightPassProgram.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, screen.brightTexture.get());
    glUniform1i(brightPassProgram.brightPassTexture, 0);
    reportGlError(__LINE__);
    drawMesh(quad);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GameRenderer::blurBloom(const BlurProgram& blur, GLuint source, GLuint destination, const Mesh& quad)
{
    glBindFramebuffer(GL_FRAMEBUFFER, screen.bloomFramebuffer.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, destination, 0);
    blur.use();
    RendererProgram::uploadMatrix(blur.modelMatrix, quad.modelMatrix);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glUniform1i(blur.blurTexture, 0);
    drawMesh(quad);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GameRenderer::drawComposite(const Mesh& quad)
{
    bloomProgram.use();
    RendererProgram::uploadMatrix(bloomProgram.modelMatrix, quad.modelMatrix);
    reportGlError(__LINE__);
    // The blurred bright image, not the raw one, so that bright spots glow into their surroundings.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, screen.bloomTexture.get());
    glUniform1i(bloomProgram.brightPassTexture, 0);
    reportGlError(__LINE__);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, screen.sceneColorTexture.get());
    glUniform1i(bloomProgram.postProductionTexture, 1);
    reportGlError(__LINE__);
    glUniform1f(bloomProgram.brightness, brightness);
    const MeshGeometry& geometry = geometryOf(quad);
    bindGeometry(geometry);
    reportGlError(__LINE__);
    drawElements(geometry);
}

void GameRenderer::drawOverlay(gui::Canvas* canvas)
{
    // The overlay lies on top of everything, with no depth test, and its glyphs' edges blend over the picture; the
    // last emitter may have left additive blending.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    guiProgram.use();
    drawOverlayText();
    // The controls rely on the gui program, so it is stated where they begin, whatever the text drawing did.
    guiProgram.use();
    if (canvas != nullptr) {
        for (gui::Control* control : canvas->controls)
            drawControl(*control);
    }
}

void GameRenderer::drawOverlayText()
{
    for (const Mesh* mesh : overlayText) {
        guiProgram.uploadPlacement(*mesh, overlayPlacement);
        drawTexturedGeometry(geometryOf(*mesh), textureName(mesh->material));
    }
}

void GameRenderer::drawControl(gui::Control& control)
{
    if (!control.isVisible())
        return;
    if (control.isQuadDrawn()) {
        const Mesh& mesh = *control.getMesh();
        guiProgram.uploadPlacement(mesh, overlayPlacement);
        const MeshGeometry& geometry = geometryOf(mesh);
        bindGeometry(geometry);
        if (control.isTextured()) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, textureName(mesh.material));
        }
        drawElements(geometry);
    }
    for (gui::Control* child : control.getChildren())
        drawControl(*child);
}

void GameRenderer::present()
{
    SDL_GL_SwapWindow(window->sdlWindow);
}
