#include "parser/extra_counting.h"

#include "cmdfile/words.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "utilities/fixed_text.h"
#include "utilities/letter_case.h"

namespace {

// Set names written after "=" in the words of a SET statement: the runs of characters between
// blanks and operator characters, other than the operator words.
std::int32_t set_terms(std::string_view word) {
  std::int32_t n = 0;
  std::string run;
  auto end_run = [&]() {
    if (run.empty()) return;
    const std::string low = lower_case(run);
    if (low != "union" && low != "intersect") ++n;
    run.clear();
  };
  for (char c : word) {
    if (c == ' ' || c == '+' || c == '-' || c == '\\' || c == '(' || c == ')' || c == '=' ||
        c == ';' || c == ',')
      end_run();
    else
      run += c;
  }
  end_run();
  return n;
}

}  // namespace

void kgcexs(bool iscmdf, std::int32_t mmcmch, std::string_view cmch, std::int32_t mmcm,
            const std::vector<std::int32_t>& cmst, const std::vector<std::int32_t>& cmen,
            std::int32_t ncm, std::int32_t& nexfl, std::int32_t& nexst, std::int32_t& nexss,
            std::int32_t& nexwr, std::int32_t& nexds, std::int32_t& nexig, std::int32_t& nextr,
            std::int32_t mmdebg, std::span<const std::int32_t> debg, std::string& errmes) {
  constexpr std::string_view me = "KGCEXS";
  nexfl = nexst = nexss = nexwr = nexds = nexig = nextr = 0;
  if (!iscmdf) return;
  auto word = [&](std::int32_t i, std::int32_t k) {
    std::string w(512, ' ');
    std::int32_t next = 0;
    cmgnwc(w, i, 1, next, k, mmcmch, cmch, mmcm, cmst, cmen, errmes);
    return trim(w);
  };
  for (std::int32_t i = 1; i <= ncm; ++i) {
    if (cmst[static_cast<std::size_t>(i - 1)] < 0) continue;
    const std::string w0 = word(i, 0);
    if (failed(errmes)) return peret(me, errmes);
    if (w0 == "xfile") ++nexfl;
    else if (w0 == "xsubset") ++nexss;
    else if (w0 == "xwrite") ++nexwr;
    else if (w0 == "xdisplay") ++nexds;
    else if (w0 == "xtransfer") ++nextr;
    if (w0 != "xset") continue;
    ++nexst;
    for (std::int32_t k = 1;; ++k) {
      const std::string w = word(i, k);
      if (failed(errmes)) return peret(me, errmes);
      const std::string low = lower_case(w);
      if (w.find('=') != std::string::npos) {
        // A set made from other sets: one subset relation for each set named after "=", and
        // at least the two of an equality.
        std::int32_t terms = set_terms(w.substr(w.find('=') + 1));
        for (std::int32_t m = k + 1; w != ";"; ++m) {
          const std::string t = word(i, m);
          if (failed(errmes)) return peret(me, errmes);
          if (t == ";") break;
          terms += set_terms(t);
        }
        nexss += terms > 2 ? terms : 2;
        break;
      }
      if (w.find('-') != std::string::npos) {
        nexss += 1;
        break;
      }
      if (low.substr(0, 5) == "union" || low.substr(0, 9) == "intersect") {
        nexss += 2;
        break;
      }
      if (w == ";") break;
    }
  }
  // RaveRaz brackets are not counted here.
  nexig = nexfl + nexst + nexss + nexwr + nexds + nextr;
  // Debug option 81: report the counts of the extra statements.
  if (mmdebg >= 81 && debg.size() >= 81 && debg[80] != 0) {
    ovto2i(R"( NEXFL=%i, NEXIG=%i)", R"(\x)", nexfl, nexig, errmes);
    ovto2i(R"( NEXST=%i, NEXSS=%i)", R"(\x)", nexst, nexss, errmes);
    ovto2i(R"( NEXWR=%i, NEXDS=%i)", R"(\x)", nexwr, nexds, errmes);
    ovto1(R"( NEXTR=%i)", " ", nextr, errmes);
    if (failed(errmes)) peret(me, errmes);
  }
}
