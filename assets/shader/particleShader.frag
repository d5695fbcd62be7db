#version 150
#extension GL_ARB_explicit_attrib_location : require
// Smoke and flame particles: the texture faded by the particle's transparency; only its bright texels glow.

uniform sampler2D particleTexture;
uniform float transparency;

in vec2 texCoord;

layout(location = 0) out vec4 sceneColor;
layout(location = 1) out vec4 brightColor;

void main()
{
    vec4 texel = texture(particleTexture, texCoord);
    float alpha = texel.a * transparency;
    sceneColor = vec4(texel.rgb, alpha);
    float peak = max(texel.r, max(texel.g, texel.b));
    brightColor = vec4(texel.rgb * (0.5 * smoothstep(0.55, 0.95, peak)), alpha);
}
