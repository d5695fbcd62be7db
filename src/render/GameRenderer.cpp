// The renderer's set-up, teardown and the passes of one frame: shadow cube map, lit scene, billboards, bloom, overlay.
#include "render/GameRenderer.h"

#include "assets/Material.h"
#include "assets/Mesh.h"
#include "base/GlDiagnostics.h"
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
#include "platform/GlDialect.h"
#include "platform/Window.h"
#include "platform/WindowSize.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {

constexpr int32_t shadowMapSize = 1024;
constexpr int32_t targetWidth = platform::windowWidth;
constexpr int32_t targetHeight = platform::windowHeight;
// The lit shader's light arrays hold four lights; further lights of the list are left out.
constexpr size_t maxLights = 4;

void bindMeshBuffers(const Mesh& mesh)
{
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
}

void drawMesh(const Mesh& mesh)
{
    bindMeshBuffers(mesh);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
}

void uploadMatrix(GLint location, const glm::mat4& matrix)
{
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(matrix));
}

GLuint createColorTarget()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, targetWidth, targetHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void deleteTexture(GLuint& texture)
{
    glDeleteTextures(1, &texture);
    texture = 0;
}

void deleteFramebuffer(GLuint& framebuffer)
{
    glDeleteFramebuffers(1, &framebuffer);
    framebuffer = 0;
}

void destroyProgram(std::unique_ptr<ShaderProgram>& program)
{
    if (program)
        program->destroy();
    program.reset();
}

} // namespace

GameRenderer::GameRenderer() = default;

GameRenderer::~GameRenderer()
{
    // Without init there is nothing on the GPU, and maybe no GL entry points to call.
    if (window == nullptr)
        return;
    destroyProgram(particleProgram);
    destroyProgram(vBlurProgram);
    destroyProgram(hBlurProgram);
    destroyProgram(brightPassProgram);
    destroyProgram(bloomProgram);
    deleteFramebuffer(bloomFramebuffer);
    deleteTexture(bloomSwapTexture);
    deleteTexture(bloomTexture);
    deleteFramebuffer(sceneFramebuffer);
    deleteTexture(brightTexture);
    glDeleteRenderbuffers(1, &sceneDepthBuffer);
    sceneDepthBuffer = 0;
    deleteTexture(sceneColorTexture);
    destroyProgram(torchParticleProgram);
    destroyProgram(shadowProgram);
    deleteFramebuffer(shadowFramebuffer);
    deleteTexture(shadowCubeMap);
    destroyProgram(guiProgram);
    destroyProgram(fontProgram);
    destroyProgram(litProgram);
}

void GameRenderer::loadProgram(std::unique_ptr<ShaderProgram>& program, const char* vertexPath,
                               const char* fragmentPath, AttributeLayout layout, const char* failureMessage)
{
    program = std::make_unique<ShaderProgram>();
    if (!program->load(vertexPath, fragmentPath, layout))
        sdlFatal(failureMessage);
    glUseProgram(program->programId);
}

