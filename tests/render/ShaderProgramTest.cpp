// Shader programs built from files on disk under real GL: size bound, reports, attribute bindings and clean-up.
#include "render/ShaderProgram.h"
#include "support/GlTest.h"

#include <GL/glew.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// All three inputs feed an output, so the linker keeps them active and their locations can be
// queried. unusedScale is declared but never read, which makes it an inactive uniform;
// UniformLocations relies on that.
const char* const quadVertex = "#version 150 core\n"
                               "in vec4 position;\nin vec4 color;\nin vec2 uv;\n"
                               "uniform mat4 modelMatrix;\nuniform float unusedScale;\nout vec4 tint;\n"
                               "void main() { tint = color + vec4(uv, 0.0, 0.0); gl_Position = modelMatrix * position; }\n";
// Declares uv before position, while the PositionUv case expects position at 0 and uv at 1, so
// declaration order alone does not give the expected table.
const char* const uvVertex = "#version 150 core\n"
                             "in vec2 uv;\nin vec4 position;\nout vec4 tint;\n"
                             "void main() { tint = vec4(uv, 0.0, 1.0); gl_Position = position; }\n";
// Declared in the reverse of the bound order, so that the linker's own choice differs from the bindings.
const char* const modelVertex = "#version 150 core\n"
                                "in vec4 boneWeight;\nin vec4 boneIndex;\nin vec4 uv4;\nin vec4 uv3;\nin vec4 uv2;\n"
                                "in vec4 uv1;\nin vec4 color;\nin vec4 binormal;\nin vec4 tangent;\nin vec4 normal;\n"
                                "in vec4 position;\nout vec4 tint;\n"
                                "void main() {\n"
                                "  tint = normal + tangent + binormal + color + uv1 + uv2 + uv3 + uv4 + boneIndex + boneWeight;\n"
                                "  gl_Position = position;\n}\n";
// The tint input must match the vertex stage's output in name and type for a program to link;
// quadVertex, uvVertex and modelVertex all write a vec4 tint.
const char* const tintFragment = "#version 150 core\n"
                                 "in vec4 tint;\nout vec4 fragColor;\nvoid main() { fragColor = tint; }\n";
// Serves as either stage: the body is no valid statement, so compiling it fails in a vertex shader
// and in a fragment shader alike.
const char* const brokenSource = "#version 150 core\nvoid main() { this is not glsl; }\n";
// Links against tintFragment's vec4 input with a vec3 output of the same name.
const char* const mismatchedVertex = "#version 150 core\n"
                                     "in vec4 position;\nout vec3 tint;\n"
                                     "void main() { tint = position.xyz; gl_Position = position; }\n";

using Locations = std::map<std::string, GLint>;

// The order matters: a name's index is the location expected of it under AttributeLayout::Model,
// from position at 0 to boneWeight at 10. A new name belongs at the index it is bound to.
const std::vector<std::string> modelNames = {"position", "normal", "tangent", "binormal", "color", "uv1",
                                              "uv2", "uv3", "uv4", "boneIndex", "boneWeight"};

// GL gives -1 for a name that is not an active attribute, and the map keeps that value, so two
// maps over the same names also compare which attributes are absent.
Locations locationsOf(GLuint program, const std::vector<std::string>& names)
{
    Locations locations;
    for (const std::string& name : names)
        locations[name] = glGetAttribLocation(program, name.c_str());
    return locations;
}

// Builds a program directly, without any attribute binding, to learn what the driver does on its own.
struct DirectBuild {
    std::string vertexLog;
    std::string fragmentLog;
    std::string programLog;
    Locations locations;
    // Starts at the value GL itself returns for an output that does not exist.
    GLint fragColorLocation = -1;
};

