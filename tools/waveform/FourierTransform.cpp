// A radix-2 transform: the values in bit-reversed order, then butterflies of doubling length.
#include "FourierTransform.h"

#include <utility>

// Works in place: the first loop puts the values in bit-reversed order, which the butterfly passes
// need to build each longer transform from two neighbouring halves; the result is not scaled by
// the size.
void fourierTransform(std::vector<std::complex<double>>& values)
{
    const double pi = 3.14159265358979323846;
    const size_t n = values.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        // Adds one to j from its top bit downwards, so j is i with its bits reversed: for n = 8, i
        // = 1, 2, 3 gives j = 4, 2, 6.
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Each pair comes up twice; swapping only when i < j keeps it from being swapped back.
        if (i < j)
            std::swap(values[i], values[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> turn = std::polar(1.0, -2.0 * pi / static_cast<double>(length));
        for (size_t start = 0; start < n; start += length) {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> even = values[start + k];
                const std::complex<double> odd = w * values[start + k + length / 2];
                values[start + k] = even + odd;
                values[start + k + length / 2] = even - odd;
                w *= turn;
            }
        }
    }
}
