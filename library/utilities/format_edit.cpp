// Edits of single numbers into fixed-width fields.
#include "utilities/format_edit.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

std::string stars(int w) { return std::string(w > 0 ? w : 0, '*'); }

std::string right(const std::string& s, int w) {
  // The size is compared as int so that a negative w counts as too narrow; past this test w -
  // s.size() cannot wrap below zero.
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(w - s.size(), ' ') + s;
}

// Infinity and not-a-number are written as words, right-justified, shortened when narrow.
bool special(double v, int w, std::string& out) {
  // out is written only when the function returns true. The words need 8 or 3 characters and one
  // more for a minus: minus infinity gives "-Infinity" from width 9, "-Inf" from 4 to 8 and
  // asterisks below 4.
  if (std::isnan(v)) {
    out = w < 3 ? stars(w) : right("NaN", w);
    return true;
  }
  if (std::isinf(v)) {
    const bool neg = v < 0;
    if (w >= 8 + (neg ? 1 : 0))
      out = right(neg ? "-Infinity" : "Infinity", w);
    else if (w >= 3 + (neg ? 1 : 0))
      out = right(neg ? "-Inf" : "Inf", w);
    else
      out = stars(w);
    return true;
  }
  return false;
}

// p significant digits of |v| (v finite, nonzero) and the exponent X with |v| ~ d1.d2... x 10^X.
void significant(double v, int p, std::string& digits, int& x) {
  char buf[64];
  // A precision of p - 1 after the single leading digit gives p digits in all. The rounding may
  // carry into the exponent: 9.96 with p = 2 becomes "1.0e+01", so digits is "10" and x is 1, not
  // 0.
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                         p - 1);
  std::string s(buf, r.ptr);
  const auto epos = s.find('e');
  digits.clear();
  for (std::size_t i = 0; i < epos; ++i)
    if (s[i] != '.') digits += s[i];
  x = std::atoi(s.c_str() + epos + 1);
}

// The exponent part of an E-style field; empty when the exponent cannot be shown.
std::string exponent_text(int p, int e, char letter) {
  const int a = p < 0 ? -p : p;
  const char sign = p < 0 ? '-' : '+';
  std::string digits = std::to_string(a);
  if (e <= 0) {
    if (a <= 99) return std::string(1, letter) + sign + (a < 10 ? "0" : "") + digits;
    if (a <= 999) return std::string(1, sign) + digits;
    return {};
  }
  // A stated width is exact: with e = 3 the exponent 5 gives "E+005", while 1000 has too many
  // digits and yields the empty text that e_layout turns into asterisks.
  if (static_cast<int>(digits.size()) > e) return {};
  return std::string(1, letter) + sign + std::string(e - digits.size(), '0') + digits;
}

// Lays out sign, mantissa (nb digits before the point, nz zeros after it, then the rest of the
// digits) and exponent into w characters.
std::string e_layout(bool neg, const std::string& digits, int nb, int nz, int p, int e,
                     char letter, int w) {
  const std::string ex = exponent_text(p, e, letter);
  if (ex.empty()) return stars(w);
  std::string mant = nb > 0 ? digits.substr(0, nb) : "0";
  mant += '.';
  mant += std::string(nz, '0');
  mant += digits.substr(nb > 0 ? nb : 0);
  std::string s = (neg ? "-" : "") + mant + ex;
  // The zero before the point is given up only when the field is too narrow, and only with nb = 0,
  // where it is no digit of the value.
  if (static_cast<int>(s.size()) > w && nb == 0) s = (neg ? "-" : "") + mant.substr(1) + ex;
  return right(s, w);
}

