// A linear RGB colour in 0..1 with the small arithmetic that painting needs.
#pragma once

#include <algorithm>

// Keeps three float channels and works on them one by one without clamping, so results may leave
// 0..1 between steps. Both mix overloads blend linearly, for colours and for single values, and
// smoothstep yields an eased 0..1 weight that can serve as their t.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;

    Color() = default;
    Color(float red, float green, float blue) : r(red), g(green), b(blue) {}
    static Color grey(float v) { return Color(v, v, v); }
    static Color bytes(int red, int green, int blue) { return Color(red / 255.0f, green / 255.0f, blue / 255.0f); }

    Color operator+(const Color& o) const { return Color(r + o.r, g + o.g, b + o.b); }
    Color operator-(const Color& o) const { return Color(r - o.r, g - o.g, b - o.b); }
    Color operator*(const Color& o) const { return Color(r * o.r, g * o.g, b * o.b); }
    Color operator*(float s) const { return Color(r * s, g * s, b * s); }
    float luminance() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

inline Color mix(const Color& a, const Color& b, float t)
{
    return a + (b - a) * t;
}

inline float mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

inline float smoothstep(float edge0, float edge1, float x)
{
    // The edges must differ, or this divides by zero. With edges 0 and 1, x = 0.25 returns 0.0625
    // * 2.5 = 0.15625.
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
