/*
 * Turns counts into a chi-square statistic, and a statistic into its upper-tail probability.
 * ChiSquareP halves both arguments for GammaQ, which picks the series or the continued fraction by
 * comparing x with a + 1. Both loops end once a step's relative change falls below Epsilon, or at
 * MaxIterations.
 */
#include "core/utils/Stats.hpp"

#include <cmath>
#include <limits>

namespace core {
namespace {

constexpr int MaxIterations = 500;
constexpr double Epsilon = 1e-14;
constexpr double Tiny = 1e-300;

// P(a, x) by its power series; converges fast for x < a + 1.
double LowerSeries(double a, double x) {
    double term = 1.0 / a, sum = term;
    for (int n = 1; n < MaxIterations; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * Epsilon) break;
    }
    // The scale factor is summed as logarithms, since the power and the gamma function could
    // overflow separately for large a.
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Q(a, x) by its continued fraction (modified Lentz); converges fast for x >= a + 1.
double UpperFraction(double a, double x) {
    double b = x + 1 - a, c = 1 / Tiny, d = 1 / b, h = d;
    for (int n = 1; n < MaxIterations; ++n) {
        const double an = -n * (n - a);
        b += 2;
        d = an * d + b;
        // Keeps d away from zero, as it is inverted below.
        if (std::fabs(d) < Tiny) d = Tiny;
        c = b + an / c;
        if (std::fabs(c) < Tiny) c = Tiny;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < Epsilon) break;
    }
    return h * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

}  // namespace

double Stats::GammaQ(double a, double x) {
    if (!(a > 0) || std::isnan(x)) return std::numeric_limits<double>::quiet_NaN();
    if (x <= 0) return 1;
    if (x < a + 1) return 1 - LowerSeries(a, x);
    return UpperFraction(a, x);
}

double Stats::ChiSquareP(double x, int degrees) {
    if (degrees < 1 || std::isnan(x)) return std::numeric_limits<double>::quiet_NaN();
    if (x <= 0) return 1;
    // With 2 degrees this is exp(-x / 2), so x = 2 gives about 0.368.
    return GammaQ(degrees / 2.0, x / 2.0);
}

double Stats::ChiSquareUniform(const std::vector<int64_t>& counts) {
    int64_t total = 0;
    for (int64_t c : counts) total += c;
    if (total <= 0 || counts.empty()) return 0;
    const double expected = static_cast<double>(total) / static_cast<double>(counts.size());
    double x = 0;
    for (int64_t c : counts) {
        const double diff = static_cast<double>(c) - expected;
        // Counts 8 and 12 expect 10 each and give 0.4 + 0.4 = 0.8.
        x += diff * diff / expected;
    }
    return x;
}

}  // namespace core
