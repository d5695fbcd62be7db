// The one object that draws: the lists handed to it, its shader programs and render targets, and the frame's passes.
#pragma once

#include "render/PassObserver.h"
#include "render/ShaderProgram.h"

#include <GL/glew.h>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

class Camera;
class GlitterEffect;
class ParticleSystem;
class TorchFlames;
class Window;
struct Material;
struct Mesh;

namespace game {
class ILight;
}

namespace gui {
class Canvas;
class Control;
class Rectangle;
}

class GameRenderer {
public:
    // Nothing on the GPU until init.
    GameRenderer();
    // Releases the programs and render targets; the meshes, materials and quads of the lists are not owned.
    ~GameRenderer();

    GameRenderer(const GameRenderer&) = delete;
    GameRenderer& operator=(const GameRenderer&) = delete;

    // The one-time GL set-up; any failure ends the process.
    void init(Window* window);

    // Draws every pass of one frame and presents it.
    void renderFrame(Camera* camera, std::vector<game::ILight*>* lights, TorchFlames* torchFlames, GlitterEffect* glitter,
                     gui::Rectangle* screenQuad, std::vector<ParticleSystem*>* particleSystems, gui::Canvas* canvas);

    // Appends a pointer to each of the count consecutive meshes; the array stays its caller's.
    void addOverlayText(Mesh* meshArray, int32_t count);

    std::vector<Mesh*> meshes;
    std::vector<Material*> materials;
    std::vector<Mesh*> overlayText;
    Window* window = nullptr;

    std::unique_ptr<ShaderProgram> litProgram;
    GLint litModelMatrixLocation = -1;
    GLint litViewMatrixLocation = -1;
    GLint litProjectionMatrixLocation = -1;
    GLint litLightPositionLocation = -1;
    GLint litLightColorLocation = -1;
    GLint litLightPowerLocation = -1;
    GLint litNumLightsLocation = -1;
    GLint litColorTextureLocation = -1;
    GLint litNormalTextureLocation = -1;
    GLint litSpecularTextureLocation = -1;
    GLint litShadowMapLocation = -1;

    std::unique_ptr<ShaderProgram> fontProgram;
    GLint fontModelMatrixLocation = -1;
    GLint fontUvMatrixLocation = -1;
    GLint fontTextureLocation = -1;

    std::unique_ptr<ShaderProgram> guiProgram;
    GLint guiModelMatrixLocation = -1;
    GLint guiUvMatrixLocation = -1;
    GLint guiTextureLocation = -1;

    std::unique_ptr<ShaderProgram> shadowProgram;
    GLint shadowDepthMvpLocation = -1;

    std::unique_ptr<ShaderProgram> torchParticleProgram;
    GLint torchViewProjectionMatrixLocation = -1;
    GLint torchUvOffsetLocation = -1;
    GLint torchCameraRightLocation = -1;
    GLint torchCameraUpLocation = -1;
    GLint torchBillboardPositionLocation = -1;
    GLint torchBillboardSizeLocation = -1;
    GLint torchParticleTextureLocation = -1;

    std::unique_ptr<ShaderProgram> bloomProgram;
    GLint bloomPostProductionTextureLocation = -1;
    GLint bloomBrightPassTextureLocation = -1;
    GLint bloomModelMatrixLocation = -1;

    std::unique_ptr<ShaderProgram> brightPassProgram;
    GLint brightPassTextureLocation = -1;

    std::unique_ptr<ShaderProgram> particleProgram;
    GLint particleViewProjectionMatrixLocation = -1;
    GLint particleUvOffsetLocation = -1;
    GLint particleCameraRightLocation = -1;
    GLint particleCameraUpLocation = -1;
    GLint particleBillboardPositionLocation = -1;
    GLint particleBillboardSizeLocation = -1;
    GLint particleTextureLocation = -1;
    GLint particleTransparencyLocation = -1;

    std::unique_ptr<ShaderProgram> hBlurProgram;
    GLint hBlurTextureLocation = -1;
    GLint hBlurModelMatrixLocation = -1;

    std::unique_ptr<ShaderProgram> vBlurProgram;
    GLint vBlurTextureLocation = -1;
    GLint vBlurModelMatrixLocation = -1;

    GLuint shadowFramebuffer = 0;
    GLuint shadowCubeMap = 0;
    GLuint sceneFramebuffer = 0;
    GLuint brightTexture = 0;
    GLuint sceneColorTexture = 0;
    GLuint bloomFramebuffer = 0;
    GLuint bloomTexture = 0;
    GLuint sceneDepthBuffer = 0;
    GLenum sceneDrawBuffers[2] = {GL_NONE, GL_NONE};
    // The horizontal blur writes here so that neither blur samples the texture it draws into.
    GLuint bloomSwapTexture = 0;

    // Watches the passes when a tool measures them; the demo draws without one.
    PassObserver* passObserver = nullptr;

private:
    void passBegins(RenderPass pass)
    {
        if (passObserver != nullptr)
            passObserver->passBegins(pass);
    }
    void passEnds(RenderPass pass)
    {
        if (passObserver != nullptr)
            passObserver->passEnds(pass);
    }

    void loadProgram(std::unique_ptr<ShaderProgram>& program, const char* vertexPath, const char* fragmentPath,
                     AttributeLayout layout, const char* failureMessage);
    // The scene target's two colour outputs, to programs that draw into it.
    void bindSceneOutputs(const ShaderProgram& program, const char* failureMessage);
    void createShadowTarget();
    void createSceneTarget();
    void createBloomTarget();

    void prepareShadowMatrices(const std::vector<game::ILight*>& lights);
    void drawShadowMap(const std::vector<game::ILight*>& lights);
    void drawLitScene(Camera& camera, const std::vector<game::ILight*>& lights);
    // The camera's view-projection and its right and up axes, for every billboard as it is drawn.
    void uploadBillboardCamera(Camera& camera, GLint viewProjectionLocation, GLint rightLocation, GLint upLocation);
    void drawFlames(TorchFlames& torchFlames, Camera& camera);
    void drawGlitter(GlitterEffect& glitter, Camera& camera);
    void drawParticles(const std::vector<ParticleSystem*>& particleSystems, Camera& camera);
    void drawBrightImage(const Mesh& quad, const Camera& camera);
    void blurBloom(const ShaderProgram& program, GLint modelMatrixLocation, GLint textureLocation, GLuint source,
                   GLuint destination, const Mesh& quad);
    void drawComposite(const Mesh& quad);
    void drawOverlayText();
    void drawControl(gui::Control& control);

    // Shadow projection x face view x light translation, one per cube face, rebuilt every frame.
    glm::mat4 shadowFaceMatrices[6];
};
