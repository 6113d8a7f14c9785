// The Closure Information and Set/Variable Information files.
#include "closure/information_files.h"

#include <cstdio>

#include "messages/messages.h"
#include "platform/fileio.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/variable_tables.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

namespace {

// Writes the model's sets, variables and subsets as fixed-column text on a numbered unit. kgwcli
// opens the file, gathers the variables of status c or b into a ResultVariables and hands it to
// enwcli, which writes the sections in a fixed order; vncsvi writes the remaining variables to a
// unit that is already open. Each line passes through put, so a failed write sets errmes and ends
// the writing at once. Argument set numbers and exogenous components lie end to end in shared
// arrays, so the loops carry running offsets that depend on visiting variables in model order.
std::string fmt_i(std::int64_t v, int width) {
  char b[32];
  std::snprintf(b, sizeof b, "%*lld", width, static_cast<long long>(v));
  std::string s(b);
  // A number too wide for its field becomes asterisks, so 123456 in width 5 gives *****. A longer
  // string would push the later columns of the line to the right.
  if (static_cast<int>(s.size()) > width) s = std::string(static_cast<std::size_t>(width), '*');
  return s;
}

// A line as a format gives it.
bool put(std::int32_t unit, const std::string& line, std::string_view name, std::string& errmes) {
  std::string iomsg;
  const int ios = platform::unit_write_line(unit, line, iomsg);
  if (ios != 0) {
    ovwerr(unit, ios, iomsg, errmes);
    peretm(name, errmes);
    return false;
  }
  return true;
}

// A line built in a buffer: written without its trailing blanks.
bool put_trimmed(std::int32_t unit, const std::string& line, std::string_view name,
                 std::string& errmes) {
  return put(unit, trim(line), name, errmes);
}

// Runs of letters, 40 a line.
bool put_letters(std::int32_t unit, const std::vector<std::string>& letters,
                 std::string_view name, std::string& errmes) {
  std::string line;
  for (std::size_t k = 0; k < letters.size(); ++k) {
    // An empty entry still takes one blank, so the position of a letter keeps telling which
    // variable it belongs to.
    line += letters[k].empty() ? ' ' : letters[k][0];
    // The second test flushes the last, shorter line: 85 letters give lines of 40, 40 and 5. An
    // empty list writes nothing.
    if (line.size() == 40 || k + 1 == letters.size()) {
      if (!put(unit, line, name, errmes)) return false;
      line.clear();
    }
  }
  return true;
}

bool put_args(std::int32_t unit, std::span<const std::int32_t> sets, std::string_view name,
              std::string& errmes) {
  std::string line;
  for (std::size_t k = 0; k < sets.size(); ++k) {
    line += fmt_i(sets[k], 5);
    // Seven numbers a line, so nine sets give a line of 7 and a line of 2.
    if ((k + 1) % 7 == 0 || k + 1 == sets.size()) {
      if (!put(unit, line, name, errmes)) return false;
      line.clear();
    }
  }
  return true;
}

// Columns, counted from 0: number 0-4, name 6-20, components 22-31, arguments 33-37, mark 39,
// label from 40. Each replacement must be exactly as long as the span it replaces, or everything
// after it shifts. The result keeps its padding to 200, which put_trimmed removes.
std::string variable_line(std::int32_t k, const std::string& name, std::int32_t ncomp,
                          std::int32_t nargs, char mark, const std::string& label) {
  std::string line(200, ' ');
  line.replace(0, 5, fmt_i(k, 5));
  line.replace(6, 15, pad(name, 15));
  line.replace(22, 10, fmt_i(ncomp, 10));
  line.replace(33, 5, fmt_i(nargs, 5));
  line[39] = mark;
  const std::string lb = trim(label);
  line.replace(40, lb.size(), lb);
  return line;
}

}  // namespace

