// The closure from the Command file's statements.
#include "closure/closure_statements.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "cmdfile/cmf_lines.h"
#include "cmdfile/cmfile_memory.h"
#include "cmdfile/words.h"
#include "headerarray/headerarray.h"
#include "manual/manref.h"
#include "messages/letter_case.h"
#include "messages/messages.h"
#include "text/data_format.h"
#include "text/real_arrays.h"
#include "utilities/closing.h"
#include "utilities/component_lists.h"
#include "utilities/components.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

namespace {

// Takes the place of format pieces that a message call does not use. Being a raw string, it holds
// a backslash and an x.
constexpr const char* kNone = R"(\x)";

// Shows the statement that a message is about. A number outside the stored statements is passed
// over silently, so the message itself still appears.
void show_statement(std::int32_t stno, std::int32_t charpos, std::string& errmes) {
  if (stno < 1 || static_cast<std::size_t>(stno) > ovcm::cmst.size()) return;
  // A statement's start is stored as a negative number once enincf has taken it up, so the sign is
  // dropped before the position is worked out.
  const std::int32_t at = std::abs(ovcm::cmst[static_cast<std::size_t>(stno - 1)]) + charpos;
  cmsep("sm", stno, at, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
}

// Looks through cvcnam first and tries the second name list, cvclvn, only if that fails and the
// list has an entry for each variable. The result is 0 when neither has the name, and callers must
// exclude that before using it as an index.
void find_variable(const ClosureTables& t, std::string_view name, std::int32_t& v,
                   std::string& errmes) {
  std::int32_t found = 0;
  v = 0;
  gicfd(name, t.numcvc, t.cvcnam, 1, t.numcvc, found, v, errmes);
  if (failed(errmes) || found != 0) return;
  if (t.cvclvn.size() >= t.numcvc) gicfd(name, t.numcvc, t.cvclvn, 1, t.numcvc, found, v, errmes);
  if (found == 0) v = 0;
}

// Finds the letter of component k of variable v, both counted from 1. With 10 components before
// the variable, an offset of 100 and k 3, the index is 10 + 3 + 100 - 1 = 112. The result is a
// reference, so it serves for writing too.
char& status_at(ClosureTables& t, std::int32_t v, std::int32_t k) {
  return (*t.sbset1)[static_cast<std::size_t>(t.colbfc[static_cast<std::size_t>(v - 1)] + k +
                                              t.offset - 1)];
}

// Counts from the letters themselves. While statements are still being read a component may have
// neither letter, so the counts for 'x' and 'n' need not add up to the variable's size.
std::int32_t count_status(ClosureTables& t, std::int32_t v, char letter) {
  std::int32_t n = 0;
  for (std::int32_t k = 1; k <= t.cvcncp[static_cast<std::size_t>(v - 1)]; ++k)
    if (status_at(t, v, k) == letter) ++n;
  return n;
}

// Marks the components of one item with kind 'x' or 'n' and keeps the other count right.
void mark_item(ClosureTables& t, char kind, std::string_view vname, char choice,
               const std::vector<std::int32_t>& list, std::int32_t modify, std::int32_t stno,
               std::int32_t charpos, std::string& errmes) {
  std::vector<std::int32_t> eligible(t.cvcncp.begin(), t.cvcncp.end());
  // The list passed on always has at least one element; for an empty one that is a 0, and n stays
  // 0 so that it is not counted as a component.
  std::vector<std::int32_t> one = list;
  if (one.empty()) one.push_back(0);
  std::int32_t vcno = 0, newly = 0, already = 0, ok = 0;
  const std::int32_t n = choice == 's' ? static_cast<std::int32_t>(list.size()) : 0;
  cai1v2(t.numcvc, t.cvcnam, t.cvcncp, t.colbfc, " ", kind == 'x' ? "exogenous" : "endogenous",
         t.mmncol, 0, "", t.mmncol, t.offset, *t.sbset1, vname, choice, std::string(1, kind), "t",
         vcno, t.mmcomp, 0, n, one, 0, ' ', eligible, kind == 'x' ? t.excmp : t.endcmp, 80, newly,
         already, 1, t.cvclvn, t.names, 1, 1, stno, charpos, ok, errmes);
  if (failed(errmes)) return peret("ENINCF");
  // This test must come before vcno is used. It starts at 0, and as an index 0 - 1 would wrap to a
  // huge number.
  if (ok == 0) return raise_internal("ENINCF", "E-CHAI1V error", errmes);
  const std::size_t iv = static_cast<std::size_t>(vcno - 1);
  // The call above was given only the count for its own kind, so the other is refreshed here. It
  // is counted afresh, not taken as size minus the first count, because some components may still
  // be unspecified.
  if (kind == 'x')
    t.endcmp[iv] = count_status(t, vcno, 'n');
  else
    t.excmp[iv] = count_status(t, vcno, 'x');
  // In a new closure each component may be specified just once, so a repeat is an error. When an
  // existing closure is being modified every component already has a state, and naming one again
  // is allowed.
  if (modify == 0 && already > 0) {
    show_statement(stno, charpos, errmes);
    if (failed(errmes)) return peret("ENINCF");
    ovto2(R"(\n \%\% Some components of '%t' have been specified )", "more than once.",
          trim(t.cvcnam(vcno)), " ", 0, 0, errmes);
    if (failed(errmes)) return peret("ENINCF");
    return raise_error("ENINCF", "E-NOTNEW > 0 after CHAI1V called.", errmes);
  }
}

// "name = zero|nonzero|positive|negative value on file <file> [header "XXXX"] ;"
void values_on_file(ClosureTables& t, char kind, std::string_view vname, std::int32_t stno,
                    std::int32_t from, std::int32_t charpos, std::int32_t modify,
                    const ClosureStatementReader& rd, std::string& errmes) {
  std::int32_t found = 0, v = 0;
  // Only the names in cvcnam are accepted here, unlike in a swap, which also tries cvclvn.
  gicfd(vname, t.numcvc, t.cvcnam, 1, t.numcvc, found, v, errmes);
  if (failed(errmes)) return peret("ENINCF");
  if (found == 0) {
    ovto1(R"( \n \%\% Unknown variable '%t'.)", trim(vname), 0, errmes);
    if (failed(errmes)) return peret("ENINCF");
    return raise_error("ENINCF", "E-Unknown variable", errmes);
  }
  std::string w;
  std::int32_t at = 0, next = 0;
  rd.word(stno, from, w, at, next, errmes);
  if (failed(errmes)) return peret("ENINCF");
  // Lower case is used for the comparison, so "Zero" and "ZERO" are accepted as well.
  const std::string prop = lower_case(trim(w));
  if (prop != "zero" && prop != "nonzero" && prop != "positive" && prop != "negative") {
    ovto2(R"(\n \%\% Expected 'zero', 'nonzero', 'positive' or)",
          R"(\n   'negative' but found '%t'.)", trim(w), " ", 0, 0, errmes);
    if (failed(errmes)) return peret("ENINCF");
    return raise_error("ENINCF", "E-Expected zero/nonzero etc", errmes);
  }
  // The three words must follow in this order. The variable next goes in as the place to start and
  // comes back as the place after the word, which carries the reading forward.
  for (const char* word : {"value", "on", "file"}) {
    rd.expect(word, stno, next, next, errmes);
    if (failed(errmes)) return peret("ENINCF");
  }
  std::string fname;
  rd.word(stno, next, fname, at, next, errmes);
  if (failed(errmes)) return peret("ENINCF");
  fname = trim(fname);
  rd.word(stno, next, w, at, next, errmes);
  if (failed(errmes)) return peret("ENINCF");
  std::string kindword = trim(w), header;
  // The word after the file name settles the file's kind. "header" means a header array file
  // opened unformatted, and ";" means a text file with one array; anything else is refused.
  const bool harfile = lower_case(kindword) == "header";
  if (harfile) {
    rd.word(stno, next, w, at, next, errmes);
    if (failed(errmes)) return peret("ENINCF");
    const std::string q = trim(w);
    // Two quotes and at least one character between them are needed, so the shortest accepted form
    // has three characters and "" is refused.
    if (q.size() < 3 || q.front() != '"' || q.back() != '"') {
      ovto2(R"(\n \%\% Expected header to be specified between "" but)", " found %t", q, " ", 0, 0,
            errmes);
      if (failed(errmes)) return peret("ENINCF");
      return raise_error("ENINCF", "E-Unexpected header", errmes);
    }
    const std::string inner = q.substr(1, q.size() - 2);
    if (inner.size() > 4) {
      ovto2(R"(\n \%\% Headers are restricted to 4 characters but found)", " header '%t'.", inner,
            " ", 0, 0, errmes);
      if (failed(errmes)) return peret("ENINCF");
      return raise_error("ENINCF", "E-Header is too long", errmes);
    }
    // Short headers are filled with blanks to four characters, so "AB" becomes "AB" and two
    // blanks.
    header = pad(inner, 4);
    rd.expect(";", stno, next, next, errmes);
    if (failed(errmes)) return peret("ENINCF");
  } else if (kindword != ";") {
    ovto1(R"(\n \%\% Expected "header" or ";" but found "%t".)", kindword, 0, errmes);
    if (failed(errmes)) return peret("ENINCF");
    return raise_error("ENINCF", R"(E-Expected "header" or ";")", errmes);
  }

  // The unit is closed and given back on every path, failures included.
  std::int32_t unit = 0, opened = 0;
  // Unit and opened are captured by reference, so this sees their values at the time of the call
  // and undoes only what was done. If an error is already held, trouble during the clean-up goes
  // to quiet, so that the first error is the one reported.
  auto release = [&](std::string& e) {
    std::string quiet;
    if (opened != 0) clseq(unit, "keep", failed(e) ? quiet : e);
    if (unit != 0) ovunit("end", unit, failed(e) ? quiet : e);
  };
  std::int32_t echo = 0;
  // The current setting is kept in echo, switched to 0 while the file is opened, and put back
  // below even if the opening failed. A failure in putting it back does not replace an earlier
  // one.
  oveci(echo, errmes);
  if (!failed(errmes)) ovseci(0, errmes);
  if (!failed(errmes)) ovunit("new", unit, errmes);
  // This hook may be left empty in a reader, in which case the file name is used as written.
  if (!failed(errmes) && rd.cmf_stem) rd.cmf_stem(fname, errmes);
  if (!failed(errmes))
    opflpn(unit, fname, "old", harfile ? "unformatted" : "formatted", opened, errmes);
  {
    std::string quiet;
    ovseci(echo, failed(errmes) ? static_cast<std::string&>(quiet) : errmes);
  }
  if (failed(errmes)) {
    release(errmes);
    return peret("ENINCF");
  }
  // The file may fail to open without an error being set. One is set here first, so that release
  // sees a failure and keeps its own messages out of errmes.
  if (opened == 0) {
    errmes = "E-Closure values file not opened";
    release(errmes);
    return peretm("ENINCF", errmes);
  }
  const std::int32_t nc = t.cvcncp[static_cast<std::size_t>(v - 1)];
  std::int64_t total = 0;
  Sizes7 sizes{1, 1, 1, 1, 1, 1, 1};
  std::int32_t nsizes = 0;
  if (harfile) {
    hahmd1(unit, header, total, errmes);
  } else {
    char dtype = ' ';
    txhmd2(unit, 0, dtype, nsizes, sizes, errmes);
    total = 1;
    // A text file gives sizes, not a total, so they are multiplied: sizes 3 and 4 make 12 values.
    // The product is kept in 64 bits so that it can be compared before being narrowed.
    for (std::int32_t k = 0; k < nsizes && k < 7; ++k) total *= sizes[static_cast<std::size_t>(k)];
    // The values are read with their "how much data" line again.
    if (!failed(errmes)) ovrew(unit, errmes);
  }
  if (failed(errmes)) {
    release(errmes);
    return peret("ENINCF");
  }
  // The amount is checked before any value is read, because the buffer below is made for exactly
  // nc values, one for each component.
  if (total != nc) {
    ovto2i(R"(\n Expected %i values but found %i.)", kNone, nc, static_cast<std::int32_t>(total),
           errmes);
    if (!failed(errmes)) errmes = "E-Unexpected amount of data on closure values file";
    release(errmes);
    return peretm("ENINCF", errmes);
  }
  std::vector<float> values;
  try {
    // At least one element is made, even for a variable without components, so the readers have
    // real storage to be given.
    values.assign(static_cast<std::size_t>(std::max(nc, 1)), 0.0f);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    release(errmes);
    return peret("ENINCF");
  }
  std::int64_t got = 0;
  if (harfile) {
    Sizes7 found7{};
    std::string longname;
    gtrvad(unit, header, values, nc, "NTEMP", 1, found7, 7, longname, 0, errmes);
    got = 1;
    for (auto s : found7) got *= s;
  } else {
    // One real array in text form, in the layout its "how much data" line gives.
    std::int32_t ok = 0;
    Sizes7 found7{1, 1, 1, 1, 1, 1, 1};
    std::string order = "row";
    rwr7tx('r', unit, 'v', 0, 0, 1, Sizes7{1, 1, 1, 1, 1, 1, 1}, {}, Sizes7{1, 1, 1, 1, 1, 1, 1}, nc,
           "DRVECT locally in ENINCF", values, 1, found7, order, ',', 0, 0, 1, 0, "", {}, {}, 0,
           NamesIn{}, "", {}, 0, NamesIn{}, 0, ok, 0, "", "", errmes);
    if (failed(errmes)) {
      release(errmes);
      return peret("ENINCF");
    }
    // The reader can report failure through ok alone. That is turned into an error here, and the
    // common check after both branches then releases the unit.
    if (ok == 0) errmes = "E-Error reading closure values file";
    got = 1;
    for (auto s : found7) got *= s;
  }
  if (failed(errmes)) {
    release(errmes);
    return harfile ? peret("ENINCF") : peretm("ENINCF", errmes);
  }
  // A second check, now on the sizes the read itself returned. The earlier one used only the
  // announced amount, and each value must belong to one component for the selection below to be
  // right.
  if (got != nc) {
    errmes = "E-NTEMP, data size error";
    release(errmes);
    return peretm("ENINCF", errmes);
  }
  // All values are in memory, so the file is given up before any component is marked. No error is
  // held at this point, so a failure in closing is reported and stops the statement.
  release(errmes);
  if (failed(errmes)) return peret("ENINCF");

  std::vector<std::int32_t> list;
  for (std::int32_t k = 1; k <= nc; ++k) {
    const float x = values[static_cast<std::size_t>(k - 1)];
    // For the values 0, 2, -1, 0, "zero" takes components 1 and 4, "nonzero" 2 and 3, "positive" 2
    // and "negative" 3. The test is exact, with no tolerance. A NaN counts as nonzero only.
    const bool take = prop == "zero"       ? x == 0.0f
                      : prop == "nonzero"  ? !(x == 0.0f)
                      : prop == "positive" ? x > 0.0f
                                           : x < 0.0f;
    if (!take) continue;
    // Checked with the size the list is about to have, so that it cannot grow past the limit
    // mmcomp.
    incpar(static_cast<std::int32_t>(list.size()) + 1, t.mmcomp, "MMCOMP", errmes);
    if (failed(errmes)) return peret("ENINCF");
    list.push_back(k);
  }
  // No match is a normal outcome: a message is given, no letter changes, and the components stay
  // as they were. They can then still be set by another statement.
  if (list.empty()) {
    ovto1(kind == 'x' ? R"(\n (No components of '%t' set exogenous.))"
                      : R"(\n (No components of '%t' set endogenous.))",
          trim(t.cvcnam(v)), 0, errmes);
    if (failed(errmes)) return peret("ENINCF");
    return;
  }
  mark_item(t, kind, trim(t.cvcnam(v)), 's', list, modify, stno, charpos, errmes);
}

// One side of a swap or one item: a name with arguments, or a name with or without numbers.
void read_side(const ClosureStatementReader& rd, std::int32_t stno, std::int32_t at,
               const std::string& w, std::int32_t& next, std::string& name, char& choice,
               std::vector<std::int32_t>& list, std::string& errmes) {
  list.clear();
  const auto paren = w.find('(');
  if (paren != std::string::npos) {
    // A bracket at the start means that a blank separated the name from its arguments, so the word
    // holds no name. The message tells the user to look for that blank.
    if (paren == 0) {
      ovto2(R"(\n Variable name expected immediately before '('.)",
            R"(\n  (Check that you have not unintentionally left a \n%s\n%s)",
            "   space between a variable name and its arguments", "   in the Command file.)", 0,
            0, errmes);
      if (failed(errmes)) return peret("ENINCF");
      return raise_error("ENINCF", "E-No variable name before '('", errmes);
    }
    name = w.substr(0, paren);
    std::int32_t ok = 0;
    // Since at is where the word starts in the statement, adding paren gives the place of the
    // bracket: a word at 10 with its bracket at index 4 gives 14. This holds only if the word is
    // passed in trimmed.
    rd.arguments(stno, at + static_cast<std::int32_t>(paren), next, name, list, ok, errmes);
    if (failed(errmes)) return peret("ENINCF");
    if (ok == 0) return raise_internal("ENINCF", "E-CLCMPA error", errmes);
    // Arguments are turned into component numbers, so from here on the item is treated like a name
    // followed by a list.
    choice = 's';
    return;
  }
  rd.variable(stno, at, next, name, choice, list, errmes);
  if (failed(errmes)) return peret("ENINCF");
}

// Works through the items of one statement up to the ";", marking each before the next is read. If
// a later item is wrong, the earlier ones have already been marked.
void exog_endog(ClosureTables& t, char kind, std::int32_t stno, std::int32_t modify,
                const ClosureStatementReader& rd, std::string& errmes) {
  std::string w;
  std::int32_t at = 0, next = 0;
  rd.word(stno, 0, w, at, next, errmes);  // the keyword
  if (failed(errmes)) return peret("ENINCF");
  rd.word(stno, next, w, at, next, errmes);
  if (failed(errmes)) return peret("ENINCF");
  for (;;) {
    const std::string word = trim(w);
    if (word == ";") return;
    if (word.find('(') == std::string::npos) {
      // The word after a plain name is read ahead to tell "name = zero value on file" from a list
      // of names. It has its own position variables, so next is unchanged and an ordinary item is
      // read as if nothing had been looked at.
      std::string peek;
      std::int32_t pat = 0, pnext = 0;
      rd.word(stno, next, peek, pat, pnext, errmes);
      if (failed(errmes)) return peret("ENINCF");
      if (trim(peek) == "=") {
        // Reading continues after the "=" and runs through to the closing ";", so nothing of the
        // statement is left and the loop ends.
        values_on_file(t, kind, word, stno, pnext, at, modify, rd, errmes);
        return;
      }
    }
    std::string name;
    char choice = 'a';
    std::vector<std::int32_t> list;
    read_side(rd, stno, at, word, next, name, choice, list, errmes);
    // The error was already reported by the function called, so it is only passed up.
    if (failed(errmes)) return;
    mark_item(t, kind, name, choice, list, modify, stno, at, errmes);
    if (failed(errmes)) return;
    rd.word(stno, next, w, at, next, errmes);
    if (failed(errmes)) return peret("ENINCF");
  }
}

std::string kind_word(char c) { return c == 'x' ? "exogenous" : "endogenous"; }

}  // namespace

// Writes one letter into the chosen components and moves each from one count to the other. A
// negative count means all ncomp components and the list is not read. Old letters are not
// examined, so every entry must be a different component that now has the opposite letter. With 3
// exogenous components, letter 'n' and a list of just 2, the counts go from 3 and 0 to 2 and 1.
void enchvc(char letter, std::int32_t /*unused1*/, std::int32_t loff,
            std::span<const std::int32_t> list, std::int32_t count, std::int32_t ncomp,
            std::int32_t colbf, std::int32_t /*unused2*/, std::string& status, std::int32_t& excmp,
            std::int32_t& endcmp) {
  const std::int32_t n = count < 0 ? ncomp : count;
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t k = count < 0 ? j : list[static_cast<std::size_t>(loff + j - 1)];
    status[static_cast<std::size_t>(colbf + k - 1)] = letter;
    if (letter == 'n') {
      --excmp;
      ++endcmp;
    } else {
      ++excmp;
      --endcmp;
    }
  }
}

