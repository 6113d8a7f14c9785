// The shocks of a simulation after they are read.
#include "closure/shock_work.h"

#include <cstdint>
#include <vector>

#include "headerarray/headerarray.h"
#include "manual/manref.h"
#include "messages/messages.h"
#include "platform/fileio.h"
#include "results/component_lists_writing.h"
#include "utilities/component_lists.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/closing.h"
#include "utilities/prompted_names.h"
#include "text/data_format.h"
#include "text/labelled_output.h"
#include "text/real_arrays.h"
#include "utilities/components.h"

namespace {
// Adds the first n counts in 64 bits and narrows the total only on return. With n = 0 it gives 0,
// which kgshnw gets when its variable is the first one.
std::int32_t total_of(std::span<const std::int32_t> v, std::int32_t n) {
  std::int64_t t = 0;
  for (std::int32_t i = 0; i < n; ++i) t += v[static_cast<std::size_t>(i)];
  return static_cast<std::int32_t>(t);
}
}  // namespace

// Drops the zero shocks by spreading the shock list into one mark per component, clearing the
// marks whose value is zero, and building the list again from what is left. The values in shock
// have no index of their own: the k-th value belongs to the k-th shocked component in variable
// order, so marks, shcomp, shlst, tshock and shock have to change together.
void kgshdz(std::int32_t numcvc, std::span<const std::int32_t> cvcncp, std::int32_t mmlist,
            std::span<std::int32_t> shcomp, std::int32_t& tshlst, std::span<std::int32_t> shlst,
            std::int32_t /*mmshk*/, std::int32_t& tshock, std::span<float> shock,
            std::span<const std::int32_t> debg, std::string& errmes) {
  // Debug option 97: keep the zero shocks.
  if (debg[96] != 0) return;
  const std::int32_t tcol = total_of(cvcncp, numcvc);
  // At least one character is kept so that the size passed on as a dimension is not 0 when there
  // are no components.
  std::string marks(static_cast<std::size_t>(std::max(tcol, 1)), 'n');
  ssltc('y', 'n', shcomp, shlst, cvcncp, tcol, numcvc, mmlist, static_cast<std::int32_t>(marks.size()),
        1, marks, errmes);
  if (failed(errmes)) return peret("KGSHK");
  std::int32_t taken = 0, kept = 0, walked = 0;
  // Packs the values in place. kept never passes taken, so a value is not overwritten before it
  // has been read. With marks "yyny" and values 0, 2, 3 the marks become "nyny", the values start
  // 2, 3, and kept is 2.
  for (std::int32_t j = 1; j <= tcol; ++j) {
    ++walked;
    char& m = marks[static_cast<std::size_t>(j - 1)];
    if (m != 'y') continue;
    const float s = shock[static_cast<std::size_t>(taken)];
    ++taken;
    if (s == 0.0f)
      m = 'n';
    else
      shock[static_cast<std::size_t>(kept++)] = s;
  }
  // taken counts the components marked as shocked, so a difference from tshock means the list and
  // the values no longer describe the same shocks.
  if (taken != tshock || walked != tcol)
    return raise_internal("KGSHK", "E-OSHPOS or CSOFAR problem", errmes);
  // Nothing needs restoring on this path: no value was moved, the cleared marks are local, and
  // shcomp, shlst and tshock have not been touched yet.
  if (kept == 0) {
    // Every shock is zero: keep them as they are.
    return;
  }
  // col is the number of components in the variables before v. With component counts 2 and 3, the
  // marks of the second variable start at offset 2.
  std::int64_t col = 0;
  for (std::int32_t v = 1; v <= numcvc; ++v) {
    const std::int32_t nc = cvcncp[static_cast<std::size_t>(v - 1)];
    std::int32_t n = 0;
    for (std::int32_t k = 1; k <= nc; ++k)
      if (marks[static_cast<std::size_t>(col + k - 1)] == 'y') ++n;
    shcomp[static_cast<std::size_t>(v - 1)] = n;
    col += nc;
  }
  tshock = kept;
  ssctl('y', static_cast<std::int32_t>(marks.size()), 1, marks, numcvc, cvcncp, numcvc, 0, shcomp,
        mmlist, "MMLIST", 0, shlst, tshlst, errmes);
  if (failed(errmes)) return peret("KGSHK");
  // The counts must still add up to the number of values kept, since other routines find a
  // variable's values by summing shcomp.
  if (total_of(shcomp, numcvc) != tshock)
    return raise_internal("KGSHK", "E-SHCOMP,TSHOCK problem", errmes);
  ovto1("(Total number of nonzero shocks is %i.)", " ", tshock, errmes);
  if (failed(errmes)) return peret("KGSHK");
}

