// The subtotals and the cumulative results go to the Solution file in groups of entries, so that
// no more than 999 group headers are ever needed.
#include "multistep/cumulative_results.h"

#include <algorithm>
#include <new>
#include <vector>

#include "cmdfile/kgdebg.h"
#include "cmdfile/solution_method.h"
#include "headerarray/counted_runs.h"
#include "headerarray/ha_internal.h"
#include "headerarray/matrix_writing.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "results/cnd_workfile.h"
#include "results/component_lists_writing.h"
#include "results/header_records.h"
#include "results/run_state.h"
#include "results/write_types.h"
#include "tables/memory_workfiles.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "utilities/closing.h"
#include "utilities/component_lists.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

namespace {

// Writes the cumulative results to the Solution file: one entry per subtotal, further entries for
// the multi-step calculations when ssl asks for them, then the final cumulative solution. kgcmst
// first turns the CND Work file's list into flags that mark the retained components. Its loop then
// builds an entry from values, description, component counts and shock list, with the subtotals
// coming from two sequential units read in step. In header-array form the entries gather in column
// buffers that are flushed as a numbered group of three arrays; in "4b" form an entry goes out at
// once as plain records.
constexpr std::string_view kMe = "KGCMST";
// The records written here start with these four characters, and read_ints and read_text take four
// characters off the front before the data, so the width must stay the same on both sides.
const std::string kBlank4 = "    ";

// Allocates at least one element even for a zero or negative n, so the buffer has a valid first
// element and a nonzero dimension to pass on. Old contents are replaced by zeros. When memory runs
// out it names the array, sets errmes and returns false.
template <class T>
bool obtain(std::vector<T>& v, std::int64_t n, std::string_view name, std::string& errmes) {
  try {
    v.assign(static_cast<std::size_t>(std::max<std::int64_t>(n, 1)), T{});
  } catch (const std::bad_alloc&) {
    // The message gets its own status, so errmes is left for ovaerr to set.
    quiet_status q;
    ovto1(R"(\n [Allocate failed at %t])", name, 0, q);
    ovaerr(5014, errmes);
    return false;
  }
  return true;
}

// Puts the blank lead and the integers into one record; true means that it was written.
bool write_ints(std::int32_t unit, std::initializer_list<std::int32_t> ints, std::string& errmes) {
  platform::RecordWriter w;
  w.put_text(kBlank4);
  for (std::int32_t i : ints) w.put_i32(i);
  return hadetail::write_rec(unit, w, errmes) == 0;
}

// The first failing step stops the chain through ios, so into may be partly filled when false is
// returned. The failure is reported here, and callers only have to add their traceback.
bool read_ints(std::int32_t unit, std::int32_t n, std::int32_t* into, std::string& errmes) {
  hadetail::Rec rec;
  int ios = hadetail::read_rec(unit, rec);
  std::string lead;
  if (ios == 0) ios = rec.rd.get_text(lead, 4);
  for (std::int32_t k = 0; ios == 0 && k < n; ++k) ios = rec.rd.get_i32(into[k]);
  if (ios != 0) {
    hadetail::report_read(unit, ios, errmes);
    return false;
  }
  return true;
}

bool read_text(std::int32_t unit, std::size_t n, std::string& into, std::string& errmes) {
  hadetail::Rec rec;
  int ios = hadetail::read_rec(unit, rec);
  std::string lead;
  if (ios == 0) ios = rec.rd.get_text(lead, 4);
  if (ios == 0) ios = rec.rd.get_text(into, n);
  if (ios != 0) {
    hadetail::report_read(unit, ios, errmes);
    return false;
  }
  return true;
}

// Pads with zeros on the left: 7 gives "007" and 42 gives "042". The min keeps the unsigned
// subtraction from wrapping when the number has more than three digits; such a number comes back
// unpadded.
std::string three_digits(std::int32_t g) {
  std::string s = std::to_string(g);
  return std::string(3 - std::min<std::size_t>(3, s.size()), '0') + s;
}

// Both ends are included, so 1 and 5 give "for subtotal numbers 1 to 5", while a group of one
// entry gets the singular form.
std::string range_text(std::int32_t first, std::int32_t last) {
  if (first == last) return "for subtotal number " + std::to_string(first);
  return "for subtotal numbers " + std::to_string(first) + " to " + std::to_string(last);
}

// The result has exactly 70 characters, padded or cut.
std::string cut70(const std::string& s) { return pad(s, 70).substr(0, 70); }

}  // namespace

