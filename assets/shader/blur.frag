#version 150
// One direction of a 9-tap binomial Gaussian in five bilinear fetches, each fetch weighing two neighbouring texels.

uniform sampler2D blurTexture;

in vec2 blurDirection;

out vec4 fragColor;

// Spacing of the taps in texels: wider than one for a broader glow at the same cost.
const float spread = 2.0;

void main()
{
    vec2 texel = 1.0 / vec2(textureSize(blurTexture, 0));
    vec2 uv = gl_FragCoord.xy * texel;
    vec2 near = blurDirection * texel * (1.3333333 * spread);
    vec2 far = blurDirection * texel * (3.1111111 * spread);
    vec3 sum = texture(blurTexture, uv).rgb * 0.2734375;
    sum += (texture(blurTexture, uv + near).rgb + texture(blurTexture, uv - near).rgb) * 0.328125;
    sum += (texture(blurTexture, uv + far).rgb + texture(blurTexture, uv - far).rgb) * 0.03515625;
    fragColor = vec4(sum, 1.0);
}
