#version 150
// Spreads a unit quad around the billboard's centre along the camera's right and up axes.

uniform mat4 viewProjectionMatrix;
uniform vec3 cameraRight_worldspace;
uniform vec3 cameraUp_worldspace;
uniform vec3 billboardPosition;
uniform float billboardSize;
uniform float uvOffset;

in vec4 position;
in vec4 color;
in vec2 uv;

out vec2 texCoord;

void main()
{
    vec3 world = billboardPosition + (cameraRight_worldspace * position.x + cameraUp_worldspace * position.y) * billboardSize;
    texCoord = uv + vec2(uvOffset, 0.0);
    gl_Position = viewProjectionMatrix * vec4(world, 1.0);
}
