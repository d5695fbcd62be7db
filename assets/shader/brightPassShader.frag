#version 150
// Turns the bright image's root-encoded glow back into linear light for the blurs.

uniform sampler2D brightPassTexture;

out vec4 fragColor;

void main()
{
    vec3 root = texelFetch(brightPassTexture, ivec2(gl_FragCoord.xy), 0).rgb;
    // The lit pass stored the root of a quarter of the glow; kept at half its value, 8 bits hold glow up to 2.
    fragColor = vec4(min(root * root * 2.0, 1.0), 1.0);
}