// Checks a swap completely before changing anything, so a refused swap leaves letters and counts
// as they were. The checks build on each other: names, then the number of components, then their
// range, then their letters. A negative count on either side stands for the whole variable.
void encksw(std::int32_t /*mmcomp*/, std::string_view lname, std::int32_t loff,
            std::span<const std::int32_t> llist, std::int32_t lcount, std::string_view rname,
            std::int32_t roff, std::span<const std::int32_t> rlist, std::int32_t rcount,
            ClosureTables& t, std::int32_t stno, std::int32_t charpos, std::string& errmes) {
  std::int32_t fromcmf = 0;
  ovcmdf(fromcmf, errmes);
  if (failed(errmes)) return peret("ENCKSW");
  if (fromcmf == 0) return raise_internal("ENCKSW", "E-Expect Command file", errmes);
  auto refuse = [&]() { raise_error("ENCKSW", "E-Swap failed", errmes); };
  // Gives false when showing the statement failed. The caller then passes that error on instead of
  // raising the refusal.
  auto show = [&]() {
    show_statement(stno, charpos, errmes);
    return !failed(errmes);
  };
  std::int32_t lv = 0, rv = 0;
  find_variable(t, lname, lv, errmes);
  if (!failed(errmes)) find_variable(t, rname, rv, errmes);
  if (failed(errmes)) return peret("ENCKSW");
  for (auto [v, name] : {std::pair{lv, lname}, std::pair{rv, rname}}) {
    if (v != 0) continue;
    if (!show()) return peret("ENCKSW");
    ovto1(R"(\n There is no variable called '%t'.)", trim(name), 0, errmes);
    if (failed(errmes)) return peret("ENCKSW");
    return refuse();
  }
  const std::string ln = trim(t.cvcnam(lv)), rn = trim(t.cvcnam(rv));
  const std::int32_t lnc = t.cvcncp[static_cast<std::size_t>(lv - 1)],
                     rnc = t.cvcncp[static_cast<std::size_t>(rv - 1)];
  // From here lc and rc are the real numbers of components, while lcount and rcount keep their
  // sign, which still tells whether a list is to be read.
  const std::int32_t lc = lcount < 0 ? lnc : lcount, rc = rcount < 0 ? rnc : rcount;
  auto failed_because = [&]() {
    if (!show()) return false;
    ovto2(R"(\n Swap of components of variables '%t')", " and '%t' failed because:", ln, rn, 0, 0,
          errmes);
    return !failed(errmes);
  };
  for (auto [c, nc, name] : {std::tuple{lc, lnc, ln}, std::tuple{rc, rnc, rn}}) {
    if (c <= nc) continue;
    if (!failed_because()) return peret("ENCKSW");
    ovtog('t', 0, " The number of swap components (%i) of '%t' is greater than",
          " the total number of components of '%t', (%i).", kNone, name, name, " ", c, nc, 0.0f,
          0.0f, errmes);
    if (failed(errmes)) return peret("ENCKSW");
    return refuse();
  }
  // Both sides must be equally long, so that as many components become exogenous as cease to be
  // and the closure's totals do not move.
  if (lc != rc) {
    if (!show()) return peret("ENCKSW");
    ovto2(R"(\n Number of components to be swapped between '%t')", R"(\n  and '%t' not compatible.)",
          ln, rn, 0, 0, errmes);
    if (!failed(errmes))
      ovto2(" This is because the number of swap components (%i) of %s",
            " is not equal to the number (%i) on the right hand side.", " on the left hand side",
            " ", lc, rc, errmes);
    if (failed(errmes)) return peret("ENCKSW");
    return refuse();
  }
  // Gives the j-th component of one side. For a whole variable that is j itself, otherwise the
  // list entry, so the loops below need not tell the two forms apart.
  auto comp = [&](std::span<const std::int32_t> list, std::int32_t off, std::int32_t count,
                  std::int32_t j) { return count < 0 ? j : list[static_cast<std::size_t>(off + j - 1)]; };
  for (auto [v, list, off, count, nc, name] :
       {std::tuple{lv, llist, loff, lcount, lnc, ln}, std::tuple{rv, rlist, roff, rcount, rnc, rn}}) {
    // A whole variable needs no range check, as its components are 1 to nc by construction. Listed
    // numbers must pass it before the letters are looked up, since they become positions in the
    // status text.
    if (count < 0) continue;
    for (std::int32_t j = 1; j <= count; ++j) {
      const std::int32_t k = comp(list, off, count, j);
      if (k >= 1 && k <= nc) continue;
      if (!failed_because()) return peret("ENCKSW");
      ovto1(" Component %i is not in range of valid components for %t.", name, k, errmes);
      if (failed(errmes)) return peret("ENCKSW");
      return refuse();
    }
  }
  auto cname = [&](std::int32_t v, std::int32_t k) {
    std::string text;
    std::int32_t len = 0;
    // Errors in building the full component name are kept apart, and the variable's plain name is
    // used instead. The message about the swap therefore still appears.
    std::string quiet;
    ovcta2(v, k, t.numcvc, t.numcvc, t.cvcnam, t.names.vcnarg, t.names.dimargs, t.names.vcargs,
           t.names.dimset, t.names.setkinds, t.names.setsizes, t.names.firstpos, t.names.dimel,
           t.names.elnames, ",", 0, text, len, quiet);
    return failed(quiet) ? trim(t.cvcnam(v)) : text.substr(0, static_cast<std::size_t>(len));
  };
  auto unspecified = [&](std::int32_t v, std::int32_t k, const char* side) {
    if (!show()) return;
    ovtog('t', 0, R"(\n %t [this is component number %i] on the %t of the swap)",
          R"(\n  statement has not been specified as exogenous or %t.)", kNone, cname(v, k), side,
          "endogenous", k, 0, 0.0f, 0.0f, errmes);
    if (!failed(errmes))
      ovto2c("  [Remember that the order of exog/endog/swap statements", " is important.]", " ", " ",
             errmes);
    if (!failed(errmes)) ovmanref::manreftt("ovd3.5.2.4", "[See section 5.2.4 of OVD-3]", errmes);
  };
  // The first component on the left sets the standard: the others on the left must have the same
  // letter and all on the right the opposite one.
  const char left = status_at(t, lv, comp(llist, loff, lcount, 1));
  for (std::int32_t j = 1; j <= lc; ++j) {
    const std::int32_t k = comp(llist, loff, lcount, j);
    const char s = status_at(t, lv, k);
    // A swap needs components that already have a state. Statements are handled in the order of
    // the Command file, so a component specified only further down is refused here.
    if (s != 'x' && s != 'n') {
      unspecified(lv, k, "LHS");
      if (failed(errmes)) return peret("ENCKSW");
      return refuse();
    }
    if (s != left) {
      const std::int32_t k1 = comp(llist, loff, lcount, 1);
      if (!show()) return peret("ENCKSW");
      ovtog('t', 0, R"(\n %t [this is component number %i] and)",
            R"(\n  %t [this is component number %i] on the %t side of the swap)",
            R"(\n  statement are of different exogenous/endogenous types.)", cname(lv, k1),
            cname(lv, k), "LHS", k1, k, 0.0f, 0.0f, errmes);
      if (!failed(errmes))
        ovto2c("   [First is %t while the second is %t.]", kNone, kind_word(left), kind_word(s),
               errmes);
      if (failed(errmes)) return peret("ENCKSW");
      return refuse();
    }
  }
  for (std::int32_t j = 1; j <= rc; ++j) {
    const std::int32_t k = comp(rlist, roff, rcount, j);
    const char s = status_at(t, rv, k);
    if (s != 'x' && s != 'n') {
      unspecified(rv, k, "RHS");
      if (failed(errmes)) return peret("ENCKSW");
      return refuse();
    }
    if (s == left) {
      if (!show()) return peret("ENCKSW");
      ovtog('t', 0, R"(\n %t [this is component number %i] on the RHS side of the)",
            R"(\n  swap statement is of the SAME exogenous/endogenous %t)",
            R"(\n  components on the LHS of the swap statement, namely %t.)", cname(rv, k),
            "type as all", kind_word(left), k, 0, 0.0f, 0.0f, errmes);
      if (!failed(errmes))
        ovto("  [Those on RHS should be of opposite type from those on LHS.]", errmes);
      if (failed(errmes)) return peret("ENCKSW");
      return refuse();
    }
  }
  // The checks have shown that the left side has one letter throughout and the right side the
  // other, which enchvc needs to keep the counts right. Swapping two exogenous components against
  // two endogenous ones moves 2 from excmp to endcmp on the left and 2 the other way on the right.
  // Both sides may name the same variable, because opposite letters mean that they share no
  // component.
  const char other = left == 'x' ? 'n' : 'x';
  const std::size_t il = static_cast<std::size_t>(lv - 1), ir = static_cast<std::size_t>(rv - 1);
  enchvc(other, 0, loff, llist, lcount, lnc, t.colbfc[il] + t.offset, 0, *t.sbset1, t.excmp[il],
         t.endcmp[il]);
  enchvc(left, 0, roff, rlist, rcount, rnc, t.colbfc[ir] + t.offset, 0, *t.sbset1, t.excmp[ir],
         t.endcmp[ir]);
  ovto2(" (Swapped %i component(s) of '%t' and '%t'.)", kNone, ln, rn, lc, 0, errmes);
  if (failed(errmes)) return peret("ENCKSW");
}

