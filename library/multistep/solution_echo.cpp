// The debug echo of the solutions: the step solution of every column and, for the cumulative
// column, the multi-step results of all columns, for the XAC-retained components.
#include "multistep/solution_echo.h"

#include <vector>

#include "cmdfile/solution_method.h"
#include "messages/messages.h"
#include "multistep/accuracy_report.h"
#include "multistep/multistep_state.h"
#include "multistep/retained_list.h"
#include "platform/fileio.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"

namespace {

// Pads on the left and never cuts: with width 3, 7 becomes two blanks and 7, while 1234 stays
// whole.
std::string int_field(std::int32_t v, std::size_t width) {
  std::string s = std::to_string(v);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

}  // namespace

// Both sections walk the same counts and list, read once at the start. The two flags are checked
// first because that read needs the work file with the retained list in it.
void kgesl(std::int32_t unit, std::int32_t pass, std::int32_t npasses, std::int32_t col,
           std::int32_t kmstsl, std::int32_t /*nmstsl*/, std::string& errmes) {
  constexpr std::string_view me = "KGESL";
  if (!kgmemwf::iscndwkfil) return raise_internal(me, "E-Expect ISCNDWKFIL to be true", errmes);
  if (!kgmemwf::slxoncndwk) return raise_internal(me, "E-Expect SLXONCNDWK to be true", errmes);
  std::vector<std::int32_t> counts, list;
  read_xac_retained(me, dvinc1::NUMBVC, dvinc1::BVCNCP.span(), dvinc5::TSXLST, counts, list, errmes);
  if (failed(errmes)) return;
  // A list of another length would not match the counts, and the walk below would pair components
  // with the wrong variables.
  if (static_cast<std::int32_t>(list.size()) != dvinc5::TSXLST)
    return raise_internal(me, "E-FoundTSXLSTValue problem [1]", errmes);
  auto put = [&](const std::string& line) {
    std::string iomsg;
    const int st = platform::unit_write_line(unit, line, iomsg);
    if (st != 0) ovwerr(unit, st, iomsg, errmes);
    return st == 0;
  };
  // One column for the cumulative results plus one for each subtotal.
  const std::int32_t ncols = dvinc5::NSUBTO + 1;
  // One section: the heading, then each variable's retained values from value(i, c).
  auto section = [&](const std::string& title, bool all_columns, auto value,
                     const char* fault) -> bool {
    std::string head = "  ------> KSTEP = " + int_field(pass, 3) + " NSTEP = " + int_field(npasses, 3);
    // Column 1 is the cumulative one and gets no subtotal number; column 3 prints as subtotal 2.
    if (col > 1) head += " SUBTOTAL = " + int_field(col - 1, 3);
    if (!put("") || !put(head) || !put("") || !put(title)) return false;
    // n1 is the number of components before the current variable; used is the position in the
    // shared list.
    std::int64_t n1 = 0;
    std::size_t used = 0;
    for (std::int32_t v = 1; v <= dvinc1::NUMBVC; ++v) {
      const std::int32_t p = dvinc1::BVCNCP(v);
      const std::int32_t r = v <= static_cast<std::int32_t>(counts.size()) ? counts[static_cast<std::size_t>(v - 1)] : 0;
      if (r > 0 && !put("   --> variable '" + trim(dvinc1::BVCNAM(v)) + "'")) return false;
      const std::int32_t c_lo = 1, c_hi = all_columns ? ncols : 1;
      // A fully retained variable has no entries in the list, so used must not move. Values go out
      // five to a line: 7 components give lines of 5 and 2 for each column.
      if (r > 0 && r == p) {
        for (std::int32_t c = c_lo; c <= c_hi; ++c) {
          std::string line;
          for (std::int32_t k = 1; k <= p; ++k) {
            line += ' ';
            line += xac_number_field(value(n1 + k, all_columns ? c : col));
            if (k % 5 == 0 || k == p) {
              if (!put(line)) return false;
              line.clear();
            }
          }
        }
      } else if (r > 0) {
        // For a partly retained variable the list gives component numbers within that variable,
        // hence n1 + comp. Each gets one line holding its columns side by side.
        for (std::int32_t k = 0; k < r && used < list.size(); ++k) {
          const std::int32_t comp = list[used++];
          std::string line(1, ' ');
          line += int_field(comp, 10);
          for (std::int32_t c = c_lo; c <= c_hi; ++c) {
            line += "  ";
            line += xac_number_field(value(n1 + comp, all_columns ? c : col));
          }
          if (!put(line)) return false;
        }
      }
      // Advances for variables with nothing retained too: after variables of 10 and 4 components
      // the next starts at position 15.
      n1 += p;
    }
    // The variables' sizes must add up to MBNCOL - 1; otherwise the positions used above do not
    // fit the solution arrays.
    if (n1 != dvinc5::MBNCOL - 1) {
      std::string e2;
      ovto2i("N1=%i, MBNCOL=%i", R"(\x)", static_cast<std::int32_t>(n1), dvinc5::MBNCOL, e2);
      raise_internal(me, fault, errmes);
      return false;
    }
    return true;
  };
  if (!section(" FULSOL", false,
               [](std::int64_t i, std::int32_t) { return dvinc5::FULSOL(i); },
               "E-Expect N1=MBNCOL-1 [1]")) {
    // The size check already raises its error under this routine's name, so a text starting with
    // "E-Expect" gets no further traceback line.
    if (failed(errmes) && errmes.rfind("E-Expect", 0) != 0) peret(me);
    return;
  }
  // The multi-step section covers all columns at once, so it is written just for the cumulative
  // column.
  if (col != 1) return;
  if (!section(" MSTSOL", true,
               [&](std::int64_t i, std::int32_t c) { return dvinc5::MSTSOL(i, c, kmstsl); },
               "E-Expect N1=MBNCOL-1 [2]")) {
    if (failed(errmes) && errmes.rfind("E-Expect", 0) != 0) peret(me);
  }
}
