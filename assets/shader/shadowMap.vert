#version 150
// Places a model vertex on one face of the light's depth cube map.

uniform mat4 depthMVP;

in vec4 position;

void main()
{
    gl_Position = depthMVP * position;
}
