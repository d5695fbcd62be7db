#version 150
// One direction of the glow's Gaussian in the half-resolution quarter of the bloom images: sigma 1.95 texels out to 6,
// a centre fetch, then fetches between two texels that weigh both. After the halving and the composite's bilinear
// enlargement this spreads a bright texel as a Gaussian of sigma 4 screen pixels would.

uniform sampler2D blurTexture;

in vec2 blurDirection;

out vec4 fragColor;

// Each pair of texels (1, 2), (3, 4), (5, 6) is read by one bilinear fetch at its weighted centre.
const float offsets[3] = float[3](1.40264, 3.28487, 5.19055);
const float weights[3] = float[3](0.30051, 0.08767, 0.00945);

void main()
{
    ivec2 size = textureSize(blurTexture, 0);
    ivec2 quarter = size / 2;
    // The glow lives in the lower-left quarter, which the quad covers; past it there is nothing to blur.
    if (gl_FragCoord.x >= float(quarter.x) || gl_FragCoord.y >= float(quarter.y))
        discard;
    vec2 texel = 1.0 / vec2(size);
    // Taps stop at the quarter's outermost texel centres: what lies beyond is not glow (the swap texture's outside
    // is never written), and the edge texels weigh for the texels that would lie past them.
    vec2 lowest = vec2(0.5);
    vec2 highest = vec2(quarter) - 0.5;
    vec3 sum = texelFetch(blurTexture, ivec2(gl_FragCoord.xy), 0).rgb * 0.20474;
    for (int i = 0; i < 3; ++i) {
        vec2 o = blurDirection * offsets[i];
        // The screen needs no mipmaps, so no fetch asks for a level of detail.
        vec3 ahead = textureLod(blurTexture, clamp(gl_FragCoord.xy + o, lowest, highest) * texel, 0.0).rgb;
        vec3 behind = textureLod(blurTexture, clamp(gl_FragCoord.xy - o, lowest, highest) * texel, 0.0).rgb;
        sum += (ahead + behind) * weights[i];
    }
    fragColor = vec4(sum, 1.0);
}
