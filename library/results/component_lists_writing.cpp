/*
 * Writes and reads back a pair of records: how many components each variable has listed, and one
 * flat list of the component numbers. wrptr checks the sizes, then writes either two header arrays
 * or one header record with two blocks, as the two-character type says. rptrd takes the same two
 * paths in reverse, then walks the list by the counts, since the list has no separators and only
 * the counts tell where a variable's entries start. Both report through errmes and stop at the
 * first failure.
 */
#include "results/component_lists_writing.h"

#include <algorithm>
#include <vector>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "results/header_records.h"
#include "utilities/fixed_text.h"

// At least one variable is required, but the list may be empty. The size tests come before the
// first write, so a refusal by them puts nothing on the file.
void wrptr(std::int32_t iunit, std::string_view header, std::string_view wtype,
           std::string_view longname, std::int32_t numcvc, std::int32_t dimcvc,
           std::span<const std::int32_t> counts, std::int32_t listlen, std::int32_t dimlist,
           std::span<const std::int32_t> list, std::string& errmes) {
  constexpr std::string_view me = "WRPTR";
  std::int32_t mmrlch = 0, mmrli = 0;
  const std::string wt = pad(wtype, 2).substr(0, 2);
  wtblocks(me, wt, mmrlch, mmrli, errmes);
  if (failed(errmes)) return;
  tstlei(listlen, dimlist, "E 1 110", errmes);
  if (!failed(errmes)) tstlei(1, numcvc, "E 1 120", errmes);
  if (!failed(errmes)) tstlei(numcvc, dimcvc, "E 1 130", errmes);
  if (failed(errmes)) return peret(me, errmes);
  // The spans must hold what the declared sizes promise.
  if (counts.size() < static_cast<std::size_t>(numcvc) || list.size() < static_cast<std::size_t>(listlen))
    return raise_internal(me, "E-Array smaller than its dimension", errmes);
  const std::string head = pad(header, 4).substr(0, 4);
  // Header ABCD gives ABCL for the list.
  const std::string listhead = head.substr(0, 3) + "L";
  // Only the used parts go to the writers; an empty list still needs one element to point at.
  const std::int32_t one[1] = {0};
  const auto used = listlen > 0 ? list.first(static_cast<std::size_t>(listlen)) : std::span<const std::int32_t>(one);
  // The declared size is never 0, while listlen, passed beside it, still says that no entries are
  // used.
  const std::int32_t ldim = std::max(listlen, 1);
  counts = counts.first(static_cast<std::size_t>(numcvc));
  if (wt == "ha") {
    putim(iunit, head, counts, numcvc, 1, numcvc, 1, pad(longname, 70).substr(0, 70), errmes);
    if (failed(errmes)) return peret(me, errmes);
    // A counts header already ending in L would equal its list header, and a search by name could
    // not tell the two arrays apart.
    if (listhead == head) return raise_internal(me, "E-Headers must not agree", errmes);
    putim(iunit, listhead, used, ldim, 1, listlen, 1,
          pad("LIST for " + std::string(longname), 70).substr(0, 70), errmes);
    if (failed(errmes)) return peret(me, errmes);
    return;
  }
  // This form has a single header record; the list block has no name of its own and is reached
  // only by reading past the counts block.
  put4bhead(iunit, head, errmes);
  if (!failed(errmes)) wr1i1b(iunit, numcvc, counts, 1, numcvc, mmrli, ovresults::kLead, errmes);
  if (!failed(errmes)) wr1i1b(iunit, ldim, used, 1, listlen, mmrli, ovresults::kLead, errmes);
  if (failed(errmes)) return peret(me, errmes);
}

