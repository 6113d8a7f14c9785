#include "parser/conditional_terms.h"

#include "messages/messages.h"
#include "messages/status.h"
#include "parser/klstack.h"
#include "parser/parser_stacks.h"
#include "parser/token_reading.h"
#include "utilities/fixed_text.h"

namespace {

const std::string& cell(std::int32_t p) { return klstack::vesk[static_cast<std::size_t>(p - 1)]; }

}  // namespace

void klrwsc(bool& same, std::int32_t& condend, std::string& errmes) {
  constexpr std::string_view me = "KLRWSC";
  using namespace klstack;
  same = false;
  condend = 0;
  if (tpvtsk < 2) return;
  const std::int32_t nr = velsk[static_cast<std::size_t>(tpvtsk - 1)];
  const std::int32_t nl = velsk[static_cast<std::size_t>(tpvtsk - 2)];
  const std::int32_t rstart = tpvesk - nr + 1, lstart = rstart - nl;
  if (nl < 1 || cell(lstart) != lengths::bcoop) return;
  // The end that matches the opening cell, conditions inside it counted.
  std::int32_t depth = 0;
  for (std::int32_t p = lstart; p < rstart && condend == 0; ++p) {
    if (cell(p) == lengths::bcoop)
      ++depth;
    else if (cell(p) == lengths::ecoop && --depth == 0)
      condend = p;
  }
  if (condend == 0) return raise_internal(me, "E-ECOND not found", errmes);
  const std::int32_t length = condend - lstart + 1;
  if (nr < length) return;
  same = true;
  for (std::int32_t k = 0; k < length && same; ++k) same = cell(lstart + k) == cell(rstart + k);
}

void klrwis(std::int32_t first, std::int32_t last, bool& found, std::string& errmes) {
  constexpr std::string_view me = "KLRWIS";
  found = false;
  if (first > last) return raise_internal(me, "E-Unexpected BCE,ECO pos", errmes);
  std::int32_t pos = first;
  while (pos <= last) {
    std::int32_t next = 0, tkint = 0, offset = 0, length = 0;
    std::string tktpe(2, ' '), tkcha(5, ' '), text(80, ' ');
    klnxpt(0, klstack::mmvesk, klstack::vesk, pos, last, next, tktpe, tkint, tkcha, offset, text,
           length, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (tktpe == "op" && trim(tkcha) == "IN") {
      found = true;
      return;
    }
    pos = next;
  }
}
