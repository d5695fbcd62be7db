#version 150
// The screen quad for the horizontal blur.

uniform mat4 modelMatrix;

in vec4 position;
in vec4 color;
in vec2 uv;

out vec2 blurDirection;

void main()
{
    blurDirection = vec2(1.0, 0.0);
    gl_Position = modelMatrix * position;
}
