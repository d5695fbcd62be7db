#version 150
#extension GL_ARB_explicit_attrib_location : require
// Fire and sparks: the texture over the scene, and a strong share of it in the bright image so that it glows.

uniform sampler2D particleTexture;

in vec2 texCoord;

layout(location = 0) out vec4 sceneColor;
layout(location = 1) out vec4 brightColor;

void main()
{
    vec4 texel = texture(particleTexture, texCoord);
    // Clear corners write no depth, so they hide nothing behind them.
    if (texel.a < 0.02)
        discard;
    sceneColor = texel;
    brightColor = vec4(texel.rgb * 0.75, texel.a);
}
