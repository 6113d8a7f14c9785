// Number and text conversion.
#include <algorithm>
#include "utilities/numbers.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "messages/messages.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/format_edit.h"
#include "utilities/strings.h"
#include "utilities/strings_errors.h"


namespace {

// Writes text from position offset (0-based) of chr, whose length is its declared length
// (empty: made just long enough). count is the full length of the text.
void put_digits(std::string_view name, std::string_view text, std::string& chr,
                std::size_t offset, std::int32_t& count, std::string& errmes) {
  if (chr.empty()) chr.assign(offset + text.size(), ' ');
  count = static_cast<std::int32_t>(text.size());
  // An offset at the end of chr leaves no room and ends in the error below; an offset beyond the
  // end is not allowed, because replace would throw.
  const std::size_t room = chr.size() > offset ? chr.size() - offset : 0;
  std::string field = pad(text, room);
  chr.replace(offset, room, field);
  // The error is raised after count is set, so the caller still learns the length needed: 1234 for
  // a chr of three characters gives count 4.
  if (text.size() > room) raise_internal(name, "E-CHAR not long enough", errmes);
}

// Single-precision integer power by repeated squaring, as compiled code does it.
float powi(float x, std::int32_t n) {
  // The exponent is negated as unsigned because the most negative integer has no positive
  // counterpart in 4 bytes.
  std::uint32_t m = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  float y = (m & 1u) ? x : 1.0f;
  // Each pass squares x and multiplies it in where the exponent has a 1 bit. For n = 5 (binary
  // 101) y starts as x, skips x^2 and takes x^4, which gives x^5.
  while (m >>= 1) {
    x = x * x;
    if (m & 1u) y = y * x;
  }
  return n < 0 ? 1.0f / y : y;
}

// 4-byte integer power that wraps on overflow.
std::int32_t ipow_wrap(std::int32_t a, std::int32_t b) {
  // A negative power is a fraction cut to an integer, so bases other than 1 and -1 give 0: 2^-1 is
  // 0, while (-1)^-3 is -1.
  if (b < 0) {
    if (a == 1) return 1;
    if (a == -1) return (b % 2 == 0) ? 1 : -1;
    return 0;
  }
  // Unsigned arithmetic makes the wrap well defined; signed overflow would be undefined behaviour.
  // Exponent 0 skips the loop and gives 1, even for base 0.
  std::uint32_t base = static_cast<std::uint32_t>(a), r = 1;
  std::uint32_t e = static_cast<std::uint32_t>(b);
  while (e) {
    if (e & 1u) r *= base;
    base *= base;
    e >>= 1;
  }
  return static_cast<std::int32_t>(r);
}

}  // namespace

void ovpitc(std::int32_t value, std::string& chr, std::int32_t& count, std::string& errmes) {
  // Signed values come through signed_digits, which writes the sign itself and passes the
  // magnitude here.
  if (value < 0) return raise_internal("OVPITC", "E-Negative integer not allowed here", errmes);
  put_digits("OVPITC", std::to_string(value), chr, 0, count, errmes);
}

namespace {
void signed_digits(std::string_view name, std::int32_t value, bool plus, std::string& chr,
                   std::int32_t& count, std::string& errmes) {
  // The smallest integer is refused first because -value below would overflow for it.
  if (value == std::numeric_limits<std::int32_t>::min())
    return raise_internal(name, "E-Negative integer not allowed here", errmes);
  if (value >= 0 && !plus) {
    ovpitc(value, chr, count, errmes);
    if (failed(errmes)) peret(name, errmes);
    return;
  }
  // These digits serve to size an empty chr and to report count when chr has room for the sign
  // alone; ovpitc writes the actual text.
  const std::string digits = std::to_string(value < 0 ? -value : value);
  if (chr.empty()) chr.assign(digits.size() + 1, ' ');
  chr[0] = value < 0 ? '-' : '+';
  std::int32_t n = 0;
  std::string rest = chr.size() > 1 ? chr.substr(1) : std::string();
  // An empty rest must not reach ovpitc, which would take it as a request for the natural length
  // and enlarge it, so the digits would be put into a chr too short for them without an error.
  if (rest.empty()) {
    count = static_cast<std::int32_t>(digits.size()) + 1;
    return raise_internal("OVPITC", "E-CHAR not long enough", errmes), peret(name, errmes);
  }
  ovpitc(value < 0 ? -value : value, rest, n, errmes);
  chr.replace(1, rest.size(), rest);
  // The sign is counted too: -42 gives n = 2 and count 3.
  count = n + 1;
  if (failed(errmes)) peret(name, errmes);
}
}  // namespace

