#version 150
// The screen quad for the composite.

uniform mat4 modelMatrix;

in vec4 position;
in vec4 color;
in vec2 uv;

void main()
{
    gl_Position = modelMatrix * position;
}