void GameRenderer::bindSceneOutputs(const ShaderProgram& program, const char* failureMessage)
{
    // The page's GLSL ES places both outputs by their layout qualifiers; there is nothing to bind.
    if (!platform::bindsOutputsByName)
        return;
    // Without explicit locations the linker may put the two outputs either way round; a GL 3.2 core driver takes
    // the binding by name, which counts from the next link on.
    platform::bindFragDataLocation(program.programId, 0, "sceneColor");
    platform::bindFragDataLocation(program.programId, 1, "brightColor");
    glLinkProgram(program.programId);
    GLint linked = GL_FALSE;
    glGetProgramiv(program.programId, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
        sdlFatal(failureMessage);
}

void GameRenderer::init(Window* targetWindow)
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glViewport(0, 0, targetWindow->width, targetWindow->height);
    platform::enableSeamlessCubes();
    window = targetWindow;
    reportGlError(__LINE__);

    loadProgram(litProgram, "assets/shader/multiLight.vert", "assets/shader/multiLight.frag", AttributeLayout::Model,
                "Shader fuckup (multiLight)");
    bindSceneOutputs(*litProgram, "Shader fuckup (multiLight)");
    litModelMatrixLocation = litProgram->uniformLocation("modelMatrix");
    litViewMatrixLocation = litProgram->uniformLocation("viewMatrix");
    litProjectionMatrixLocation = litProgram->uniformLocation("projectionMatrix");
    litLightPositionLocation = litProgram->uniformLocation("lightPosition");
    litLightColorLocation = litProgram->uniformLocation("lightColor");
    litLightPowerLocation = litProgram->uniformLocation("lightPower");
    litNumLightsLocation = litProgram->uniformLocation("numLights");
    litColorTextureLocation = litProgram->uniformLocation("colorTexture");
    litNormalTextureLocation = litProgram->uniformLocation("normalTexture");
    litSpecularTextureLocation = litProgram->uniformLocation("specularTexture");
    litShadowMapLocation = litProgram->uniformLocation("shadowMap");
    glUniform1i(litColorTextureLocation, 0);
    glUniform1i(litNormalTextureLocation, 1);
    glUniform1i(litSpecularTextureLocation, 2);
    glUniform1i(litShadowMapLocation, 3);
    reportGlError(__LINE__);

    loadProgram(fontProgram, "assets/shader/fontShader.vert", "assets/shader/fontShader.frag",
                AttributeLayout::PositionUv, "Shader fuckup (font)");
    fontModelMatrixLocation = fontProgram->uniformLocation("modelMatrix");
    fontUvMatrixLocation = fontProgram->uniformLocation("uvMatrix");
    fontTextureLocation = fontProgram->uniformLocation("fontTexture");
    glUniform1i(fontTextureLocation, 0);
    reportGlError(__LINE__);

    loadProgram(guiProgram, "assets/shader/guiShader.vert", "assets/shader/guiShader.frag",
                AttributeLayout::PositionColorUv, "Shader fuckup (gui)");
    guiModelMatrixLocation = guiProgram->uniformLocation("modelMatrix");
    guiUvMatrixLocation = guiProgram->uniformLocation("uvMatrix");
    guiTextureLocation = guiProgram->uniformLocation("guiTexture");
    glUniform1i(guiTextureLocation, 0);
    reportGlError(__LINE__);

    createShadowTarget();

    loadProgram(shadowProgram, "assets/shader/shadowMap.vert", "assets/shader/shadowMap.frag", AttributeLayout::Model,
                "Shader fuckup (depth)");
    shadowDepthMvpLocation = shadowProgram->uniformLocation("depthMVP");
    reportGlError(__LINE__);

    loadProgram(torchParticleProgram, "assets/shader/torchParticle.vert", "assets/shader/torchParticle.frag",
                AttributeLayout::PositionColorUv, "Shader fuckup (torch)");
    bindSceneOutputs(*torchParticleProgram, "Shader fuckup (torch)");
    torchViewProjectionMatrixLocation = torchParticleProgram->uniformLocation("viewProjectionMatrix");
    torchUvOffsetLocation = torchParticleProgram->uniformLocation("uvOffset");
    torchCameraRightLocation = torchParticleProgram->uniformLocation("cameraRight_worldspace");
    torchCameraUpLocation = torchParticleProgram->uniformLocation("cameraUp_worldspace");
    torchBillboardPositionLocation = torchParticleProgram->uniformLocation("billboardPosition");
    torchBillboardSizeLocation = torchParticleProgram->uniformLocation("billboardSize");
    torchParticleTextureLocation = torchParticleProgram->uniformLocation("particleTexture");
    glUniform1i(torchParticleTextureLocation, 0);
    reportGlError(__LINE__);

    createSceneTarget();
    createBloomTarget();

    loadProgram(bloomProgram, "assets/shader/bloomShader.vert", "assets/shader/bloomShader.frag",
                AttributeLayout::PositionColorUv, "Shader fuckup (bloom)");
    bloomPostProductionTextureLocation = bloomProgram->uniformLocation("postProductionTexture");
    bloomBrightPassTextureLocation = bloomProgram->uniformLocation("brightPassTexture");
    bloomModelMatrixLocation = bloomProgram->uniformLocation("modelMatrix");
    glUniform1i(bloomPostProductionTextureLocation, 0);
    glUniform1i(bloomBrightPassTextureLocation, 0);
    reportGlError(__LINE__);

    loadProgram(brightPassProgram, "assets/shader/brightPassShader.vert", "assets/shader/brightPassShader.frag",
                AttributeLayout::PositionColorUv, "Shader fuckup (brightpass)");
    brightPassTextureLocation = brightPassProgram->uniformLocation("brightPassTexture");
    glUniform1i(brightPassTextureLocation, 0);
    reportGlError(__LINE__);

    loadProgram(hBlurProgram, "assets/shader/hBlur.vert", "assets/shader/blur.frag", AttributeLayout::PositionColorUv,
                "Shader fuckup (hBlur)");
    hBlurModelMatrixLocation = hBlurProgram->uniformLocation("modelMatrix");
    hBlurTextureLocation = hBlurProgram->uniformLocation("blurTexture");
    glUniform1i(hBlurTextureLocation, 0);
    reportGlError(__LINE__);

    loadProgram(vBlurProgram, "assets/shader/vBlur.vert", "assets/shader/blur.frag", AttributeLayout::PositionColorUv,
                "Shader fuckup (vBlur)");
    vBlurModelMatrixLocation = vBlurProgram->uniformLocation("modelMatrix");
    vBlurTextureLocation = vBlurProgram->uniformLocation("blurTexture");
    glUniform1i(vBlurTextureLocation, 0);
    reportGlError(__LINE__);

    loadProgram(particleProgram, "assets/shader/particleShader.vert", "assets/shader/particleShader.frag",
                AttributeLayout::PositionColorUv, "Shader fuckup (torch)");
    bindSceneOutputs(*particleProgram, "Shader fuckup (torch)");
    particleViewProjectionMatrixLocation = particleProgram->uniformLocation("viewProjectionMatrix");
    particleUvOffsetLocation = particleProgram->uniformLocation("uvOffset");
    particleCameraRightLocation = particleProgram->uniformLocation("cameraRight_worldspace");
    particleCameraUpLocation = particleProgram->uniformLocation("cameraUp_worldspace");
    particleBillboardPositionLocation = particleProgram->uniformLocation("billboardPosition");
    particleBillboardSizeLocation = particleProgram->uniformLocation("billboardSize");
    particleTextureLocation = particleProgram->uniformLocation("particleTexture");
    particleTransparencyLocation = particleProgram->uniformLocation("transparency");
    glUniform1i(particleTextureLocation, 0);
    reportGlError(__LINE__);
}

