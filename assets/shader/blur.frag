#version 150
// One direction of a Gaussian of sigma 4 texels out to 12 texels: a centre fetch, then fetches between two texels that weigh both.

uniform sampler2D blurTexture;

in vec2 blurDirection;

out vec4 fragColor;

// Each pair of texels (1, 2), (3, 4) ... (11, 12) is read by one bilinear fetch at its weighted centre.
const float offsets[6] = float[6](1.47658, 3.44553, 5.41490, 7.38491, 9.35577, 11.32767);
const float weights[6] = float[6](0.18500, 0.13601, 0.07818, 0.03513, 0.01234, 0.00339);

void main()
{
    vec2 texel = 1.0 / vec2(textureSize(blurTexture, 0));
    vec2 uv = gl_FragCoord.xy * texel;
    vec2 along = blurDirection * texel;
    // The screen needs no mipmaps, so no fetch asks for a level of detail.
    vec3 sum = textureLod(blurTexture, uv, 0.0).rgb * 0.09991;
    for (int i = 0; i < 6; ++i) {
        vec2 o = along * offsets[i];
        sum += (textureLod(blurTexture, uv + o, 0.0).rgb + textureLod(blurTexture, uv - o, 0.0).rgb) * weights[i];
    }
    fragColor = vec4(sum, 1.0);
}