// Judges the closure by numbers only: it is valid when exactly totrow components are endogenous.
// Which ones they are plays no part. The endogenous number is what remains after the exogenous
// ones, not a count of its own.
void ensum(std::int32_t ncomp, std::int32_t totrow, std::int32_t numcvc,
           std::span<const std::int32_t> excmp, std::int32_t& valid, std::string& errmes) {
  std::int64_t e64 = 0;
  for (std::int32_t v = 1; v <= numcvc; ++v) e64 += excmp[static_cast<std::size_t>(v - 1)];
  const auto e = static_cast<std::int32_t>(e64);
  const std::int32_t n = ncomp - e;
  if (e == ncomp - totrow) {
    valid = 1;
    ovto2i(R"(\n [ Current closure is valid, namely,)",
           R"(\n   there are %i exogenous and %i endogenous.])", e, n, errmes);
    if (failed(errmes)) return peret("ENSUM");
    return;
  }
  valid = 0;
  ovto2i(R"(\n [ Closure is not yet valid.)", R"(\n   Current closure : %i exog, %i endog.)", e, n,
         errmes);
  if (!failed(errmes))
    ovto2i("   You require     : %i exog, %i endog.  ]", kNone, ncomp - totrow, totrow, errmes);
  if (!failed(errmes)) {
    // With 10 components and totrow 4, 6 must be exogenous. If 5 are, the message asks for 1 more
    // exogenous; if 7 are, 3 remain endogenous and it asks for 1 more of those.
    if (e < ncomp - totrow)
      ovto2i("   (You require %i more exogenous.)", kNone, ncomp - totrow - e, 0, errmes);
    else
      ovto2i("   (You require %i more endogenous.)", kNone, totrow - n, 0, errmes);
  }
  if (failed(errmes)) return peret("ENSUM");
}

