#version 150
// The screen quad's unit square drawn over the lower-left quarter of the viewport only: the half-resolution glow
// lives there, and fragments that are never rasterised cost nothing, where discarded ones still cost much.

in vec4 position;
in vec4 color;
in vec2 uv;

void main()
{
    gl_Position = vec4(position.xy - 1.0, 0.0, 1.0);
}
