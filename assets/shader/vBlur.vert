#version 150
// The screen quad for the vertical blur, shrunk onto the lower-left quarter of the viewport where the glow lives.

uniform mat4 modelMatrix;

in vec4 position;
in vec4 color;
in vec2 uv;

out vec2 blurDirection;

void main()
{
    blurDirection = vec2(0.0, 1.0);
    vec4 corner = modelMatrix * position;
    gl_Position = vec4(corner.xy * 0.5 - 0.5 * corner.w, corner.zw);
}
