// The engine's own maths functions (src/engine/maths): accuracy against the C library's long
// double functions across each domain, and C's rules for zeros, infinities and NaN.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Unary = double (*)(double);
using UnaryF = float (*)(float);
using UnaryL = long double (*)(long double);

// |got - reference| in units of the double nearest the reference.
double UlpError(double got, long double reference) {
  // Rounding the reference to double first fixes which spacing the error is counted in. Near 1.5,
  // for example, one unit is 2^-52, and a correctly rounded result scores at most 0.5.
  const double nearest = static_cast<double>(reference);
  // No finite spacing exists at infinity, so an overflowing reference demands exactly that
  // infinity; a finite result or the wrong sign scores infinite error and fails whatever the
  // bound.
  if (std::isinf(nearest)) return got == nearest ? 0.0 : std::numeric_limits<double>::infinity();
  double ulp = std::nextafter(std::fabs(nearest), INFINITY) - std::fabs(nearest);
  // Keeps the division below from dividing by zero should the spacing come out as 0.
  if (ulp == 0.0) ulp = std::numeric_limits<double>::denorm_min();
  // The subtraction is done in long double so that reference digits beyond double precision, where
  // the platform has them, still count towards the error.
  return static_cast<double>(std::fabs(static_cast<long double>(got) - reference) / ulp);
}

// The same in units of the float nearest the reference.
double UlpErrorF(float got, long double reference) {
  const float nearest = static_cast<float>(reference);
  // Reached by ordinary inputs too: exp(100) is about 2.7e43, past the float range, so the float
  // function has to return infinity there.
  if (std::isinf(nearest)) return got == nearest ? 0.0 : std::numeric_limits<double>::infinity();
  float ulp = std::nextafter(std::fabs(nearest), INFINITY) - std::fabs(nearest);
  if (ulp == 0.0f) ulp = std::numeric_limits<float>::denorm_min();
  return static_cast<double>(std::fabs(static_cast<long double>(got) - reference) / ulp);
}

// Inputs spread over [lo, hi] uniformly, or over magnitudes 2^lo..2^hi with both signs.
std::vector<double> Uniform(double lo, double hi, int count) {
  // Seeding with the count makes runs repeatable. Two calls with the same count draw the same
  // random fractions, merely scaled to their own ranges.
  std::mt19937_64 random(count);
  std::vector<double> xs;
  // Dropping 11 of the 64 bits leaves 53, which a double holds exactly; times 2^-53 that is a
  // fraction from 0 up to but not including 1. A draw of 2^52 gives 0.5, the middle of the range.
  for (int i = 0; i < count; ++i) xs.push_back(lo + (hi - lo) * (random() >> 11) * 0x1p-53);
  return xs;
}

// One uniform draw supplies both parts of a value: its floor is the binary exponent, its fraction
// the mantissa. A draw of 3.5 gives 1.4995 * 2^3 = 11.996. With `negative` set a mirrored copy
// follows, so the result holds twice `count` values.
std::vector<double> Magnitudes(double lo, double hi, int count, bool negative) {
  std::vector<double> xs;
  for (double e : Uniform(lo, hi, count)) {
    xs.push_back(std::ldexp(1.0 + (e - std::floor(e)) * 0.999, static_cast<int>(std::floor(e))));
    if (negative) xs.push_back(-xs.back());
  }
  return xs;
}

struct UnaryCase {
  std::string name;
  // The standard maths names are overloaded; the pointer types of these two fields are what pick
  // the double and the float version out of the same name in the table.
  Unary f;
  UnaryF ff;
  UnaryL reference;
  std::vector<double> inputs;
  // Bounds the double function only; the float one is held to a fixed limit in the test.
  double maxUlp;
};

std::vector<UnaryCase> UnaryCases() {
  std::vector<double> trig = Uniform(-1e5, 1e5, 20000);
  for (double x : Uniform(-8.0, 8.0, 20000)) trig.push_back(x);
  // M_PI is itself rounded, so the results here are tiny but not zero: sin at k = 2 is about
  // 1.2e-16. A small slip in reducing the argument would then be a huge relative error.
  for (int k = 1; k < 2000; ++k) trig.push_back(k * (M_PI / 2));  // near the zeros of sin or cos
  std::vector<double> unit = Uniform(-1.0, 1.0, 20000);
  // Uniform draws hardly ever land close to zero, so small magnitudes, down to 2^-40, are added.
  // They stay below 0.5 and so inside the domain of asin and acos.
  for (double x : Magnitudes(-40, -1, 2000, true)) unit.push_back(x);
  // Starts at the smallest subnormal and goes up to near the largest double; positive only, as log
  // has no real value below zero.
  std::vector<double> logs = Magnitudes(-1074, 1023, 20000, false);
  // Around 1 the logarithm passes through zero, where cancellation would show up as a large
  // relative error.
  for (double x : Uniform(0.5, 2.0, 20000)) logs.push_back(x);
  // The exp and exp2 ranges run from results down among the subnormals to just short of overflow,
  // which for exp comes at about 709.78.
  return {
      {"sin", std::sin, std::sin, sinl, trig, 2.5},
      {"cos", std::cos, std::cos, cosl, trig, 2.5},
      {"tan", std::tan, std::tan, tanl, trig, 3.0},
      {"asin", std::asin, std::asin, asinl, unit, 2.0},
      {"acos", std::acos, std::acos, acosl, unit, 2.0},
      {"atan", std::atan, std::atan, atanl, Magnitudes(-40, 80, 40000, true), 1.0},
      {"exp", std::exp, std::exp, expl, Uniform(-745.0, 709.7, 40000), 1.0},
      {"exp2", std::exp2, std::exp2, exp2l, Uniform(-1074.0, 1023.9, 40000), 1.0},
      {"log", std::log, std::log, logl, logs, 1.5},
      {"log2", std::log2, std::log2, log2l, logs, 2.0},
      {"log10", std::log10, std::log10, log10l, logs, 2.0},
  };
}

