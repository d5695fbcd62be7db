#version 150
// Places a glyph quad in normalised device coordinates and maps it onto its glyph in the font atlas.

uniform mat4 modelMatrix;
uniform mat4 uvMatrix;

in vec4 position;
in vec2 uv;

out vec2 texCoord;

void main()
{
    texCoord = (uvMatrix * vec4(uv, 0.0, 1.0)).xy;
    gl_Position = modelMatrix * position;
}