void ovaitc(std::int32_t value, std::string& chr, std::int32_t& count, std::string& errmes) {
  signed_digits("OVAITC", value, false, chr, count, errmes);
}

void ovistc(std::int32_t value, std::string& chr, std::int32_t& count, std::string& errmes) {
  // Zero gets a plus sign as well, "+0" with count 2.
  signed_digits("OVISTC", value, true, chr, count, errmes);
}

void ovchti(std::string_view s, std::int32_t& value, std::string& errmes) {
  // Wraps on overflow like 4-byte arithmetic, computed unsigned.
  std::uint32_t sum = 0, power = 1;
  // Works from the last digit to the first: "305" adds 5*1, 0*10 and 3*100. An empty text gives 0.
  // At a character that is not a digit, value keeps the sum of the digits to its right, so "1x23"
  // leaves 23 along with the error.
  for (std::size_t k = s.size(); k-- > 0;) {
    const char c = s[k];
    if (c < '0' || c > '9') {
      value = static_cast<std::int32_t>(sum);
      return raise_internal("OVCHTI", "E-Character is not a digit", errmes);
    }
    sum += static_cast<std::uint32_t>(c - '0') * power;
    power *= 10u;
  }
  value = static_cast<std::int32_t>(sum);
}

void ovctip2(std::string_view s, bool& isint, bool& toobig, std::string& reason,
             std::int32_t& value, std::string& errmes) {
  // The two refusals are told apart by the flags: a character that is not a digit leaves isint
  // false, while a number that is too large has isint and toobig both true.
  isint = false;
  toobig = false;
  ovutil::put_text(reason, "");
  value = -1;
  // An empty text is a blank one: its length is 1, and its one character is no digit.
  const std::int32_t l = std::max<std::int32_t>(klsll(s), 1);
  for (std::int32_t i = 0; i < l; ++i) {
    const char c = static_cast<std::size_t>(i) < s.size() ? s[static_cast<std::size_t>(i)] : ' ';
    if (ov_digits.find(c) == std::string_view::npos) {
      ovutil::put_text(reason, "found " + std::string(1, c) + " which is not a digit");
      return;
    }
  }
  isint = true;
  std::string maxint;
  std::int32_t m = 0;
  ovbnfc("max int", maxint, m, errmes);
  if (failed(errmes)) return peret("OVCTIP2", errmes);
  // A text shorter than the largest integer cannot exceed it. Longer texts are compared as reals,
  // not by length, so leading zeros do no harm; one that ovchtr refuses for its length counts as
  // too big.
  if (l >= m) {
    bool ok1 = false, ok2 = false;
    float r1 = 0, r2 = 0;
    ovchtr(s.substr(0, l), ok1, r1, errmes);
    if (failed(errmes)) return peret("OVCTIP2", errmes);
    ovchtr(std::string_view(maxint).substr(0, m), ok2, r2, errmes);
    if (failed(errmes)) return peret("OVCTIP2", errmes);
    if (!ok2) return raise_internal("OVCTIP2", "E-Error converting MaxInt to real", errmes);
    if (!ok1 || r1 > r2) toobig = true;
  }
  if (!toobig) {
    ovchti(s.substr(0, l), value, errmes);
    if (failed(errmes)) return peret("OVCTIP2", errmes);
    // The comparison in single precision is coarse: 2147483647 and 2147483648 round to the same
    // real. The second wraps to a negative value in ovchti and is caught here.
    if (value < 0) toobig = true;
  }
  if (toobig)
    ovutil::put_text(reason, "largest integer allowed is " + maxint.substr(0, m));
}

