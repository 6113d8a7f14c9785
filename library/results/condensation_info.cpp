/*
 * Writes a text report on the condensed system: the status and size of the equations and
 * variables, then an attempt to pair them by name, then the variables left over. kgcnsi does this
 * in one pass down the file, and the small routines above it format names and lines. The pairing
 * rests on two mark arrays that the direct matching, the loose matching and the final lists share,
 * so these steps must keep their order. If every equation in play finds a variable of its size,
 * the leftovers are printed as a closure ready to paste.
 */
#include "results/condensation_info.h"

#include <algorithm>
#include <vector>

#include "messages/messages.h"
#include "platform/fileio.h"
#include "tables/coefficient_tables.h"
#include "tables/simulation_modules.h"
#include "tables/sizes.h"
#include "tables/variable_tables.h"
#include "utilities/closing.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/sorting.h"
#include "utilities/strings.h"
#include "utilities/unit_table.h"

namespace {

constexpr std::string_view me = "KGCNSI";

// Right-justifies v in w characters; a number too long gives w asterisks, so the columns keep
// their place. With w 4, 123 gives " 123" and 12345 gives "****".
std::string int_in(std::int64_t v, std::int32_t w) {
  std::string s = std::to_string(v);
  if (static_cast<std::int32_t>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// A line by a format of mkfmt: a leading blank, then the texts and the integers in the
// pattern's order.
struct Fmt {
  std::string pattern;
  std::int32_t width = 0;
  // Each A in the pattern takes the next text and any other letter the next integer. The iterators
  // are not checked, so a call must pass exactly as many of each as the pattern has: AIAAI needs
  // three texts and two integers.
  std::string line(std::initializer_list<std::string> texts, std::initializer_list<std::int64_t> ints) const {
    std::string out = " ";
    auto t = texts.begin();
    auto i = ints.begin();
    for (char c : pattern) {
      if (c == 'A') out += *t++;
      else out += int_in(*i++, width);
    }
    return out;
  }
};

}  // namespace

// Pattern AIA with width 5 gives "(1x,A,I5,A)", padded or cut to 30 characters. A width below 1,
// or a letter other than A or I, returns false with errmes set and format unchanged.
bool mkfmt(std::string_view pattern, std::string& format, std::int32_t width, std::string& errmes) {
  if (width <= 0) {
    errmes = "E--MkFmt negative width ERROR";
    return false;
  }
  std::string f = "(1x";
  for (char c : pattern) {
    if (c == 'A') f += ",A";
    else if (c == 'I') f += ",I" + std::to_string(width);
    else {
      errmes = "E--MkFmt ERROR " + std::string(pattern);
      return false;
    }
  }
  f += ")";
  format = pad(f, 30).substr(0, 30);
  return true;
}

// A non-zero write status is turned into errmes by ovwerr, and false tells the caller to stop.
bool canwrite(std::string_view text, std::int32_t iunit, std::string& errmes) {
  std::string iomsg;
  const int ios = platform::unit_write_line(iunit, trim(text), iomsg);
  if (ios != 0) {
    ovwerr(iunit, ios, iomsg, errmes);
    return false;
  }
  return true;
}

bool blankline(std::int32_t iunit, std::string& errmes) { return canwrite("", iunit, errmes); }

bool mkupper(std::string_view in, std::string& out, std::string& errmes) {
  out = std::string(in);
  kltrcs(out, "UPPER", errmes);
  return !failed(errmes);
}

// Removes an equation name's prefix and pads back to the old length, so results still compare as
// fixed-width text. "E_$X" becomes "X" and "E_X1LAB" becomes "X1LAB". A name that is only a prefix
// is not emptied: "E_" stays as it is, and "E_$" falls to the second case and gives "$". The test
// is for a capital E, so the caller converts to upper case first.
void trunceq(std::string& name) {
  const std::size_t len = name.size();
  const std::size_t used = trimmed_length(name);
  if (used > 3 && name.rfind("E_$", 0) == 0) name = pad(name.substr(3), len);
  else if (used >= 3 && name.rfind("E_", 0) == 0) name = pad(name.substr(2), len);
}

// Names, sizes and statuses are indexed from 0 here, but the model tables, the sort order and the
// marks count from 1, hence the many i + 1 and - 1.
void kgcnsi(std::string_view filename, std::int32_t, std::int32_t numvc,
            std::span<const std::string> vcnam, std::span<const std::int32_t> ncp,
            std::span<const std::string> vcstat, std::int32_t, std::int32_t numeq,
            std::span<const std::string> eqnam, std::span<const std::int32_t> neq,
            std::span<const std::string> eqstat, std::string& errmes) {
  std::int32_t u = 0;
  std::string desc = "CNSIUN";
  ovuni2("new", u, desc, errmes);
  if (!failed(errmes)) ovunit("w150", u, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::int32_t opened = 0;
  opflpn(u, trim(filename), "new", "formatted", opened, errmes);
  // Whatever the open reported is replaced by one message, and the clean-up has its own status so
  // that it cannot disturb that message.
  if (failed(errmes) || !opened) {
    errmes.clear();
    quiet_status q;
    ovunit("end", u, q);
    return raise_error(me, "E-Unable to open Condensation Info file", errmes);
  }
  // Every failure after the open keeps what was written.
  auto stop = [&]() {
    quiet_status q;
    clseq(u, "keep", q);
    ovunit("end", u, q);
    peret(me, errmes);
  };
  bool ok = true;
  // After the first failed write the later ones do nothing, so errmes keeps the first cause and ok
  // need be tested only at the end of each section.
  auto W = [&](std::string_view s) {
    if (ok) ok = canwrite(s, u, errmes);
  };
  auto B = [&]() {
    if (ok) ok = blankline(u, errmes);
  };
  // An empty status reads as a blank, which the checks below refuse.
  const auto st = [](std::span<const std::string> s, std::int32_t i) { return s[i].empty() ? ' ' : s[i][0]; };

  // Final status of equations.
  for (std::int32_t i = 0; i < numeq; ++i) {
    // Statuses are checked before the first line is written, so the tables below can rely on a
    // known code.
    const char s = st(eqstat, i);
    // "s": an equation the code generator marks as substituted out, which is not in the condensed
    // system, like an eliminated one.
    if (s != 'c' && s != 'e' && s != 'b' && s != 's') {
      quiet_status q;
      clseq(u, "keep", q);
      ovunit("end", u, q);
      return raise_internal(me, "E-Invalid equation status value: " + std::string(1, s), errmes);
    }
  }
  for (std::int32_t i = 0; i < numvc; ++i) {
    const char s = st(vcstat, i);
    if (s != 'c' && s != 's' && s != 'B' && s != 'b' && s != 'o') {
      quiet_status q;
      clseq(u, "keep", q);
      ovunit("end", u, q);
      return raise_internal(me, "E-Invalid variable status value: " + std::string(1, s), errmes);
    }
  }
  std::vector<float> keys;
  std::vector<std::int32_t> order;
  // Leaves in order the 1-based positions by decreasing key. Both vectors have at least one
  // element even when n is 0. Keys are floats, so sizes above 16777216 may tie, which affects only
  // the listing order. The next call overwrites order.
  auto sort_desc = [&](std::int32_t n, auto key) {
    keys.assign(static_cast<std::size_t>(std::max(n, 1)), 0.0f);
    order.assign(keys.size(), 0);
    for (std::int32_t i = 0; i < n; ++i) keys[i] = key(i);
    ovqsort(n, 1, keys, order);
  };
  sort_desc(numeq, [&](std::int32_t i) { return static_cast<float>(neq[i]); });
  W(std::string(52, '='));
  W("Final status of Equations (in decreasing size order)");
  W(std::string(52, '='));
  W("      Equation name   |   Size     | Status of equation");
  W("----------------------|------------|--------------------");
  std::int64_t ceqs = 0;
  // The first pass prints what is in the condensed system and the second the rest, with sizes in
  // brackets; each pass keeps the sorted order.
  for (int pass = 0; pass < 2; ++pass)
    for (std::int32_t k = 0; k < numeq; ++k) {
      const std::int32_t i = order[k] - 1;
      const char s = st(eqstat, i);
      if ((s == 'c') != (pass == 0)) continue;
      const std::string nm = pad(eqnam[i], 20).substr(0, 20);
      if (s == 'c') {
        W(" " + nm + " | " + int_in(neq[i], 10) + " |" + "In condensed system");
        ceqs += neq[i];
      } else {
        W(" " + nm + " |[" + int_in(neq[i], 10) + "]|" + (s == 'e' ? "ELIMINATED from system" : "Used for BACKSOLVING"));
      }
    }
  B();
  W(" Number of equations in condensed system is " + std::to_string(ceqs));
  if (!ok) return stop();
  ovto1(R"(\n Number of equations in condensed system is %i)", " ", static_cast<std::int32_t>(ceqs), errmes);
  if (failed(errmes)) return stop();

  // Status of variables.
  std::vector<std::int32_t> size(static_cast<std::size_t>(std::max(numvc, 1)), 0);
  for (std::int32_t i = 0; i < numvc; ++i) {
    kgcvsiz("vc", i + 1, size[i], errmes);
    if (failed(errmes)) return stop();
  }
  sort_desc(numvc, [&](std::int32_t i) { return static_cast<float>(ncp[i]); });
  W(std::string(46, '='));
  W("Status of Variables (in decreasing size order)");
  W(std::string(46, '='));
  W("    Variable     |  Size      | Status of variable");
  W("-----------------|------------|--------------------");
  std::int64_t cvars = 0, extra = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (std::int32_t k = 0; k < numvc; ++k) {
      const std::int32_t i = order[k] - 1;
      const char s = st(vcstat, i);
      if ((s == 'c') != (pass == 0)) continue;
      const std::string nm = pad(vcnam[i], 15).substr(0, 15);
      if (s == 'c') {
        W(" " + nm + " | " + int_in(size[i], 10) + " | " + "In condensed system");
        cvars += size[i];
      } else {
        const char* what = s == 'b' ? "BACKSOLVED for" : (s == 'o' ? "OMITTED" : "SUBSTITUTED out");
        // Only status b adds to the extra variables; the other statuses outside the system are
        // listed but not summed.
        if (s == 'b') extra += size[i];
        W(" " + nm + " |[" + int_in(size[i], 10) + "]| " + what);
      }
    }
  B();
  B();
  W(" Number of variables in condensed system is " + std::to_string(cvars));
  if (extra > 0) {
    W(" Number of extra variables from backsolving is " + std::to_string(extra));
    B();
  }
  if (!ok) return stop();
  ovto1(R"(\n\n Number of variables in condensed system is %i)", " ", static_cast<std::int32_t>(cvars), errmes);
  if (!failed(errmes) && extra > 0)
    ovto1(R"( Number of extra variables from backsolving is %i\n )", " ", static_cast<std::int32_t>(extra), errmes);
  if (failed(errmes)) return stop();

  // Preparation of the matching.
  std::vector<std::int32_t> emark(static_cast<std::size_t>(std::max(numeq, 1)), -1),
      vmark(static_cast<std::size_t>(std::max(numvc, 1)), -1);
  std::vector<std::string> ekey(emark.size()), vlev(vmark.size(), pad("?", 50));
  std::int32_t namew = 15;
  std::int64_t largest = 100;
  for (std::int32_t i = 0; i < numeq; ++i) {
    if (st(eqstat, i) == 'c') {
      emark[i] = 0;
      largest = std::max<std::int64_t>(largest, neq[i]);
    }
    // Keys are in upper case, without prefix and 50 wide, the same form the variable names get
    // below, so a plain comparison ignores case.
    mkupper(pad(eqnam[i], 50).substr(0, 50), ekey[i], errmes);
    trunceq(ekey[i]);
    // One more than the longest name, so a blank always separates a name from its size.
    namew = std::max(namew, static_cast<std::int32_t>(trimmed_length(eqnam[i])) + 1);
  }
  for (std::int32_t i = 0; i < numvc; ++i) {
    if (st(vcstat, i) == 'c') {
      vmark[i] = 0;
      largest = std::max<std::int64_t>(largest, size[i]);
    }
    if (trim(vcnam[i]) == "$del_Comp") vmark[i] = -1;
    namew = std::max(namew, static_cast<std::int32_t>(trimmed_length(vcnam[i])) + 1);
  }
  // Longest names first, for the loose matching. Equation key X1AB shortens to X1A and to X1; if
  // both are unmatched variables, X1A is asked first and takes it.
  sort_desc(numvc, [&](std::int32_t i) { return static_cast<float>(trimmed_length(vcnam[i])); });
  const std::vector<std::int32_t> bylength = order;
  // Room for the largest size and a blank, at least 5: 100 gives 5, and 123456 gives 7. The
  // headings below subtract 4 and rely on that minimum.
  const std::int32_t sizew = std::max<std::int32_t>(5, static_cast<std::int32_t>(std::to_string(largest).size()) + 1);
  for (std::int32_t i = 0; i < numvc; ++i) {
    if (vmark[i] != 0) continue;
    // The first coefficient whose CSDIF entry is this variable gives it a second name to try. With
    // none, the "?" stays and the second matching passes skip the variable.
    for (std::int32_t c = 1; c <= dvinc1::NUMCS; ++c)
      if (dvinc1::CSDIF(c) == i + 1) {
        vlev[i] = pad(dvinc1::CSNAM(c), 50).substr(0, 50);
        break;
      }
  }
  // Complementarity variables and equations leave the matching here, before it starts, so they can
  // be neither paired nor reported as unmatched. Table entries outside 1 to numvc are ignored.
  // Equation names are compared as given, so a complementarity COMP1 takes out E_COMP1@L,
  // E_COMP1@U and E_COMP1@E.
  for (std::int32_t p = 1; p <= dvcomp::NUMCP; ++p) {
    for (int w : {4, 7, 9, 11}) {
      const std::int32_t v = dvcomp::CPINT(w, p);
      if (v >= 1 && v <= numvc) vmark[v - 1] = -1;
    }
    const std::string cpname = trim(pad(dvcomp::CPCHAR(p), 63).substr(3, 20));
    for (std::int32_t i = 0; i < numeq; ++i) {
      const std::string n = trim(eqnam[i]);
      for (const char* end : {"@L", "@U", "@E"})
        if (n == "E_" + cpname + end) emark[i] = -1;
    }
  }
  // Catches a failure from any of the case conversions above, which are not tested one by one.
  if (failed(errmes)) return stop();

  std::string fmt;
  for (const char* pattern : {"AIAAI", "AAAAI", "AAIA"})
    if (!mkfmt(pattern, fmt, sizew, errmes)) return stop();
  const Fmt aiaai{"AIAAI", sizew}, aaaai{"AAAAI", sizew}, aaia{"AAIA", sizew};
  const std::string sizeh = std::string(static_cast<std::size_t>(sizew - 4), ' ') + "Size";
  const std::string dashh = std::string(static_cast<std::size_t>(sizew - 4), ' ') + "----";
  const auto F = [&](std::string_view s) { return pad(s, static_cast<std::size_t>(namew)); };
  const std::string h1 = " " + F("Linear Variable") + sizeh + "  " + F("Equation") + sizeh;
  const std::string h2 = " " + F("---------------") + dashh + "  " + F("--------") + dashh;
  const std::string h3 = " " + F("Equation") + sizeh;

  B();
  W(std::string(54, '='));
  W("Matching Variables to Equations (for closure analysis)");
  W(std::string(54, '='));
  B();
  W("Only variables and equations in the condensed system are");
  W("compared -- not those substituted, backsolved or omitted.");
  if (dvcomp::NUMCP > 0) {
    W("Some variables and equations generated automatically as");
    W("part of complementarities are also not listed below.");
  }

  // Direct matching.
  B();
  W("======== Direct or 1-to-1 Equation to Variable Matching");
  B();
  W(h1);
  W(h2);
  std::int32_t ndiff = 0;
  // All variables are tried by their own name before any is tried by its coefficient's name, so an
  // own-name match has priority. Variable x1lab and equation E_x1lab both give X1LAB and pair.
  for (int pass = 0; pass < 2; ++pass)
    for (std::int32_t i = 0; i < numvc; ++i) {
      if (vmark[i] != 0) continue;
      std::string key;
      if (pass == 0) mkupper(pad(vcnam[i], 50).substr(0, 50), key, errmes);
      else {
        if (trim(vlev[i]) == "?") continue;
        mkupper(vlev[i], key, errmes);
      }
      for (std::int32_t q = 0; q < numeq; ++q) {
        if (emark[q] != 0 || ekey[q] != key) continue;
        emark[q] = i + 1;
        vmark[i] = q + 1;
        std::string l = aiaai.line({F(vcnam[i]), "  ", F(eqnam[q])}, {size[i], neq[q]});
        // A difference in size does not undo the pair; it is flagged and counted, and that alone
        // rules out the closure below.
        if (size[i] != neq[q]) {
          l += " DIFFERENT!";
          ++ndiff;
        }
        W(l);
        break;
      }
    }
  B();
  W(" So far, found " + std::to_string(ndiff) + " size differences.");
  B();

  // Loose matching.
  W(" ======== Loosely Matching one or more Equations to one Variable");
  B();
  W(h1);
  W(h2);
  // Here a variable may collect several equations whose keys, less one or two last characters,
  // equal its name. Equations already paired are passed over, so none is counted twice.
  for (int pass = 0; pass < 2; ++pass)
    for (std::int32_t k = 0; k < numvc; ++k) {
      const std::int32_t i = bylength[k] - 1;
      if (vmark[i] != 0) continue;
      std::string key;
      if (pass == 0) mkupper(pad(vcnam[i], 50).substr(0, 50), key, errmes);
      else {
        if (trim(vlev[i]) == "?") continue;
        mkupper(vlev[i], key, errmes);
      }
      std::int64_t total = 0;
      std::int32_t count = 0;
      for (std::int32_t q = 0; q < numeq; ++q) {
        if (emark[q] != 0) continue;
        const std::size_t len = trimmed_length(ekey[q]);
        for (std::size_t cut = 1; cut <= 2; ++cut) {
          // At least one character must remain after the cut.
          if (len < cut + 1) break;
          if (pad(ekey[q].substr(0, len - cut), 50) != key) continue;
          total += neq[q];
          emark[q] = i + 1;
          // With several equations the variable keeps the number of the last one; later steps only
          // ask whether the mark is 0.
          vmark[i] = q + 1;
          ++count;
          if (count == 1) W(aiaai.line({F(vcnam[i]), "  ", F(eqnam[q])}, {size[i], neq[q]}));
          else
            W(aaaai.line({F(""), std::string(static_cast<std::size_t>(sizew), ' '), "  ", F(eqnam[q])}, {neq[q]}));
          break;
        }
      }
      // The sizes are judged by their sum. A variable of size 10 with equations of 6 and 4 gets a
      // total line and no flag; with the 6 alone it is flagged and ndiff rises by one. A single
      // equation of equal size needs no total line.
      if (count > 1 || (count == 1 && total != size[i])) {
        std::string l = aiaai.line({F("Var size:"), "  ", F("Equ total size:")}, {size[i], total});
        if (total != size[i]) {
          l += " DIFFERENT!";
          ++ndiff;
        }
        W(l);
        B();
      }
    }
  B();
  W(" Found " + std::to_string(ndiff) + " size differences.");
  B();

  // Unmatched equations.
  W(" ======== Unmatched Equations");
  B();
  std::int32_t nun = 0;
  for (std::int32_t q = 0; q < numeq; ++q) {
    if (emark[q] != 0) continue;
    // The heading appears only when there is a first unmatched equation to list.
    if (nun++ == 0) {
      W(h3);
      W(h2.substr(0, static_cast<std::size_t>(namew + sizew + 1)));
    }
    W(" " + F(eqnam[q]) + int_in(neq[q], sizew));
  }
  B();
  W(" Found " + std::to_string(nun) + " unmatched equations.");
  B();
  W("======== Unmatched Variables: maybe exogenous");
  B();

  // Unmatched variables, a closure when every equation found a variable of its size.
  const bool valid = nun == 0 && ndiff == 0;
  if (!valid) {
    if (nun > 0) W(" " + std::to_string(nun) + " equations were NOT matched to variables.");
    if (ndiff > 0) W(" " + std::to_string(ndiff) + " equations did NOT have matching size.");
    W("Hence, the list below of unmatched variables will NOT be");
    W("a valid closure of the model.");
  } else {
    // The opening lines here and the closing lines after the list depend on the same flag; change
    // them together, or the pasted statement is left open or has no start.
    W("ALL equations were matched by name and size to variables.");
    W("Hence, the list below of unmatched variables may serve as");
    W("a valid closure of the model. It is formatted so that you");
    W("can paste it straight into your CMF file.");
    B();
    W("  Exogenous    ! Automatic closure generated at runtime");
    W(F("! Variable") + " " + sizeh + "      Description");
  }
  keys.assign(static_cast<std::size_t>(std::max(numvc, 1)), 0.0f);
  order.assign(keys.size(), 0);
  for (std::int32_t i = 0; i < numvc; ++i) {
    std::string up;
    mkupper(pad(vcnam[i], 4).substr(0, 4), up, errmes);
    const auto c = [&](int k) { return static_cast<float>(static_cast<unsigned char>(up[static_cast<std::size_t>(k)])); };
    // Packs the first four characters into one ascending key. "ABC " has codes 65, 66, 67 and 32,
    // giving (65 * 128 + 66) * 128 + 67 + 0.25 = 1073475.25. Names alike in those four characters
    // tie.
    keys[i] = (c(0) * 128.0f + c(1)) * 128.0f + c(2) + c(3) / 128.0f;
  }
  ovqsort(numvc, 0, keys, order);
  for (std::int32_t k = 0; k < numvc; ++k) {
    const std::int32_t i = order[k] - 1;
    if (vmark[i] != 0) continue;
    std::string lb = dvinc1::VCLB.size() >= i + 1 ? dvinc1::VCLB(i + 1) : std::string();
    // For a label of blanks the search finds nothing, and the minimum then erases the whole text.
    lb.erase(0, std::min(lb.find_first_not_of(' '), lb.size()));
    // The name stands before the "!", so the size and label after it are comment text when the
    // list is pasted.
    W(aaia.line({pad(vcnam[i], static_cast<std::size_t>(namew - 1)).substr(0, static_cast<std::size_t>(namew - 1)), "!",
                 " " + lb},
                {size[i]}));
  }
  if (valid) {
    W(" ;");
    W("Rest endogenous; ! end of automatic closure");
  }
  if (!ok || failed(errmes)) return stop();

  oviefn(0, u, "Condensation Information file is", errmes);
  if (!failed(errmes)) clseq(u, "keep", errmes);
  // The unit is given up under a separate status, so an error from the report or the close is
  // still in errmes for the test below.
  quiet_status q;
  ovunit("end", u, q);
  if (failed(errmes)) return peret(me, errmes);
}
