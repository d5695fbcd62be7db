#version 150
// Pass-through: the quad placed by its model matrix.
uniform mat4 modelMatrix;
in vec4 position;
void main() { gl_Position = modelMatrix * position; }
