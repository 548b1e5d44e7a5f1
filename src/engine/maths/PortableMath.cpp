// The C library's transcendental functions, written here once so that every build computes the
// same bits: glibc's libm (native) and musl's (the wasm build) round differently in the last bit,
// and physics and the bots amplify one bit into a different run within a few hundred frames.
//
// Linked into every executable as an object file, these definitions take precedence over the C
// library's: statically for the game's own calls, and by interposition for the shared libraries
// that call the same names (Debian's Bullet calls sinf, cosf, sincosf, atan2f, acosf, asinf,
// powf). Only +, -, *, / and sqrt are used, all correctly rounded by IEEE 754, with contraction
// into fused multiply-adds turned off for this file, so the result depends on the input alone.
//
// Method: reduction to a small interval, then a truncated Taylor series evaluated by Horner's rule
// (the truncation error is far below a double's rounding). Float functions evaluate in double and
// round once. Accuracy (tested): within 3 units in the last place for the double functions (pow:
// 1e-15 relative times 1 + |y ln x|), and the float functions round the double result; sin, cos
// and tan lose accuracy beyond |x| ~ 1e6, where a one-step reduction by pi/2 is no longer exact.

#include <cstdint>

namespace {

uint64_t Bits(double x) {
  uint64_t u;
  __builtin_memcpy(&u, &x, sizeof u);
  return u;
}

double FromBits(uint64_t u) {
  double x;
  __builtin_memcpy(&x, &u, sizeof x);
  return x;
}

constexpr uint64_t kSignBit = 1ull << 63;
constexpr double kInf = __builtin_inf();
constexpr double kNan = __builtin_nan("");

bool IsNan(double x) {
  return x != x;
}
bool SignBit(double x) {
  return (Bits(x) & kSignBit) != 0;
}
double Abs(double x) {
  return FromBits(Bits(x) & ~kSignBit);
}
double CopySign(double x, double sign) {
  return FromBits((Bits(x) & ~kSignBit) | (Bits(sign) & kSignBit));
}

// The nearest integer (ties to even) for |x| < 2^51: adding 1.5 * 2^52 rounds away the fraction.
double Nearest(double x) {
  constexpr double kShift = 6755399441055744.0;
  return (x + kShift) - kShift;
}

bool IsInteger(double x) {
  return Abs(x) >= 4503599627370496.0 || Nearest(x) == x;
}

// An integral double is odd (|x| < 2^53; above, every double is even).
bool IsOdd(double x) {
  return Abs(x) < 9007199254740992.0 && (static_cast<int64_t>(x) & 1) != 0;
}

double Pow2(int k) {
  return FromBits(static_cast<uint64_t>(k + 1023) << 52);
}  // -1022 <= k <= 1023

// x * 2^k in at most three exact steps and one final rounding (subnormal results).
double Scale(double x, int k) {
  for (int i = 0; i < 2 && k > 1023; ++i) {
    x *= Pow2(1023);
    k -= 1023;
  }
  for (int i = 0; i < 2 && k < -1022; ++i) {
    x *= Pow2(-1022 + 53);
    k += 1022 - 53;
  }
  if (k > 1023) return x * kInf;
  if (k < -1022) return x * 0.0;
  return x * Pow2(k);
}

// pi/2 as three parts: the first two have 33 significant bits, so n times them is exact for
// |n| < 2^20.
constexpr double kPio2Part1 = 1.5707963267341256;
constexpr double kPio2Part2 = 6.077100506303966e-11;
constexpr double kPio2Part3 = 2.0222662487959506e-21;
constexpr double kTwoOverPi = 0.6366197723675814;
constexpr double kPio2Hi = 1.5707963267948966, kPio2Lo = 6.123233995736766e-17;
constexpr double kPiHi = 3.141592653589793, kPiLo = 1.2246467991473532e-16;

// ln 2 with 32 significant bits (k * hi is exact for |k| < 2^21) and the rest.
constexpr double kLn2Hi = 0.6931471806019545, kLn2Lo = -4.2009150726810846e-11;
constexpr double kLn2 = 0.6931471805599453;
constexpr double kInvLn2 = 1.4426950408889634, kInvLn2Lo = 2.0355273740931033e-17;
constexpr double kInvLn10 = 0.4342944819032518;

// x = r + n * pi/2 with |r| <= ~pi/4; n's low two bits pick the quadrant.
double ReducePio2(double x, int64_t* n) {
  const double k = Nearest(x * kTwoOverPi);
  *n = static_cast<int64_t>(k);
  return ((x - k * kPio2Part1) - k * kPio2Part2) - k * kPio2Part3;
}

// sin r for |r| <= pi/4: the series to r^19 (the next term is below 1e-19 r).
double SinKernel(double r) {
  const double z = r * r;
  const double p =
      -0.16666666666666666 +
      z * (0.008333333333333333 +
           z * (-0.0001984126984126984 +
                z * (2.7557319223985893e-06 +
                     z * (-2.505210838544172e-08 +
                          z * (1.6059043836821613e-10 +
                               z * (-7.647163731819816e-13 +
                                    z * (2.8114572543455206e-15 + z * -8.22063524662433e-18)))))));
  return r + r * z * p;
}

// cos r for |r| <= pi/4: the series to r^20. 1 - r^2/2 is split so that its rounding error is
// added back.
double CosKernel(double r) {
  const double z = r * r;
  const double p =
      0.041666666666666664 +
      z * (-0.001388888888888889 +
           z * (2.48015873015873e-05 +
                z * (-2.755731922398589e-07 +
                     z * (2.08767569878681e-09 +
                          z * (-1.1470745597729725e-11 +
                               z * (4.779477332387385e-14 +
                                    z * (-1.5619206968586225e-16 + z * 4.110317623312165e-19)))))));
  const double half = 0.5 * z;
  const double w = 1.0 - half;
  return w + (((1.0 - w) - half) + z * z * p);
}

void SinCos(double x, double* s, double* c) {
  if (IsNan(x) || Abs(x) == kInf) {
    *s = *c = x - x;
    return;
  }
  if (Abs(x) < 7.450580596923828e-09) {  // 2^-27: the series' second term is below rounding
    *s = x;
    *c = 1.0;
    return;
  }
  int64_t n;
  const double r = ReducePio2(x, &n);
  const double sr = SinKernel(r), cr = CosKernel(r);
  switch (n & 3) {
    case 0:
      *s = sr, *c = cr;
      break;
    case 1:
      *s = cr, *c = -sr;
      break;
    case 2:
      *s = -sr, *c = -cr;
      break;
    default:
      *s = -cr, *c = sr;
      break;
  }
}

double Tan(double x) {
  if (IsNan(x) || Abs(x) == kInf) return x - x;
  if (Abs(x) < 7.450580596923828e-09) return x;
  int64_t n;
  const double r = ReducePio2(x, &n);
  const double sr = SinKernel(r), cr = CosKernel(r);
  return (n & 1) ? -cr / sr : sr / cr;
}

// atan u for |u| <= 7/16: the alternating series to u^43 (the next term is below 4e-18).
double AtanKernel(double u) {
  constexpr double kCoefficients[] = {-0.3333333333333333,   0.2,
                                      -0.14285714285714285,  0.1111111111111111,
                                      -0.09090909090909091,  0.07692307692307693,
                                      -0.06666666666666667,  0.058823529411764705,
                                      -0.05263157894736842,  0.047619047619047616,
                                      -0.043478260869565216, 0.04,
                                      -0.037037037037037035, 0.034482758620689655,
                                      -0.03225806451612903,  0.030303030303030304,
                                      -0.02857142857142857,  0.02702702702702703,
                                      -0.02564102564102564,  0.024390243902439025,
                                      -0.023255813953488372};
  const double z = u * u;
  double p = 0.0;
  for (int i = sizeof kCoefficients / sizeof kCoefficients[0] - 1; i >= 0; --i)
    p = kCoefficients[i] + z * p;
  return u + u * z * p;
}

// atan t = atan c + atan((t - c) / (1 + t c)) around c = 0, 1/2, 1, 3/2 and infinity, each
// chosen so that |u| <= 7/16 and t - c is exact.
double Atan(double x) {
  if (IsNan(x)) return x + x;
  const double t = Abs(x);
  if (t >= 7.378697629483821e+19) return CopySign(kPio2Hi + kPio2Lo, x);  // 2^66
  if (t < 7.450580596923828e-09) return x;
  double hi = 0.0, lo = 0.0, u = t;
  if (t >= 2.4375) {
    hi = kPio2Hi, lo = kPio2Lo, u = -1.0 / t;
  } else if (t >= 1.1875) {
    hi = 0.982793723247329, lo = 1.3903311031230998e-17, u = (t - 1.5) / (1.0 + 1.5 * t);
  } else if (t >= 0.6875) {
    hi = 0.7853981633974483, lo = 3.061616997868383e-17, u = (t - 1.0) / (t + 1.0);
  } else if (t >= 0.4375) {
    hi = 0.4636476090008061, lo = 2.2698777452961687e-17, u = (2.0 * t - 1.0) / (2.0 + t);
  }
  return CopySign(hi + (AtanKernel(u) + lo), x);
}

// The quadrant rules of C's atan2 for zeros and infinities, then atan of |y / x|.
double Atan2(double y, double x) {
  if (IsNan(x) || IsNan(y)) return x + y;
  const bool left = SignBit(x);
  if (y == 0.0) return left ? CopySign(kPiHi, y) : y;
  if (x == 0.0) return CopySign(kPio2Hi, y);
  if (Abs(y) == kInf) {
    if (Abs(x) == kInf) return CopySign(left ? 3.0 * (kPio2Hi / 2.0) : kPio2Hi / 2.0, y);
    return CopySign(kPio2Hi, y);
  }
  if (Abs(x) == kInf) return left ? CopySign(kPiHi, y) : CopySign(0.0, y);
  const double a = Atan(Abs(y) / Abs(x));
  return CopySign(left ? kPiHi - (a - kPiLo) : a, y);
}

double Asin(double x) {
  if (IsNan(x)) return x + x;
  if (Abs(x) > 1.0) return kNan;
  if (Abs(x) < 7.450580596923828e-09) return x;
  return Atan2(x, __builtin_sqrt((1.0 - x) * (1.0 + x)));
}

double Acos(double x) {
  if (IsNan(x)) return x + x;
  if (Abs(x) > 1.0) return kNan;
  return Atan2(__builtin_sqrt((1.0 - x) * (1.0 + x)), x);
}

// e^r - 1 for |r| <= ln2 / 2: the series to r^14 (the next term is below 1e-19).
double ExpKernelMinusOne(double r) {
  const double p =
      0.5 +
      r * (0.16666666666666666 +
           r * (0.041666666666666664 +
                r * (0.008333333333333333 +
                     r * (0.001388888888888889 +
                          r * (0.0001984126984126984 +
                               r * (2.48015873015873e-05 +
                                    r * (2.7557319223985893e-06 +
                                         r * (2.755731922398589e-07 +
                                              r * (2.505210838544172e-08 +
                                                   r * (2.08767569878681e-09 +
                                                        r * (1.6059043836821613e-10 +
                                                             r * 1.1470745597729725e-11)))))))))));
  return r + r * r * p;
}

double Exp(double x) {
  if (IsNan(x)) return x + x;
  if (x > 709.782712893384) return kInf;
  if (x < -745.1332191019412) return 0.0;
  if (Abs(x) < 5.551115123125783e-17) return 1.0 + x;  // 2^-54
  const double k = Nearest(x * kInvLn2);
  const double r = (x - k * kLn2Hi) - k * kLn2Lo;
  return Scale(1.0 + ExpKernelMinusOne(r), static_cast<int>(k));
}

double Exp2(double x) {
  if (IsNan(x)) return x + x;
  if (x >= 1024.0) return kInf;
  if (x < -1075.0) return 0.0;
  const double k = Nearest(x);
  const double r = (x - k) * kLn2;  // x - k is exact
  return Scale(1.0 + ExpKernelMinusOne(r), static_cast<int>(k));
}

// x = (1 + f) 2^e with sqrt(1/2) <= 1 + f < sqrt(2); returns log(1 + f), writes e.
// log(1 + f) = 2 atanh(s) with s = f / (2 + f), |s| <= 0.1716; written as f - s (f - R) so that the
// exact f carries the leading bits.
double LogReduced(double x, int* e) {
  uint64_t bits = Bits(x);
  int bias = 0;
  if ((bits >> 52) == 0) {     // subnormal: make it normal first
    x *= 18014398509481984.0;  // 2^54
    bits = Bits(x);
    bias = 54;
  }
  *e = static_cast<int>(bits >> 52) - 1023 - bias;
  double m = FromBits((bits & 0x000fffffffffffffull) | 0x3ff0000000000000ull);
  if (m > 1.4142135623730951) {
    m *= 0.5;
    ++*e;
  }
  const double f = m - 1.0;
  if (f == 0.0) return 0.0;
  const double s = f / (2.0 + f);
  const double z = s * s;
  const double r =
      z * (0.6666666666666666 +
           z * (0.4 + z * (0.2857142857142857 +
                           z * (0.2222222222222222 +
                                z * (0.18181818181818182 +
                                     z * (0.15384615384615385 +
                                          z * (0.13333333333333333 +
                                               z * (0.11764705882352941 +
                                                    z * (0.10526315789473684 +
                                                         z * (0.09523809523809523 +
                                                              z * 0.08695652173913043))))))))));
  return f - s * (f - r);
}

// NaN, negative, zero and infinity: the value of every logarithm there; false when x is ordinary.
bool LogSpecial(double x, double* out) {
  if (IsNan(x))
    *out = x + x;
  else if (x < 0.0)
    *out = kNan;
  else if (x == 0.0)
    *out = -kInf;
  else if (x == kInf)
    *out = x;
  else
    return false;
  return true;
}

double Log(double x) {
  double special;
  if (LogSpecial(x, &special)) return special;
  int e;
  const double lm = LogReduced(x, &e);
  return e * kLn2Hi + (lm + e * kLn2Lo);
}

double Log2(double x) {
  double special;
  if (LogSpecial(x, &special)) return special;
  int e;
  const double lm = LogReduced(x, &e);
  return e + (lm * kInvLn2 + lm * kInvLn2Lo);  // exact at powers of two
}

// x^n by squaring for a small integral n: exact whenever the products are.
double PowInteger(double x, int n) {
  const bool invert = n < 0;
  unsigned int k = invert ? -n : n;
  double result = 1.0;
  for (double base = x; k != 0; k >>= 1, base *= base) {
    if (k & 1) result *= base;
  }
  return invert ? 1.0 / result : result;
}

// C's pow rules for NaN, zeros, infinities and negative bases; false when x^y needs computing.
bool PowSpecial(double x, double y, double* out) {
  const double ax = Abs(x);
  if (y == 0.0 || x == 1.0)
    *out = 1.0;
  else if (IsNan(x) || IsNan(y))
    *out = x + y;
  else if (Abs(y) == kInf)
    *out = ax == 1.0 ? 1.0 : ((ax < 1.0) == (y > 0.0) ? 0.0 : kInf);
  else if (x == 0.0 || ax == kInf) {
    const bool big = (x == 0.0) == (y < 0.0);
    const double magnitude = big ? kInf : 0.0;
    *out = SignBit(x) && IsInteger(y) && IsOdd(y) ? -magnitude : magnitude;
  } else if (x < 0.0 && !IsInteger(y)) {
    *out = kNan;
  } else {
    return false;
  }
  return true;
}

double Pow(double x, double y) {
  double special;
  if (PowSpecial(x, y, &special)) return special;
  if (Abs(y) <= 64.0 && Nearest(y) == y) return PowInteger(x, static_cast<int>(y));
  const double magnitude = Exp(y * Log(Abs(x)));
  return x < 0.0 && IsOdd(y) ? -magnitude : magnitude;
}

float ToFloat(double x) {
  return static_cast<float>(x);
}

}  // namespace

