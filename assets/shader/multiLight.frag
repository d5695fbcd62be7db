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

vec3 surface;
vec3 n;
vec3 albedo;
float shininess;
vec3 eyeDir;

float axisDistance(vec3 d)
{
    vec3 a = abs(d);
    return max(a.x, max(a.y, a.z));
}

// Compared with the depth a shadow face (90 degrees, near 0.125, far 1024) stores at that axis distance.
float shadowTap(vec3 d)
{
    return texture(shadowMap, vec4(d, 1.0001221 - 0.12501526 / axisDistance(d)));
}

// Light 0's visibility from two filtered taps on the surface plane.
float shadowOf(vec3 t, vec3 b, vec3 toLight)
{
    vec3 d = worldPosition - lightPosition[0].xyz;
    // World size of a shadow texel here.
    float texel = axisDistance(d) / 512.0;
    float c = clamp(dot(surface, toLight), 0.05, 1.0);
    // Slope-scaled lift, so that no tap falls behind its own texel.
    d += surface * texel * (0.8 + 0.6 * min(sqrt(1.0 - c * c) / c, 4.0));
    vec3 o = (t + b * 0.5) * 1.4 * texel;
    return 0.5 * (shadowTap(d + o) + shadowTap(d - o));
}

// What a light adds; nothing beyond twice its power in metres or behind the surface.
vec3 lightFrom(vec3 position, float power, vec3 tint, out vec3 l)
{
    l = position - worldPosition;
    // One inverse square root instead of a root and a division.
    float dd = max(dot(l, l), 1e-8);
    l *= inversesqrt(dd);
    float x = min(dd / (4.0 * power * power), 1.0);
    float w = 1.0 - x * x;
    float intensity = 0.5 * power * w * w / (1.0 + 0.3 * dd);
    // Fades where the normal map turns to a light behind the surface.
    intensity *= clamp(dot(surface, l) * 8.0, 0.0, 1.0);
    float h = max(dot(n, normalize(l + eyeDir)), 0.0);
    h *= h * h;
    h *= h;
    h *= h;
    return (albedo * max(dot(n, l), 0.0) + vec3(shininess * h * h)) * tint * max(intensity, 0.0);
}

// In range and in front of the surface: elsewhere light i adds nothing.
bool reaches(int i)
{
    vec3 d = lightPosition[i].xyz - worldPosition;
    return i < numLights && lightPower[i] > 0.0 && dot(d, d) < 4.0 * lightPower[i] * lightPower[i] && dot(surface, d) > 0.0;
}

// Linear in the dark range, then a smooth shoulder.
vec3 toneMap(vec3 c)
{
    vec3 over = max(c - 0.6, 0.0);
    return min(c, 0.6) + 0.4 * over / (over + 0.4);
}

void main()
{
    surface = normalize(worldNormal);
    // The turned normal is normalized, so the tangent frame need not be.
    vec3 t = worldTangent;
    vec3 b = worldBinormal;
    vec3 m = texture(normalTexture, texCoord).xyz * 2.0 - 1.0;
    n = normalize(t * m.x + b * m.y + surface * m.z);
    albedo = texture(colorTexture, texCoord).rgb;
    shininess = texture(specularTexture, texCoord).r;
    eyeDir = normalize(toEye);

    vec3 color = vec3(0.06, 0.058, 0.07) * albedo;
    vec3 l;
    if (reaches(0))
        color += lightFrom(lightPosition[0].xyz, lightPower[0], lightColor[0], l) * shadowOf(t, b, l);
    // Lights 1 to 3 a turn each, while a fragment of the block has one left.
    bool r1 = reaches(1), r2 = reaches(2), r3 = reaches(3);
    while (r1 || r2 || r3) {
        vec4 p = r1 ? lightPosition[1] : (r2 ? lightPosition[2] : lightPosition[3]);
        vec3 c = r1 ? lightColor[1] : (r2 ? lightColor[2] : lightColor[3]);
        color += lightFrom(p.xyz, r1 ? lightPower[1] : (r2 ? lightPower[2] : lightPower[3]), c, l);
        r3 = r3 && (r1 || r2);
        r2 = r2 && r1;
        r1 = false;
    }

    // The bright image keeps a quarter of the linear colour, up to 4.
    sceneColor = vec4(toneMap(color), 1.0);
    brightColor = vec4(min(color * 0.25, 1.0), 1.0);
}
