// The extrapolation accuracy report of one column: every retained component classified, counted
// and (cumulative column) written to the Extrapolation Accuracy file, with the summary last.
#include "multistep/accuracy_lines.h"

#include <algorithm>
#include <array>
#include <vector>

#include "cmdfile/kgdebg.h"
#include "messages/messages.h"
#include "multistep/accuracy_report.h"
#include "multistep/extrapolation.h"
#include "multistep/multistep_state.h"
#include "platform/fileio.h"
#include "tables/component_names.h"
#include "tables/variable_tables.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"

namespace {

// Returns false after ovwerr has put the failure in errmes, so a caller needs nothing more than to
// return through peret.
bool put_line(std::int32_t unit, const std::string& line, std::string& errmes) {
  std::string iomsg;
  const int st = platform::unit_write_line(unit, line, iomsg);
  if (st == 0) return true;
  ovwerr(unit, st, iomsg, errmes);
  return false;
}

// Packs a number into one character by offset from '0', so values above 9 run past the digits:
// code 18 becomes 'B'. char_figure undoes it with the same offset, so record characters must be
// read back through it and not parsed as decimal digits.
char figure_char(std::int32_t n) { return static_cast<char>('0' + n); }
std::int32_t char_figure(char c) { return c - '0'; }

}  // namespace