// Gives the variable $del_Newton one shock of value zero, placed where variable order requires it.
// The variable must exist and must not be shocked already. Because it puts in a zero, running
// kgshdz afterwards would take that shock out again whenever some other shock is nonzero.
void kgshnw(std::int32_t numcvc, NamesIn cvcnam, std::span<std::int32_t> shcomp,
            std::int32_t mmshk, std::int32_t& tshock, std::span<float> shock,
            std::string& errmes) {
  std::int32_t found = 0, v = 0;
  gicfd("$del_Newton", numcvc, cvcnam, 1, numcvc, found, v, errmes);
  if (failed(errmes)) return peret("KGSHK");
  if (found == 0) {
    ovto2(R"(\n \%\% The Newton variable "$del_Newton" is not %s.)", R"(\n   Did you use option NWT when you ran KALTOR?)",
          "in the model", " ", 0, 0, errmes);
    if (!failed(errmes)) ovmanref::manreftt("ovd3.7.6", "[See section 7.6 of OVD-3.]", errmes);
    if (failed(errmes)) return peret("KGSHK");
    return raise_error("KGSHK", "E-Newton variable not found", errmes);
  }
  if (shcomp[static_cast<std::size_t>(v - 1)] != 0)
    return raise_internal("KGSHK", "E-Newton variable should not be shocked", errmes);
  // The shift below writes to index tshock, one past the last value in use, so the room for one
  // more is checked before anything changes.
  incpar(tshock + 1, mmshk, "MMSHK", errmes);
  if (failed(errmes)) return peret("KGSHK");
  // Shocks of the variables before v stay where they are. With shcomp 2, 0, 1 and v = 2, before is
  // 2: the third value moves to index 3, the zero goes to index 2, and tshock goes from 3 to 4.
  const std::int32_t before = total_of(shcomp, v - 1);
  shcomp[static_cast<std::size_t>(v - 1)] = 1;
  // Runs from the top down so that each value is copied before its place is overwritten.
  for (std::int32_t i = tshock; i > before; --i)
    shock[static_cast<std::size_t>(i)] = shock[static_cast<std::size_t>(i - 1)];
  shock[static_cast<std::size_t>(before)] = 0.0f;
  ++tshock;
}

// Writes the shock values under "SHOC", then the three component lists, then the same values again
// under "SHCI". kgrdsk finds a copy by its header, so the header texts and the layout of the
// values behind them must stay in step with that reader.
void kgwswk(std::int32_t unit, std::int32_t numcvc, std::span<const std::int32_t> excmp,
            std::int32_t texlst, std::span<const std::int32_t> exlst,
            std::span<const std::int32_t> endcmp, std::int32_t tndlst,
            std::span<const std::int32_t> endlst, std::span<const std::int32_t> shcomp,
            std::int32_t tshlst, std::span<const std::int32_t> shlst, std::int32_t mmlist,
            std::int32_t tshock, std::span<const float> shock, std::string& errmes) {
  std::int32_t mmrlr = 0;
  ovbnf1("mmrlr", mmrlr, errmes);
  if (failed(errmes)) return peret("KGSHK");
  // Writes one copy of the shocks; true when the write of its header failed here.
  auto shocks = [&](std::string_view header) {
    // The header goes out as a record of exactly four bytes, so the text passed in must have at
    // least four characters.
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(header[0]), static_cast<std::uint8_t>(header[1]),
                                   static_cast<std::uint8_t>(header[2]), static_cast<std::uint8_t>(header[3])};
    std::string iomsg;
    const int ios = platform::unit_write_record(unit, bytes, iomsg);
    if (ios != 0) {
      ovwerr(unit, ios, iomsg, errmes);
      return true;
    }
    wr1r1b(unit, static_cast<std::int32_t>(shock.size()), shock, 1, tshock, mmrlr, "    ", errmes);
    return false;
  };
  // A true result means the header write failed and ovwerr has already reported it; a failure
  // while writing the values shows up only in errmes, hence the second test.
  if (shocks("SHOC")) return peretm("KGSHK", errmes);
  if (failed(errmes)) return peret("KGSHK");
  // The current setting is saved here, switched off while the lists are written, and put back
  // below.
  std::string eha(5, ' ');
  oveha(eha, errmes);
  if (!failed(errmes)) ovseha("off", errmes);
  if (!failed(errmes))
    wrptr(unit, "OREX", "ha", " ", numcvc, numcvc, excmp, texlst, mmlist, exlst, errmes);
  if (!failed(errmes))
    wrptr(unit, "ORND", "ha", " ", numcvc, numcvc, endcmp, tndlst, mmlist, endlst, errmes);
  if (!failed(errmes))
    wrptr(unit, "SHCK", "ha", " ", numcvc, numcvc, shcomp, tshlst, mmlist, shlst, errmes);
  {
    // The setting is restored even after a failure. In that case the call gets a scratch string,
    // so the first error in errmes is kept.
    std::string quiet;
    ovseha(trim(eha), failed(errmes) ? static_cast<std::string&>(quiet) : errmes);
  }
  if (failed(errmes)) return peret("KGSHK");
  if (shocks("SHCI")) return peretm("KGSHK", errmes);
  if (failed(errmes)) return peret("KGSHK");
}