TEST(PortableMath, UnaryFunctionsStayWithinTheirUlpBound) {
  for (const UnaryCase& c : UnaryCases()) {
    double worst = 0.0, worstX = 0.0, worstF = 0.0, worstFX = 0.0;
    for (double x : c.inputs) {
      const long double reference = c.reference(x);
      if (const double e = UlpError(c.f(x), reference); e > worst) worst = e, worstX = x;
      // The float reference is taken at the rounded input, so the rounding of x is not charged to
      // the function. Doubles outside the float range become 0 or infinity here, which the log
      // rows then receive as inputs.
      const float xf = static_cast<float>(x);
      if (const double e = UlpErrorF(c.ff(xf), c.reference(xf)); e > worstF)
        worstF = e, worstFX = xf;
    }
    EXPECT_LE(worst, c.maxUlp) << c.name << "(" << worstX << ")";
    // Float results come from the double ones, so they round correctly or miss by one ulp when
    // the value lies at a float rounding midpoint to within the double's error.
    EXPECT_LE(worstF, 1.0) << c.name << "f(" << worstFX << ")";
  }
}

TEST(PortableMath, Atan2IsAccurateInEveryQuadrant) {
  // Equal arguments give equal lists of 600 values, so the 360,000 pairs include y = x and y = -x
  // as well as ratios of up to about 2^120 either way.
  const std::vector<double> ys = Magnitudes(-60, 60, 300, true),
                            xs = Magnitudes(-60, 60, 300, true);
  double worst = 0.0;
  for (double y : ys) {
    for (double x : xs) {
      worst = std::max(worst, UlpError(std::atan2(y, x), atan2l(y, x)));
      const float yf = static_cast<float>(y), xf = static_cast<float>(x);
      EXPECT_LE(UlpErrorF(std::atan2(yf, xf), atan2l(yf, xf)), 1.0) << yf << ", " << xf;
    }
  }
  EXPECT_LE(worst, 2.0);
}

TEST(PortableMath, PowIsAccurateToItsExponentsScale) {
  const std::vector<double> xs = Magnitudes(-30, 30, 400, false), ys = Uniform(-30.0, 30.0, 400);
  for (double x : xs) {
    for (double y : ys) {
      // pow amounts to exp(y * log(x)), and an absolute error in that exponent becomes a relative
      // error in the result. The allowance therefore grows with its size: 8^10 has t of about 20.8
      // and may miss by about 43.6 ulps.
      const double t = std::fabs(y * std::log(x));
      if (t > 700.0) continue;
      EXPECT_LE(UlpError(std::pow(x, y), powl(x, y)), 2.0 + 2.0 * t) << x << "^" << y;
      const float xf = static_cast<float>(x), yf = static_cast<float>(y);
      // No scaling is needed for floats: one float ulp spans 2^29 double ulps, far more than the
      // widest allowance above.
      EXPECT_LE(UlpErrorF(std::pow(xf, yf), powl(xf, yf)), 1.0) << xf << "^" << yf;
    }
  }
}