extern "C" {

double sin(double x) {
  double s, c;
  SinCos(x, &s, &c);
  return s;
}
double cos(double x) {
  double s, c;
  SinCos(x, &s, &c);
  return c;
}
void sincos(double x, double* s, double* c) {
  SinCos(x, s, c);
}
double tan(double x) {
  return Tan(x);
}
double asin(double x) {
  return Asin(x);
}
double acos(double x) {
  return Acos(x);
}
double atan(double x) {
  return Atan(x);
}
double atan2(double y, double x) {
  return Atan2(y, x);
}
double exp(double x) {
  return Exp(x);
}
double exp2(double x) {
  return Exp2(x);
}
double log(double x) {
  return Log(x);
}
double log2(double x) {
  return Log2(x);
}
double log10(double x) {
  return Log(x) * kInvLn10;
}
double pow(double x, double y) {
  return Pow(x, y);
}

float sinf(float x) {
  return ToFloat(::sin(x));
}
float cosf(float x) {
  return ToFloat(::cos(x));
}
void sincosf(float x, float* s, float* c) {
  double sd, cd;
  SinCos(x, &sd, &cd);
  *s = ToFloat(sd);
  *c = ToFloat(cd);
}
float tanf(float x) {
  return ToFloat(Tan(x));
}
float asinf(float x) {
  return ToFloat(Asin(x));
}
float acosf(float x) {
  return ToFloat(Acos(x));
}
float atanf(float x) {
  return ToFloat(Atan(x));
}
float atan2f(float y, float x) {
  return ToFloat(Atan2(y, x));
}
float expf(float x) {
  return ToFloat(Exp(x));
}
float exp2f(float x) {
  return ToFloat(Exp2(x));
}
float logf(float x) {
  return ToFloat(Log(x));
}
float log2f(float x) {
  return ToFloat(Log2(x));
}
float log10f(float x) {
  return ToFloat(Log(x) * kInvLn10);
}
float powf(float x, float y) {
  return ToFloat(Pow(x, y));
}

}  // extern "C"