// For callers that do not need the number of values read.
void kgrdsk(std::int32_t unit, std::string_view header, std::int32_t mmshk,
            std::span<float> shock, std::string& errmes) {
  std::int32_t ntot = 0;
  kgrdsk(unit, header, mmshk, shock, ntot, errmes);
}

// Rewinds the unit before searching for the header, so the copies can be read in either order and
// wherever the unit stands. ntot is 0 if the rewind or the search fails.
void kgrdsk(std::int32_t unit, std::string_view header, std::int32_t mmshk,
            std::span<float> shock, std::int32_t& ntot, std::string& errmes) {
  ntot = 0;
  ovrew(unit, errmes);
  if (failed(errmes)) return peret("KGRDSK");
  std::string buffer(4, ' ');
  posfil(unit, header, buffer, errmes);
  if (failed(errmes)) return peret("KGRDSK");
  std::string lead(4, ' ');
  r1r1bd(unit, mmshk, "MMSHK", shock, 1, ntot, "    ", lead, errmes);
  if (failed(errmes)) return peret("KGRDSK");
}

// Fills two strings with one character per component, in variable order: cpxnap has 'x' for
// components in the excmp list, cpshap has 'y' for the shocked ones, and both have 'n' elsewhere.
// The strings are lengthened to mmncol when shorter and are not cut when longer.
void kgcpap(std::int32_t mmncol, std::int32_t tcol, std::int32_t numcvc,
            std::span<const std::int32_t> cvcncp, std::int32_t mmlist,
            std::span<const std::int32_t> excmp, std::span<const std::int32_t> exlst,
            std::span<const std::int32_t> shcomp, std::span<const std::int32_t> shlst,
            std::string& cpxnap, std::string& cpshap, std::string& errmes) {
  if (mmncol < tcol) {
    ovto2i("DimCPAP=%i is too small. Needs to be at least TCOL=%i", R"(\x)", mmncol, tcol, errmes);
    if (failed(errmes)) return peret("KGSHK");
    return raise_internal("KGSHK", "E-DimCPAP too small", errmes);
  }
  if (static_cast<std::int32_t>(cpxnap.size()) < mmncol) cpxnap.resize(static_cast<std::size_t>(mmncol), ' ');
  if (static_cast<std::int32_t>(cpshap.size()) < mmncol) cpshap.resize(static_cast<std::size_t>(mmncol), ' ');
  ssltc('x', 'n', excmp, exlst, cvcncp, tcol, numcvc, mmlist, mmncol, 1, cpxnap, errmes);
  if (!failed(errmes))
    ssltc('y', 'n', shcomp, shlst, cvcncp, tcol, numcvc, mmlist, mmncol, 1, cpshap, errmes);
  if (failed(errmes)) return peret("KGSHK");
}

