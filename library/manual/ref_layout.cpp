// Manual references laid into one or two lines, and dates in their printable form.
#include "manual/ref_layout.h"

#include <algorithm>

#include "manual/manref.h"
#include "messages/messages.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"
#include "utilities/strings.h"

namespace ovmanref {

namespace {

// A negative count becomes 0 here, because cast straight to size_t it would turn into a huge
// length for substr and the blank strings.
std::size_t blanks_count(std::int32_t n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

// Characters 1..n of a text (fewer when it is shorter).
std::string first(std::string_view s, std::int32_t n) {
  return std::string(s.substr(0, std::min(s.size(), blanks_count(n))));
}

// A second line longer than the maximum ends "...".]" at ML - 1.
void cut_to(std::string& line, std::int32_t ml) {
  if (klsll(line) <= ml) return;
  // With ml 79 the first 72 characters stay and the six of ...".] follow, giving 78; the closing
  // quote and bracket thus survive the cut.
  const std::size_t m = static_cast<std::size_t>(ml);
  line = line.substr(0, m - 7) + "...\".]";
}

}  // namespace

void ovfmtmrtts(std::string_view topicid, std::string_view sectionno, std::string_view title,
                bool writetopicid, std::int32_t reqmaxll, std::int32_t indent1,
                std::string& manrefmess1, std::int32_t& lenmanrefmess1, std::int32_t indent2,
                std::string& manrefmess2, std::int32_t& lenmanrefmess2, std::int32_t& twolines,
                std::string& errmes) {
  const std::int32_t ml = reqmaxll == 0 ? defaultmaxll : reqmaxll;
  if (ml < 48 || ml > 79) {
    std::string local;
    ovto1("OVFMTMRTTS: ReqMaxLL=%i", R"(\x)", reqmaxll, local);
    return raise_internal("OVFMTMRTTS", "E-ReqMaxLL out of allowed range", errmes);
  }
  if (manrefmess1.empty()) manrefmess1.assign(79, ' ');
  if (manrefmess2.empty()) manrefmess2.assign(79, ' ');
  twolines = 0;
  // Blanked ahead of the size check, so an error there hands back blank texts and zero lengths,
  // while a refused reqmaxll leaves the caller's texts as they were.
  manrefmess1.assign(manrefmess1.size(), ' ');
  manrefmess2.assign(manrefmess2.size(), ' ');
  lenmanrefmess1 = lenmanrefmess2 = 0;
  const std::size_t mlz = static_cast<std::size_t>(ml);
  if (manrefmess1.size() < mlz || manrefmess2.size() < mlz)
    return raise_internal("OVFMTMRTTS", "E-length of ManRefMess1/2 too small", errmes);

  const std::int32_t ls = klsll(sectionno), lt = klsll(title);
  const std::string sec = first(sectionno, ls), t = first(title, lt);
  // A section number "7.4" is printed as Section 7.4, "7" as Chapter 7.
  const std::string word = sec.find('.') != std::string::npos ? "Section" : "Chapter";
  const std::string ind1(blanks_count(indent1), ' '), ind2(blanks_count(indent2), ' ');
  const std::string p = ind1 + "[See " + word + " " + sec + " of the ORVANTA Manual, \"";
  // l1 counts indent1 and the opening quote too: with no indent and section 7.4 it is 41.
  const std::int32_t l1 = static_cast<std::int32_t>(p.size());
  const std::string c = "\".]";
  // The limit of 30 holds the 9 characters of [TopicID:, an identifier of 20 and the closing
  // bracket; a longer identifier loses the bracket.
  const std::string id = first("[TopicID:" + first(topicid, klsll(topicid)) + "]", 30);
  const std::int32_t lid = klsll(id);
  auto rest = [&](std::int32_t k) { return t.substr(std::min<std::size_t>(t.size(), blanks_count(k))); };
  // The last blank among the first min(ML - L1, lT) characters of the title.
  std::int32_t pb = 0;
  const std::int32_t look = std::min(ml - l1, lt);
  for (std::int32_t k = 1; k <= look; ++k)
    if (t[static_cast<std::size_t>(k - 1)] == ' ') pb = k;
  const bool blank = pb > 0;
  const std::int32_t i2 = static_cast<std::int32_t>(ind2.size());
  // Line 1 without its title's opening quote ("Manual," or "Manual").
  std::string p_open = p;
  p_open.back() = ' ';

  std::string line1, line2;
  bool second = true;
  if (writetopicid) {
    if (l1 + lt + 3 + lid <= ml) {
      line1 = p + t + c + id;
      second = false;
    } else if (l1 + lt + 3 <= ml) {
      line1 = p + t + c;
      line2 = ind1 + id;
    } else if (blank && i2 + (lt - pb) + 3 + lid <= ml) {
      line1 = p + first(t, pb - 1);
      line2 = ind2 + rest(pb) + c + id;
    } else if (blank && i2 + (l1 + lt - ml) + 3 + lid <= ml) {
      line1 = p + first(t, ml - l1);
      line2 = ind2 + rest(ml - l1) + c + id;
    } else if (blank) {
      line1 = p + first(t, pb - 1);
      line2 = ind2 + rest(pb) + c;
      cut_to(line2, ml);
    } else if (i2 + 1 + lt + 3 + lid <= ml) {
      line1 = p_open;
      line2 = ind2 + "\"" + t + c + id;
    } else {
      line1 = p_open;
      line2 = ind2 + "\"" + t + c;
      cut_to(line2, ml);
    }
  } else {
    if (l1 + lt + 3 <= ml) {
      line1 = p + t + c;
      second = false;
    } else if (blank) {
      line1 = p + first(t, pb - 1);
      line2 = ind2 + rest(pb) + c;
      cut_to(line2, ml);
    } else {
      line1 = p.substr(0, p.size() - 3) + "   ";
      line2 = ind2 + "\"" + t + c;
      cut_to(line2, ml);
    }
  }
  manrefmess1 = pad(line1, manrefmess1.size());
  manrefmess2 = pad(line2, manrefmess2.size());
  if (second) twolines = 1;
  lenmanrefmess1 = klsll(manrefmess1);
  lenmanrefmess2 = klsll(manrefmess2);
  if (lenmanrefmess1 > ml || lenmanrefmess2 > ml) {
    std::string local;
    ovto1(R"(lenManRefMess1=%i\nManRefMess1=%t)", manrefmess1, lenmanrefmess1, local);
    ovto1(R"(lenManRefMess2=%i\nManRefMess2=%t)", manrefmess2, lenmanrefmess2, local);
    return raise_internal("OVFMTMRTTS", "E-lenManReffMess1/2 too big, something went wrong",
                          errmes);
  }
}

bool ovmrcdps_accepts(std::int32_t dateint) {
  if (dateint < 10000000 || dateint > 99999999) return false;
  // For 20180723 the division gives 201807 and the remainder 7; the day is not tested.
  const std::int32_t month = dateint / 100 % 100;
  return month >= 1 && month <= 12;
}

void ovmrcdps(std::int32_t dateint, std::string& pstring, std::int32_t& length,
              std::string& errmes) {
  if (pstring.empty()) pstring.assign(static_cast<std::size_t>(mmlenpstring), ' ');
  pstring.assign(pstring.size(), ' ');
  // The longest form, such as 23 September 2018, takes 17 characters.
  if (pstring.size() <= 16) {
    std::string local;
    ovto("  Date string not long enough", local);
    return raise_internal("OVMRCDPS", "E-Length PString must be at least MMLenPString", errmes);
  }
  std::string digits;
  std::int32_t count = 0;
  ovpitc(dateint, digits, count, errmes);
  if (failed(errmes)) return peret("OVMRCDPS", errmes);
  // The fixed positions used below hold only for eight digits: year at 0, month at 4, day at 6.
  if (count != 8) return raise_internal("OVMRCDPS", "E-DateInt must be exactly 8 digits", errmes);
  static constexpr std::string_view months[12] = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  const std::string mm = digits.substr(4, 2);
  std::size_t m = 0;
  for (std::size_t k = 0; k < 12; ++k) {
    const std::string code = (k < 9 ? "0" : "") + std::to_string(k + 1);
    if (mm == code) m = k + 1;
  }
  if (m == 0)
    return raise_internal("OVMRCDPS", "E-Month identifier must be one of 01,...,12", errmes);
  // 20180723 becomes 23 July 2018, with length 12.
  pstring = pad(digits.substr(6, 2) + " " + std::string(months[m - 1]) + " " + digits.substr(0, 4),
                pstring.size());
  length = klsll(pstring);
}

}  // namespace ovmanref
