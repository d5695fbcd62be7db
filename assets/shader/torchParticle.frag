#version 150
// Fire and sparks: the texture over the scene, and a strong share of it in the bright image so that it glows.

uniform sampler2D particleTexture;

in vec2 texCoord;

// The renderer binds the outputs by name; GLSL ES has only the qualifier.
#ifdef GL_ES
layout(location = 0) out vec4 sceneColor;
layout(location = 1) out vec4 brightColor;
#else
out vec4 sceneColor;
out vec4 brightColor;
#endif

void main()
{
    vec4 texel = texture(particleTexture, texCoord);
    // Clear corners write no depth, so they hide nothing behind them.
    if (texel.a < 0.02)
        discard;
    sceneColor = texel;
    // Glow in proportion to the texel, with no threshold that would amplify a small change of the flame into a large
    // one of its glow; 1.6 times the texel keeps the flame's whole glow as it was. Stored at half, as the lit pass does.
    brightColor = vec4(texel.rgb * 0.8, texel.a);
}
