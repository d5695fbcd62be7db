#version 150
// Pass-through: the depth faces need only the position.
uniform mat4 depthMVP;
in vec4 position;
void main() { gl_Position = depthMVP * position; }