std::string e_edit(double v, int w, int d, int e, int k, char letter) {
  std::string out;
  if (special(v, w, out)) return out;
  // The limits keep the cuts in e_layout inside the digits: k > -d leaves d + k >= 1 of them, and
  // k <= d + 1 keeps nb within the d + 1 digits made for a positive scale.
  if (d < 0 || k <= -d || k >= d + 2) return stars(w);
  const bool neg = std::signbit(v);
  // For 123.456 with d = 3, k = 0 shows 3 digits as "0.123E+03", k = 1 shows 4 as "1.235E+02", and
  // k = -1 shows 2 as "0.012E+04". The exponent x + 1 - k makes up for the moved point.
  const int p = k <= 0 ? d + k : d + 1;  // significant digits shown
  const int nb = k > 0 ? k : 0;
  const int nz = k < 0 ? -k : 0;
  std::string digits;
  int x = 0;
  if (v == 0.0 || p <= 0) {
    digits.assign(p > 0 ? p : 0, '0');
    return e_layout(neg, digits, nb, nz, 0, e, letter, w);
  }
  significant(v, p, digits, x);
  return e_layout(neg, digits, nb, nz, x + 1 - k, e, letter, w);
}

bool parse_int(std::string_view s, std::size_t& i, int& v) {
  std::size_t j = i;
  while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
  // More than six digits are refused, so atoi cannot overflow; i and v change only on success,
  // which lets a caller try and fall back.
  if (j == i || j - i > 6) return false;
  v = std::atoi(std::string(s.substr(i, j - i)).c_str());
  i = j;
  return true;
}

char up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string_view strip_parens(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') s = s.substr(1, s.size() - 2);
  return s;
}

}  // namespace

std::string edit_i(std::int64_t value, int w) {
  std::string s = std::to_string(value);
  if (w <= 0) return s;
  return right(s, w);
}

std::string edit_f(double value, int w, int d) {
  std::string out;
  if (special(value, w, out)) return out;
  if (d < 0) return stars(w);
  char buf[512];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, d);
  if (r.ec != std::errc()) return stars(w);
  std::string s(buf, r.ptr);
  if (d == 0) s += '.';
  if (std::signbit(value) && s[0] != '-') s.insert(s.begin(), '-');
  if (static_cast<int>(s.size()) > w) {
    // The zero before the point is optional.
    const std::size_t z = s[0] == '-' ? 1 : 0;
    if (s.size() > z + 1 && s[z] == '0' && s[z + 1] == '.') s.erase(z, 1);
  }
  return right(s, w);
}

std::string edit_e(double value, int w, int d, int e, int scale) {
  return e_edit(value, w, d, e, scale, 'E');
}

std::string edit_d(double value, int w, int d, int e, int scale) {
  return e_edit(value, w, d, e, scale, e > 0 ? 'E' : 'D');
}

std::string edit_es(double value, int w, int d, int e) {
  std::string out;
  if (special(value, w, out)) return out;
  if (d < 0) return stars(w);
  const bool neg = std::signbit(value);
  std::string digits;
  int x = 0;
  if (value == 0.0) return e_layout(neg, std::string(d + 1, '0'), 1, 0, 0, e, 'E', w);
  significant(value, d + 1, digits, x);
  return e_layout(neg, digits, 1, 0, x, e, 'E', w);
}

std::string edit_en(double value, int w, int d, int e) {
  std::string out;
  if (special(value, w, out)) return out;
  if (d < 0) return stars(w);
  const bool neg = std::signbit(value);
  if (value == 0.0) return e_layout(neg, std::string(d + 1, '0'), 1, 0, 0, e, 'E', w);
  std::string digits;
  int t = 0;
  significant(value, 40, digits, t);  // the unrounded exponent
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The % operator keeps the sign of t, so 3 is added to bring q into 0 to 2. With t = -4, q is
    // 2: three digits stand before the point and the exponent is t - q = -6.
    const int q = ((t % 3) + 3) % 3;
    int x = 0;
    significant(value, q + 1 + d, digits, x);
    if (x == t) return e_layout(neg, digits, q + 1, 0, t - q, e, 'E', w);
    t = x;  // rounding reached the next power of ten
  }
  return stars(w);
}

