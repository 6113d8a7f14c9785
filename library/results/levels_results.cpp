/*
 * Writes levels results and accuracy summaries to a result file, as Header Arrays ("ha") or as
 * plain records ("4b"). wrlsl4 checks its arguments before it writes, then puts out the requested
 * blocks in a fixed order; in the "4b" form a request for everything goes on to read the component
 * lists back from the CND Work file and build "STLV" from them. ovwiacs works instead on the
 * summary lines and counts held in ovaccsum. Once errmes is set, the remaining writes are skipped.
 */
#include "results/levels_results.h"

#include <algorithm>
#include <vector>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "results/cnd_workfile.h"
#include "results/component_lists_writing.h"
#include "results/header_records.h"
#include "tables/simulation_modules.h"
#include "utilities/closing.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

namespace {

// Gives a title of exactly 70 characters: a shorter one is filled with blanks, a longer one is
// cut.
std::string long70(std::string_view s) { return pad(s, 70).substr(0, 70); }

// Reports a failed write through ovwerr but does not add a routine name; the caller does that with
// peret when the result is nonzero.
int write_record(std::int32_t iunit, const platform::RecordWriter& w, std::string& errmes) {
  std::string iomsg;
  const int ios = platform::unit_write_record(iunit, w.bytes(), iomsg);
  if (ios != 0) ovwerr(iunit, ios, iomsg, errmes);
  return ios;
}

// The retained components back from the CND Work file.
void read_cmnd(std::string_view me, std::int32_t m, std::span<const std::int32_t> ncp, std::int32_t tcnlst,
               std::vector<std::int32_t>& counts, std::vector<std::int32_t>& list, std::string& errmes) {
  std::int32_t u = 0;
  ovunit("new", u, errmes);
  if (failed(errmes)) return peret(me, errmes);
  platform::OpenRequest rq;
  rq.name = trim(kgmemwf::cndwkfil);
  rq.status = platform::FileStatus::old_file;
  rq.form = platform::FileForm::unformatted;
  std::string iomsg;
  if (platform::unit_open(u, rq, iomsg) != 0) {
    // The unit is given back under a status of its own, so errmes stays free for the open error
    // raised next.
    quiet_status q;
    ovunit("end", u, q);
    return raise_error(me, "E-Unable to open CND Work file", errmes);
  }
  ovbas1::setovishafile(u, 1, errmes);
  counts.assign(static_cast<std::size_t>(m), 0);
  // At least one element is kept even when tcnlst is 0, to match the length passed to rptrd.
  list.assign(static_cast<std::size_t>(std::max(tcnlst, 1)), 0);
  std::int32_t len = 0;
  rptrd(u, "CMND", true, "ha", m, ncp, counts, len, std::max(tcnlst, 1), "DCNDLST", list, errmes);
  // Closing and giving back the unit come before the test of errmes, so they happen whether or not
  // the read worked.
  quiet_status q;
  clfile(u, "keep", q);
  ovunit("end", u, q);
  if (failed(errmes)) return peret(me, errmes);
  // The caller walks the list by position, so a length other than the expected one stops here.
  if (len != tcnlst) return raise_internal(me, "E-TCNLST problem", errmes);
}

}  // namespace