void GameRenderer::createShadowTarget()
{
    glGenTextures(1, &shadowCubeMap);
    glBindTexture(GL_TEXTURE_CUBE_MAP, shadowCubeMap);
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

    glGenFramebuffers(1, &shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    platform::attachDepthCube(shadowCubeMap);
    if (!checkFramebuffer())
        sdlFatal("FBO fuckup");
    reportGlError(__LINE__);
}

void GameRenderer::createSceneTarget()
{
    sceneColorTexture = createColorTarget();
    glGenRenderbuffers(1, &sceneDepthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, targetWidth, targetHeight);
    brightTexture = createColorTarget();
    reportGlError(__LINE__);

    glGenFramebuffers(1, &sceneFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColorTexture, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, brightTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepthBuffer);
    sceneDrawBuffers[0] = GL_COLOR_ATTACHMENT0;
    sceneDrawBuffers[1] = GL_COLOR_ATTACHMENT1;
    glDrawBuffers(2, sceneDrawBuffers);
    if (!checkFramebuffer())
        sdlFatal("FBO fuckup");
    reportGlError(__LINE__);
}

void GameRenderer::createBloomTarget()
{
    bloomTexture = createColorTarget();
    bloomSwapTexture = createColorTarget();
    glGenFramebuffers(1, &bloomFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, bloomFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, bloomTexture, 0);
    reportGlError(__LINE__);
}

void GameRenderer::addOverlayText(Mesh* meshArray, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        overlayText.push_back(&meshArray[i]);
}

void GameRenderer::renderFrame(Camera* camera, std::vector<game::ILight*>* lights, TorchFlames* torchFlames,
                               GlitterEffect* glitter, gui::Rectangle* screenQuad,
                               std::vector<ParticleSystem*>* particleSystems, gui::Canvas* canvas)
{
    // 1: the window's buffers. The previous frame left them bound; init did not, and the composite is
    // depth-tested against this clear, so the first frame would otherwise test against undefined depth.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glClear(GL_DEPTH_BUFFER_BIT);

    // 2: shadow set-up.
    prepareShadowMatrices(*lights);
    reportGlError(__LINE__);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    reportGlError(__LINE__);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // 3, 4: depth cube map of light 0, then the lit scene into the scene target.
    passBegins(RenderPass::ShadowFaces);
    drawShadowMap(*lights);
    passEnds(RenderPass::ShadowFaces);
    passBegins(RenderPass::Lit);
    drawLitScene(*camera, *lights);
    passEnds(RenderPass::Lit);

    // 5, 6: billboards blend over the scene; the flames still write depth.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    reportGlError(__LINE__);
    passBegins(RenderPass::Billboards);
    drawFlames(*torchFlames, *camera);

    // 7: glitter and emitter particles neither write depth nor hide each other.
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawGlitter(*glitter, *camera);
    drawParticles(*particleSystems, *camera);
    passEnds(RenderPass::Billboards);

    // 8, 9
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    reportGlError(__LINE__);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    reportGlError(__LINE__);

    // 10: bloom: the bright image halved into the bloom image's lower-left quarter, blurred there horizontally and
    // vertically, then enlarged into the composite in the window.
    reportGlError(__LINE__);
    const Mesh& quad = *screenQuad->getMesh();
    passBegins(RenderPass::Bright);
    drawBrightImage(quad, *camera);
    passEnds(RenderPass::Bright);
    passBegins(RenderPass::Blurs);
    blurBloom(*hBlurProgram, hBlurModelMatrixLocation, hBlurTextureLocation, bloomTexture, bloomSwapTexture, quad);
    blurBloom(*vBlurProgram, vBlurModelMatrixLocation, vBlurTextureLocation, bloomSwapTexture, bloomTexture, quad);
    passEnds(RenderPass::Blurs);
    passBegins(RenderPass::Composite);
    drawComposite(quad);
    passEnds(RenderPass::Composite);

    // 11: the overlay lies on top of everything, whatever depth the composite left.
    glDisable(GL_DEPTH_TEST);
    passBegins(RenderPass::Overlay);
    glUseProgram(guiProgram->programId);
    drawOverlayText();
    glUseProgram(guiProgram->programId);
    if (canvas != nullptr) {
        for (gui::Control* control : canvas->controls)
            drawControl(*control);
    }
    passEnds(RenderPass::Overlay);

    // 12
    glEnable(GL_DEPTH_TEST);
    SDL_GL_SwapWindow(window->sdlWindow);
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
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glViewport(0, 0, shadowMapSize, shadowMapSize);
        glUseProgram(shadowProgram->programId);
        for (int face = 0; face < 6; ++face) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face,
                                   shadowCubeMap, 0);
            glClear(GL_DEPTH_BUFFER_BIT);
            for (const Mesh* mesh : meshes) {
                uploadMatrix(shadowDepthMvpLocation, shadowFaceMatrices[face] * mesh->modelMatrix);
                drawMesh(*mesh);
            }
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GameRenderer::drawLitScene(Camera& camera, const std::vector<game::ILight*>& lights)
{
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
    glViewport(0, 0, camera.viewportWidth, camera.viewportHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(litProgram->programId);

    const size_t lightCount = std::min(lights.size(), maxLights);
    glUniform1i(litNumLightsLocation, static_cast<GLint>(lightCount));
    camera.updateView();
    uploadMatrix(litViewMatrixLocation, camera.view);
    uploadMatrix(litProjectionMatrixLocation, camera.getProjection());

    glm::vec4 positions[maxLights] = {};
    glm::vec3 colors[maxLights] = {};
    float powers[maxLights] = {};
    for (size_t i = 0; i < lightCount; ++i) {
        positions[i] = lights[i]->getPosition();
        colors[i] = lights[i]->getColor();
        powers[i] = lights[i]->getPower();
    }
    if (lightCount > 0) {
        const auto count = static_cast<GLsizei>(lightCount);
        glUniform4fv(litLightPositionLocation, count, glm::value_ptr(positions[0]));
        glUniform3fv(litLightColorLocation, count, glm::value_ptr(colors[0]));
        glUniform1fv(litLightPowerLocation, count, powers);
    }

    for (const Mesh* mesh : meshes) {
        // A mesh without a material has no textures to shade with; it still casts its shadow.
        if (mesh->material == nullptr)
            continue;
        const auto& material = static_cast<const Material&>(*mesh->material);
        uploadMatrix(litModelMatrixLocation, mesh->modelMatrix);
        bindMeshBuffers(*mesh);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, material.id);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, material.normal);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, material.specular);
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_CUBE_MAP, shadowCubeMap);
        glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
}