// Carries out the closure statements in the order of the Command file, then demands that every
// component has a state, and finally builds the lists. The order matters because a swap and a
// "rest" statement both depend on what was set before them.
void enincf(ClosureTables& t, std::int32_t skcomp, std::int32_t modify,
            const ClosureStatementReader& rd, std::string& errmes) {
  if (skcomp != 0) return raise_internal("ENINCF", "E-Expect SKCOMP=0", errmes);
  std::string& status = *t.sbset1;
  // For a modification the letters are first prepared from the existing closure, so that the
  // statements act on top of it. Otherwise letters and counts are used as the caller left them.
  if (modify == 1) {
    ssltc('x', 'n', t.excmp, t.exlst, t.cvcncp, t.ncomp, t.numcvc, t.mmlist, t.mmncol,
          t.offset + 1, status, errmes);
    if (failed(errmes)) return peret("ENINCF");
  }
  const std::int32_t ns = ovcm::ncm;
  for (;;) {
    std::int32_t found[4] = {0, 0, 0, 0};
    const char* keys[4] = {"exogenous", "endogenous", "swap", "rest"};
    for (int i = 0; i < 4; ++i) {
      // A modification starts from a closure in which nothing is unspecified, so "rest" is not
      // looked for. It gets a number past the last statement, as if none had been found.
      if (i == 3 && modify == 1) {
        found[i] = ns + 4;
        continue;
      }
      std::int32_t st = 0;
      cmgnck(keys[i], st, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm,
             errmes);
      if (failed(errmes)) return peret("ENINCF");
      // The sign is turned back for each statement found, because the search covers all keywords
      // but only one statement is taken per pass. The others must still be there for a later pass.
      if (st > 0) ovcm::cmst[static_cast<std::size_t>(st - 1)] = -ovcm::cmst[static_cast<std::size_t>(st - 1)];
      // A missing keyword gets a number above every real statement, so the comparisons below need
      // no special case. With 5 statements, exogenous at 3, swap at 2 and no others, the values
      // are 3, 7, 2 and 9, and the swap is taken. With none left the smallest is 6 and the loop
      // ends.
      found[i] = st > 0 ? st : ns + 1 + i;
    }
    char what = found[0] < found[1] ? 'x' : 'n';
    std::int32_t st = std::min(found[0], found[1]);
    if (found[2] < st) {
      what = 's';
      st = found[2];
    }
    if (modify != 1 && found[3] < st) {
      what = 'r';
      st = found[3];
    }
    if (st > ns) break;
    // The negative start marks the statement as dealt with. Taking the absolute value first makes
    // the result negative whatever sign it had.
    ovcm::cmst[static_cast<std::size_t>(st - 1)] = -std::abs(ovcm::cmst[static_cast<std::size_t>(st - 1)]);
    if (what == 'x' || what == 'n') {
      exog_endog(t, what, st, modify, rd, errmes);
      if (failed(errmes)) return;
    } else if (what == 'r') {
      std::string w;
      std::int32_t at = 0, next = 0;
      rd.word(st, 0, w, at, next, errmes);
      if (!failed(errmes)) rd.word(st, next, w, at, next, errmes);
      if (failed(errmes)) return peret("ENINCF");
      // Three letters are enough to decide, so shortened forms of the two words are accepted. A
      // shorter word is compared as it is and refused.
      const std::string three = lower_case(trim(w)).substr(0, 3);
      if (three != "exo" && three != "end") return raise_internal("ENINCF", "E-Unexpected word", errmes);
      const char kind = three == "exo" ? 'x' : 'n';
      for (std::int32_t v = 1; v <= t.numcvc; ++v)
        for (std::int32_t k = 1; k <= t.cvcncp[static_cast<std::size_t>(v - 1)]; ++k) {
          char& s = status_at(t, v, k);
          // Components that already have a state keep it, and only the remaining ones are filled
          // in. The count goes up for those alone, so it stays in step with the letters.
          if (s == 'x' || s == 'n') continue;
          s = kind;
          ++(kind == 'x' ? t.excmp : t.endcmp)[static_cast<std::size_t>(v - 1)];
        }
    } else {
      std::string w, lname, rname;
      std::int32_t at = 0, next = 0;
      char lch = 'a', rch = 'a';
      std::vector<std::int32_t> left, right;
      rd.word(st, 0, w, at, next, errmes);
      if (!failed(errmes)) rd.word(st, next, w, at, next, errmes);
      if (failed(errmes)) return peret("ENINCF");
      // Kept because at is overwritten when the right side is read, and messages about the swap
      // point to the start of its left side.
      const std::int32_t lat = at;
      read_side(rd, st, at, trim(w), next, lname, lch, left, errmes);
      if (failed(errmes)) return;
      rd.expect("=", st, next, next, errmes);
      if (!failed(errmes)) rd.word(st, next, w, at, next, errmes);
      if (failed(errmes)) return peret("ENINCF");
      read_side(rd, st, at, trim(w), next, rname, rch, right, errmes);
      if (failed(errmes)) return;
      rd.expect(";", st, next, next, errmes);
      if (failed(errmes)) return peret("ENINCF");
      // A name without numbers means the whole variable, which encksw expects as a negative count.
      // The lists are then given a dummy 0 so that they are not empty, and the negative count
      // keeps it from being read.
      const std::int32_t lc = lch == 'a' ? -1 : static_cast<std::int32_t>(left.size());
      const std::int32_t rc = rch == 'a' ? -1 : static_cast<std::int32_t>(right.size());
      if (left.empty()) left.push_back(0);
      if (right.empty()) right.push_back(0);
      encksw(t.mmcomp, lname, 0, left, lc, rname, 0, right, rc, t, st, lat, errmes);
      if (failed(errmes)) return peret("ENINCF");
    }
  }

  // Completion: every component must be specified.
  bool heading = false;
  for (std::int32_t v = 1; v <= t.numcvc; ++v) {
    const std::int32_t nc = t.cvcncp[static_cast<std::size_t>(v - 1)];
    if (nc < 1) continue;
    // Counted from the letters and not taken from excmp and endcmp, since only the letters show
    // which components were never reached by a statement.
    const std::int32_t nx = count_status(t, v, 'x'), nn = count_status(t, v, 'n');
    const std::int32_t nu = nc - nx - nn;
    if (nu == 0) continue;
    // The heading is printed once, before the first incomplete variable. The flag also serves
    // after the loop to decide on the error, so all such variables are listed before the run is
    // stopped.
    if (!heading) {
      heading = true;
      ovto1(R"(\n \%\% Some components of the following variables have\n%t)",
            "  not been specified exogenous or endogenous:", 0, errmes);
      if (!failed(errmes))
        ovto1("   Variable              Exog        Endog %t", "      Unspecified  Total", 0,
              errmes);
      if (failed(errmes)) return peret("ENINCF");
    }
    std::string line = pad("    " + trim(t.cvcnam(v)), 200);
    char counts[64];
    std::snprintf(counts, sizeof counts, "%12d%12d%12d%12d", nx, nn, nu, nc);
    // Four numbers of width 12 fill the 48 characters that start at position 16. The four blanks
    // in front of the name leave room for 12 characters; anything longer is overwritten by the
    // numbers.
    line.replace(16, 48, counts);
    ovto1("%t", line, 0, errmes);
    if (failed(errmes)) return peret("ENINCF");
  }
  if (heading) {
    ovto(R"(\n ? Maybe put "rest endogenous ;" in Command file?\n)", errmes);
    if (failed(errmes)) return peret("ENINCF");
    return raise_error("ENINCF", "E-not all variables specified exogenous or endogenous", errmes);
  }
  // Done only after the check above, when each component is known to have one of the two letters,
  // so the two lists together cover the whole model.
  ssctl('x', t.mmncol, t.offset + 1, status, t.numcvc, t.cvcncp, t.numcvc, 0, t.excmp, t.mmlist,
        "MMLIST", 0, t.exlst, *t.texlst, errmes);
  if (!failed(errmes))
    ssctl('n', t.mmncol, t.offset + 1, status, t.numcvc, t.cvcncp, t.numcvc, 0, t.endcmp, t.mmlist,
          "MMLIST", 0, t.endlst, *t.tndlst, errmes);
  if (failed(errmes)) return peret("ENINCF");
  ovto("(Finished specifying closure.)", errmes);
  if (failed(errmes)) return peret("ENINCF");
}