void rptrd(std::int32_t iunit, std::string_view header, bool wtgiven, std::string_view wtype,
           std::int32_t n, std::span<const std::int32_t> ncp, std::span<std::int32_t> counts,
           std::int32_t& listlen, std::int32_t dimlist, std::string_view dimname,
           std::span<std::int32_t> list, std::string& errmes) {
  constexpr std::string_view me = "RPTRD";
  // Set before the first test, so an early failure leaves the caller a length of 0.
  listlen = 0;
  tstlei(1, n, "E 1 110", errmes);
  if (failed(errmes)) return peret(me, errmes);
  // The list span must hold dimlist entries, because dimlist is the limit handed to the readers.
  if (ncp.size() < static_cast<std::size_t>(n) || counts.size() < static_cast<std::size_t>(n) ||
      list.size() < static_cast<std::size_t>(std::max(dimlist, 0)))
    return raise_internal(me, "E-Array smaller than its dimension", errmes);
  std::string wt = wtgiven ? pad(wtype, 2).substr(0, 2) : std::string(2, ' ');
  if (!wtgiven) {
    ovflwt("rd", iunit, wt, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  const std::string head = pad(header, 4).substr(0, 4);
  const std::string listhead = head.substr(0, 3) + "L";
  std::string buf(4, ' ');
  posfil(iunit, head, buf, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (wt == "ha") {
    // Back onto the header record just found, so that the reader takes it next and does not
    // search on through records of other forms that a work file holds beside the lists.
    ovbsp(iunit, 1, errmes);
    if (failed(errmes)) return peret(me, errmes);
    std::string ln(70, ' ');
    getimc(iunit, head, counts, n, 1, n, 1, ln, errmes);
    if (failed(errmes)) return peret(me, errmes);
    std::int32_t rows = 0, cols = 0;
    getivn(iunit, listhead, list, dimlist, 1, rows, cols, ln, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // An empty list may come back with any column count.
    if (cols != 1 && rows > 0) return raise_internal(me, "E-Expect NCREAD=1", errmes);
    listlen = rows;
  } else if (wt == "4b") {
    std::string leadbuf(4, ' ');
    std::int32_t ntot = 0;
    // The blocks follow the header record directly and are read in the order wrptr writes them.
    r1i1bd(iunit, n, "N", counts, 1, ntot, ovresults::kLead, leadbuf, errmes);
    if (!failed(errmes)) tsteqi(ntot, n, "E 2 150", errmes);
    if (!failed(errmes)) r1i1bd(iunit, dimlist, dimname, list, 1, listlen, ovresults::kLead, leadbuf, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (leadbuf != "    ") return raise_internal(me, "E-FILPB/TFILPB problem", errmes);
  } else {
    return raise_internal(me, "E-Unexpected ReadType:" + wt, errmes);
  }
  tstlei(listlen, dimlist, "E 3 160", errmes);
  if (failed(errmes)) return peret(me, errmes);
  for (std::int32_t i = 0; i < n; ++i) {
    tstlei(0, counts[i], "E 2 210", errmes);
    if (!failed(errmes)) tstlei(counts[i], ncp[i], "E 2 220", errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  // pos counts the entries used by earlier variables. With ncp 3, 4, 5 and counts 2, 4, 1 the list
  // has 3 entries: variable 1 takes two, variable 2 is complete and takes none, variable 3 takes
  // the last.
  std::int64_t pos = 0;
  std::string warning;
  std::vector<char> seen;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t c = counts[i];
    if (c <= 0 || c >= ncp[i]) continue;
    // The sum is formed in 64 bits and capped, so the cast cannot wrap; the test must precede the
    // reads of list below.
    tstlei(static_cast<std::int32_t>(std::min<std::int64_t>(pos + c, INT32_MAX)), listlen, "E 4 230", errmes);
    if (failed(errmes)) return peret(me, errmes);
    // Component numbers start at 1, hence the extra slot. The range tests must come before seen is
    // indexed.
    seen.assign(static_cast<std::size_t>(ncp[i]) + 1, 0);
    for (std::int32_t j = 1; j <= c; ++j) {
      const std::int32_t e = list[pos + j - 1];
      tstlei(1, e, "E 2 230", errmes);
      if (!failed(errmes)) tstlei(e, ncp[i], "E 2 240", errmes);
      if (failed(errmes)) return peret(me, errmes);
      // A repeated entry would leave a listed component out while the count claims it.
      if (seen[e]) return raise_error(me, "E-Duplicate components in list", errmes);
      seen[e] = 1;
    }
    // Equal neighbours were refused above, so only a descent such as 3, 2 is reported here. Errors
    // from printing go to the local e and do not reach the caller.
    for (std::int32_t j = 1; j < c; ++j) {
      const std::int32_t n3 = list[pos + j - 1], n4 = list[pos + j];
      if (n3 < n4) continue;
      std::string e;
      ovto1(R"(\n \%\%WARNING IN %t)", "RPTRD ", 0, e);
      ovto1(R"( Components in list for variable number  %i)", " ", i + 1, e);
      ovto(R"( are not in strictly increasing order.)", e);
      ovto1(R"( When J= %i)", " ", j, e);
      ovto2i(R"( N3= %i and N4= %i\n)", R"(\x)", n3, n4, e);
      ovwrn("in", 1);
      // Held back until the last check has passed, so that a real error is not replaced by the
      // warning.
      warning = "W-Components not in increasing order";
    }
    pos += c;
  }
  // Entries left over mean that the counts and the list do not belong together.
  tsteqi(static_cast<std::int32_t>(pos), listlen, "E 4 240", errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (!warning.empty()) errmes = warning;
}