// Values that C fixes exactly, including where callers rely on exact results.
TEST(PortableMath, EdgeValuesFollowTheCLibraryRules) {
  const double inf = INFINITY, nan = NAN, pi = M_PI;
  struct Case {
    const char* what;
    // The float rows are widened to double on storage, which is exact, so they can share the exact
    // comparison.
    double got, expected;
  };
  const Case cases[] = {
      {"sin(-0)", std::sin(-0.0), -0.0},
      {"tan(-0)", std::tan(-0.0), -0.0},
      {"cos(0)", std::cos(0.0), 1.0},
      {"sin(inf)", std::sin(inf), nan},
      {"cos(nan)", std::cos(nan), nan},
      {"asin(1)", std::asin(1.0), pi / 2},
      {"acos(-1)", std::acos(-1.0), pi},
      {"acos(1)", std::acos(1.0), 0.0},
      {"asin(1.5)", std::asin(1.5), nan},
      {"atan(-inf)", std::atan(-inf), -pi / 2},
      {"atan2(+0, -0)", std::atan2(0.0, -0.0), pi},
      {"atan2(-0, -0)", std::atan2(-0.0, -0.0), -pi},
      {"atan2(-0, +0)", std::atan2(-0.0, 0.0), -0.0},
      {"atan2(1, 0)", std::atan2(1.0, 0.0), pi / 2},
      {"atan2(-1, -inf)", std::atan2(-1.0, -inf), -pi},
      {"atan2(1, inf)", std::atan2(1.0, inf), 0.0},
      {"atan2(inf, -inf)", std::atan2(inf, -inf), 3 * pi / 4},
      {"atan2(-inf, inf)", std::atan2(-inf, inf), -pi / 4},
      {"atan2(nan, 1)", std::atan2(nan, 1.0), nan},
      {"exp(0)", std::exp(0.0), 1.0},
      {"exp(-inf)", std::exp(-inf), 0.0},
      {"exp(710)", std::exp(710.0), inf},
      {"exp(-746)", std::exp(-746.0), 0.0},
      {"exp2(10)", std::exp2(10.0), 1024.0},
      {"exp2(-1074)", std::exp2(-1074.0), 0x1p-1074},
      {"exp2(1024)", std::exp2(1024.0), inf},
      {"log(1)", std::log(1.0), 0.0},
      {"log(0)", std::log(0.0), -inf},
      {"log(-0)", std::log(-0.0), -inf},
      {"log(-1)", std::log(-1.0), nan},
      {"log(inf)", std::log(inf), inf},
      {"log2(2^-1074)", std::log2(0x1p-1074), -1074.0},
      {"log2(8)", std::log2(8.0), 3.0},
      {"pow(nan, 0)", std::pow(nan, 0.0), 1.0},
      {"pow(1, nan)", std::pow(1.0, nan), 1.0},
      {"pow(2, 10)", std::pow(2.0, 10.0), 1024.0},
      {"pow(3, 2)", std::pow(3.0, 2.0), 9.0},
      {"pow(2, -2)", std::pow(2.0, -2.0), 0.25},
      {"pow(-2, 3)", std::pow(-2.0, 3.0), -8.0},
      {"pow(-8, 1/3)", std::pow(-8.0, 1.0 / 3), nan},
      {"pow(4, 0.5)", std::pow(4.0, 0.5), 2.0},
      {"pow(-0, -1)", std::pow(-0.0, -1.0), -inf},
      {"pow(-0, -2)", std::pow(-0.0, -2.0), inf},
      {"pow(-0, 3)", std::pow(-0.0, 3.0), -0.0},
      {"pow(0, 0.5)", std::pow(0.0, 0.5), 0.0},
      {"pow(-1, inf)", std::pow(-1.0, inf), 1.0},
      {"pow(0.5, -inf)", std::pow(0.5, -inf), inf},
      {"pow(2, -inf)", std::pow(2.0, -inf), 0.0},
      {"pow(-inf, -3)", std::pow(-inf, -3.0), -0.0},
      {"pow(-inf, 3)", std::pow(-inf, 3.0), -inf},
      {"pow(-inf, 2)", std::pow(-inf, 2.0), inf},
      {"pow(-3, 1e300)", std::pow(-3.0, 1e300), inf},
      {"pow(10, 400)", std::pow(10.0, 400.0), inf},
      {"powf(9, 0.5)", std::pow(9.0f, 0.5f), 3.0f},
      {"exp2f(-3)", std::exp2(-3.0f), 0.125f},
      {"log2f(1024)", std::log2(1024.0f), 10.0f},
  };
  for (const Case& c : cases) {
    // NaN compares unequal even to itself, so it needs its own check; its sign is not compared.
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(c.got)) << c.what << " = " << c.got;
      continue;
    }
    EXPECT_EQ(c.got, c.expected) << c.what;
    // Equality treats -0.0 and 0.0 as the same, so only the sign bit can tell whether sin(-0) kept
    // its sign.
    EXPECT_EQ(std::signbit(c.got), std::signbit(c.expected)) << c.what << " has the wrong sign";
  }
}

TEST(PortableMath, SinCosMatchesSinAndCos) {
  for (double x : Uniform(-100.0, 100.0, 1000)) {
    double s, c;
    sincos(x, &s, &c);
    // Exact equality, with no tolerance: callers may swap the combined call for the separate ones
    // without a bit changing.
    EXPECT_EQ(s, std::sin(x));
    EXPECT_EQ(c, std::cos(x));
    float sf, cf;
    sincosf(static_cast<float>(x), &sf, &cf);
    // The cast selects the float overload; a plain x would compare against the double result.
    EXPECT_EQ(sf, std::sin(static_cast<float>(x)));
    EXPECT_EQ(cf, std::cos(static_cast<float>(x)));
  }
}

}  // namespace
