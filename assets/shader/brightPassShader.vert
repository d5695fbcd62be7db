#version 150
// The screen quad's unit square, as it comes, stretched over the whole viewport.

in vec4 position;
in vec4 color;
in vec2 uv;

void main()
{
    gl_Position = vec4(position.xy * 2.0 - 1.0, 0.0, 1.0);
}
