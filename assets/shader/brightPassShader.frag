#version 150
// Halves the bright image into the lower-left quarter of the bloom image, its root-encoded glow turned back into
// linear light; the blurs and the composite work on that quarter only.

uniform sampler2D brightPassTexture;

out vec4 fragColor;

// The lit pass stored the root of a quarter of the glow; kept at half its value, 8 bits hold glow up to 2.
vec3 decode(ivec2 texel)
{
    vec3 root = texelFetch(brightPassTexture, texel, 0).rgb;
    return min(root * root * 2.0, 1.0);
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
    vec3 sum = decode(block) + decode(block + ivec2(1, 0)) + decode(block + ivec2(0, 1)) + decode(block + ivec2(1, 1));
    fragColor = vec4(sum * 0.25, 1.0);
}