std::string edit_g(double value, int w, int d, int e, int scale) {
  std::string out;
  if (special(value, w, out)) return out;
  if (d <= 0) return e_edit(value, w, d, e, scale, 'E');
  const int n = e > 0 ? e + 2 : 4;
  // Zero has no exponent to judge by, so it takes the fixed form with one digit counted before the
  // point: G12.4 gives F8.3 and four blanks.
  if (value == 0.0) return edit_f(value, w - n, d - 1) + std::string(n, ' ');
  std::string digits;
  int x = 0;
  significant(value, d, digits, x);
  // x is the exponent after rounding to d digits, so the choice follows the value as shown. In
  // G12.4, 123.456 has x = 2 and gives F8.1, "123.5" right-justified, with four blanks; 9999.96
  // rounds to x = 4 and goes to the exponent form. The scale has no effect on the fixed form.
  if (x >= -1 && x <= d - 1) {
    const int s = x + 1;
    return edit_f(value, w - n, d - s) + std::string(n, ' ');
  }
  return e_edit(value, w, d, e, scale, 'E');
}

std::string edit_pg15(float value) { return edit_g(value, 15, 8, 2, 1); }

std::string edit_ints(std::span<const std::int32_t> values, int w) {
  std::string s;
  for (std::int32_t v : values) s += edit_i(v, w);
  return s;
}

bool edit_real_text(std::string_view edit, double value, std::string& field) {
  std::string_view s = strip_parens(edit);
  std::size_t i = 0;
  int scale = 0;
  // Optional scale factor kP.
  {
    std::size_t j = i;
    bool neg = false;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) {
      neg = s[j] == '-';
      ++j;
    }
    int k = 0;
    // j is a trial cursor: only digits followed by P move i. In "1PG15.8E2" scale becomes 1 and i
    // stops at G; in "F8.2" nothing is consumed and scale stays 0.
    if (parse_int(s, j, k) && j < s.size() && up(s[j]) == 'P') {
      scale = neg ? -k : k;
      i = j + 1;
      if (i < s.size() && s[i] == ',') ++i;
    }
  }
  if (i >= s.size()) return false;
  std::string type(1, up(s[i++]));
  if ((type == "E") && i < s.size() && (up(s[i]) == 'S' || up(s[i]) == 'N')) type += up(s[i++]);
  int w = 0, d = 0, e = 0;
  if (!parse_int(s, i, w) || w <= 0) return false;
  if (i >= s.size() || s[i] != '.') return false;
  ++i;
  if (!parse_int(s, i, d)) return false;
  if (i < s.size() && up(s[i]) == 'E') {
    ++i;
    if (!parse_int(s, i, e) || e <= 0) return false;
  }
  // Leftover characters refuse the whole edit; field is still untouched here, as it is at each
  // return of false.
  if (i != s.size()) return false;
  if (type == "F") {
    if (e > 0) return false;
    // A scale factor multiplies the value shown in a fixed-point field.
    field = edit_f(scale == 0 ? value : value * std::pow(10.0, scale), w, d);
  } else if (type == "E") {
    field = edit_e(value, w, d, e, scale);
  } else if (type == "D") {
    field = edit_d(value, w, d, e, scale);
  } else if (type == "G") {
    field = edit_g(value, w, d, e, scale);
  } else if (type == "ES") {
    field = edit_es(value, w, d, e);
  } else if (type == "EN") {
    field = edit_en(value, w, d, e);
  } else {
    return false;
  }
  return true;
}

bool edit_int_text(std::string_view edit, std::int64_t value, std::string& field) {
  std::string_view s = strip_parens(edit);
  std::size_t i = 0;
  if (s.empty() || up(s[0]) != 'I') return false;
  i = 1;
  int w = 0;
  if (!parse_int(s, i, w) || w <= 0 || i != s.size()) return false;
  field = edit_i(value, w);
  return true;
}
