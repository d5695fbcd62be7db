// A second-order filter section, for the resonances and band limits of the generated sounds.
#pragma once

class BiquadFilter {
public:
    static BiquadFilter lowPass(float cutoffHz, float q = 0.7071f);
    static BiquadFilter highPass(float cutoffHz, float q = 0.7071f);
    // Unit gain at the centre.
    static BiquadFilter bandPass(float centreHz, float q);

    float operator()(float in);
    // Moves the band of a band pass while it runs, keeping its state, for sweeps.
    void retuneBandPass(float centreHz, float q);

private:
    BiquadFilter(float b0, float b1, float b2, float a1, float a2);

    float b0, b1, b2, a1, a2;
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
};
