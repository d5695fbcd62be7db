#version 150
// The scene with the blurred glow laid over it; a screen blend never leaves the displayable range.

uniform sampler2D postProductionTexture;
uniform sampler2D brightPassTexture;

out vec4 fragColor;

void main()
{
    vec2 uv = gl_FragCoord.xy / vec2(textureSize(postProductionTexture, 0));
    vec3 scene = texture(postProductionTexture, uv).rgb;
    // The bright step stored the glow at half its value.
    vec3 glow = min(texture(brightPassTexture, uv).rgb * 2.0, 1.0);
    fragColor = vec4(1.0 - (1.0 - scene) * (1.0 - glow), 1.0);
}