void ovctip(std::string_view s, bool& isint, std::int32_t& value, std::string& errmes) {
  bool toobig = false;
  std::string reason(80, ' ');
  ovctip2(s, isint, toobig, reason, value, errmes);
  if (failed(errmes)) return peret("OVCTIP", errmes);
  // Both refusals of ovctip2 become one: isint false and value -1. Callers that need the reason
  // call ovctip2 instead.
  if (!isint || toobig) {
    isint = false;
    value = -1;
  }
}

void ovctai(std::string_view s, bool& isint, std::int32_t& value, std::string& errmes) {
  if (!s.empty() && s[0] == '-') {
    isint = false;
    // A lone minus sign is no integer, and value keeps what the caller had in it.
    if (s.size() < 2) return;
    std::int32_t v = 0;
    // The magnitude must itself fit a positive integer, so "-2147483648" is refused although the
    // value exists in 4 bytes.
    ovctip(s.substr(1), isint, v, errmes);
    if (failed(errmes)) return peret("OVCTAI", errmes);
    value = isint ? -v : v;
    return;
  }
  ovctip(s, isint, value, errmes);
  if (failed(errmes)) return peret("OVCTAI", errmes);
}

void ovchtr(std::string_view s, bool& isreal, float& value, std::string& errmes) {
  isreal = false;
  value = 0.0f;
  const std::int32_t l = klsll(s);
  if (l == 0) return;
  int points = 0, exps = 0;
  // Positions count from 1, so that 0 can mean not seen.
  std::int32_t ppos = 0, epos = 0;
  // Digits before the exponent letter and after it: text such as ".", "E5" or "1e+" is a
  // user's typing, not a number, and must not reach the read below as an internal fault.
  int mdigits = 0, edigits = 0;
  for (std::int32_t i = 1; i <= l; ++i) {
    const char c = s[i - 1];
    // A sign is accepted at the start or directly after the exponent letter, as in "-1e-5";
    // elsewhere it falls through to the digit test.
    if ((c == '+' || c == '-') && (i == 1 || (epos > 0 && i == epos + 1))) continue;
    if (c == '.') {
      ++points;
      ppos = i;
    } else if (c == 'D' || c == 'E' || c == 'd' || c == 'e') {
      ++exps;
      epos = i;
    } else if (ov_digits.find(c) == std::string_view::npos) {
      return;
    } else {
      ++(exps == 0 ? mdigits : edigits);
    }
  }
  if (l == 1 && (s[0] == '+' || s[0] == '-')) return;
  // Refuses a second point or exponent, a point inside the exponent as in "1e2.5", and an exponent
  // letter at the end.
  if (points > 1 || exps > 1 || (exps == 1 && points == 1 && ppos > epos) || (exps == 1 && epos == l))
    return;
  if (mdigits == 0 || (exps == 1 && edigits == 0)) return;
  // The text is read through a field of 64 characters. A longer one is something a user
  // wrote, so it is refused as not a number and the caller reports it against its
  // statement; it is not a program fault.
  if (l > 64) return;
  isreal = true;
  // Read as a fixed-point edit: with a point in the text the decimals of the edit do not
  // scale the value, and without one they are 0.
  std::string local(s.substr(0, l));
  for (char& c : local)
    if (c == 'D' || c == 'd') c = 'e';
  const char* begin = local.c_str();
  char* end = nullptr;
  // strtof takes the decimal sign from the C locale, which must therefore use a point. A value
  // beyond the range of float becomes infinity, so an integer text of 50 digits still compares as
  // too big in ovctip2.
  const float v = std::strtof(begin, &end);
  if (end != begin + local.size()) return raise_internal("OVCHTR", "E-Conversion error", errmes);
  value = v;
}

void ovpli(std::string_view s, std::int32_t capacity, std::int32_t& count,
           std::span<std::int32_t> values, bool& allvalid, std::string& errmes) {
  count = 0;
  allvalid = false;
  if (klsll(s) > 128) return raise_internal("OVPLI ", "E-TempString is not long enough", errmes);
  std::string work = pad(s, 128);
  for (;;) {
    const std::size_t comma = work.find(',');
    // A comma in front means an empty item, as in "1,,2"; the list is refused and count holds the
    // items before it.
    if (comma == 0) return;
    const std::string item =
        comma != std::string::npos ? work.substr(0, comma) : work.substr(0, klsll(work));
    // Counted before conversion, so after a bad item count includes it: "1,x" returns count 2. A
    // trailing comma leaves a blank last item, which is refused in the same way.
    ++count;
    if (count > capacity || count > static_cast<std::int64_t>(values.size()))
      return raise_internal("OVPLI ", "E-MaxNumValues is not large enough", errmes);
    bool ok = false;
    ovctip(item, ok, values[count - 1], errmes);
    if (failed(errmes)) return peret("OVPLI ", errmes);
    if (!ok) return;
    if (comma == std::string::npos) {
      allvalid = true;
      return;
    }
    work = pad(std::string_view(work).substr(comma + 1), 128);
  }
}

