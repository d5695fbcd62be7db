#version 150
#extension GL_ARB_explicit_attrib_location : require
// Normal- and specular-mapped surface under up to four point lights; light 0 casts its shadow from the cube map.

uniform sampler2D colorTexture;
uniform sampler2D normalTexture;
uniform sampler2D specularTexture;
uniform samplerCubeShadow shadowMap;
uniform vec4 lightPosition[4];
uniform vec3 lightColor[4];
uniform float lightPower[4];
uniform int numLights;

in vec3 worldPosition;
in vec3 worldNormal;
in vec3 worldTangent;
in vec3 worldBinormal;
in vec3 toEye;
in vec2 texCoord;

layout(location = 0) out vec4 sceneColor;
layout(location = 1) out vec4 brightColor;

const vec3 ambient = vec3(0.035, 0.035, 0.045);
// The bright image keeps a quarter of the linear colour, up to 4.
const float brightScale = 0.25;

// The depth that the shadow faces (90 degrees, near 0.125, far 1024) store at axis distance m.
float faceDepth(float m)
{
    return 1.0001221 - 0.12501526 / m;
}

float axisDistance(vec3 d)
{
    vec3 a = abs(d);
    return max(a.x, max(a.y, a.z));
}

float shadowTap(vec3 fromLight)
{
    return texture(shadowMap, vec4(fromLight, faceDepth(axisDistance(fromLight))));
}

// Light 0's visibility, from four taps on the surface plane around the fragment.
float shadowOf(vec3 surface, vec3 t, vec3 b, vec3 toLight)
{
    vec3 fromLight = worldPosition - lightPosition[0].xyz;
    // World size of one shadow texel here.
    float texel = axisDistance(fromLight) / 512.0;
    float cosine = clamp(dot(surface, toLight), 0.05, 1.0);
    float slope = min(sqrt(1.0 - cosine * cosine) / cosine, 4.0);
    // Slope-scaled lift off the surface, so that no tap falls behind its own texel.
    vec3 lifted = fromLight + surface * texel * (0.8 + 0.6 * slope);
    vec3 u = t * 1.6 * texel;
    vec3 v = b * 1.6 * texel;
    return 0.25 * (shadowTap(lifted + u * 0.35 + v) + shadowTap(lifted - u + v * 0.35) +
                   shadowTap(lifted - u * 0.35 - v) + shadowTap(lifted + u - v * 0.35));
}

// Linear in the dark range, then a smooth shoulder.
vec3 toneMap(vec3 c)
{
    vec3 over = max(c - 0.6, 0.0);
    return min(c, 0.6) + 0.4 * (1.0 - exp(-over / 0.4));
}

void main()
{
    vec3 surface = normalize(worldNormal);
    vec3 t = normalize(worldTangent - surface * dot(surface, worldTangent));
    vec3 b = normalize(worldBinormal - surface * dot(surface, worldBinormal));
    vec3 mapped = texture(normalTexture, texCoord).xyz * 2.0 - 1.0;
    vec3 n = normalize(t * mapped.x + b * mapped.y + surface * mapped.z);
    vec3 albedo = texture(colorTexture, texCoord).rgb;
    float shininess = texture(specularTexture, texCoord).r;
    vec3 eyeDir = normalize(toEye);

    vec3 color = ambient * albedo;
    int count = min(numLights, 4);
    for (int i = 0; i < count; ++i) {
        float power = lightPower[i];
        vec3 toLight = lightPosition[i].xyz - worldPosition;
        float distance = length(toLight);
        // A light reaches twice its power in metres, fading smoothly.
        float range = 2.0 * power;
        if (power <= 0.0 || distance >= range)
            continue;
        toLight /= distance;
        float facing = dot(surface, toLight);
        float diffuse = max(dot(n, toLight), 0.0);
        if (facing <= 0.0 || diffuse <= 0.0)
            continue;
        float x = distance / range;
        float window = clamp(1.0 - x * x * x * x, 0.0, 1.0);
        float intensity = 0.5 * power * window * window / (1.0 + 0.3 * distance * distance);
        // Fade out where the normal map tilts towards a light behind the surface.
        intensity *= clamp(facing * 8.0, 0.0, 1.0);
        if (i == 0)
            intensity *= shadowOf(surface, t, b, toLight);
        vec3 halfway = normalize(toLight + eyeDir);
        float specular = shininess * pow(max(dot(n, halfway), 0.0), 24.0);
        color += (albedo * diffuse + vec3(specular)) * lightColor[i] * intensity;
    }

    sceneColor = vec4(toneMap(color), 1.0);
    brightColor = vec4(min(color * brightScale, 1.0), 1.0);
}
