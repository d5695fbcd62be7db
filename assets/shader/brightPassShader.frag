#version 150
// Keeps what the bright image holds above full brightness: the light that is to glow.

uniform sampler2D brightPassTexture;

out vec4 fragColor;

// The bright image stores a quarter of the linear colour.
const float decode = 4.0;
const float threshold = 1.0;

void main()
{
    vec3 linear = texture(brightPassTexture, gl_FragCoord.xy / vec2(textureSize(brightPassTexture, 0))).rgb * decode;
    fragColor = vec4(min(max(linear - threshold, 0.0) * 0.6, 1.0), 1.0);
}
