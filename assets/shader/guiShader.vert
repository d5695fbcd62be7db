#version 150
// Places an overlay quad in normalised device coordinates and maps its texture coordinates into its texture.

uniform mat4 modelMatrix;
uniform mat4 uvMatrix;

in vec4 position;
in vec4 color;
in vec2 uv;

out vec4 vertexColor;
out vec2 texCoord;

void main()
{
    vertexColor = color;
    texCoord = (uvMatrix * vec4(uv, 0.0, 1.0)).xy;
    gl_Position = modelMatrix * position;
}