// Walks the 'b' and 'c' variables in table order and their components in number order, advancing
// three cursors in step: s in the results, used in retlist and shused in shlst. With three
// solutions, kgtds classifies each component that is shown; counts, records and summary come from
// that. With two solutions there is no classification, just lines of numbers. Both lists are
// consumed sequentially, so they must follow the same variable and component order.
void kgexsl(std::int32_t unit, std::int32_t xac, std::int32_t msize, std::int32_t nmstsl,
            std::span<const std::int32_t> steps, std::int32_t /*mbncol*/,
            const TableArray<float, 3>& mstsol, std::span<const float> final_values,
            std::span<const std::int32_t> retcounts, std::int32_t /*work*/, std::int32_t tsxlst,
            std::span<const std::int32_t> retlist, std::int32_t /*mmlist*/,
            std::span<const std::int32_t> shlst, std::int32_t tshlst,
            std::int32_t /*unused*/, std::int32_t ksint, std::int32_t nsubint,
            std::int32_t lmmres, std::span<std::int32_t> codecounts_out, std::int32_t lmmfig,
            std::span<std::int32_t> levcounts_out, std::int32_t autoacc, std::int32_t /*dimmv*/,
            std::span<std::string> mvxtpc, std::int32_t /*mmsbt*/, std::int32_t nsubto,
            std::int32_t col, std::int32_t /*dvnfga*/, std::span<std::string> vnfga,
            std::string& errmes) {
  constexpr std::string_view me = "KGEXSL";
  if (lmmres != LMMRES || lmmfig != LMMFIG)
    return raise_internal(me, "E-LMMRES,LMMFIG problem", errmes);
  // Debug option 164: report and summarise every column, not only the cumulative one.
  const bool w = col == 1 || kgdebg::DEBG(164) != 0;
  const bool writing = xac != 0 && w;
  // Two solutions give no codes or figures, so without a file to write there is nothing to do; the
  // output spans stay untouched.
  if (nmstsl == 2 && !writing) return;
  ovbnf1("machf", dvinc1::MACHF, errmes);
  if (failed(errmes)) return peret(me);
  const std::int32_t machf = dvinc1::MACHF;
  // This changes the shared setting itself, not a local copy, and kgtds below receives the clamped
  // value.
  dvinc1::reqf = std::clamp(dvinc1::reqf, 0, machf);
  const char route = writing ? 'b' : 't';
  auto file_line = [&](const std::string& text) { return put_line(unit, " " + text, errmes); };

  // kgxacbk finds the start of subinterval 1 by searching for "Method.", so these texts must keep
  // that word and its full stop. An unknown method is an error even when no file is being written.
  if (ksint == 1) {
    const std::string m = trim(dvinc1::METHOD);
    std::string text;
    if (m == "gragg") text = " Gragg's Method.";
    else if (m == "midpt") text = " Midpoint Method.";
    else if (m == "euler") text = " Euler's Method.";
    else return raise_internal(me, "E-Unexpected method", errmes);
    if (writing && !file_line(text)) return peret(me);
  }
  std::array<std::int32_t, 18> counts{}, minfig{};
  std::vector<std::string> texts(18);
  std::vector<std::int32_t> figs(static_cast<std::size_t>(LMMFIG + 1), 0),
      levs(static_cast<std::size_t>(LMMFIG + 1), 0);
  // This call asks for no summary, so the zeroed counts are not read. It prints the code table in
  // the first subinterval and fills texts in the others too.
  if (nmstsl == 3 && xac != 0) {
    kgwexs(route, unit, machf, (ksint == 1 && w) ? 1 : 0, 0, LMMRES, counts, minfig, texts,
           LMMFIG, figs, 0, levs, 0, " ", errmes);
    if (failed(errmes)) return peret(me);
  }
  // Starts at the highest figure count so that std::min below can lower it. Codes that never occur
  // keep machf, but kgwexs skips codes with a zero count.
  minfig.fill(machf);
  tstlei(machf, lmmfig, "E 1 861", errmes);
  if (failed(errmes)) return peret(me);

  if (writing) {
    if (!file_line("")) return peret(me);
    // kgxacbk counts lines containing " for SUBINTERVAL number " to find where a subinterval
    // starts, so this wording must change in both places together.
    if (!file_line(nsubint == 1 ? " ---> EXTRAPOLATION RESULTS."
                                : " ---> EXTRAPOLATION RESULTS for SUBINTERVAL number " +
                                      std::to_string(ksint) + "."))
      return peret(me);
    if (nsubto > 0) {
      if (!file_line("")) return peret(me);
      if (!file_line(col == 1 ? "       Cumulative results."
                              : "       SUBTOTAL number " + std::to_string(col - 1) + "."))
        return peret(me);
    }
    if (!put_line(unit, "   ", errmes)) return peret(me);
  }
  if (dvinc1::SCSHM) return raise_internal(me, "E-SCSHM should not be true", errmes);

  const bool keep_records = nsubint > 1 || autoacc != 0;
  // Debug option 193 also shows the shocked components of condensed variables (not counted).
  const bool shocks = kgdebg::DEBG(193) != 0;
  std::int32_t condensed = 0;
  std::int64_t shused = 0;  // entries of the shock list passed
  std::int32_t numbered = 0, used = 0;
  std::int64_t s = 0;      // position in the results vector
  std::int32_t label_from = 1;
  for (std::int32_t iv = 1; iv <= dvinc1::NUMVC; ++iv) {
    const std::string st = trim(dvinc1::VCSTAT(iv));
    if (st != "b" && st != "c") continue;
    const std::int32_t v = ++numbered;
    const std::int32_t p = dvinc1::BVCNCP(v);
    const std::int32_t r = retcounts[static_cast<std::size_t>(v - 1)];
    std::int32_t nshock = 0;
    if (st == "c") {
      ++condensed;
      if (condensed <= dvinc1::SHCOMP.size()) nshock = dvinc1::SHCOMP(condensed);
    }
    // The shock list names components only of variables shocked in part.
    const std::int64_t shfirst = shused, shnext = shused + (nshock > 0 && nshock < p ? nshock : 0);
    shused = shnext;
    if (r <= 0 && !(shocks && nshock > 0)) {
      // The results vector holds these components too; without this step every later variable
      // would read the wrong rows.
      s += p;
      continue;
    }
    const char vtype = dvinc1::BVCTP(v).empty() ? ' ' : dvinc1::BVCTP(v)[0];
    if (writing) {
      std::string vname;
      std::int32_t len = 0;
      kgcvac("vb", v, 1, 0, {}, ",", 0, vname, len, errmes);
      if (failed(errmes)) return peret(me);
      const std::string target = trim(dvinc1::BVCNAM(v));
      std::int32_t found = 0;
      // The search resumes after the previous match, so it passes over unreported variables but
      // relies on BVCNAM and VCNAM having the same order. A name that lies behind label_from ends
      // in the error below.
      for (std::int32_t k = label_from; k <= dvinc1::NUMVC; ++k)
        if (trim(dvinc1::VCNAM(k)) == target) {
          found = k;
          break;
        }
      if (found == 0) return raise_internal(me, "E-Problem finding label", errmes);
      label_from = found + 1;
      if (!file_line("") ||
          !file_line(" -->  Variable " + vname.substr(0, static_cast<std::size_t>(len)) + " " +
                     trim(dvinc1::VCLB(found))))
        return peret(me);
    }
    std::int32_t taken = 0;
    std::int64_t shat = shfirst;
    for (std::int32_t c = 1; c <= p; ++c) {
      ++s;
      // A fully retained variable does not consult retlist. For a partly retained one the next
      // entry is compared with c as c rises: with p = 5, r = 2 and entries 2 and 4, components 2
      // and 4 match. Entries must therefore ascend within a variable, as an out-of-order one would
      // block the cursor.
      bool retained = r == p;
      if (!retained && taken < r && used < tsxlst &&
          retlist[static_cast<std::size_t>(used)] == c) {
        retained = true;
        ++used;
        ++taken;
      }
      // When the shocked count equals p the whole variable is shocked and has no list entries;
      // otherwise the list is followed in the same ascending way as retlist.
      bool shocked = nshock > 0 && nshock == p;
      if (!shocked && shat < shnext && shat < tshlst &&
          static_cast<std::size_t>(shat) < shlst.size() && shlst[static_cast<std::size_t>(shat)] == c) {
        shocked = true;
        ++shat;
      }
      if (!retained && !(shocks && shocked)) continue;
      std::int32_t code = 0, fig = 0, figl = 0;
      const float x1 = mstsol(s, col, 1), x2 = mstsol(s, col, 2);
      const float x3 = nmstsl == 3 ? mstsol(s, col, 3) : 0.0f;
      if (nmstsl == 3) {
        kgtds(msize, 3, steps, x1, x2, x3, dvinc1::METHOD, machf, dvinc1::reqf, code, fig, vtype,
              figl, errmes);
        if (failed(errmes)) return peret(me);
        // A component shown just because it is shocked is kept out of the totals, so debug option
        // 193 does not alter the summary.
        if (retained) {
          counts[static_cast<std::size_t>(code - 1)] += 1;
          minfig[static_cast<std::size_t>(code - 1)] =
              std::min(minfig[static_cast<std::size_t>(code - 1)], fig);
          // A negative fig cannot index figs, so it is left out of the figure totals, though the
          // component still counts under its code and its levels figure.
          if (fig >= 0) figs[static_cast<std::size_t>(fig)] += 1;
          levs[static_cast<std::size_t>(figl)] += 1;
        }
        if (col == 1 && keep_records && code == 18 && fig == 0)
          mvxtpc[static_cast<std::size_t>(s - 1)] = "b";
        // The record holds three pairs, each with the value before this subinterval followed by
        // the running value: characters 0-1 for figures, 2-3 for levels figures and 4-5 for codes.
        if (col == 1 && keep_records && retained) {
          std::string& rec = vnfga[static_cast<std::size_t>(s - 1)];
          rec = pad(rec, 6);
          if (ksint == 1) {
            rec[0] = figure_char(machf);
            // A negative fig is stored as machf, which leaves the running minimum free to be set
            // by later subintervals.
            rec[1] = figure_char(fig < 0 ? machf : fig);
            rec[2] = figure_char(machf);
            rec[3] = figure_char(figl);
            rec[4] = figure_char(code);
            rec[5] = figure_char(code);
          } else {
            // The running value moves to the first place of its pair before it is updated. With
            // '5' stored and fig = 3, the pair becomes '5','3'; a negative fig leaves the running
            // value alone.
            rec[0] = rec[1];
            rec[2] = rec[3];
            if (fig >= 0) rec[1] = figure_char(std::min(char_figure(rec[1]), fig));
            rec[3] = figure_char(std::min(char_figure(rec[3]), figl));
            rec[4] = rec[5];
            rec[5] = figure_char(combine_codes(code, char_figure(rec[5])));
          }
        }
      }
      // Classification and records above are needed even without a file, so this test must stay
      // after them.
      if (!writing) continue;
      const float fin = final_values[static_cast<std::size_t>(s - 1)];
      if (nmstsl == 3) {
        std::string cname;
        std::int32_t len = 0;
        kgcvac("vb", v, 1, c, {}, ",", 0, cname, len, errmes);
        if (failed(errmes)) return peret(me);
        cname.resize(static_cast<std::size_t>(len));
        // A name over 25 characters gets its own line, and the numbers follow under a blank name
        // field so that the columns still align.
        if (len > 25) {
          if (!put_line(unit, " " + cname, errmes)) return peret(me);
          cname.clear();
        }
        std::string line = " " + pad(cname, 25);
        for (float x : {x1, x2, x3, fin}) {
          line += ' ';
          line += xac_number_field(x);
        }
        line += " " + accuracy_code_short(code);
        if (code != 5 && code != 6) {
          std::string f = std::to_string(fig);
          line += std::string(2 - std::min<std::size_t>(2, f.size()), ' ') + f;
        }
        // One blank, 25 for the name, four numbers of 1 + 15, a blank with a 3-character code and
        // 2 for the figures make 96. Padding covers codes 5 and 6, which print no figures, so " L"
        // starts in the same column on every line.
        line = pad(line, 96);
        if (vtype == 'p') line += " L" + std::to_string(figl);
        if (!put_line(unit, line, errmes)) return peret(me);
      } else {
        std::string line;
        for (float x : {x1, x2, fin}) {
          line += ' ';
          line += xac_number_field(x);
        }
        if (!put_line(unit, line, errmes)) return peret(me);
      }
    }
  }
  // Compares the entries consumed with the list length, which catches a retlist that disagrees
  // with retcounts or is out of order.
  tsteqi(used, tsxlst, "E 1 250", errmes);
  if (failed(errmes)) return peret(me);

  if (nmstsl == 3 && w) {
    // The summary lines are stored just for the cumulative column of a run with a single
    // subinterval.
    const std::int32_t store = (col == 1 && ksint == 1 && nsubint == 1) ? 1 : 0;
    kgwexs(route, unit, machf, 0, 1, LMMRES, counts, minfig, texts, LMMFIG, figs, 1, levs, store,
           "v", errmes);
    if (failed(errmes)) return peret(me);
    ovtog(route, unit, R"(\n (The summary above covers %s.)\n)", R"(\x)", R"(\x)",
          (xac != 0 || autoacc != 0) ? "the XAC-retained variables" : "all endogenous variables",
          "", "", 0, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(me);
  }
  // The caller's totals are filled from the cumulative column alone, and levcounts_out entries
  // above machf are left as they were.
  if (col == 1 && nmstsl == 3) {
    for (std::size_t k = 0; k < 18; ++k) codecounts_out[k] = counts[k];
    for (std::int32_t i = 0; i <= machf; ++i)
      levcounts_out[static_cast<std::size_t>(i)] = levs[static_cast<std::size_t>(i)];
  }
}
