#version 150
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

// Bound by name on the desktop; GLSL ES has only the qualifier.
#ifdef GL_ES
layout(location = 0) out vec4 sceneColor;
layout(location = 1) out vec4 brightColor;
#else
out vec4 sceneColor;
out vec4 brightColor;
#endif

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
    // In a per-fragment branch implicit derivatives are undefined; zero gradients name the map's one level.
    return textureGrad(shadowMap, vec4(d, 1.0001221 - 0.12501526 / axisDistance(d)), vec3(0.0), vec3(0.0));
}

// Light 0's visibility from two taps on the surface plane; d runs from the light, l back to it.
float shadowOf(vec3 t, vec3 b, vec3 d, vec3 l)
{
    // World size of a shadow texel here.
    float texel = axisDistance(d) / 512.0;
    float c = clamp(dot(surface, l), 0.05, 1.0);
    // Slope-scaled lift, so that no tap falls behind its own texel.
    d += surface * texel * (0.8 + 0.6 * min(sqrt(1.0 - c * c) / c, 4.0));
    vec3 o = (t + b * 0.5) * (1.4 * texel);
    return 0.5 * (shadowTap(d + o) + shadowTap(d - o));
}

// What a light adds at squared distance dd in direction l, before any shadow.
vec3 lightFrom(float power, vec3 tint, float dd, vec3 l)
{
    float x = dd / (4.0 * power * power);
    float w = 1.0 - x * x;
    float intensity = 0.5 * power * w * w / (1.0 + 0.3 * dd);
    // Fades where the normal map turns to a light behind the surface.
    intensity *= clamp(dot(surface, l) * 8.0, 0.0, 1.0);
    float diffuse = dot(n, l);
    float h = max(dot(n, normalize(l + eyeDir)), 0.0);
    h *= h * h;
    h *= h;
    h *= h;
    // A mapped texel turned away from the light shows no highlight either.
    float highlight = shininess * h * h * clamp(diffuse * 8.0, 0.0, 1.0);
    return (albedo * max(diffuse, 0.0) + highlight) * tint * intensity;
}

void main()
{
    surface = normalize(worldNormal);
    vec3 t = normalize(worldTangent);
    vec3 b = normalize(worldBinormal);
    vec3 m = texture(normalTexture, texCoord).xyz * 2.0 - 1.0;
    n = normalize(t * m.x + b * m.y + surface * m.z);
    albedo = texture(colorTexture, texCoord).rgb;
    shininess = texture(specularTexture, texCoord).r;
    eyeDir = normalize(toEye);

    // A dim fill from the eye, so that stone far from every light stays readable, relief included.
    vec3 fill = vec3(0.22, 0.21, 0.245) * albedo * (0.3 + 0.7 * max(dot(n, eyeDir), 0.0));
    vec3 lights = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        vec3 d = lightPosition[i].xyz - worldPosition;
        float dd = dot(d, d);
        float power = lightPower[i];
        // A light adds nothing beyond twice its power in metres or behind the surface.
        if (i < numLights && power > 0.0 && dd < 4.0 * power * power && dot(surface, d) > 0.0) {
            vec3 l = d * inversesqrt(dd);
            vec3 lit = lightFrom(power, lightColor[i], dd, l);
            if (i == 0)
                lit *= shadowOf(t, b, -d, l);
            lights += lit;
        }
    }
    vec3 color = fill + lights;

    // Linear in the dark range, then a smooth shoulder.
    vec3 over = max(color - 0.6, 0.0);
    sceneColor = vec4(min(color, 0.6) + 0.4 * over / (over + 0.4), 1.0);
    // Half the lights' glow past full brightness, linear so that billboards add to it; the fill never glows.
    brightColor = vec4(clamp((lights - 1.0) * 0.5, 0.0, 1.0), 1.0);
}
