#version 150
// Pass-through: the billboard spread as the real program spreads it.
uniform mat4 viewProjectionMatrix;
uniform vec3 cameraRight_worldspace;
uniform vec3 cameraUp_worldspace;
uniform vec3 billboardPosition;
uniform vec2 billboardSize;
in vec4 position;
void main() { gl_Position = viewProjectionMatrix * vec4(billboardPosition + cameraRight_worldspace * position.x * billboardSize.x + cameraUp_worldspace * position.y * billboardSize.y, 1.0); }