void GameRenderer::uploadBillboardCamera(Camera& camera, GLint viewProjectionLocation, GLint rightLocation,
                                         GLint upLocation)
{
    camera.updateView();
    const glm::mat4& v = camera.view;
    uploadMatrix(viewProjectionLocation, camera.getProjection() * v);
    glUniform3f(rightLocation, v[0][0], v[1][0], v[2][0]);
    glUniform3f(upLocation, v[0][1], v[1][1], v[2][1]);
}

void GameRenderer::drawFlames(TorchFlames& torchFlames, Camera& camera)
{
    glUseProgram(torchParticleProgram->programId);
    for (const Flame& flame : torchFlames.flames) {
        uploadBillboardCamera(camera, torchViewProjectionMatrixLocation, torchCameraRightLocation,
                              torchCameraUpLocation);
        glUniform3fv(torchBillboardPositionLocation, 1, glm::value_ptr(flame.position));
        glUniform1f(torchBillboardSizeLocation, 0.5f);
        glUniform1f(torchUvOffsetLocation, flame.frame() * 0.25f);
        bindMeshBuffers(flame.mesh);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, torchFlames.texture->id);
        glDrawElements(GL_TRIANGLES, flame.mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    }
}

void GameRenderer::drawGlitter(GlitterEffect& glitter, Camera& camera)
{
    if (!glitter.active)
        return;
    glUseProgram(torchParticleProgram->programId);
    for (const GlitterParticle& particle : glitter.particles) {
        uploadBillboardCamera(camera, torchViewProjectionMatrixLocation, torchCameraRightLocation,
                              torchCameraUpLocation);
        glUniform3fv(torchBillboardPositionLocation, 1, glm::value_ptr(particle.position));
        glUniform1f(torchBillboardSizeLocation, 0.5f);
        glUniform1f(torchUvOffsetLocation, 0.0f);
        bindMeshBuffers(particle.mesh);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, glitter.texture->id);
        glDrawElements(GL_TRIANGLES, particle.mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    }
}

