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
    // Three times the texel in linear light; half the glow above full brightness, as the lit pass stores it.
    brightColor = vec4(clamp((texel.rgb * 3.0 - 1.0) * 0.5, 0.0, 1.0), texel.a);
}
