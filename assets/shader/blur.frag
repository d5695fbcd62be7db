#version 150
// One direction of a 9-tap Gaussian (sigma 2 taps) in five bilinear fetches, each weighing two neighbouring taps.

uniform sampler2D blurTexture;

in vec2 blurDirection;

out vec4 fragColor;

// Taps lie this many texels apart, for a broader glow at the same cost; the bright step averaged 2 x 2 texels.
const float spread = 3.0;

void main()
{
    vec2 texel = 1.0 / vec2(textureSize(blurTexture, 0));
    vec2 uv = gl_FragCoord.xy * texel;
    vec2 near = blurDirection * texel * (1.4073 * spread);
    vec2 far = blurDirection * texel * (3.2942 * spread);
    vec3 sum = texture(blurTexture, uv).rgb * 0.20416;
    sum += (texture(blurTexture, uv + near).rgb + texture(blurTexture, uv - near).rgb) * 0.30401;
    sum += (texture(blurTexture, uv + far).rgb + texture(blurTexture, uv - far).rgb) * 0.09391;
    fragColor = vec4(sum, 1.0);
}
