#version 150
// Pass-through: the billboard spread as the real program spreads it.
uniform mat4 viewProjectionMatrix;
uniform vec3 cameraRight_worldspace;
uniform vec3 cameraUp_worldspace;
uniform vec3 billboardPosition;
uniform float billboardSize;
in vec4 position;
void main() { gl_Position = viewProjectionMatrix * vec4(billboardPosition + (cameraRight_worldspace * position.x + cameraUp_worldspace * position.y) * billboardSize, 1.0); }
