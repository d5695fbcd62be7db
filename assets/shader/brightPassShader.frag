#version 150
// Keeps what the bright image holds above full brightness, averaged over 4 x 4 texels so the wide blur has no gaps.

uniform sampler2D brightPassTexture;

out vec4 fragColor;

// The bright image stores a quarter of the linear colour.
const float decode = 4.0;
const float threshold = 1.0;

void main()
{
    vec2 texel = 1.0 / vec2(textureSize(brightPassTexture, 0));
    vec2 uv = gl_FragCoord.xy * texel;
    // Each fetch lands on a texel corner and averages four texels.
    vec3 sum = texture(brightPassTexture, uv + vec2(-1.5, -1.5) * texel).rgb;
    sum += texture(brightPassTexture, uv + vec2(0.5, -1.5) * texel).rgb;
    sum += texture(brightPassTexture, uv + vec2(-1.5, 0.5) * texel).rgb;
    sum += texture(brightPassTexture, uv + vec2(0.5, 0.5) * texel).rgb;
    vec3 linear = sum * (decode * 0.25);
    // Stored at half its value, so that the 8-bit bloom image holds glow up to 2.
    fragColor = vec4(min(max(linear - threshold, 0.0) * 0.5, 1.0), 1.0);
}