void enwcli(std::string_view action, std::int32_t unit, const ResultVariables& rv,
            std::string& errmes) {
  using namespace dvinc5;
  constexpr std::string_view me = "ENWCLI";
  if (action != "cli" && action != "svi") return raise_internal(me, "E-Unexpected ACTION", errmes);
  const bool cli = action == "cli";
  if (!put(unit, "#SETS", me, errmes) || !put(unit, fmt_i(NUMST, 5), me, errmes)) return;
  for (std::int32_t k = 1; k <= NUMST; ++k) {
    std::string line(200, ' ');
    line.replace(0, 5, fmt_i(k, 5));
    line.replace(6, 12, pad(STNM(k), 12));
    const std::int32_t size = SSZ(k) < 0 ? -1 : SSZ(k);
    line.replace(18, 6, fmt_i(size, 6));
    const std::string letter = STELST(k);
    line[26] = letter.empty() ? ' ' : letter[0];
    const std::string lb = trim(STLB(k));
    line.replace(27, lb.size(), lb);
    if (!put_trimmed(unit, line, me, errmes)) return;
    // Element names follow only for sets of kind k; they are read as size consecutive entries
    // starting at ELAD(k).
    if (!letter.empty() && letter[0] == 'k' && size > 0)
      for (std::int32_t j = 0; j < size; ++j)
        if (!put(unit, pad(dvinc3::STEL(ELAD(k) + j), 12), me, errmes)) return;
  }
  const auto nb = static_cast<std::int32_t>(rv.name.size());
  if (!put(unit, "#VARIABLES", me, errmes) || !put(unit, fmt_i(nb, 10), me, errmes)) return;
  std::int64_t argpos = 0, expos = 0;
  for (std::int32_t k = 1; k <= nb; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    const std::int32_t nc = rv.ncomp[i], ex = rv.exog[i];
    // X is wholly exogenous, x partly, N not at all. Equality is tested first, so a variable with
    // no components gets X.
    const char mark = !cli ? '?' : ex == nc ? 'X' : ex > 0 ? 'x' : 'N';
    if (!put_trimmed(unit, variable_line(k, rv.name[i], nc, rv.nargs[i], mark, rv.label[i]), me,
                     errmes))
      return;
    if (rv.nargs[i] > 0 &&
        !put_args(unit, std::span<const std::int32_t>(rv.args).subspan(static_cast<std::size_t>(argpos),
                                                                       static_cast<std::size_t>(rv.nargs[i])),
                  me, errmes))
      return;
    argpos += rv.nargs[i];
    // A component list is needed only when some but not all components are exogenous; the mark
    // already tells the other cases.
    if (ex > 0 && ex < nc) {
      if (cli) {
        if (!put(unit, fmt_i(ex, 9), me, errmes)) return;
        std::int32_t j = 0;
        while (j < ex) {
          const std::int32_t first = EXLST(expos + j + 1);
          std::int32_t last = first;
          while (j + 1 < ex && EXLST(expos + j + 2) == last + 1) {
            ++j;
            last = EXLST(expos + j + 1);
          }
          ++j;
          if (!put(unit, fmt_i(first, 9) + fmt_i(last, 9), me, errmes)) return;
        }
        // A pair of zeros closes the list, since the number of pairs is not written beforehand.
        if (!put(unit, fmt_i(0, 9) + fmt_i(0, 9), me, errmes)) return;
      }
      // The offset moves only for partly exogenous variables, so EXLST must hold no entries for
      // variables that are wholly exogenous or not exogenous.
      expos += ex;
    }
  }
  if (nb > 0) {
    if (!put(unit, "#VCSTAT", me, errmes) || !put_letters(unit, rv.status, me, errmes)) return;
    if (!put(unit, "#VCTP", me, errmes) || !put_letters(unit, rv.type, me, errmes)) return;
  }
  if (!put(unit, "#SUBSETS", me, errmes) || !put(unit, fmt_i(NUMSS, 6), me, errmes)) return;
  for (std::int32_t k = 1; k <= NUMSS; ++k)
    if (!put(unit, fmt_i(k, 6) + fmt_i(SSLTSN(k), 6) + fmt_i(SSBGSN(k), 6), me, errmes)) return;
}

