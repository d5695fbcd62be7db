#version 150
// Moves a model vertex into the world and the view, with its tangent frame and the direction to the eye.

uniform mat4 modelMatrix;
uniform mat4 viewMatrix;
uniform mat4 projectionMatrix;

in vec4 position;
in vec4 normal;
in vec4 tangent;
in vec4 binormal;
in vec4 uv1;

out vec3 worldPosition;
out vec3 worldNormal;
out vec3 worldTangent;
out vec3 worldBinormal;
out vec3 toEye;
out vec2 texCoord;

void main()
{
    vec4 world = modelMatrix * position;
    mat3 model = mat3(modelMatrix);
    // Props are made at 100 units to the metre: the frame comes out short, and the fragment renormalizes it.
    worldNormal = transpose(inverse(model)) * normal.xyz;
    worldTangent = model * tangent.xyz;
    worldBinormal = model * binormal.xyz;
    vec3 eye = -(transpose(mat3(viewMatrix)) * viewMatrix[3].xyz);
    worldPosition = world.xyz;
    toEye = eye - world.xyz;
    texCoord = uv1.xy;
    gl_Position = projectionMatrix * (viewMatrix * world);
}
