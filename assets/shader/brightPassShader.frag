#version 150
// Halves the bright image into the lower-left quarter of the bloom image; the blurs and the composite work on that
// quarter only.

uniform sampler2D brightPassTexture;

out vec4 fragColor;

// The scene passes stored half the glow, up to 2, as the bloom image keeps it.
vec3 glowAt(ivec2 texel)
{
    return texelFetch(brightPassTexture, texel, 0).rgb;
}

void main()
{
    ivec2 texel = ivec2(gl_FragCoord.xy);
    ivec2 quarter = textureSize(brightPassTexture, 0) / 2;
    // The quad covers the lower-left quarter of the viewport; only a viewport larger than the targets reaches past the
    // targets' quarter, and nothing is written there.
    if (texel.x >= quarter.x || texel.y >= quarter.y)
        discard;
    ivec2 block = texel * 2;
    vec3 sum = glowAt(block) + glowAt(block + ivec2(1, 0)) + glowAt(block + ivec2(0, 1)) + glowAt(block + ivec2(1, 1));
    fragColor = vec4(sum * 0.25, 1.0);
}
