#version 150
// The scene with the blurred glow laid over it; a screen blend never leaves the displayable range, nor does the
// brightness that the start-up script may set.

uniform sampler2D postProductionTexture;
uniform sampler2D brightPassTexture;
uniform float brightness;

out vec4 fragColor;

void main()
{
    // The scene matches the viewport texel for texel: a plain fetch, no filtering.
    vec3 scene = texelFetch(postProductionTexture, ivec2(gl_FragCoord.xy), 0).rgb;
    // The glow lies at half resolution in the bloom image's lower-left quarter; one bilinear fetch at this pixel's
    // place there enlarges it, kept within the quarter's texel centres so that nothing beside the quarter is read.
    ivec2 size = textureSize(brightPassTexture, 0);
    vec2 at = clamp(gl_FragCoord.xy * 0.5, vec2(0.5), vec2(size / 2) - 0.5);
    // The bright step stored the glow at half its value.
    vec3 glow = min(textureLod(brightPassTexture, at / vec2(size), 0.0).rgb * 2.0, 1.0);
    // At brightness 1 the product is exact, so the picture stays as it was to the last bit.
    fragColor = vec4(min((1.0 - (1.0 - scene) * (1.0 - glow)) * brightness, 1.0), 1.0);
}