std::int32_t ovintop(std::string_view op, std::int32_t a, std::int32_t b) {
  // The flag is sticky: after one overflow, later calls here and in ovrintop return 1 without
  // calculating, so a caller can evaluate a whole expression and test the flag once at the end.
  if (ovbas1::intarithproblem == 1) return 1;
  const std::string o = trim(op);
  const std::uint32_t ua = static_cast<std::uint32_t>(a), ub = static_cast<std::uint32_t>(b);
  std::int32_t ires = 0;
  double dres = 0.0;
  if (o == "+") {
    ires = static_cast<std::int32_t>(ua + ub);
    dres = static_cast<double>(a) + static_cast<double>(b);
  } else if (o == "-") {
    ires = static_cast<std::int32_t>(ua - ub);
    dres = static_cast<double>(a) - static_cast<double>(b);
  } else if (o == "*") {
    ires = static_cast<std::int32_t>(ua * ub);
    dres = static_cast<double>(a) * static_cast<double>(b);
  } else if (o == "^") {
    ires = ipow_wrap(a, b);
    dres = std::pow(static_cast<double>(a), static_cast<double>(b));
  } else {
    return 1;
  }
  const double di = static_cast<double>(ires);
  // A wrapped result is off by a multiple of 2^32, far more than the margin of 10000: 2000000000 +
  // 2000000000 wraps to -294967296 against 4000000000. The margin lets the cut fraction of 2^-1
  // pass, while 0^-1 is infinite as a double and sets the flag.
  if (di >= dres - 10000.0 && di <= dres + 10000.0) return ires;
  ovbas1::intarithproblem = 1;
  return 1;
}

std::int32_t ovrintop(std::string_view optype, float r, std::int32_t i, std::string& errmes) {
  if (ovbas1::intarithproblem == 1) return 1;
  const std::string o = trim(optype);
  // The arithmetic is in single precision, so integers above 2^24 may be rounded: 16777217 becomes
  // 16777216.
  const float fi = static_cast<float>(i);
  float x = 0.0f;
  if (o == "+") {
    x = fi + r;
  } else if (o == "-") {
    // The real is the left operand for "-" and "^": r - i and r to the power i.
    x = r - fi;
  } else if (o == "*") {
    x = fi * r;
  } else if (o == "^") {
    x = powi(r, i);
  } else {
    raise_internal("OVRINTOP", "E-Unexpected OpType: " + std::string(optype), errmes);
    return 0;
  }
  // Truncation toward zero; beyond the 8-byte range, infinite or not a number is out of range.
  const bool inrange = std::isfinite(x) && std::fabs(static_cast<double>(x)) < 9.2233720368547758e18;
  // The range is tested before the cast because converting an unrepresentable real to an integer
  // is undefined behaviour.
  const std::int64_t whole = inrange ? static_cast<std::int64_t>(x) : 0;
  std::string maxtext, mintext;
  std::int32_t lmax = 0, lmin = 0, maxint = 0, minint = 0;
  ovbnfc("max int", maxtext, lmax, errmes);
  if (failed(errmes)) return peret("OVRINTOP", errmes), 0;
  ovbnfc("min int", mintext, lmin, errmes);
  if (failed(errmes)) return peret("OVRINTOP", errmes), 0;
  ovchti(std::string_view(maxtext).substr(0, lmax), maxint, errmes);
  if (failed(errmes)) return peret("OVRINTOP", errmes), 0;
  bool isint = false;
  // The lower limit carries a sign, so it is read by ovctai; ovchti accepts digits alone.
  ovctai(std::string_view(mintext).substr(0, lmin), isint, minint, errmes);
  if (failed(errmes)) return peret("OVRINTOP", errmes), 0;
  if (!isint) return raise_internal("OVRINTOP", "E-Min Int / integer problem", errmes), 0;
  if (inrange && whole >= minint && whole <= maxint) return static_cast<std::int32_t>(whole);
  ovbas1::intarithproblem = 1;
  return 1;
}

