// The one object that draws: the lists handed to it, its shader programs and render targets, and the frame's passes.
#pragma once

#include "assets/BoundingBox.h"
#include "platform/GlHandle.h"
#include "render/BillboardProgram.h"
#include "render/BlurProgram.h"
#include "render/BrightPassProgram.h"
#include "render/CompositeProgram.h"
#include "render/LitProgram.h"
#include "render/OverlayProgram.h"
#include "render/PassObserver.h"
#include "render/ShadowCasters.h"
#include "render/ShadowProgram.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

class Camera;
class GlitterEffect;
class ParticleSystem;
class TorchFlames;
class Window;
struct BillboardPicture;
struct Material;
struct Mesh;
struct MeshGeometry;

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
    // The programs, framebuffers and images on the GPU by what they do, for the tests that look at them there.
    enum class Program {
        Lit,
        Overlay,
        Shadow,
        TorchBillboards,
        Composite,
        BrightPass,
        HorizontalBlur,
        VerticalBlur,
        Particles,
    };
    enum class Framebuffer {
        Shadow,
        Scene,
        Bloom,
    };
    enum class Image {
        ShadowCube,
        SceneColor,
        Bright,
        Bloom,
        BloomSwap,
    };

    // Nothing on the GPU until init.
    GameRenderer();
    // The programs and render targets go, the last made first; the meshes, materials and quads of the lists are not
    // owned.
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

    // The lists through which the rest of the program hands over what to draw, none of it owned: the level builder
    // fills the materials and the meshes, the text layout the overlay's glyph quads. The passes draw them in order.
    std::vector<Material*>& materialList() { return materials; }
    std::vector<Mesh*>& meshList() { return meshes; }
    std::vector<Mesh*>& overlayTextList() { return overlayText; }
    const std::vector<Material*>& materialList() const { return materials; }
    const std::vector<Mesh*>& meshList() const { return meshes; }
    const std::vector<Mesh*>& overlayTextList() const { return overlayText; }
    // Appends a pointer to each of the count consecutive meshes; the array stays its caller's.
    void addOverlayText(Mesh* meshArray, int32_t count);

    // The composite's factor on the final picture; 1 leaves every pixel as it is.
    void setBrightness(float factor) { brightness = factor; }
    float getBrightness() const { return brightness; }
    // Watches the passes when a tool measures them; null, as the demo draws, watches nothing.
    void setPassObserver(PassObserver* observer) { passObserver = observer; }

    // The scene and bloom targets' size: the drawable's, up to what GL allows.
    int32_t getTargetWidth() const { return targetWidth; }
    int32_t getTargetHeight() const { return targetHeight; }
    // The draw calls of the pass in the last frame.
    int getPassDraws(RenderPass pass) const { return passDraws[static_cast<int>(pass)]; }
    // Shadow projection x face view x light translation of the cube face, as the last frame drew it.
    const glm::mat4& getShadowFaceMatrix(int face) const { return shadowFaceMatrices[face]; }
    // The GL names; 0 before init.
    GLuint programName(Program program) const;
    GLuint framebufferName(Framebuffer framebuffer) const;
    GLuint imageName(Image image) const;

private:
    // The targets that follow the drawable's size, in the order they are made; remade together when it changes.
    struct ScreenTargets {
        GlTexture sceneColorTexture;
        GlRenderbuffer sceneDepthBuffer;
        GlTexture brightTexture;
        GlFramebuffer sceneFramebuffer;
        GlTexture bloomTexture;
        // The horizontal blur writes here so that neither blur samples the texture it draws into.
        GlTexture bloomSwapTexture;
        GlFramebuffer bloomFramebuffer;
        // Whether a frame has cleared the bloom images since they were made.
        bool bloomCleared = false;
    };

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
    void drawElements(const MeshGeometry& geometry);
    void drawMesh(const Mesh& mesh);
    // One quad with one texture on unit 0, as every billboard and overlay text quad is drawn.
    void drawTexturedGeometry(const MeshGeometry& geometry, GLuint texture);
    // Flames and glitter alike: the effect's quad at each record's position, with the atlas offset that `uvOffsetOf`
    // gives it.
    template <typename Record, typename UvOffset>
    void drawSquareBillboards(const BillboardProgram& program, const std::vector<Record>& records,
                              const BillboardPicture& picture, Camera& camera, UvOffset uvOffsetOf);

    void createShadowTarget();
    void createSceneTarget();
    void createBloomTarget();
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
    void drawBrightImage(const Mesh& quad);
    void blurBloom(const BlurProgram& blur, GLuint source, GLuint destination, const Mesh& quad);
    void drawComposite(const Mesh& quad);
    void drawOverlay(gui::Canvas* canvas);
    void drawOverlayText();
    void drawControl(gui::Control& control);
    void present();

    std::vector<Mesh*> meshes;
    std::vector<Material*> materials;
    std::vector<Mesh*> overlayText;
    Window* window = nullptr;
    float brightness = 1.0f;
    PassObserver* passObserver = nullptr;
    int passDraws[renderPassCount] = {};
    RenderPass currentPass = RenderPass::ShadowFaces;
    GLint largestTarget = 0;
    int32_t targetWidth = 0;
    int32_t targetHeight = 0;
    // Takes the overlay's quads, laid out for the start size, to the targets' size.
    glm::mat4 overlayPlacement = glm::mat4(1.0f);
    // Rebuilt every frame.
    glm::mat4 shadowFaceMatrices[6];
    // Each mesh's bounds in the world, in the order of `meshes`, rebuilt every frame.
    std::vector<BoundingBox> worldBounds;
    // What each shadow face holds, so that a face with nothing new to draw is left as it is.
    ShadowCasters shadowCasters;

    // What init makes on the GPU, in the order it makes them: the default destructor, which destroys the members in
    // the reverse of their declaration, releases them the last made first.
    LitProgram litProgram;
    OverlayProgram guiProgram;
    GlTexture shadowCubeMap;
    GlFramebuffer shadowFramebuffer;
    ShadowProgram shadowProgram;
    BillboardProgram torchParticleProgram;
    ScreenTargets screen;
    CompositeProgram bloomProgram;
    BrightPassProgram brightPassProgram;
    BlurProgram hBlurProgram;
    BlurProgram vBlurProgram;
    BillboardProgram particleProgram;
};
