#version 150
// Keeps what the bright image holds above full brightness: the light that is to glow.

uniform sampler2D brightPassTexture;

out vec4 fragColor;

void main()
{
    vec2 texel = 1.0 / vec2(textureSize(brightPassTexture, 0));
    // Fetched at a texel corner, one bilinear fetch averages 2 x 2 texels ahead of the widely spaced blur taps.
    vec3 linear = texture(brightPassTexture, (gl_FragCoord.xy + 0.5) * texel).rgb * 4.0;
    // Above 1 in linear colour, stored at half its value so that the 8-bit bloom image holds glow up to 2.
    fragColor = vec4(min(max(linear - 1.0, 0.0) * 0.5, 1.0), 1.0);
}