// Fills in only the word function. Reading variables, arguments and expected words needs the
// functions that bound_command_file_reader adds.
ClosureStatementReader command_file_reader() {
  ClosureStatementReader rd;
  rd.word = [](std::int32_t stno, std::int32_t from, std::string& word, std::int32_t& at,
               std::int32_t& next, std::string& errmes) {
    std::int32_t end = 0;
    // Callers count offsets from 0, so 1 is added going in and taken off coming back. For "swap a"
    // read from 0, end is 5, next becomes 4 and at becomes 0. The start is found by stepping back
    // over the trimmed word.
    cmgnwc(word, stno, from + 1, end, 0, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst,
           ovcm::cmen, errmes);
    if (failed(errmes)) return;
    next = end - 1;  // cmgnwc counts offsets from 1 at the statement's first character
    at = next - static_cast<std::int32_t>(trim(word).size());
  };
  return rd;
}

ClosureStatementReader bound_command_file_reader(KgVariableTable vars, KgSetTables sets,
                                                 std::int32_t capacity) {
  ClosureStatementReader rd = command_file_reader();
  // The Command-file routines count offsets from 1 at the statement's first character.
  struct Tables {
    KgVariableTable vars;
    KgSetTables sets;
    std::int32_t capacity;
  };
  // The tables are shared by the two functions below and live as long as any copy of the reader,
  // so the reader may outlive this call. The capacity is raised to at least 1, so the buffers are
  // never empty.
  auto tb = std::make_shared<const Tables>(Tables{std::move(vars), std::move(sets), std::max(capacity, 1)});
  rd.variable = [tb](std::int32_t stno, std::int32_t from, std::int32_t& next, std::string& name,
                     char& choice, std::vector<std::int32_t>& list, std::string& errmes) {
    std::vector<std::int32_t> buf(static_cast<std::size_t>(tb->capacity), 0);
    std::int32_t ivar = 0, count = 0, increasing = 0, after = 0;
    cmgvcl(stno, from + 1, after, name, choice, ivar, tb->vars, 1, tb->capacity, "MMCOMP", buf, count,
           increasing, errmes);
    if (failed(errmes)) return;
    next = after - 1;
    // The reported count is held between 0 and the capacity, so the copy cannot run past the
    // buffer. If the call failed, next and list keep their old values.
    list.assign(buf.begin(), buf.begin() + std::clamp(count, 0, tb->capacity));
  };
  // Works in two steps: the arguments are first read as codes and element names, then turned into
  // component numbers of the variable. Arguments that cannot be turned into components may show
  // only in ok, so the caller has to test it as well as errmes.
  rd.arguments = [tb](std::int32_t stno, std::int32_t from, std::int32_t& next, std::string_view vname,
                      std::vector<std::int32_t>& list, std::int32_t& ok, std::string& errmes) {
    std::int32_t narg = 0, after = 0;
    std::vector<std::int32_t> codes(kgmaxarg, 0);
    std::vector<std::string> eltnames(kgmaxarg, std::string(12, ' '));
    cmgas(stno, from + 1, after, tb->sets.stnm, 1, kgmaxarg, narg, codes, eltnames, errmes);
    if (failed(errmes)) return;
    next = after - 1;
    std::vector<std::int32_t> buf(static_cast<std::size_t>(tb->capacity), 0);
    std::int32_t count = 0, increasing = 0;
    clcmpa(vname, eltnames, codes, narg, tb->sets, tb->vars, tb->capacity, "MMCOMP", 0, buf, count, 1, ok,
           increasing, errmes);
    if (failed(errmes)) return;
    list.assign(buf.begin(), buf.begin() + std::clamp(count, 0, tb->capacity));
  };
  rd.expect = [](std::string_view expected, std::int32_t stno, std::int32_t from, std::int32_t& next,
                 std::string& errmes) {
    std::int32_t after = 0;
    cmexwd(expected, from + 1, after, 0, stno, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen,
           errmes);
    if (failed(errmes)) return;
    // Moves to the caller's counting from 0. On a mismatch next is left alone, so callers may pass
    // the same variable as start and result.
    next = after - 1;
  };
  rd.cmf_stem = [](std::string& filename, std::string& errmes) { kgecmf(filename, errmes); };
  return rd;
}
