// Choosing components of one named variable in a per-component letter array.
#include "closure/choose_components.h"

#include <algorithm>
#include <string>

#include "closure/closure_records.h"
#include "cmdfile/cmfile_memory.h"
#include "cmdfile/words.h"
#include "messages/messages.h"
#include "closure/compact_print.h"
#include "utilities/component_lists.h"
#include "utilities/components.h"
#include "utilities/fixed_text.h"

namespace {
constexpr const char* kNoChange = " (No change made to components of '%t'.)";
constexpr const char* kNone = R"(\x)";

// An empty mark argument counts as a blank, so the letters can be compared without a length test.
char mark_of(std::string_view m) { return m.empty() ? ' ' : m[0]; }
}  // namespace

// Works in two passes so that this call's choice can be told from marks left by earlier ones. All
// validation comes first; then touch puts a temporary mark on each chosen component, the counts
// are taken, and finish turns temporary marks into final ones while the report is written. The
// marks of the variable must therefore hold no temporary mark on entry. A refusal returns with ok
// 0 and the marks untouched, whereas an internal error raised after the first pass has begun can
// leave temporary marks behind.
void cai1v2(std::int32_t nvar, NamesIn names, std::span<const std::int32_t> ncomp,
            std::span<const std::int32_t> offset, std::string_view reqd, std::string_view target,
            std::int32_t /*fsize*/, std::int32_t foffset, std::string_view filter,
            std::int32_t /*msize*/, std::int32_t moffset, std::string& marks,
            std::string_view vname, char which, std::string_view finalmark,
            std::string_view tempmark, std::int32_t& vcno, std::int32_t /*lsize*/,
            std::int32_t lstart, std::int32_t nnom, std::span<const std::int32_t> list,
            std::int32_t usefilter, char filterval, std::span<const std::int32_t> eligible,
            std::span<std::int32_t> chosen, std::int32_t width, std::int32_t& newly,
            std::int32_t& already, std::int32_t usesecond, NamesIn second,
            const ComponentNameTables& tables, std::int32_t nameform, std::int32_t cmfflag,
            std::int32_t stno, std::int32_t choffset, std::int32_t& ok, std::string& errmes) {
  if (which != 'a' && which != 's') return raise_internal("CAI1V2", "E-Unexpected WHICH", errmes);
  // ok stays 0 until the last statement, so every return from here on reports that nothing was
  // completed. The check of which comes earlier and leaves the caller's ok and counts as they
  // were.
  ok = 0;
  newly = 0;
  already = 0;
  std::int32_t fromcmf = 0;
  ovcmdf(fromcmf, errmes);
  if (failed(errmes)) return peret("CAI1V2");
  // The component list is built in an 80-character line further down, so a wider output width
  // can't be served.
  if (width > 80) return raise_internal("CAI1V2", "E-LINE not long enough", errmes);
  const std::string tgt = trim(target);
  if (tgt.size() > 80) return raise_internal("CAI1V2", "E-SSDSC2 not long enough", errmes);
  const std::string req = trim(reqd);
  const char fmark = mark_of(finalmark), tmark = mark_of(tempmark);
  // Shock mode needs all three conditions: target "shocked", temporary mark '?' and final mark 'a'
  // or 't'. A caller passing another temporary mark, as chsvs does with "t", gets the plain
  // marking even when the target is "shocked".
  const bool shockmode = tgt == "shocked" && tmark == '?' && (fmark == 'a' || fmark == 't');
  const std::string display =
      shockmode ? std::string(fmark == 'a' ? "\"ashocked\"" : "\"tshocked\"") : tgt;

  // Refusals leave marks and counts alone; recovery mode lets the caller ask again.
  auto refuse = [&]() {
    std::int32_t rec = 0;
    ovrec(rec, errmes);
    if (failed(errmes)) return peret("CAI1V2");
    if (rec == 1) {
      errmes.clear();
      return;
    }
    return raise_error("CAI1V2", "E-Unexpected input in non-recovery mode", errmes);
  };
  // Shows the place in the command file statement, but only when the caller asks for it, input
  // comes from a command file and stno is a valid statement number. The stored start can be
  // negative, hence the absolute value before choffset is added.
  auto point = [&]() {
    if (cmfflag == 1 && fromcmf == 1 && stno >= 1 &&
        static_cast<std::size_t>(stno) <= ovcm::cmst.size()) {
      const std::int32_t at = std::abs(ovcm::cmst[static_cast<std::size_t>(stno - 1)]) + choffset;
      cmsep("sm", stno, at, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
    }
  };

  std::int32_t found = 0, pos = 0;
  gicfd(vname, nvar, names, 1, nvar, found, pos, errmes);
  if (failed(errmes)) return peret("CAI1V2");
  // The second list is tried only after the first has failed. A position found in it indexes the
  // same ncomp, offset, eligible and chosen arrays, so both lists must number the variables alike.
  if (found == 0 && usesecond != 0) {
    gicfd(vname, nvar, second, 1, nvar, found, pos, errmes);
    if (failed(errmes)) return peret("CAI1V2");
  }
  const std::string vn = trim(vname);
  if (found == 0) {
    ovto1(" '%t' is not one of the variables.", vn, 0, errmes);
    if (failed(errmes)) return peret("CAI1V2");
    return refuse();
  }
  vcno = pos;
  const std::size_t iv = static_cast<std::size_t>(pos - 1);
  const std::int32_t nc = ncomp[iv];
  // Messages use the name from the first list, even when the variable was found through the
  // second.
  const std::string name = trim(names(pos));
  // offset, c and moffset add up to a position counted from 1. With offset 10, c = 3 and moffset 0
  // the position is 13, which is index 12.
  auto mark_at = [&](std::int32_t c) -> char& {
    return marks[static_cast<std::size_t>(offset[iv] + c + moffset - 1)];
  };
  auto eligible_at = [&](std::int32_t c) {
    return filter[static_cast<std::size_t>(offset[iv] + c + foffset - 1)] == filterval;
  };
  auto nochange = [&]() {
    ovto1(kNoChange, name, 0, errmes);
    if (failed(errmes)) return peret("CAI1V2");
    return refuse();
  };

  // No eligible component isn't by itself a reason to refuse. Nominating nothing ('s' with nnom 0)
  // passes, and so does 'a' for a variable without components, for "summed over", or for "shocked"
  // when sh0x(1) is nonzero; these go on to report zero components.
  if (usefilter == 1 && eligible[iv] == 0) {
    bool refused = false;
    if (which == 's') {
      refused = nnom > 0;
    } else {
      const bool allowed = nc == 0 || tgt == "summed over" || (tgt == "shocked" && sh0x(1) != 0);
      refused = !allowed;
    }
    if (refused) {
      point();
      if (failed(errmes)) return peret("CAI1V2");
      ovto2(R"(\n No components of '%t' are %t.)", kNone, name, req, 0, 0, errmes);
      if (!failed(errmes)) ovto1(" Hence none can be chosen to be %t.", tgt, 0, errmes);
      if (failed(errmes)) return peret("CAI1V2");
      return nochange();
    }
  }
  if (which == 's') {
    auto outofrange = [&](bool count, std::int32_t value) {
      point();
      if (failed(errmes)) return peret("CAI1V2");
      if (count)
        ovto2(R"(\n The number of components nominated (%i) %s)", kNone, "is out of range.", "",
              value, 0, errmes);
      else
        ovto1(R"(\n Component number %i chosen is out of range.)", "", value, errmes);
      if (!failed(errmes))
        ovto1(" Variable '%t' only has %i components.", name, nc, errmes);
      if (failed(errmes)) return peret("CAI1V2");
      return nochange();
    };
    if (nnom > nc) return outofrange(true, nnom);
    // The whole list is checked before any mark is changed, so a bad third number doesn't leave
    // the first two marked.
    for (std::int32_t j = 1; j <= nnom; ++j) {
      const std::int32_t c = list[static_cast<std::size_t>(lstart + j - 1)];
      if (c < 1 || c > nc) return outofrange(false, c);
      if (usefilter == 1 && !eligible_at(c)) {
        point();
        if (failed(errmes)) return peret("CAI1V2");
        // nameform selects the message that spells the component out with its element names, and
        // only this path reads tables. With nameform 0 the tables may be empty.
        if (nameform != 0) {
          std::string text;
          std::int32_t len = 0;
          ovcta2(pos, c, nvar, nvar, names, tables.vcnarg, tables.dimargs, tables.vcargs,
                 tables.dimset, tables.setkinds, tables.setsizes, tables.firstpos, tables.dimel,
                 tables.elnames, ",", 0, text, len, errmes);
          if (failed(errmes)) return peret("CAI1V2");
          ovto2(R"(\n %t [this is component number %i] is not\b %t)", kNone, text.substr(0, len),
                req, c, 0, errmes);
        } else {
          ovto2(R"(\n Component number %i of variable '%t')", R"( is not\b %t)", name, req, c, 0,
                errmes);
        }
        if (!failed(errmes)) ovto1("  and so it cannot be chosen to be %t.", tgt, 0, errmes);
        if (failed(errmes)) return peret("CAI1V2");
        return nochange();
      }
    }
  }

  // First pass: the temporary marks.
  std::int32_t nchosen = 0, nnew = 0;
  // Ineligible components are skipped, which matters for 'a' only, since 's' has already refused
  // them. In shock mode 'n' becomes '?', while 'y', 'a' and 't' become '+', so the second pass
  // still knows which components were 'n'. When the final mark is 't', an 'a' also counts as
  // already chosen; the reverse doesn't hold. Returns false with the error set on any other
  // letter.
  auto touch = [&](std::int32_t c) -> bool {
    if (usefilter == 1 && !eligible_at(c)) return true;
    char& m = mark_at(c);
    if (m == fmark) ++already;
    if (!shockmode) {
      m = tmark;
    } else if (fmark == 't' && m == 'a') {
      ++already;
      m = '+';
    } else if (m == 'n') {
      m = '?';
      ++nnew;
    } else if (m == 'y' || m == 'a' || m == 't') {
      m = '+';
    } else {
      raise_internal("CAI1V2", "E-Unexpected SUBSET case 0", errmes);
      return false;
    }
    ++nchosen;
    return true;
  };
  if (which == 'a') {
    for (std::int32_t c = 1; c <= nc; ++c)
      if (!touch(c)) return;
  } else {
    for (std::int32_t j = 1; j <= nnom; ++j)
      if (!touch(list[static_cast<std::size_t>(lstart + j - 1)])) return;
  }
  // In shock mode only former 'n' components raise the total. Choosing all of a variable marked n,
  // y, a with final mark 'a' gives nchosen 3, already 1 and nnew 1: chosen grows by 1, while newly
  // ends as 2.
  chosen[iv] += shockmode ? nnew : nchosen - already;
  // With 'a' and a filter, the number of components passing the filter must equal the variable's
  // eligible count; a difference means the two tables disagree.
  if (which == 'a' && usefilter == 1 && nchosen != eligible[iv])
    return raise_internal("CAI1V2", "E-BGCOMP,BIGSET,BIGVAL problem", errmes);

  // Second pass: the final marks and the report.
  auto finish = [&](char& m) -> bool {
    if (!shockmode) {
      m = fmark;
    } else if (m == '?') {
      m = 'N';
    } else if (m == '+') {
      m = fmark == 'a' ? 'A' : 'T';
    } else {
      raise_internal("CAI1V2", "E-Unexpected SUBSET case 1", errmes);
      return false;
    }
    return true;
  };
  // A variable with no components also comes here, as 0 equals 0, and is reported as wholly
  // chosen.
  if (nchosen == nc) {
    ovto2(R"( (All components of '%t' chosen to be\b %t.))", kNone, name, display, 0, 0, errmes);
    if (failed(errmes)) return peret("CAI1V2");
    for (std::int32_t c = 1; c <= nc; ++c)
      if (!finish(mark_at(c))) return;
  } else {
    // These carry the state of the list from one ovlstc call to the next, so they must live
    // outside the loop.
    std::int32_t taken = 0, open = 0, last = 0, first = 0, used = 0;
    std::string line(80, ' ');
    // The scan runs over component numbers, so the report is in ascending order whatever the order
    // of the nominated list.
    for (std::int32_t c = 1; c <= nc; ++c) {
      char& m = mark_at(c);
      if (!(m == tmark || (shockmode && m == '+'))) continue;
      if (taken == 0) {
        ovto2(" (The following components of '%t'", R"( have been chosen to be\b %t :)", name,
              display, 0, 0, errmes);
        if (failed(errmes)) return peret("CAI1V2");
      }
      ++taken;
      ovlstc(0, width, line, 1, c, open, last, first, used, errmes);
      if (failed(errmes)) return peret("CAI1V2");
      if (!finish(m)) return;
    }
    // Every component counted in the first pass must be met again here by its temporary mark.
    tsteqi(taken, nchosen, "E 1 320", errmes);
    if (failed(errmes)) return peretm("CAI1V2", errmes);
    if (taken > 0) {
      ovlstc(0, width, line, 0, 0, open, last, first, used, errmes);
    } else {
      ovto2(" (Zero components of '%t'", R"( have been chosen to be\b %t.))", name, display, 0, 0,
            errmes);
    }
    if (failed(errmes)) return peret("CAI1V2");
  }
  if (already > 0) {
    ovto1(R"(\n (%i of these components were already %t.))", display, already, errmes);
    if (failed(errmes)) return peret("CAI1V2");
  }
  newly = nchosen - already;
  ok = 1;
}

void chai1v(std::int32_t nvar, NamesIn names, std::span<const std::int32_t> ncomp,
            std::span<const std::int32_t> offset, std::string_view reqd, std::string_view target,
            std::int32_t fsize, std::int32_t foffset, std::string_view filter, std::int32_t msize,
            std::int32_t moffset, std::string& marks, std::string_view vname, char which,
            std::string_view finalmark, std::string_view tempmark, std::int32_t& vcno,
            std::int32_t lsize, std::int32_t lstart, std::int32_t nnom,
            std::span<const std::int32_t> list, std::int32_t usefilter, char filterval,
            std::span<const std::int32_t> eligible, std::span<std::int32_t> chosen,
            std::int32_t width, std::int32_t& newly, std::int32_t& already, std::int32_t& ok,
            std::string& errmes) {
  // The wrapper switches off the extras of cai1v2: no second name list (names only fills the
  // argument), nameform 0 so the empty tables go unread, and cmfflag 0 so no command file position
  // is shown.
  const ComponentNameTables none{};
  cai1v2(nvar, names, ncomp, offset, reqd, target, fsize, foffset, filter, msize, moffset, marks,
         vname, which, finalmark, tempmark, vcno, lsize, lstart, nnom, list, usefilter, filterval,
         eligible, chosen, width, newly, already, 0, names, none, 0, 0, 0, 0, ok, errmes);
  if (failed(errmes)) return peret("CHAI1V");
}

// Unlike nchosen, nvars isn't reset: the caller sets it, and varlist may already hold entries.
// Variables are marked one at a time, so an error part way leaves the earlier ones marked.
void chsvs(std::string_view kind, std::string_view target, std::int32_t nvar, NamesIn names,
           std::span<const std::int32_t> ncomp, std::span<const std::int32_t> offset,
           std::span<const std::string> setnames, std::span<const std::int32_t> eligible,
           std::string_view filter, std::int32_t usefilter, std::string& marks,
           std::string_view finalmark, std::span<std::int32_t> chosen, std::int32_t width,
           std::span<const std::int32_t> narg, std::span<const std::vector<std::int32_t>> argsets,
           std::int32_t nwanted, std::span<const std::int32_t> wanted, std::int32_t& nchosen,
           std::int32_t wantvars, std::int32_t capacity, std::span<std::int32_t> varlist,
           std::int32_t& nvars, std::string& errmes) {
  constexpr std::string_view me = "CHSVS";
  nchosen = 0;
  const std::span<const std::int32_t> sets = wanted.first(static_cast<std::size_t>(nwanted));
  const std::int32_t none = 0;
  for (std::int32_t v = 1; v <= nvar; ++v) {
    const auto iv = static_cast<std::size_t>(v - 1);
    if (eligible[iv] == 0) continue;
    bool same = false;
    if (narg.empty()) {
      same = nwanted == 0 && ncomp[iv] == 1;
    } else if (narg[iv] == nwanted) {
      // Order matters: wanted sets 2, 5 don't match a variable whose arguments are 5, 2. With
      // nothing wanted, both ranges are empty and a variable without arguments matches.
      same = std::equal(sets.begin(), sets.end(), argsets[iv].begin());
    }
    if (!same) continue;
    std::int32_t vcno = 0, newly = 0, already = 0, ok = 0;
    chai1v(nvar, names, ncomp, offset, kind, target, static_cast<std::int32_t>(filter.size()), 0, filter,
           static_cast<std::int32_t>(marks.size()), 0, marks, trim(names(v)), 'a', finalmark, "t", vcno, 1, 0,
           0, std::span<const std::int32_t>(&none, 1), usefilter, 'y', eligible, chosen, width, newly, already,
           ok, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // A refusal in recovery mode returns with errmes cleared, so the failed test above doesn't see
    // it; ok does.
    if (ok == 0) return raise_internal(me, "E-var by set arg choice not done correctly", errmes);
    ++nchosen;
    // A variable already in the list still counts in nchosen, but takes no new place and can't
    // trip the capacity check.
    if (wantvars == 0 || std::find(varlist.begin(), varlist.begin() + nvars, v) != varlist.begin() + nvars)
      continue;
    if (nvars >= capacity) return raise_internal(me, "E-DVORD is too small", errmes);
    varlist[static_cast<std::size_t>(nvars++)] = v;
  }
  // Finding nothing is not an error: the user gets a message, and the caller sees nchosen 0 with
  // errmes empty.
  if (nchosen > 0) return;
  if (nwanted == 0) {
    ovto(R"(\n There are no macro variables available for selection.)", errmes);
  } else {
    // Sets named COM and IND give '(COM,IND)' after a leading blank. That blank counts in the
    // length, so at most 80 characters may follow it.
    std::string pattern = " '(";
    for (std::int32_t k = 0; k < nwanted; ++k)
      pattern += (k > 0 ? "," : "") + trim(setnames[static_cast<std::size_t>(sets[static_cast<std::size_t>(k)] - 1)]);
    pattern += ")'";
    if (pattern.size() >= 82) return raise_internal(me, "E-LINE not long enough", errmes);
    ovto(R"(\n There are no variables of the form)", errmes);
    if (!failed(errmes)) ovto1("%t", pattern, 0, errmes);
    if (!failed(errmes)) ovto(R"(\n available for selection.)", errmes);
  }
  if (failed(errmes)) peret(me, errmes);
}
