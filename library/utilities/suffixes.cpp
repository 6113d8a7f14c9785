// The one table of default file suffixes, searched in order by codeword.
#include "utilities/suffixes.h"

#include <array>
#include <utility>

#include "messages/messages.h"
#include "utilities/fixed_text.h"

namespace {

// The row count is part of the type: a count above the rows given would add empty pairs, and an
// empty codeword would then match one. Every suffix is four characters with its dot, which the
// fixed suflen relies on.
constexpr std::array<std::pair<std::string_view, std::string_view>, 46> suffix_table{{
    {"sln", ".sl4"}, {"eq", ".eq4"},   {"env", ".en4"}, {"lu", ".lu4"},  {"rhs", ".rh4"},
    {"lhs", ".lh4"}, {"sbt", ".sbt"},  {"stp", ".st4"}, {"smd", ".d4t"}, {"vespil_print", ".vp5"},
    {"cpp", ".cpp"}, {"cdc", ".klc"},  {"cds", ".kl7"}, {"csw", ".kl8"}, {"cmw", ".klm"},
    {"axs", ".axs"}, {"axt", ".axt"},  {"dvs", ".dvs"}, {"dvt", ".dvt"}, {"exs", ".exs"},
    {"log", ".log"}, {"kal", ".kal"},  {"inf", ".inf"}, {"rec", ".klr"}, {"inr", ".kl0"},
    {"kll", ".klt"}, {"elt", ".kle"},  {"cve", ".kl5"}, {"cnw", ".kl3"}, {"bcv", ".bcv"},
    {"cwk", ".cwk"}, {"swk", ".swk"},  {"pwk", ".pwk"}, {"ewk", ".ewk"}, {"uwk", ".uwk"},
    {"dwk", ".dwk"}, {"iwk", ".iwk"},  {"xac", ".xac"}, {"ud3", ".ud3"}, {"ud4", ".ud4"},
    {"ud5", ".ud5"}, {"ud6", ".ud6"},  {"ud7", ".ud7"}, {"ud8", ".ud8"}, {"ud9", ".ud9"},
    {"inx", ".inx"},
}};

}  // namespace

// The match is exact and case-sensitive once codeword is trimmed. An unknown codeword raises an
// error and leaves suffix as it came, with suflen already 4.
void ovsuf(std::string_view codeword, std::string& suffix, std::int32_t& suflen,
           std::string& errmes) {
  suflen = 4;
  const std::string key = trim(codeword);
  for (const auto& [word, suf] : suffix_table) {
    if (key == word) {
      // A suffix of 6 blanks on entry gets ".sl4" and two blanks for "sln"; an empty one gets just
      // ".sl4".
      suffix = suffix.empty() ? std::string(suf) : pad(suf, suffix.size());
      return;
    }
  }
  raise_error("OVSUF", "E-Unknown codeword", errmes);
}
