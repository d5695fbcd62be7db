#version 150
// Spreads a unit quad around the particle's centre along the camera's axes, showing one cell of its atlas.

uniform mat4 viewProjectionMatrix;
uniform vec3 cameraRight_worldspace;
uniform vec3 cameraUp_worldspace;
uniform vec3 billboardPosition;
uniform vec2 billboardSize;
uniform vec2 uvOffset;

in vec4 position;
in vec4 color;
in vec2 uv;

out vec2 texCoord;

void main()
{
    vec3 world = billboardPosition + cameraRight_worldspace * (position.x * billboardSize.x) +
                 cameraUp_worldspace * (position.y * billboardSize.y);
    texCoord = uv + uvOffset;
    gl_Position = viewProjectionMatrix * vec4(world, 1.0);
}