void wrlsl4(std::int32_t iunit, std::string_view wtype, std::string_view which, std::int32_t numbvc,
            std::span<const std::string> vclvc1, std::int32_t mbncol, std::int32_t tbcol,
            std::span<const float> endsol, std::int32_t mmlval, std::int32_t tlval,
            std::span<const float> prelev, std::span<const float> pstlev,
            std::span<const std::int32_t> bvcncp, std::int32_t tcnlst, std::int32_t /*mmcomp*/,
            std::string& errmes) {
  constexpr std::string_view me = "WRLSL4";
  // Only the first character counts. An empty request becomes a blank, which the test below
  // refuses.
  const std::string w = pad(which, 1).substr(0, 1);
  if (w != "A" && w != "L" && w != "b" && w != "a" && w != "v")
    return raise_internal(me, "E-Unexpected WhichToWrite:" + w, errmes);
  const std::string wt = pad(wtype, 2).substr(0, 2);
  std::int32_t mmrlch = 0, mmrli = 0, mmrlr = 0;
  wtblocks(me, wt, mmrlch, mmrli, errmes);
  if (failed(errmes)) return;
  if (wt == "4b") {
    ovbnf1("mmrlr", mmrlr, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  // A negative count is taken as 0, so it passes for any span.
  const auto has = [](auto sp, std::int64_t n) { return sp.size() >= static_cast<std::size_t>(std::max<std::int64_t>(n, 0)); };
  // These tests come before the first write, and the first(n) calls below depend on them: first
  // requires that the span holds at least n elements.
  if (!has(vclvc1, numbvc) || !has(bvcncp, numbvc) || tbcol > mbncol || !has(endsol, tbcol) || tlval > mmlval ||
      !has(prelev, tlval) || !has(pstlev, tlval))
    return raise_internal(me, "E-Array smaller than its dimension", errmes);
  std::vector<std::string> ok;
  for (std::int32_t i = 0; i < numbvc; ++i) ok.push_back(pad(vclvc1[i], 1).substr(0, 1));
  // With no variables the array still gets one blank element, while the range written stays 1 to
  // numbvc, that is 1 to 0.
  if (ok.empty()) ok.emplace_back(" ");
  const float zero[1] = {0.0f};
  // With no levels values a single zero stands in for the array, with dl as 1 to match; the range
  // passed on is still 1 to 0.
  const auto vals = [&](std::span<const float> v) { return tlval > 0 ? v.first(static_cast<std::size_t>(tlval)) : std::span<const float>(zero); };
  const std::int32_t dl = std::max(tlval, 1);
  const bool all = w == "A";
  // The "LINS" request matches no branch in this form, so it returns without writing and without
  // an error.
  if (wt == "ha") {
    if (all) {
      const std::int32_t none[1] = {0};
      putim(iunit, "LV61", none, 1, 1, 0, 0, long70("No data here. Just a marker on the file."), errmes);
    }
    if (!failed(errmes) && (all || w == "v"))
      putcv(iunit, "LVOK", StrArrayIn{ok, 1}, static_cast<std::int32_t>(ok.size()), 1, numbvc, 1,
            long70("VCLVC1(NUMBVC) - which var [header VARS] have levels results available"), errmes);
    if (!failed(errmes) && (all || w == "b"))
      putrv(iunit, "LEVB", vals(prelev), dl, 1, tlval, 1,
            long70("Pre-sim levels results for all levels variables (cond+backs, inc exog)"), errmes);
    if (!failed(errmes) && (all || w == "a"))
      putrv(iunit, "LEVA", vals(pstlev), dl, 1, tlval, 1,
            long70("Post-sim levels results for all levels variables (cond+backs, inc exog"), errmes);
    if (failed(errmes)) return peret(me, errmes);
    return;
  }
  // Each "4b" block is a header record followed by its data, and a failure at any point leaves out
  // the blocks after it.
  if (all) put4bhead(iunit, "LV61", errmes);
  if (!failed(errmes) && (all || w == "v")) {
    put4bhead(iunit, "LVOK", errmes);
    if (!failed(errmes))
      wr1c1b(iunit, static_cast<std::int32_t>(ok.size()), StrArrayIn{ok, 1}, 1, numbvc, mmrlch, ovresults::kLead, errmes);
  }
  if (!failed(errmes) && (all || w == "L")) {
    put4bhead(iunit, "LINS", errmes);
    const std::span<const float> e = tbcol > 0 ? endsol.first(static_cast<std::size_t>(tbcol)) : std::span<const float>(zero);
    if (!failed(errmes)) wr1r1b(iunit, std::max(tbcol, 1), e, 1, tbcol, mmrlr, ovresults::kLead, errmes);
  }
  if (!failed(errmes) && (all || w == "b")) {
    put4bhead(iunit, "LEVB", errmes);
    if (!failed(errmes)) wr1r1b(iunit, dl, vals(prelev), 1, tlval, mmrlr, ovresults::kLead, errmes);
  }
  if (!failed(errmes) && (all || w == "a")) {
    put4bhead(iunit, "LEVA", errmes);
    if (!failed(errmes)) wr1r1b(iunit, dl, vals(pstlev), 1, tlval, mmrlr, ovresults::kLead, errmes);
  }
  if (failed(errmes)) return peret(me, errmes);
  if (!all) return;

  // "STLV": the retained components' levels, three parts.
  std::vector<std::int32_t> counts, list;
  // The component lists are read only now because "STLV" is their sole use, so a request for one
  // block never opens the work file.
  read_cmnd(me, numbvc, bvcncp, tcnlst, counts, list, errmes);
  if (failed(errmes)) return;
  std::int64_t k = 0, flagged = 0;
  // k is the number of retained components and so the length of each "STLV" part; flagged is the
  // number of components of all the variables, which must equal tbcol.
  for (std::int32_t i = 0; i < numbvc; ++i) {
    k += counts[i];
    flagged += bvcncp[i];
  }
  if (flagged != tbcol) return raise_internal(me, "E-Check after SBSET failed", errmes);
  std::vector<float> parts[3];
  {
    // Three positions move at different rates: p through the levels values, walked through all
    // components, at through the list. Example: sizes 3, 2, 4 with counts 3, 1, 0 and list {2}
    // keep all of the first variable, component 2 of the second and none of the third, so k is 4
    // and walked ends at 9.
    std::int64_t p = 0, walked = 0, at = 0;
    std::vector<char> keep;
    for (std::int32_t i = 0; i < numbvc; ++i) {
      const std::int32_t n = bvcncp[i], c = counts[i];
      keep.assign(static_cast<std::size_t>(n), c >= n ? 1 : 0);
      // The list holds entries only for partly retained variables. One kept whole or not at all
      // has none, so at must not move for it.
      if (c > 0 && c < n) {
        for (std::int32_t j = 0; j < c; ++j) {
          const std::int32_t comp = list[static_cast<std::size_t>(at + j)];
          // A component number out of range, or one given twice, adds nothing to keep; the count
          // then falls short of k and is caught after the loop.
          if (comp >= 1 && comp <= n) keep[static_cast<std::size_t>(comp - 1)] = 1;
        }
        at += c;
      }
      const bool lev = !vclvc1[i].empty() && vclvc1[i][0] == 'y';
      for (std::int32_t j = 0; j < n; ++j) {
        ++walked;
        if (!keep[static_cast<std::size_t>(j)]) continue;
        if (lev) {
          const float b = prelev[static_cast<std::size_t>(p + j)], a = pstlev[static_cast<std::size_t>(p + j)];
          parts[0].push_back(b);
          parts[1].push_back(a);
          parts[2].push_back(a - b);
        } else {
          // A variable without levels values still takes its place in all three parts, so a
          // position means the same component in each.
          for (auto& v : parts) v.push_back(1.0e10f);
        }
      }
      // prelev and pstlev have places only for variables marked 'y', and for all their components,
      // so p moves by n even where some were not kept.
      if (lev) p += n;
    }
    // The three counters must end exactly at their totals; otherwise the values would have been
    // paired with the wrong components, and nothing of "STLV" is written.
    if (static_cast<std::int64_t>(parts[0].size()) != k) return raise_internal(me, "E-LevResXSkip problem", errmes);
    if (walked != tbcol) return raise_internal(me, "E-Cmpwk3Skip problem", errmes);
    if (p != tlval) return raise_internal(me, "E-LvalSkip problem", errmes);
  }
  static const char* titles[3] = {"Original (that is, pre-simulation) levels values",
                                  "Final (that is, post-simulation) levels values", "Changes in levels values"};
  put4bhead(iunit, "STLV", errmes);
  if (failed(errmes)) return peret(me, errmes);
  // Ahead of the parts come two records, the number of parts and then k, each after the four
  // blanks.
  platform::RecordWriter r;
  r.put_text(ovresults::kLead);
  r.put_i32(3);
  if (write_record(iunit, r, errmes) != 0) return peret(me, errmes);
  r.clear();
  r.put_text(ovresults::kLead);
  r.put_i32(static_cast<std::int32_t>(k));
  if (write_record(iunit, r, errmes) != 0) return peret(me, errmes);
  const std::int32_t ll = std::max(tcnlst, 1);
  for (int part = 1; part <= 3; ++part) {
    r.clear();
    r.put_text(ovresults::kLead);
    // Each part opens with a record of 0 and the part number, then a title record, then the
    // counts, the list and the values.
    r.put_i32(0);
    r.put_i32(part);
    if (write_record(iunit, r, errmes) != 0) return peret(me, errmes);
    r.clear();
    r.put_text(ovresults::kLead);
    r.put_text(titles[part - 1], 77);
    if (write_record(iunit, r, errmes) != 0) return peret(me, errmes);
    std::vector<float>& v = parts[part - 1];
    // With nothing retained one zero is added so that the array is not empty; the range 1 to k is
    // then 1 to 0.
    if (v.empty()) v.push_back(0.0f);
    wr1i1b(iunit, numbvc, counts, 1, numbvc, mmrli, ovresults::kLead, errmes);
    if (!failed(errmes)) wr1i1b(iunit, ll, list, 1, tcnlst, mmrli, ovresults::kLead, errmes);
    if (!failed(errmes)) wr1r1b(iunit, static_cast<std::int32_t>(v.size()), v, 1, static_cast<std::int32_t>(k), mmrlr, ovresults::kLead, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
}

void ovwiacs(std::string_view action, std::int32_t unitw, std::int32_t unitr, std::string& errmes) {
  constexpr std::string_view me = "OVWIACS";
  std::string eha(5, ' ');
  // The setting is fetched before it is turned off, because the last step of the routine puts it
  // back from this text.
  oveha(eha, errmes);
  if (!failed(errmes)) ovseha("off", errmes);
  if (failed(errmes)) return peret(me, errmes);
  const std::string a = trim(action);
  if (a == "i") {
    // Resetting the counts is enough to drop the old summaries: the stored lines stay, but "w"
    // passes over a summary whose count is 0.
    ovaccsum::NUMVARSUMSTRINGS = 0;
    ovaccsum::NUMDATASUMSTRINGS = 0;
    ovaccsum::VARACCSUMTYPE = ' ';
    ovaccsum::DATAACCSUMTYPE = ' ';
  } else if (a == "w") {
    struct Sum {
      const char* head;
      std::int32_t n;
      char type;
      const TableArray<std::string>* lines;
      const char* one;
      const char* overall;
      const char* bad;
    };
    const Sum sums[2] = {
        {"ACSV", ovaccsum::NUMVARSUMSTRINGS, ovaccsum::VARACCSUMTYPE, &ovaccsum::VARACCSUMSTRINGS,
         "Variable Accuracy Summary", "Overall Variable Accuracy Summary", "E-Unexpected VarAccSumType:"},
        {"ACSD", ovaccsum::NUMDATASUMSTRINGS, ovaccsum::DATAACCSUMTYPE, &ovaccsum::DATAACCSUMSTRINGS,
         "Updated Data Accuracy Summary", "Overall Updated Data Accuracy Summary", "E-Unexpected DataAccSumType:"},
    };
    for (const Sum& s : sums) {
      // A summary without lines gives no header at all, and its type is not looked at, so the
      // blank type left by "i" is no error here.
      if (s.n <= 0) continue;
      std::string ln;
      if (s.type == '1') ln = s.one;
      else if (s.type == 'o') ln = s.overall;
      else return raise_internal(me, std::string(s.bad) + std::string(1, s.type), errmes);
      std::vector<std::string> lines;
      // The width is that of the longest line without trailing blanks, and at least 1. Lines of 40
      // and 57 characters are both written 57 wide.
      std::size_t l = 1;
      for (std::int32_t i = 1; i <= s.n; ++i) {
        lines.push_back(pad((*s.lines)(i), 132).substr(0, 132));
        l = std::max(l, trimmed_length(lines.back()));
      }
      // All lines are cut to the one width, since the array is passed with a single element
      // length.
      for (auto& x : lines) x = x.substr(0, l);
      putcv(unitw, s.head, StrArrayIn{lines, static_cast<std::int32_t>(l)}, s.n, 1, s.n, static_cast<std::int32_t>(l),
            long70(ln), errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
  } else if (a == "rw") {
    for (const char* h : {"ACSV", "ACSD"}) {
      std::string buf(4, ' ');
      std::int32_t found = 0;
      psfils(unitr, h, buf, found, errmes);
      // A header that is not on the old file is passed over without an error, so either summary
      // may be missing.
      if (!failed(errmes) && found) ovtrhd(h, unitr, unitw, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
  } else {
    return raise_internal(me, "E-Unexpected ACTION:" + std::string(action), errmes);
  }
  ovseha(trim(eha), errmes);
  if (failed(errmes)) return peret(me, errmes);
}
