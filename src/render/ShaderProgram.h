// One linked GLSL program from a vertex and a fragment file, with the attribute names bound to fixed locations and
// the output "fragColor" to the first draw buffer.
#pragma once

#include "platform/GlHandle.h"

// Which attribute names are bound to which locations before linking.
enum class AttributeLayout : int {
    Model = 0,           // the eleven ModelVertex attributes at 0..10
    PositionUv = 1,      // "position" 0, "uv" 1
    PositionColorUv = 2, // the QuadVertex attributes: "position" 0, "color" 1, "uv" 2
};

class ShaderProgram {
public:
    // Compiles and links both files; prints the reason and returns false on failure, keeping nothing of the attempt.
    // A program that holds one already keeps it and returns false.
    bool load(const char* vertexPath, const char* fragmentPath, AttributeLayout layout);
    // -1 for a name that the linked program does not use.
    GLint uniformLocation(const char* name) const;
    // 0 until loaded.
    GLuint programId() const { return program.get(); }

private:
    // The shaders go first; being attached, each is deleted with the program, which follows.
    GlProgram program;
    GlShader vertexShader;
    GlShader fragmentShader;
};
