#version 150
// The scene with the blurred glow laid over it; a screen blend never leaves the displayable range.

uniform sampler2D postProductionTexture;
uniform sampler2D brightPassTexture;

out vec4 fragColor;

void main()
{
    // Both images match the viewport texel for texel: a plain fetch, no filtering.
    ivec2 texel = ivec2(gl_FragCoord.xy);
    vec3 scene = texelFetch(postProductionTexture, texel, 0).rgb;
    // The bright step stored the glow at half its value.
    vec3 glow = min(texelFetch(brightPassTexture, texel, 0).rgb * 2.0, 1.0);
    fragColor = vec4(1.0 - (1.0 - scene) * (1.0 - glow), 1.0);
}
