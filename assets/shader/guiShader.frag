#version 150
// A quad with a transparent vertex colour shows its texture (glyphs, pictures); any other shows its vertex colour.

uniform sampler2D guiTexture;

in vec4 vertexColor;
in vec2 texCoord;

out vec4 fragColor;

void main()
{
    fragColor = vertexColor.a > 0.0 ? vertexColor : texture(guiTexture, texCoord);
}
