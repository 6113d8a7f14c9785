// Set mappings written to text data files.
#include "text/set_mappings.h"

#include "messages/messages.h"
#include "text/text_common.h"

using ovtext::detail::itos;

// Writes a size line, a quoted title and then one line for each domain element, holding its value
// and a comment after "!". With wrtp "i" the value is the codomain position, with "c" the element
// name there. Values outside the codomain do not stop the write; their comment says so. The first
// line that fails ends the call, with the failure in errmes.
void wrmptx(char wrtp, std::int32_t iunit, std::string_view mapname, std::int32_t,
            std::span<const std::int32_t> values, std::int32_t offset, std::int32_t domset,
            std::int32_t codset, std::int32_t, std::span<const std::int32_t> ssz, NamesIn stnm,
            std::span<const std::int32_t> elad, std::int32_t, NamesIn stel, std::string& errmes) {
  // Set numbers are used as subscripts without a check, so domset and codset must be from 1 up to
  // the table sizes.
  auto sz = [&](std::int32_t s) { return ssz[static_cast<std::size_t>(s - 1)]; };
  auto first = [&](std::int32_t s) { return elad[static_cast<std::size_t>(s - 1)]; };
  const std::int32_t ndom = sz(domset), ncod = sz(codset);
  // A first position of 0 or less means that the set has no element names; its elements are then
  // described by number.
  const bool domnames = first(domset) > 0, codnames = first(codset) > 0;
  if (wrtp != 'i' && wrtp != 'c') return raise_internal("WRMPTX", "E-Unexpected WRTP", errmes);
  if (wrtp == 'c' && !codnames) return raise_internal("WRMPTX", "E-Unexpected CODESK for WRTP c", errmes);
  std::string title = "Mapping " + trim(mapname) + " from " + trim(stnm(domset)) + "(" + itos(ndom) + ") to " +
                      trim(stnm(codset)) + "(" + itos(ncod) + ")";
  // The cut comes before the quotes and semicolon are added, so a long title still ends properly.
  if (title.size() > 70) title.resize(70);
  auto put = [&](const std::string& line) -> bool {
    ovtext::detail::msg_line(iunit, line, errmes);
    if (failed(errmes)) {
      peret("WRMPTX", errmes);
      return false;
    }
    return true;
  };
  auto domel = [&](std::int32_t i) { return stel(first(domset) - 1 + i); };
  auto codel = [&](std::int32_t v) { return stel(first(codset) - 1 + v); };
  auto number_of = [&](std::int32_t i) { return "! Element number " + itos(i) + " of set " + trim(stnm(domset)); };
  if (!put(" " + itos(ndom) + (wrtp == 'i' ? " integer longname" : " strings length 12 longname"))) return;
  if (!put(" \"" + title + "\" ;")) return;
  const std::string range = "! %% Value not in the required range 1 to " + itos(ncod);
  for (std::int32_t i = 1; i <= ndom; ++i) {
    const std::int32_t v = values[static_cast<std::size_t>(offset + i - 1)];
    // Only a value in range may be passed to codel; any other would pick a name outside the
    // codomain set.
    const bool inrange = v >= 1 && v <= ncod;
    std::string comment;
    if (wrtp == 'i') {
      if (!inrange)
        comment = range;
      else if (codnames)
        comment = (domnames ? "! " + trim(domel(i)) : number_of(i)) + " maps to " + codel(v);
      else
        comment = (domnames ? "! " + domel(i) : number_of(i)) + " maps to element number " + itos(v) +
                  " of set " + trim(stnm(codset));
      // 118 characters after a number field of 10 make 128, the same as 113 after the name field
      // of 15 below.
      if (comment.size() > 118) comment.resize(118);
      // Numbers fill 10 places. One with 10 or more characters gets its own length plus 1, so that
      // a blank still parts it from the comment.
      std::string num = itos(v);
      if (!put(pad(num, num.size() < 10 ? 10 : num.size() + 1) + comment)) return;
    } else {
      // A value outside the codomain has no name to write: the string is left blank and the
      // comment says why.
      if (!inrange)
        comment = range;
      else
        comment = ((domnames && codnames) ? "! " + trim(domel(i)) : number_of(i)) + " maps to " + codel(v);
      if (comment.size() > 113) comment.resize(113);
      if (!put(pad(inrange ? codel(v) : std::string(), 15) + comment)) return;
    }
  }
}