// Runs on through compile and link without looking at any status, because the failing builds are
// wanted for their logs. The result holds only copied text and numbers, so it can be used after
// the GL objects of this call are out of scope.
DirectBuild buildDirectly(const char* vertexSource, const char* fragmentSource, const std::vector<std::string>& names)
{
    DirectBuild result;
    const GlProgram program(glCreateProgram());
    const GlShader vertex(glCreateShader(GL_VERTEX_SHADER));
    const GlShader fragment(glCreateShader(GL_FRAGMENT_SHADER));
    // Each log is read into this one buffer, so at most 4095 characters of a message are kept.
    char log[4096] = {};
    glShaderSource(vertex.get(), 1, &vertexSource, nullptr);
    glCompileShader(vertex.get());
    glGetShaderInfoLog(vertex.get(), sizeof(log), nullptr, log);
    result.vertexLog = log;
    glShaderSource(fragment.get(), 1, &fragmentSource, nullptr);
    glCompileShader(fragment.get());
    // Cleared between reads so that a call that writes nothing cannot pass off the vertex log as
    // the fragment's.
    log[0] = '\0';
    glGetShaderInfoLog(fragment.get(), sizeof(log), nullptr, log);
    result.fragmentLog = log;
    glAttachShader(program.get(), vertex.get());
    glAttachShader(program.get(), fragment.get());
    glLinkProgram(program.get());
    log[0] = '\0';
    glGetProgramInfoLog(program.get(), sizeof(log), nullptr, log);
    result.programLog = log;
    // Locations exist only once the program is linked, so they are read last.
    result.locations = locationsOf(program.get(), names);
    result.fragColorLocation = glGetFragDataLocation(program.get(), "fragColor");
    return result;
}

// The names of every live program and shader object among the first few hundred.
std::set<GLuint> liveObjects()
{
    // One set is enough for both kinds, since GL draws program and shader names from a single name
    // space. Comparing the set before and after a load shows a leaked or a lost object, as long as
    // its name is below 512. A shader marked for deletion but still attached counts as live.
    std::set<GLuint> live;
    // Starts at 1 because 0 never names an object.
    for (GLuint name = 1; name < 512; ++name) {
        if (glIsProgram(name) || glIsShader(name))
            live.insert(name);
    }
    return live;
}

class ShaderPrograms : public GlTest {
protected:
    // The base runs first, then each test gets a fresh directory of its own. A fatal failure here
    // keeps the test body from running.
    void SetUp() override
    {
        GlTest::SetUp();
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/shader_program_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
    }
    void TearDown() override
    {
        // The files go first, as rmdir removes only an empty directory. A name written several
        // times is listed several times; the later unlinks of it fail and are ignored.
        for (const std::string& path : written)
            unlink(path.c_str());
        rmdir(directory.c_str());
    }

    // Writing a name again replaces the file, which the loops over cases use to feed a new source
    // through the same path. Binary mode keeps the byte count exact, as the size bound test needs.
    std::string write(const std::string& name, const std::string& content)
    {
        const std::string path = directory + "/" + name;
        FILE* file = fopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        fwrite(content.data(), 1, content.size(), file);
        fclose(file);
        written.push_back(path);
        return path;
    }
    // Only forms a path and creates nothing, so the name must be one that the test does not also
    // pass to write.
    std::string missing(const std::string& name) const { return directory + "/" + name; }

    // Loads and returns what was printed; a failed load must leave no GL object behind.
    std::string loadPrinting(ShaderProgram& program, const std::string& vertex, const std::string& fragment,
                             AttributeLayout layout, bool& loaded)
    {
        // Taken before the load, so that objects which other code or an earlier program holds are
        // not counted against it.
        const std::set<GLuint> before = liveObjects();
        // The capture must be ended by GetCapturedStdout before another one starts, so nothing may
        // return between the two calls.
        testing::internal::CaptureStdout();
        loaded = program.load(vertex.c_str(), fragment.c_str(), layout);
        const std::string printed = testing::internal::GetCapturedStdout();
        // This holds for a program that was empty before the call. One that is already loaded
        // keeps its id when a further load is refused, so that test calls load itself.
        if (!loaded) {
            EXPECT_EQ(program.programId(), 0u);
            EXPECT_EQ(liveObjects(), before);
        }
        return printed;
    }

    std::string directory;
    std::vector<std::string> written;
};

