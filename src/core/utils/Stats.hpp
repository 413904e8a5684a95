#pragma once

#include <cstdint>
#include <vector>

namespace core {

// Chi-square goodness of fit, for telling a fair die from a loaded one.
class Stats {
public:
    // Pearson's statistic of `counts` against equal expected counts; 0 when there is nothing counted.
    static double ChiSquareUniform(const std::vector<int64_t>& counts);
    // The chance that a fair source gives a statistic of at least `x` with `degrees` degrees of freedom
    // (the upper tail); 1 for x <= 0, NaN for degrees < 1 or a NaN x.
    static double ChiSquareP(double x, int degrees);
    // The regularized upper incomplete gamma function Q(a, x), a > 0, x >= 0.
    static double GammaQ(double a, double x);
};

}  // namespace core
