// The torch's material: a wooden stick with its head wound in charred, pitch-soaked cloth.
#include "textures/MaterialPainters.h"

#include "image/Noise.h"

#include <algorithm>
#include <cmath>

MaterialCanvas paintTorchWoodAndCloth()
{
    const int n = materialImageSize;
    MaterialCanvas canvas(n);
    const float headStart = 0.7f * n;
    const Noise grain(501), rings(502), knots(503), weave(504), burn(505), pitch(506), fray(507);
    const Color woodLight = Color::bytes(128, 88, 52);
    const Color woodDark = Color::bytes(78, 50, 28);
    const Color cloth = Color::bytes(120, 100, 72);
    const Color charred = Color::bytes(22, 18, 15);
    const float bandWidth = 32.0f;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            Color color;
            float height = 0.0f;
            float shine = 0.0f;
            // The cloth's first turn overlaps the wood a little, with a ragged edge.
            const float edge = headStart + 6.0f * fray.fbm(fx / 20.0f, fy / 12.0f, 3);
            if (fx < edge) {
                // Grain runs along the stick, that is along u.
                const float wobble = 18.0f * rings.fbm(fx / 160.0f, fy / 50.0f, 3);
                const float ring = 0.5f + 0.5f * std::sin((fy + wobble) * 0.45f);
                const float streak = grain.fbm(fx / 70.0f, fy / 2.5f, 3);
                const float knot = smoothstep(0.55f, 0.8f, knots.fbm(fx / 40.0f, fy / 25.0f, 2));
                color = mix(woodDark, woodLight, 0.35f + 0.4f * ring + 0.3f * streak) * (1.0f - 0.4f * knot);
                height = 0.8f * ring + 0.9f * streak - 1.0f * knot;
                // Heat has blackened the wood next to the head.
                const float scorch = smoothstep(headStart - 70.0f, headStart, fx + 25.0f * burn.fbm(fx / 30.0f, fy / 30.0f, 3));
                color = mix(color, charred * 1.5f, scorch * 0.85f);
                shine = 0.08f + 0.05f * ring;
            } else {
                // Strips wound in a spiral: each turn's edge lies on top of the previous one.
                const float along = (fx - headStart) + 0.25f * fy;
                const float band = along / bandWidth;
                const float within = band - std::floor(band);
                const float thread = std::sin(fx * 1.9f) * std::sin(fy * 1.9f + std::sin(fx * 0.3f));
                const float bandLift = 1.8f * smoothstep(0.0f, 0.25f, within) - 0.5f * smoothstep(0.75f, 1.0f, within);
                const float burnt = std::clamp(smoothstep(-0.3f, 0.5f, burn.fbm(fx / 28.0f, fy / 28.0f, 4)) + smoothstep(0.8f * n, n, fx), 0.0f, 1.0f);
                const float tar = smoothstep(0.0f, 0.5f, pitch.fbm(fx / 18.0f, fy / 18.0f, 3));
                color = mix(cloth * (0.85f + 0.1f * thread), charred, 0.35f + 0.6f * burnt);
                color = mix(color, Color::bytes(34, 24, 14), tar * 0.5f);
                color = color * (0.7f + 0.3f * smoothstep(0.0f, 0.2f, within));
                height = bandLift + 0.35f * thread + 0.6f * weave.fbm(fx / 6.0f, fy / 6.0f, 2);
                shine = 0.05f + 0.3f * tar;
            }
            canvas.albedo(x, y) = color;
            canvas.height(x, y) = height;
            canvas.specular(x, y) = shine;
        }
    }
    canvas.normalStrength = 1.0f;
    return canvas;
}