// The source padded with a trailing comment to exactly the given number of bytes.
std::string padded(const std::string& source, size_t size)
{
    // The sources end in a newline, so the comment starts on a line of its own and swallows the
    // rest of the file, and the shader means the same at any size. The size must be at least the
    // source's length plus 2, or the subtraction below wraps round.
    std::string text = source + "//";
    text.append(size - text.size(), 'x');
    return text;
}

} // namespace

TEST_F(ShaderPrograms, SourcesUpTo256KiBLoadAndLongerOnesAreRefusedWithTheirFileAndTheBound)
{
    // 262144 bytes. The cases test the bound itself and one byte more, 262145, which are the two
    // numbers spelled out in the expected refusal.
    const size_t bound = 256 * 1024;
    struct Case {
        const char* what;
        size_t vertexSize;
        size_t fragmentSize;
        // The file named in the refusal: "" where both load.
        const char* refused;
    };
    // In the third case both files are too long, yet only the vertex file may be named: the output
    // is compared whole, so a second message about the fragment file would fail it.
    const Case cases[] = {
        {"both 4096 bytes, past the old single read", 4096, 4096, ""},
        {"both at the bound", bound, bound, ""},
        {"vertex one byte past it: the fragment file is never tried", bound + 1, bound + 1, "v.vert"},
        {"fragment one byte past it", 400, bound + 1, "f.frag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string vertex = write("v.vert", padded(quadVertex, c.vertexSize));
        const std::string fragment = write("f.frag", padded(tintFragment, c.fragmentSize));
        ShaderProgram program;
        bool loaded = false;
        const std::string printed = loadPrinting(program, vertex, fragment, AttributeLayout::PositionColorUv, loaded);
        const bool loads = c.refused[0] == '\0';
        EXPECT_EQ(loaded, loads);
        EXPECT_EQ(program.programId() != 0, loads);
        // Built for every case but compared only where the load should be refused.
        const std::string refusal =
            "File '" + directory + "/" + c.refused + "' is 262145 bytes, more than the 262144 it may have";
        EXPECT_EQ(printed, loads ? "" : refusal);
    }
}

// Most cases pair the fault under test with a second one or with a good file, and the whole output
// is compared, so a report of anything beyond the first problem shows up.
TEST_F(ShaderPrograms, FailuresReportTheFirstProblemInFileOrder)
{
    const std::string goodVertex = write("good.vert", quadVertex);
    const std::string goodFragment = write("good.frag", tintFragment);
    const std::string brokenVertex = write("broken.vert", brokenSource);
    const std::string brokenFragment = write("broken.frag", brokenSource);
    const std::string mismatched = write("mismatched.vert", mismatchedVertex);
    const std::string absentVertex = missing("absent.vert");
    const std::string absentFragment = missing("absent.frag");
    // Log wording differs between drivers, so the expected text comes from this driver by building
    // the same sources directly. No names are passed, as these programs have no attribute
    // locations to compare.
    const DirectBuild brokenBuild = buildDirectly(brokenSource, tintFragment, {});
    const DirectBuild brokenFragmentBuild = buildDirectly(quadVertex, brokenSource, {});
    const DirectBuild mismatchBuild = buildDirectly(mismatchedVertex, tintFragment, {});
    // With an empty log, a loader that printed nothing would match it and the case would prove
    // nothing.
    ASSERT_FALSE(brokenBuild.vertexLog.empty());
    ASSERT_FALSE(brokenFragmentBuild.fragmentLog.empty());
    ASSERT_FALSE(mismatchBuild.programLog.empty());
    struct Case {
        const char* what;
        std::string vertex;
        std::string fragment;
        std::string printed;
    };
    // The third case combines a vertex shader that does not compile with a fragment file that does
    // not exist: the vertex log alone may be printed. The last two get further, so they also check
    // that shaders already compiled are released.
    const Case cases[] = {
        {"vertex missing: the fragment file is never tried", absentVertex, absentFragment,
         "File '" + absentVertex + "' nbot found"},
        {"fragment missing after the vertex compiled", goodVertex, absentFragment,
         "File '" + absentFragment + "' nbot found"},
        {"vertex does not compile: the fragment file is never tried", brokenVertex, absentFragment,
         brokenBuild.vertexLog},
        {"fragment does not compile", goodVertex, brokenFragment, brokenFragmentBuild.fragmentLog},
        {"program does not link", mismatched, goodFragment, mismatchBuild.programLog},
    };
    for (const Case& c : cases) {
        ShaderProgram program;
        // Starts as true so that the check below passes only if load really returned false.
        bool loaded = true;
        EXPECT_EQ(loadPrinting(program, c.vertex, c.fragment, AttributeLayout::PositionColorUv, loaded), c.printed)
            << c.what;
        EXPECT_FALSE(loaded) << c.what;
    }
}

TEST_F(ShaderPrograms, EachLayoutBindsItsNamesAndOtherValuesBindNone)
{
    const std::string fragment = write("tint.frag", tintFragment);
    // Turns the list into the expected table: position to 0, normal to 1 and so on to boneWeight
    // at 10.
    Locations modelTable;
    for (size_t i = 0; i < modelNames.size(); ++i)
        modelTable[modelNames[i]] = static_cast<GLint>(i);
    // What the linker picks when nothing is bound. The cases with other layout values expect
    // exactly these locations.
    const DirectBuild unboundModel = buildDirectly(modelVertex, tintFragment, modelNames);
    const DirectBuild unboundQuad = buildDirectly(quadVertex, tintFragment, {"position", "color", "uv"});
    // Without this the unbound cases below could not tell bound from unbound.
    ASSERT_NE(unboundModel.locations, modelTable);
    struct Case {
        const char* what;
        const char* vertexSource;
        AttributeLayout layout;
        Locations expected;
    };
    // The last three cases cast plain integers to the layout and expect the driver's own
    // placement, which shows that no binding was made for them.
    const Case cases[] = {
        {"model", modelVertex, AttributeLayout::Model, modelTable},
        {"position and uv", uvVertex, AttributeLayout::PositionUv, {{"position", 0}, {"uv", 1}}},
        {"position, colour and uv", quadVertex, AttributeLayout::PositionColorUv,
         {{"position", 0}, {"color", 1}, {"uv", 2}}},
        {"value 3 with the model names", modelVertex, static_cast<AttributeLayout>(3), unboundModel.locations},
        {"value -1 with the model names", modelVertex, static_cast<AttributeLayout>(-1), unboundModel.locations},
        {"value 7 with the quad names", quadVertex, static_cast<AttributeLayout>(7), unboundQuad.locations},
    };
    for (const Case& c : cases) {
        const std::string vertex = write("layout.vert", c.vertexSource);
        ShaderProgram program;
        bool loaded = false;
        EXPECT_EQ(loadPrinting(program, vertex, fragment, c.layout, loaded), "") << c.what;
        // Stops the test here, since attribute locations can be read only from a linked program.
        ASSERT_TRUE(loaded) << c.what;
        // Asks for just the names in the expected table, so both maps have the same keys and can
        // differ only in a location.
        std::vector<std::string> names;
        for (const auto& entry : c.expected)
            names.push_back(entry.first);
        EXPECT_EQ(locationsOf(program.programId(), names), c.expected) << c.what;
    }
}

TEST_F(ShaderPrograms, FragColorIsBoundToTheFirstDrawBuffer)
{
    // Declared after another output, so that the linker's own choice differs from the binding.
    const char* const twoOutputs = "#version 150 core\n"
                                   "in vec4 tint;\nout vec4 glow;\nout vec4 fragColor;\n"
                                   "void main() { glow = tint; fragColor = tint; }\n";
    // Checks the premise: if the linker put fragColor at 0 unaided, the test would pass without
    // any binding.
    ASSERT_NE(buildDirectly(uvVertex, twoOutputs, {}).fragColorLocation, 0);
    ShaderProgram program;
    bool loaded = false;
    EXPECT_EQ(loadPrinting(program, write("uv.vert", uvVertex), write("two.frag", twoOutputs),
                           AttributeLayout::PositionUv, loaded),
              "");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(glGetFragDataLocation(program.programId(), "fragColor"), 0);
}

// The second load is given absent files and another layout. Had it tried to open them, a message
// would have been printed, and had it rebuilt anything, the id or the set of live objects would
// have changed.
TEST_F(ShaderPrograms, LoadOnALoadedProgramKeepsIt)
{
    const std::string vertex = write("v.vert", quadVertex);
    const std::string fragment = write("f.frag", tintFragment);
    ShaderProgram program;
    ASSERT_TRUE(program.load(vertex.c_str(), fragment.c_str(), AttributeLayout::PositionColorUv));
    const GLuint first = program.programId();
    const std::set<GLuint> before = liveObjects();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(program.load(missing("a.vert").c_str(), missing("a.frag").c_str(), AttributeLayout::Model));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(program.programId(), first);
    EXPECT_EQ(liveObjects(), before);
    // PositionColorUv puts color at 1, while the Model layout asked for in the second load would
    // put it at 4.
    EXPECT_EQ(glGetAttribLocation(program.programId(), "color"), 1);
}

TEST_F(ShaderPrograms, GoingDeletesTheProgramAndItsShaders)
{
    const std::string vertex = write("v.vert", quadVertex);
    const std::string fragment = write("f.frag", tintFragment);
    {
        // Destroying a program that was never loaded must raise no GL error, which the check after
        // the block reads.
        const ShaderProgram empty;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    GLuint id = 0;
    GLuint shaders[2] = {};
    {
        // The inner block ends the program's life before the checks, while its id and shader names
        // are kept outside.
        ShaderProgram program;
        ASSERT_TRUE(program.load(vertex.c_str(), fragment.c_str(), AttributeLayout::PositionColorUv));
        id = program.programId();
        GLsizei count = 0;
        // The shader names must be fetched while the program lives, as they cannot be asked of a
        // deleted one.
        glGetAttachedShaders(id, 2, &count, shaders);
        ASSERT_EQ(count, 2);
    }
    EXPECT_FALSE(glIsProgram(id));
    // GL frees a shader only when it is both marked for deletion and attached to nothing, so this
    // fails if either step was left out.
    EXPECT_FALSE(glIsShader(shaders[0]));
    EXPECT_FALSE(glIsShader(shaders[1]));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Two programs from one shared fragment file: each load reads and compiles it anew.
TEST_F(ShaderPrograms, ProgramsMayShareASourceFile)
{
    // The two loads share both paths, the vertex file as well as the fragment file.
    const std::string vertex = write("v.vert", quadVertex);
    const std::string fragment = write("f.frag", tintFragment);
    ShaderProgram first;
    ShaderProgram second;
    ASSERT_TRUE(first.load(vertex.c_str(), fragment.c_str(), AttributeLayout::PositionColorUv));
    ASSERT_TRUE(second.load(vertex.c_str(), fragment.c_str(), AttributeLayout::PositionColorUv));
    EXPECT_NE(first.programId(), second.programId());
    GLuint firstShaders[2] = {};
    GLuint secondShaders[2] = {};
    glGetAttachedShaders(first.programId(), 2, nullptr, firstShaders);
    glGetAttachedShaders(second.programId(), 2, nullptr, secondShaders);
    // Four different names mean that no shader is shared; one shared fragment shader would leave a
    // set of 3.
    EXPECT_EQ((std::set<GLuint>{firstShaders[0], firstShaders[1], secondShaders[0], secondShaders[1]}).size(), 4u);
}

TEST_F(ShaderPrograms, UniformLocations)
{
    const std::string vertex = write("v.vert", quadVertex);
    const std::string fragment = write("f.frag", tintFragment);
    ShaderProgram program;
    ASSERT_TRUE(program.load(vertex.c_str(), fragment.c_str(), AttributeLayout::PositionColorUv));
    glUseProgram(program.programId());
    // The driver chooses the location, so only its being active is checked, not its value.
    EXPECT_GE(program.uniformLocation("modelMatrix"), 0);
    // Declared in quadVertex but never read, so the linker drops it; viewMatrix below is not
    // declared at all. Both give -1.
    EXPECT_EQ(program.uniformLocation("unusedScale"), -1);
    EXPECT_EQ(program.uniformLocation("viewMatrix"), -1);
    // Released before the program goes out of scope, because GL puts off deleting a program for as
    // long as it is current.
    glUseProgram(0);
}