void rtoch(float r, std::int32_t ndec, std::string& chr, std::string& errmes) {
  const std::int32_t n = static_cast<std::int32_t>(chr.size());
  chr.assign(chr.size(), ' ');
  // The length of chr on entry sets the field, so an empty chr is an error. The sum is formed in 8
  // bytes so that a huge ndec cannot overflow.
  if (static_cast<std::int64_t>(ndec) + 2 >= n) return raise_error("RTOCH ", "E-NDEC too large", errmes);
  if (ndec < 0) return raise_error("RTOCH ", "E-NDEC too small", errmes);
  // The last character of chr stays blank; the number is right-justified in the w characters
  // before it.
  const std::int32_t w = n - 1;
  if (r == 0.0f) {
    const std::string z = "0." + std::string(ndec, '0');
    chr.replace(0, w, pad("", w - z.size()) + z);
    return;
  }
  bool fixed = false;
  // Fixed notation is chosen when the digits before the point fit. With n = 8 and ndec = 2 the
  // limit is 0.95 * 10^4 = 9500; a negative number gives one place to its sign, so its limit is
  // 950. The factor 0.95 leaves room for rounding up.
  if (r > 0.0f)
    fixed = 0.95f * powi(10.0f, n - ndec - 2) > r;
  else if (r < 0.0f)
    fixed = 0.95f * powi(10.0f, n - ndec - 3) > -r;
  const std::string edit = std::string(fixed ? "(F" : "(E") + std::to_string(w) + "." +
                           std::to_string(ndec) + ")";
  std::string field;
  // A value the edit cannot show (a field of asterisks) counts as a failed write.
  if (!edit_real_text(edit, r, field) || static_cast<std::int32_t>(field.size()) != w ||
      field.find_first_not_of('*') == std::string::npos) {
    chr.replace(0, w, std::string(1, r > 0.0f ? '+' : '-') + std::string(w - 1, '*'));
    return;
  }
  chr.replace(0, w, field);
}

void kgr2dnc(float r, std::string_view formattype, std::int32_t width, std::int32_t ndecimal,
             std::int32_t nexponent, std::string& text, std::int32_t& count, std::string& errmes) {
  if (text.empty() && width > 0) text.assign(width, ' ');
  const std::int64_t n = static_cast<std::int64_t>(text.size());
  if (n < width) return raise_internal("KGR2DNC", "E-char string too small for field width", errmes);
  // The width must exceed the decimals and exponent digits by at least 3: 4 decimals and 2
  // exponent digits need a width of 9 or more.
  if (static_cast<std::int64_t>(ndecimal) + nexponent + 2 >= width)
    return raise_internal("KGR2DNC", "E-ndecimal+nexponents too big", errmes);
  const std::string type = trim(formattype);
  if (type != "F" && type != "E" && type != "D" && type != "G" && type != "EN" && type != "ES")
    return raise_internal("KGR2DNC", "E-illegal formattype", errmes);
  std::string edit = "(" + type + std::to_string(width) + "." + std::to_string(ndecimal);
  // The F edit has no exponent, so nexponent is ignored there, though it still counts in the width
  // test above.
  if (nexponent > 0 && type != "F") edit += "E" + std::to_string(nexponent);
  edit += ")";
  std::string field;
  if (!edit_real_text(edit, r, field)) {
    oviwer(1, errmes);
    return peret("KGR2DNC", errmes);
  }
  const std::size_t lead = field.find_first_not_of(' ');
  // The number is moved to the left of text, which keeps its length, so a text longer than width
  // ends in blanks and count tells where the number stops.
  const std::string body = lead == std::string::npos ? std::string() : field.substr(lead);
  text = pad(body, text.size());
  count = klsll(text);
  if (count > width) return raise_internal("KGR2DNC", "E-charstring too long", errmes);
}