void GameRenderer::drawParticles(const std::vector<ParticleSystem*>& particleSystems, Camera& camera)
{
    glUseProgram(particleProgram->programId);
    for (const ParticleSystem* system : particleSystems) {
        if (!system->active)
            continue;
        for (const ParticleEmitter* emitter : system->emitters) {
            for (const Particle& particle : emitter->particles) {
                if (emitter->blendMode == 0)
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                else if (emitter->blendMode == 1)
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                uploadBillboardCamera(camera, particleViewProjectionMatrixLocation, particleCameraRightLocation,
                                      particleCameraUpLocation);
                glUniform3fv(particleBillboardPositionLocation, 1, glm::value_ptr(particle.position));
                glUniform2f(particleBillboardSizeLocation, particle.size.x, particle.size.y);
                glUniform2f(particleUvOffsetLocation, particle.uvOffset.x, particle.uvOffset.y);
                glUniform1f(particleTransparencyLocation, particle.transparency);
                bindMeshBuffers(particle.mesh);
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, emitter->texture->id);
                glDrawElements(GL_TRIANGLES, particle.mesh.indexCount, GL_UNSIGNED_INT, nullptr);
            }
        }
    }
}

void GameRenderer::drawBrightImage(const Mesh& quad, const Camera& camera)
{
    glBindFramebuffer(GL_FRAMEBUFFER, bloomFramebuffer);
    glViewport(0, 0, camera.viewportWidth, camera.viewportHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(brightPassProgram->programId);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, brightTexture);
    glUniform1i(brightPassTextureLocation, 0);
    reportGlError(__LINE__);
    drawMesh(quad);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GameRenderer::blurBloom(const ShaderProgram& program, GLint modelMatrixLocation, GLint textureLocation,
                             GLuint source, GLuint destination, const Mesh& quad)
{
    glBindFramebuffer(GL_FRAMEBUFFER, bloomFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, destination, 0);
    glUseProgram(program.programId);
    uploadMatrix(modelMatrixLocation, quad.modelMatrix);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glUniform1i(textureLocation, 0);
    drawMesh(quad);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GameRenderer::drawComposite(const Mesh& quad)
{
    glUseProgram(bloomProgram->programId);
    uploadMatrix(bloomModelMatrixLocation, quad.modelMatrix);
    reportGlError(__LINE__);
    // The blurred bright image, not the raw one, so that bright spots glow into their surroundings.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, bloomTexture);
    glUniform1i(bloomBrightPassTextureLocation, 0);
    reportGlError(__LINE__);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, sceneColorTexture);
    glUniform1i(bloomPostProductionTextureLocation, 1);
    reportGlError(__LINE__);
    bindMeshBuffers(quad);
    reportGlError(__LINE__);
    glDrawElements(GL_TRIANGLES, quad.indexCount, GL_UNSIGNED_INT, nullptr);
}

void GameRenderer::drawOverlayText()
{
    for (const Mesh* mesh : overlayText) {
        uploadMatrix(guiModelMatrixLocation, mesh->modelMatrix);
        uploadMatrix(guiUvMatrixLocation, mesh->uvMatrix);
        bindMeshBuffers(*mesh);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, mesh->material != nullptr ? mesh->material->id : 0);
        glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
}

void GameRenderer::drawControl(gui::Control& control)
{
    if (!control.isVisible())
        return;
    if (control.isQuadDrawn()) {
        const Mesh& mesh = *control.getMesh();
        uploadMatrix(guiModelMatrixLocation, mesh.modelMatrix);
        uploadMatrix(guiUvMatrixLocation, mesh.uvMatrix);
        bindMeshBuffers(mesh);
        if (control.isTextured()) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, mesh.material != nullptr ? mesh.material->id : 0);
        }
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    for (gui::Control* child : control.getChildren())
        drawControl(*child);
}