// Asks for the shock values at the terminal, for a shock list that is already settled: shcomp and
// tshock are only read. Values go into shock in variable order, each variable taking as many
// places as its shcomp count.
void pnshk(std::int32_t numcvc, NamesIn cvcnam, std::span<const std::int32_t> /*cvcncp*/,
           std::span<const std::int32_t> shcomp, std::int32_t mmshk, std::int32_t tshock,
           std::span<float> shock, std::int32_t unit, std::string& name, std::string& errmes) {
  char ans = ' ';
  ovto(R"(\n  Are all (repeat ALL) shocks equal to 1.0? [y/n])", errmes);
  if (!failed(errmes)) ansck(ans, "yn", errmes);
  if (failed(errmes)) return peret("PNSHK");
  if (ans == 'y') {
    std::fill(shock.begin(), shock.begin() + tshock, 1.0f);
    ovto(R"( All shocks equal 1\%.)", errmes);
    if (!failed(errmes)) ovto1(" Total number of components shocked is %i.", " ", tshock, errmes);
    if (failed(errmes)) return peret("PNSHK");
    return;
  }
  std::int32_t opened = 0;
  // Closes the shock file if it is open, and does nothing on a second call. Errors from closing go
  // to a scratch string so they cannot replace the one being reported.
  auto close_kept = [&]() {
    if (opened == 0) return;
    std::string quiet;
    clseq(unit, "keep", quiet);
    opened = 0;
  };
  // c is the number of values already placed, so the current variable fills indexes c to c + n -
  // 1. The readers count from 1 and are given c + 1.
  std::int32_t c = 0;
  for (std::int32_t v = 1; v <= numcvc; ++v) {
    const std::int32_t n = shcomp[static_cast<std::size_t>(v - 1)];
    if (n == 0) continue;
    const std::string vn = trim(cvcnam(v));
    float value = 0.0f;
    if (n == 1) {
      ovto1(" Type in numerical shock for '%t'.", vn, 0, errmes);
      if (!failed(errmes)) ovinrl(value, errmes);
      if (failed(errmes)) return peret("PNSHK");
      shock[static_cast<std::size_t>(c)] = value;
    } else {
      ovto1(" Do you want uniform shocks for '%t'  [y/n]?", vn, 0, errmes);
      if (!failed(errmes)) ansck(ans, "yn", errmes);
      if (failed(errmes)) return peret("PNSHK");
      if (ans == 'y') {
        ovto1(" Type in numerical uniform shock for '%t'.", vn, 0, errmes);
        if (!failed(errmes)) ovinrl(value, errmes);
        if (failed(errmes)) return peret("PNSHK");
        std::fill(shock.begin() + c, shock.begin() + c + n, value);
      } else {
        ovto2(R"(\n  Do you want to read the shocks for '%t')",
              "   from a file [f] or the terminal [t] ?   ", vn, " ", 0, 0, errmes);
        if (!failed(errmes)) ansck(ans, "ft", errmes);
        if (failed(errmes)) return peret("PNSHK");
        if (ans == 't') {
          std::int32_t got = 0;
          ovto2(" Type in the %i numerical shocks for '%t'", R"(\x)", vn, " ", n, 0, errmes);
          if (!failed(errmes)) ovinra(0, "ov", mmshk, shock, c + 1, n, 1, got, errmes);
          if (failed(errmes)) return peret("PNSHK");
        } else {
          ovto2(R"(\n  NAME OF FILE CONTAINING THE SHOCKS)", R"(\n  ----------------------------------)",
                " ", " ", 0, 0, errmes);
          // The echo setting is saved and set to 0 while the file name is asked for, then restored
          // whether or not the file was opened.
          std::int32_t echo = 0;
          if (!failed(errmes)) oveci(echo, errmes);
          if (!failed(errmes)) ovseci(0, errmes);
          if (!failed(errmes)) opfile(unit, "old", "formatted", name, opened, errmes);
          {
            std::string quiet;
            ovseci(echo, failed(errmes) ? static_cast<std::string&>(quiet) : errmes);
          }
          if (failed(errmes)) {
            close_kept();
            return peret("PNSHK");
          }
          if (opened == 0) return raise_error("PNSHK", "E-Shock file not opened", errmes);
          // One real array in text form, in the layout its "how much data" line gives (a
          // matrix row by row, a spreadsheet), into the shocks from place c + 1.
          Sizes7 sizes{1, 1, 1, 1, 1, 1, 1};
          std::string order = "row";
          std::int32_t ok = 0;
          rwr7tx('r', unit, 'v', 0, 0, 1, Sizes7{1, 1, 1, 1, 1, 1, 1}, {}, Sizes7{1, 1, 1, 1, 1, 1, 1}, mmshk,
                 "MMSHK in PNSHK", shock, c + 1, sizes, order, ',', 0, 0, 1, 0, "", {}, {}, 0,
                 NamesIn{}, "", {}, 0, NamesIn{}, 0, ok, 0, "", "", errmes);
          if (failed(errmes)) {
            close_kept();
            return peret("PNSHK");
          }
          if (ok == 0) {
            close_kept();
            return raise_error("PNSHK", "E-Error reading shocks", errmes);
          }
          // Only the total has to match, not the shape: a 2 by 3 array serves for 6 shocks, as
          // unused dimensions count as 1. The product is taken in 64 bits and capped only for the
          // message.
          std::int64_t found = 1;
          for (auto k : sizes) found *= k;
          if (found != n) {
            ovto2i(R"(\n Expected %i values but found %i.)", R"(\x)", n,
                   static_cast<std::int32_t>(std::min<std::int64_t>(found, INT32_MAX)), errmes);
            close_kept();
            if (failed(errmes)) return peret("PNSHK");
            return raise_error("PNSHK", "E-Error reading shocks", errmes);
          }
          // The file is closed before the next variable, which may open another one on the same
          // unit.
          close_kept();
          ovtoar('t', 0, 0, shock, c + 1, n, 1, errmes);
          if (failed(errmes)) return peret("PNSHK");
        }
      }
    }
    c += n;
  }
  // The places filled must add up to tshock; otherwise shcomp and tshock disagree.
  tsteqi(c, tshock, "E 4 170", errmes);
  if (failed(errmes)) return peretm("PNSHK", errmes);
}