void kgwcli(std::string_view action, std::int32_t /*auxunit*/, std::string_view filename,
            std::int32_t& unit, std::string& errmes) {
  using namespace dvinc1;
  if (action != "cli" && action != "svi")
    return raise_internal("KGWCLI", "E-Unexpected ACTION " + std::string(action), errmes);
  ovunit("new", unit, errmes);
  if (failed(errmes)) return peret("KGWCLI");
  // The second ovunit call works on a copy, so the number just obtained stays in unit for the
  // opening and the writing.
  std::int32_t w = unit;
  ovunit("w132", w, errmes);
  if (failed(errmes)) return peret("KGWCLI");
  std::int32_t opened = 0;
  opflpn(unit, filename, "new", "formatted", opened, errmes);
  if (failed(errmes)) return peret("KGWCLI");
  if (opened == 0) return raise_error("KGWCLI", "E-Unable to open Closure Info file", errmes);
  // The compacted lists are our own: the model's tables stay as they are.
  ResultVariables rv;
  std::int64_t argpos = 0;
  std::int32_t cv = 0;
  for (std::int32_t v = 1; v <= NUMVC; ++v) {
    const std::string st = trim(VCSTAT(v));
    const std::int32_t n = VCNIND(v);
    if (st == "c" || st == "b") {
      const std::size_t k = rv.name.size();
      rv.name.push_back(VCNAM(v));
      rv.ncomp.push_back(NCP(v));
      rv.nargs.push_back(n);
      // EXCMP is indexed by the count of status c variables, not by v: statuses c, b, c take
      // EXCMP(1), 0 and EXCMP(2).
      rv.exog.push_back(st == "c" ? EXCMP(++cv) : 0);
      rv.label.push_back(VCLB(v));
      rv.status.push_back(st);
      // BVCTP goes by position among the kept variables, VCTP by model number. k was taken before
      // the name was added, so k + 1 is this variable's position.
      rv.type.push_back(static_cast<std::int64_t>(k) < BVCTP.size() ? BVCTP(static_cast<std::int64_t>(k) + 1)
                                                                      : VCTP(v));
      if (static_cast<std::int64_t>(rv.args.size()) + n > DBVCSN)
        return raise_internal("KGWCLI", "E-DBVCSN error", errmes);
      for (std::int32_t j = 1; j <= n; ++j) rv.args.push_back(VCSTN(argpos + j));
    }
    // Skipped variables own entries in VCSTN too, so the offset must advance for them as well.
    argpos += n;
  }
  enwcli(action, unit, rv, errmes);
  if (failed(errmes)) return peret("KGWCLI");
  oviefn(0, unit, action == "cli" ? "Closure Information file is" : "Set/Variable Information file is",
         errmes);
  if (failed(errmes)) return peret("KGWCLI");
}

// Takes exactly the variables that kgwcli passes over. Lines here carry the model number v,
// whereas enwcli numbers by position in its compacted list.
void vncsvi(std::string_view action, std::int32_t unit, std::string& errmes) {
  using namespace dvinc1;
  constexpr std::string_view me = "VNCSVI";
  if (action != "svi") return raise_internal(me, "E-Unexpected ACTION", errmes);
  // The count stands ahead of the variables, hence a separate first pass; its status test must
  // stay the same as the one in the second loop.
  std::int32_t count = 0;
  for (std::int32_t v = 1; v <= NUMVC; ++v) {
    const std::string st = trim(VCSTAT(v));
    if (st != "c" && st != "b") ++count;
  }
  if (!put(unit, "#NCVARIABLES", me, errmes) || !put(unit, fmt_i(count, 5), me, errmes)) return;
  std::int64_t argpos = 0;
  for (std::int32_t v = 1; v <= NUMVC; ++v) {
    const std::string st = trim(VCSTAT(v));
    const std::int32_t n = VCNIND(v);
    if (st != "c" && st != "b") {
      // B is written as s, which keeps it apart from the lower-case b of the kept variables.
      const char mark = st == "B" ? 's' : (st.empty() ? ' ' : st[0]);
      if (!put_trimmed(unit, variable_line(v, VCNAM(v), NCP(v), n, mark, VCLB(v)), me, errmes))
        return;
      if (n > 0) {
        std::vector<std::int32_t> sets;
        for (std::int32_t j = 1; j <= n; ++j) sets.push_back(VCSTN(argpos + j));
        if (!put_args(unit, sets, me, errmes)) return;
      }
    }
    argpos += n;
  }
}
