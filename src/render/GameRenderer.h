// The one object that draws: the lists handed to it, its shader programs and render targets, and the frame's passes.
#pragma once

#include "assets/BoundingBox.h"
#include "render/BillboardProgram.h"
#include "render/BlurProgram.h"
#include "render/BrightPassProgram.h"
#include "render/CompositeProgram.h"
#include "render/LitProgram.h"
#include "render/OverlayProgram.h"
#include "render/PassObserver.h"
#include "render/ShadowCasters.h"
#include "render/ShadowProgram.h"

#include <GL/glew.h>
#include <cstdint>
#include <glm/mat4x4.hpp>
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

    // Remakes the scene and bloom targets at the drawable's new size and places the overlay for it; a size that the
    // targets have already changes nothing.
    void resizeTargets(int32_t width, int32_t height);

    // Appends a pointer to each of the count consecutive meshes; the array stays its caller's.
    void addOverlayText(Mesh* meshArray, int32_t count);

    std::vector<Mesh*> meshes;
    std::vector<Material*> materials;
    std::vector<Mesh*> overlayText;
    Window* window = nullptr;
    // The composite's factor on the final picture; 1 leaves every pixel as it is.
    float brightness = 1.0f;

    // The ten programs, in the order init makes them.
    LitProgram litProgram;
    OverlayProgram fontProgram;
    OverlayProgram guiProgram;
    ShadowProgram shadowProgram;
    BillboardProgram torchParticleProgram;
    CompositeProgram bloomProgram;
    BrightPassProgram brightPassProgram;
    BillboardProgram particleProgram;
    BlurProgram hBlurProgram;
    BlurProgram vBlurProgram;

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
    // The scene and bloom targets' size: the drawable's, up to what GL allows.
    int32_t targetWidth = 0;
    int32_t targetHeight = 0;
    // Takes the overlay's quads, laid out for the start size, to the targets' size.
    glm::mat4 overlayPlacement = glm::mat4(1.0f);

    // Watches the passes when a tool measures them; the demo draws without one.
    PassObserver* passObserver = nullptr;

    // The draw calls of each pass in the last frame, by RenderPass.
    int passDraws[renderPassCount] = {};
    // Shadow projection x face view x light translation, one per cube face, rebuilt every frame.
    glm::mat4 shadowFaceMatrices[6];

private:
    void passBegins(RenderPass pass)
    {
        currentPass = pass;
        passDraws[static_cast<int>(pass)] = 0;
        if (passObserver != nullptr)
            passObserver->passBegins(pass);
    }
    void passEnds(RenderPass pass)
    {
        if (passObserver != nullptr)
            passObserver->passEnds(pass);
    }

    // Every draw of the frame goes through here, so that each pass's draws are counted.
    void drawElements(const Mesh& mesh);
    void drawMesh(const Mesh& mesh);
    // One quad with one texture on unit 0, as every billboard and overlay text quad is drawn.
    void drawTexturedMesh(const Mesh& mesh, GLuint texture);
    // Flames and glitter alike: each record's quad at its position, with the atlas offset that `uvOffsetOf` gives it.
    template <typename Record, typename UvOffset>
    void drawSquareBillboards(const BillboardProgram& program, const std::vector<Record>& records, GLuint texture,
                              Camera& camera, UvOffset uvOffsetOf);

    void createShadowTarget();
    void createSceneTarget();
    void createBloomTarget();
    void releaseScreenTargets();
    // The targets' size and the overlay's placement for a drawable of this size.
    void placeTargets(int32_t width, int32_t height);

    // The frame's steps, in the order renderFrame calls them.
    void clearWindow();
    void prepareShadowPass(const std::vector<game::ILight*>& lights);
    void placeMeshBounds();
    void prepareShadowMatrices(const std::vector<game::ILight*>& lights);
    void drawShadowMap(const std::vector<game::ILight*>& lights);
    void drawLitScene(Camera& camera, const std::vector<game::ILight*>& lights);
    void beginBillboards();
    void drawFlames(TorchFlames& torchFlames, Camera& camera);
    void stopDepthWrites();
    void drawGlitter(GlitterEffect& glitter, Camera& camera);
    void drawParticles(const std::vector<ParticleSystem*>& particleSystems, Camera& camera);
    void endBillboards();
    void drawBrightImage(const Mesh& quad, const Camera& camera);
    void blurBloom(const BlurProgram& blur, GLuint source, GLuint destination, const Mesh& quad);
    void drawComposite(const Mesh& quad);
    void drawOverlay(gui::Canvas* canvas);
    void drawOverlayText();
    void drawControl(gui::Control& control);
    void present();

    // Each mesh's bounds in the world, in the order of `meshes`, rebuilt every frame.
    std::vector<BoundingBox> worldBounds;
    // What each shadow face holds, so that a face with nothing new to draw is left as it is.
    ShadowCasters shadowCasters;
    RenderPass currentPass = RenderPass::ShadowFaces;
    GLint largestTarget = 0;
};
