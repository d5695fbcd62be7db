#version 150
// Smoke and flame particles: the texture faded by the particle's transparency; only its bright texels glow.

uniform sampler2D particleTexture;
uniform float transparency;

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
    float alpha = texel.a * transparency;
    sceneColor = vec4(texel.rgb, alpha);
    float peak = max(texel.r, max(texel.g, texel.b));
    vec3 linear = texel.rgb * (2.0 * smoothstep(0.55, 0.95, peak));
    // Half the glow above full brightness, as the lit pass stores it.
    brightColor = vec4(clamp((linear - 1.0) * 0.5, 0.0, 1.0), alpha);
}