// A failure returns at once with errmes set, and what went to slun before it stays there. The
// units ensun and sbtun must hold the subtotals in ascending number order, because they are
// rewound once and then read straight through. tcndr must equal the number of retained components,
// since it sizes the value columns and pick tests against it.
void kgcmst(std::int32_t slun, char ssl, std::int32_t nmstsl, std::int32_t /*autoacc*/,
            std::int32_t /*nsubint*/, std::int32_t numbvc, std::span<const std::int32_t> bvcncp,
            std::int32_t dimsim, std::int32_t /*mmnvc*/, std::int32_t numvc,
            const TableArray<std::string>& vcstat, std::int32_t numcvc, std::int32_t tcndr,
            bool sbtop, std::int32_t sbtun, bool ensop, std::int32_t ensun,
            std::span<const std::int32_t> shcomp, std::string& errmes) {
  using namespace dvinc5;
  std::int32_t mmrlr = 0;
  ovbnf1("mmrlr", mmrlr, errmes);
  if (failed(errmes)) return peret(kMe, errmes);
  std::int32_t extra = 0;
  if (ssl == 'l') {
    extra = 1;
  } else if (ssl == 'a') {
    extra = nmstsl;
  } else if (ssl != 'n') {
    return raise_error(kMe, "E-Unexpected SSL: " + std::string(1, ssl), errmes);
  }
  // With 4 subtotals and 3 calculations, "n" gives 4 entries, "l" gives 5 and "a" gives 7. The
  // subtotals come first in this numbering.
  const std::int32_t nwrite = NSUBTO + extra;
  const bool ha = trim(ovbas1::programslfilewritetype) != "4b";
  std::vector<float> thissol, solval, simrw;
  std::vector<std::int32_t> sbcomp, comparray, listarray, numinlist, cmpwk3, cmpwk1, cvcount,
      cndcounts, cndlist;
  std::vector<std::string> descs;
  if (nwrite >= 1 && !obtain(thissol, MBNCOL, "ThisSubtotalSol", errmes)) return peretm(kMe, errmes);
  if (NSUBTO >= 1) {
    if (!ensop) return raise_internal(kMe, "E-Expect ENSOP to be true", errmes);
    ovrew(ensun, errmes);
    if (failed(errmes)) return peret(kMe, errmes);
  }
  std::int32_t g = 1;
  if (ha) {
    // Entries per group, rounded up so that the groups fit in 999: 999 entries give g = 1, while
    // 1000 give g = 2 and thus 500 groups. The max covers nwrite = 0.
    g = std::max(nwrite - 1, 0) / 999 + 1;
    // Debug option 172: at least two groups of subtotal results.
    if (kgdebg::DEBG(172) != 0) g = std::max(g, 2);
  }
  // Starting room for one entry's shock list. The group's lists are packed into g times this
  // length, which the loop enlarges if it proves too short.
  const std::int32_t mmlist = std::max(MMLIST, std::max(TSHLST, 1));
  // The products are formed in 64 bits. Outside header-array form g stays 1, so a single value
  // column serves one entry after another.
  if (!obtain(sbcomp, numbvc, "sbcomp", errmes) ||
      !obtain(solval, static_cast<std::int64_t>(std::max(tcndr, 1)) * g, "SolValArray", errmes) ||
      !obtain(comparray, static_cast<std::int64_t>(std::max(numbvc, 1)) * g, "CompArray", errmes) ||
      !obtain(listarray, static_cast<std::int64_t>(g) * mmlist, "ListArray", errmes) ||
      !obtain(numinlist, nwrite, "NumberInListArray", errmes) ||
      !obtain(cmpwk3, MBNCOL, "cmpwk3", errmes) || !obtain(cmpwk1, MMCOMP, "cmpwk1", errmes) ||
      !obtain(cvcount, numcvc, "sbcomp", errmes) ||
      (!ha && !obtain(simrw, std::max(dimsim, tcndr), "simrwLocal", errmes)))
    return peretm(kMe, errmes);
  try {
    descs.assign(static_cast<std::size_t>(std::max(nwrite, 1)), std::string(77, ' '));
  } catch (const std::bad_alloc&) {
    quiet_status q;
    ovto1(R"(\n [Allocate failed at %t])", "SubtotalDescArray", 0, q);
    ovaerr(5014, errmes);
    return peretm(kMe, errmes);
  }

  // The cumulatively-retained components, one flag per results-vector component.
  {
    std::int32_t u = 0;
    std::string desc = "CNDWKU";
    ovuni2("new", u, desc, errmes);
    if (failed(errmes)) return peret(kMe, errmes);
    std::int32_t opened = 0;
    opflpn(u, trim(kgmemwf::cndwkfil), "old", "header", opened, errmes);
    if (failed(errmes)) return peret(kMe, errmes);
    if (!opened) {
      // The unit is given back under a separate status, so that the error raised next is the one
      // the caller sees.
      quiet_status q;
      ovunit("end", u, q);
      return raise_error(kMe, "E-Unable to open CND Work file", errmes);
    }
    if (!obtain(cndcounts, numbvc, "cndcmp", errmes) ||
        !obtain(cndlist, std::max(TCNLST, 1), "cndcmp", errmes))
      return peretm(kMe, errmes);
    std::int32_t len = 0;
    // Reads the number of retained components per variable and the list of those components. The
    // length found must agree with TCNLST, which sized cndlist.
    rptrd(u, "CMND", true, "ha", numbvc, bvcncp, cndcounts, len, std::max(TCNLST, 1), "DCNDLST",
          cndlist, errmes);
    if (failed(errmes)) return peret(kMe, errmes);
    if (len != TCNLST) return raise_internal(kMe, "E-TCNLST problem", errmes);
    clseq(u, "keep", errmes);
    if (failed(errmes)) return peret(kMe, errmes);
    ovunit("end", u, errmes);
    if (failed(errmes)) return peret(kMe, errmes);
    std::int32_t nentries = 0, nones = 0, largest = 0;
    // The work array for sbset must hold the variable with the most components, so it is allocated
    // again if that exceeds MMCOMP.
    for (std::int32_t i = 0; i < numbvc; ++i) largest = std::max(largest, bvcncp[static_cast<std::size_t>(i)]);
    if (!obtain(cmpwk1, std::max(MMCOMP, largest), "cmpwk1", errmes)) return peretm(kMe, errmes);
    const std::int32_t none[1] = {0};
    // Turns the counts and the list into cmpwk3, where the value 1 marks a retained position of
    // the results vector. pick depends on these flags, so this must come before the loop over the
    // entries.
    sbset(numbvc, bvcncp, bvcncp, 1, 1, none, cndcounts, std::max(TCNLST, 1), cndlist, MBNCOL,
          std::max(MMCOMP, largest), cmpwk3, nentries, nones, cmpwk1, errmes);
    if (failed(errmes)) return peret(kMe, errmes);
  }

  // Picks the retained values of a column into the entry's value column.
  auto pick = [&](std::span<const float> col, float* into) {
    // All flagged positions are counted but no more than tcndr values are stored, so a
    // disagreement ends in the tsteqi error and not in a write past the column. Flags 1, 0, 1 over
    // the values 5, 6, 7 store 5 and 7.
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < TBCOL; ++i)
      if (cmpwk3[static_cast<std::size_t>(i)] == 1) {
        if (n < tcndr) into[n] = col[static_cast<std::size_t>(i)];
        ++n;
      }
    tsteqi(n, tcndr, "E 1 110", errmes);
    if (failed(errmes)) return false;
    return true;
  };
  // The condensed-system counts spread over the results vector (0 for backsolved variables).
  auto spread = [&](std::span<const std::int32_t> counts, std::int32_t* into) {
    // b moves on for variables of status "c" and "b", c for "c" alone; other variables take no
    // place. Statuses c, b, c with the counts 3, 2 give 3, 0, 2. A count missing at the end is
    // taken as 0.
    std::int32_t b = 0, c = 0;
    for (std::int32_t v = 1; v <= numvc && b < numbvc; ++v) {
      const std::string s = pad(vcstat(v), 1).substr(0, 1);
      if (s == "c") {
        into[b++] = c < static_cast<std::int32_t>(counts.size()) ? counts[static_cast<std::size_t>(c)] : 0;
        ++c;
      } else if (s == "b") {
        into[b++] = 0;
      }
    }
  };

  // State of the group being filled: its entries so far, the groups already written, the used
  // length of the packed lists and the number of its first entry.
  std::int32_t ingroup = 0, group = 0, listused = 0, groupfirst = 1;
  bool firstsbt = true;
  std::vector<std::int32_t> shlst(static_cast<std::size_t>(std::max(TSHLST, 1)), 0);
  for (std::int32_t i = 1; i <= TSHLST; ++i) shlst[static_cast<std::size_t>(i - 1)] = SHLST(i);
  for (std::int32_t k = 1; k <= nwrite; ++k) {
    std::string desc(77, ' ');
    std::int32_t listlen = 0;
    const std::int32_t* list = nullptr;
    // Declared outside the branches because list points into it until the entry has been written.
    std::vector<std::int32_t> sblist;
    // Column of the current entry in solval. ingroup stays 0 in "4b" form, so there the same
    // column is overwritten each time.
    float* values = solval.data() + static_cast<std::size_t>(ingroup) * static_cast<std::size_t>(std::max(tcndr, 1));
    if (k <= NSUBTO) {
      std::int32_t no = 0;
      // The stored number must equal k, which catches a unit that is out of step before its values
      // are used.
      if (!read_ints(ensun, 1, &no, errmes)) return peretm(kMe, errmes);
      if (no != k) return raise_internal(kMe, "E-Unexepcted SubtNoRead (ENSUN)", errmes);
      std::int32_t n = 0;
      std::string leadbuf(4, ' ');
      r1r1bd(ensun, MBNCOL, "MBNCOL", thissol, 1, n, kBlank4, leadbuf, errmes);
      if (failed(errmes)) return peret(kMe, errmes);
      if (n != TBCOL) return raise_internal(kMe, "E-TBCOL problem after R1R1BD", errmes);
      if (!pick(thissol, values)) return peretm(kMe, errmes);
      if (!sbtop) return raise_internal(kMe, "E - Subtotal unit not open", errmes);
      // Rewound just before the first subtotal. Rewinding again would bring back subtotal 1 and
      // fail the number test for k = 2.
      if (firstsbt) {
        ovrew(sbtun, errmes);
        if (failed(errmes)) return peret(kMe, errmes);
        firstsbt = false;
      }
      std::int32_t got = 0;
      if (!read_ints(sbtun, 1, &got, errmes)) return peretm(kMe, errmes);
      tsteqi(got, k, "E 2 450", errmes);
      if (failed(errmes)) return peretm(kMe, errmes);
      // The records of a subtotal are read in a fixed order: number, description, list length,
      // counts, list.
      if (!read_text(sbtun, 77, desc, errmes)) return peretm(kMe, errmes);
      std::int32_t tsubli = 0;
      if (!read_ints(sbtun, 1, &tsubli, errmes)) return peretm(kMe, errmes);
      std::string lead(4, ' ');
      rd1i1b(sbtun, std::max(numcvc, 1), cvcount, 1, n, kBlank4, lead, errmes);
      if (failed(errmes)) return peret(kMe, errmes);
      tsteqi(n, numcvc, "E 2 460", errmes);
      if (failed(errmes)) return peretm(kMe, errmes);
      // An empty list still gets a buffer of one element; listlen stays 0, so that element is not
      // written as data.
      if (!obtain(sblist, tsubli, "ListArray", errmes)) return peretm(kMe, errmes);
      rd1i1b(sbtun, static_cast<std::int32_t>(sblist.size()), sblist, 1, n, kBlank4, lead, errmes);
      if (failed(errmes)) return peret(kMe, errmes);
      tsteqi(n, tsubli, "E 2 470", errmes);
      if (failed(errmes)) return peretm(kMe, errmes);
      // The module's current subtotal list is replaced as well. It receives a copy, because sblist
      // remains the source for the writing below.
      TSUBLI = tsubli;
      SBLIST.adopt(std::vector<std::int32_t>(sblist), {static_cast<std::int64_t>(sblist.size())});
      listlen = tsubli;
      list = sblist.data();
      spread(cvcount, sbcomp.data());
    } else {
      // With "a" the calculations follow the subtotals, so for NSUBTO = 4 the entry k = 6 is
      // calculation 2. With "l" it is the last calculation.
      const std::int32_t calc = ssl == 'a' ? k - NSUBTO : nmstsl;
      std::vector<float> col(static_cast<std::size_t>(std::max(MBNCOL, 1)), 0.0f);
      if (kgmemwf::USEMSTSOLWK) {
        readpartmstsol(1, calc, MBNCOL, col, errmes);
        if (failed(errmes)) return peret(kMe, errmes);
      } else {
        for (std::int32_t i = 1; i <= TBCOL; ++i) col[static_cast<std::size_t>(i - 1)] = MSTSOL(i, 1, calc);
      }
      if (!pick(col, values)) return peretm(kMe, errmes);
      std::string steps;
      std::int32_t nch = 0;
      ovpitc(mstsl[static_cast<std::size_t>(calc - 1)], steps, nch, errmes);
      if (failed(errmes)) return peret(kMe, errmes);
      desc = pad("Results from the " + steps.substr(0, static_cast<std::size_t>(nch)) + "-step solution", 77);
      listlen = TSHLST;
      list = shlst.data();
      spread(shcomp, sbcomp.data());
    }
    descs[static_cast<std::size_t>(k - 1)] = desc;
    numinlist[static_cast<std::size_t>(k - 1)] = listlen;
    if (ha) {
      std::copy(sbcomp.begin(), sbcomp.begin() + numbvc,
                comparray.begin() + static_cast<std::ptrdiff_t>(ingroup) * std::max(numbvc, 1));
      // The lists lie end to end without padding: lists of 3 and 5 numbers start at offsets 0 and
      // 3 and leave listused at 8. Their lengths are kept in numinlist, without which they could
      // not be told apart.
      if (listused + listlen > static_cast<std::int32_t>(listarray.size()))
        listarray.resize(static_cast<std::size_t>(listused + listlen));
      std::copy(list, list + listlen, listarray.begin() + listused);
      listused += listlen;
      ++ingroup;
      // The last group may be short, so ingroup and not g is passed as the number of columns in
      // use. With 1001 entries and g = 2 the last group holds one.
      if (ingroup == g || k == nwrite) {
        ++group;
        if (group > 999) {
          oviwer(1, errmes);
          return peret(kMe, errmes);
        }
        // The sizes that describe the whole set of groups are written once, ahead of the first
        // group.
        if (group == 1) {
          const std::int32_t ns1a[1] = {g}, stls[2] = {nwrite, tcndr};
          putiv(slun, "NS1A", ns1a, 1, 1, 1, 1,
                cut70("Number of subtotals in all dddS arrays (may be fewer in the last one)"), errmes);
          if (failed(errmes)) return peret(kMe, errmes);
          putiv(slun, "STLS", stls, 2, 1, 2, 1,
                cut70("Number of subtotals and total number of cum-retained endog components "), errmes);
          if (failed(errmes)) return peret(kMe, errmes);
        }
        const std::string ddd = three_digits(group), range = range_text(groupfirst, k);
        putim(slun, ddd + "C", comparray, std::max(numbvc, 1), g, numbvc, ingroup,
              cut70("COMP arrays " + range), errmes);
        if (failed(errmes)) return peret(kMe, errmes);
        putiv(slun, ddd + "L", listarray, static_cast<std::int32_t>(listarray.size()), 1, listused, 1,
              cut70("LIST arrays " + range), errmes);
        if (failed(errmes)) return peret(kMe, errmes);
        putrm(slun, ddd + "S", solval, std::max(tcndr, 1), g, tcndr, ingroup,
              cut70("Results " + range + " (cum-retained endog comps only)"), errmes);
        if (failed(errmes)) return peret(kMe, errmes);
        // The buffers are not cleared; the next group overwrites them from the first column, and
        // these counters limit what is written.
        ingroup = 0;
        listused = 0;
        groupfirst = k + 1;
      }
    } else {
      if (k == 1) {
        put4bhead(slun, "STLS", errmes);
        if (failed(errmes)) return peret(kMe, errmes);
        if (!write_ints(slun, {nwrite}, errmes) || !write_ints(slun, {tcndr}, errmes))
          return peretm(kMe, errmes);
      }
      if (!write_ints(slun, {0, k}, errmes)) return peretm(kMe, errmes);
      platform::RecordWriter w;
      w.put_text(kBlank4);
      w.put_text(desc, 77);
      if (hadetail::write_rec(slun, w, errmes) != 0) return peretm(kMe, errmes);
      wr1i1b(slun, std::max(numbvc, 1), sbcomp, 1, numbvc, mmrlr, kBlank4, errmes);
      if (failed(errmes)) return peret(kMe, errmes);
      std::vector<std::int32_t> l(list, list + listlen);
      // The buffer must not be empty, but the count passed to the writer is still listlen, here 0.
      if (l.empty()) l.push_back(0);
      wr1i1b(slun, static_cast<std::int32_t>(l.size()), l, 1, listlen, mmrlr, kBlank4, errmes);
      if (failed(errmes)) return peret(kMe, errmes);
      std::copy(values, values + tcndr, simrw.begin());
      wr1r1b(slun, static_cast<std::int32_t>(simrw.size()), simrw, 1, tcndr, mmrlr, kBlank4, errmes);
      if (failed(errmes)) return peret(kMe, errmes);
    }
    ovto1(R"(\n Subtotal %i written to Solution file.)", "", k, errmes);
    if (failed(errmes)) return peret(kMe, errmes);
  }

  // The final cumulative results.
  std::vector<float> cum;
  // The final solution passes through the same pick as the entries, so its components have the
  // same order. It is written even when there are no subtotals.
  if (!obtain(cum, tcndr, "SolValArray", errmes)) return peretm(kMe, errmes);
  if (!pick(ENDSOL.span(), cum.data())) return peretm(kMe, errmes);
  if (ha) {
    putrm(slun, "CUMS", cum, std::max(tcndr, 1), 1, tcndr, 1,
          cut70("Cumulative solution (cum-retained endogenous components only)"), errmes);
    if (failed(errmes)) return peret(kMe, errmes);
  } else {
    put4bhead(slun, "CUMS", errmes);
    if (failed(errmes)) return peret(kMe, errmes);
    if (!write_ints(slun, {tcndr}, errmes) || !write_ints(slun, {0, 0}, errmes))
      return peretm(kMe, errmes);
    wr1r1b(slun, static_cast<std::int32_t>(cum.size()), cum, 1, tcndr, mmrlr, kBlank4, errmes);
    if (failed(errmes)) return peret(kMe, errmes);
  }
  ovto(R"(\n (Final cumulative solution written to Solution file.))", errmes);
  if (failed(errmes)) return peret(kMe, errmes);
  if (ha && nwrite >= 1) {
    putcv(slun, "STDS", StrArrayIn{descs, 77}, nwrite, 1, nwrite, 77, cut70("Subtotal Descriptions"),
          errmes);
    if (failed(errmes)) return peret(kMe, errmes);
    // With a single entry the length of its list array already gives this number, so the array is
    // left out.
    if (nwrite >= 2) {
      putiv(slun, "STNL", numinlist, nwrite, 1, nwrite, 1,
            cut70("Number in LIST arrays for all subtotals"), errmes);
      if (failed(errmes)) return peret(kMe, errmes);
    }
  }
  SBLIST.release();
}
