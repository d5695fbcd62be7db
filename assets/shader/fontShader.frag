#version 150
// The atlas holds white glyphs with their coverage in alpha.

uniform sampler2D fontTexture;

in vec2 texCoord;

out vec4 fragColor;

void main()
{
    fragColor = texture(fontTexture, texCoord);
}
