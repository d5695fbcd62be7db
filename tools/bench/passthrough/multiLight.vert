#version 150
// Pass-through: the vertex where the real program puts it, nothing else.
uniform mat4 modelMatrix;
uniform mat4 viewMatrix;
uniform mat4 projectionMatrix;
in vec4 position;
void main() { gl_Position = projectionMatrix * (viewMatrix * (modelMatrix * position)); }
