// The shock statements of the Command file turned into the shock list.
#include "closure/shock_statements.h"

#include <algorithm>
#include <array>

#include "closure/closure_records.h"
#include "closure/ordered_shocks.h"
#include "cmdfile/cmfile_memory.h"
#include "utilities/real_words.h"
#include "cmdfile/words.h"
#include "manual/manref.h"
#include "parser/subset_chains.h"
#include "messages/letter_case.h"
#include "messages/messages.h"
#include "text/labelled_output.h"
#include "utilities/component_lists.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"
#include "utilities/closing.h"
#include "utilities/opening.h"
#include "utilities/strings.h"
#include "utilities/unit_table.h"
#include "headerarray/finding.h"
#include "headerarray/sizes_skipping.h"
#include "headerarray/vector_reading.h"
#include "messages/reports.h"
#include "messages/runcontrol.h"
#include "text/data_format.h"
#include "text/real_arrays.h"
#include "cmdfile/set_arguments.h"
#include "statements/write_values.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"

namespace {

// Fills the later format arguments of a message call when the earlier ones carry the whole text.
constexpr const char* kNone = R"(\x)";

// One kind of shock statement. The family decides how a component's mark is written and which
// repeats are refused; the kind says what the values mean and, when not blank, sends them through
// the conversion from levels, change or per cent. A null heading means no heading is printed.
struct Keyword {
  const char* word;
  char family;  // 's' ordinary, 'a' additional, 't' target
  char kind;    // 'l', 'c', 'p' or blank
  const char* heading;
};

// The order matters in two ways. cmchsh searches from the top for each statement, so ordinary
// shocks are handled before additional ones and those before targets. It also tests positions
// directly: 0 is "shock" and 1 to 3 are the other ordinary forms, so a new entry must not shift
// these.
constexpr std::array<Keyword, 11> kKeywords = {{
    {"shock", 's', ' ', nullptr},
    {"final_level", 's', 'l', R"(\n FINAL_LEVEL STATEMENTS\n%s\n)"},
    {"change", 's', 'c', R"(\n CHANGE STATEMENTS\n%s\n)"},
    {"percent_change", 's', 'p', R"(\n PERCENT_CHANGE STATEMENTS\n%s\n)"},
    {"ashock", 'a', ' ', R"(\n ADDITIONAL SHOCKS (ashocks)\n%s\n)"},
    {"achange", 'a', 'c', R"(\n ADDITIONAL CHANGE STATEMENTS (AChange)\n%s\n)"},
    {"apercent_change", 'a', 'p', R"(\n ADDITIONAL PERCENT_CHANGE STATEMENTS (APercent_Change)\n%s\n)"},
    {"tshock", 't', ' ', R"(\n TARGET SHOCKS (tshocks)\n%s\n)"},
    {"tfinal_level", 't', 'l', R"(\n TARGET FINAL_LEVEL STATEMENTS (TFinal_Level)\n%s\n)"},
    {"tchange", 't', 'c', R"(\n TARGET CHANGE STATEMENTS (TChange)\n%s\n)"},
    {"tpercent_change", 't', 'p', R"(\n TARGET PERCENT_CHANGE STATEMENTS (TPercent_Change)\n%s\n)"},
}};

// The title of a heading: the text between "\n " and the next "\n".
std::string underline(const char* heading) {
  // The escapes are still plain characters here, so a heading starts with a backslash, an n and a
  // blank, and the title begins at index 3. "CHANGE STATEMENTS" has 17 characters and gets 17
  // dashes. Each heading in the table has the second "\n" that the search relies on.
  const std::string h(heading);
  const std::size_t b = 3, e = h.find("\\n", b);
  return " " + std::string(e - b, '-');
}

void show(std::int32_t stno, std::int32_t charpos, std::string& errmes) {
  // A statement number outside the table is passed over quietly, so the message that follows is
  // still printed. The start of a statement may be held with a minus sign, hence the absolute
  // value before the offset is added.
  if (stno < 1 || static_cast<std::size_t>(stno) > ovcm::cmst.size()) return;
  const std::int32_t at = std::abs(ovcm::cmst[static_cast<std::size_t>(stno - 1)]) + charpos;
  cmsep("sm", stno, at, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
}

// The header-array shock file kept open from one statement to the next.
struct ShockFile {
  std::int32_t unit = 0;
  bool ownunit = false;  // taken from the unit table for these statements
  bool open = false;
  std::string name;
  // A failure to close goes into a local string, so that it cannot replace an error the caller is
  // about to report. Calling this with nothing open does nothing.
  void close() {
    if (!open) return;
    std::string quiet;
    clseq(unit, "keep", quiet);
    open = false;
  }
  // The file is closed before its unit is given back, and a unit supplied by the caller is not
  // given back at all. This runs on every return from cmchsh, failures included.
  ~ShockFile() {
    close();
    if (!ownunit) return;
    std::string quiet;
    ovunit("end", unit, quiet);
  }
};

// The text between the double quotes of a word, or nothing when it is not quoted with 1 to
// most characters inside.
bool quoted(const std::string& w, std::size_t most, std::string& inside) {
  // Three characters is the shortest word with something between the quotes, so an empty pair is
  // refused. With most = 4, "ABCD" in quotes is accepted and "ABCDE" is not; inside is left alone
  // on refusal.
  if (w.size() < 3 || w.front() != '"' || w.back() != '"' || w.size() - 2 > most) return false;
  inside = w.substr(1, w.size() - 2);
  return true;
}

// A failed read of the values at a header of a shock file: the header and the file named, after
// the reader's own lines.
void not_read(std::string_view header, std::string_view name, std::string& errmes) {
  // The extra lines are written with their own error string, so the reader's failure in errmes is
  // what goes back to the caller.
  std::string e;
  ovto2(R"( Shocks at header "%s" not read from shock file)", R"( \n "%t")", header, name, 0, 0, e);
  peret("CMCHSH", errmes);
}

// The values of a "file" source read into the value area from position first: m expected.
// vnum is the variable; next is left after the file's part of the statement.
void file_values(ShockTables& t, ShockFile& sf, std::int32_t stno, std::int32_t& next,
                 std::int32_t first, std::int32_t m, std::int32_t n, bool select, std::int32_t vnum,
                 const ClosureStatementReader& rd, std::string& errmes) {
  // The values land beyond the shocks already accepted, and cmshin places them later. The caller
  // has made room for m values from first onwards, which the checks on count and read below depend
  // on.
  constexpr std::string_view me = "CMCHSH";
  std::string w;
  std::int32_t at = 0;
  rd.word(stno, next, w, at, next, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::string name = trim(w);
  if (name.size() > 512) name.resize(512);
  // "header" "XXXX" (or header"XXXX") and "slice" "element".
  std::string header, element;
  bool hasheader = false, hasslice = false;
  std::int32_t wat = 0, wnext = 0;
  // The word is read with a separate end position, and next moves on only if the word belongs to
  // the header. Otherwise it stays unread for the final test for ";".
  rd.word(stno, next, w, wat, wnext, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::string hw;
  const std::string lw = lower_case(trim(w));
  if (lw == "header") {
    next = wnext;
    rd.word(stno, next, w, wat, next, errmes);
    if (failed(errmes)) return peret(me, errmes);
    hw = trim(w);
    hasheader = true;
  } else if (lw.rfind("header", 0) == 0) {
    next = wnext;
    hw = trim(w).substr(6);
    hasheader = true;
  }
  if (hasheader) {
    std::string inside;
    if (!quoted(hw, 4, inside)) {
      show(stno, wat, errmes);
      if (!failed(errmes)) ovto1(" Incorrect syntax for header name [%t]", hw, 0, errmes);
      if (failed(errmes)) return peret(me, errmes);
      return raise_error(me, "E - Syntax error reading CMF shock statement", errmes);
    }
    // Names of fewer than four characters are filled with blanks before the search: "AB" becomes
    // "AB" and two blanks.
    header = pad(inside, 4);
    rd.word(stno, next, w, wat, wnext, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // Again a look ahead: unless the word is "slice" it is left for the test for ";".
    if (lower_case(trim(w)) == "slice") {
      next = wnext;
      rd.word(stno, next, w, wat, next, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (!quoted(trim(w), 12, element)) {
        show(stno, wat, errmes);
        if (!failed(errmes)) ovto1(" Incorrect syntax for slice element name [%t]", trim(w), 0, errmes);
        if (failed(errmes)) return peret(me, errmes);
        return raise_error(me, "E - Syntax error reading CMF shock statement", errmes);
      }
      hasslice = true;
    }
  }
  // A unit is taken at the first file source that needs one and then kept for later statements.
  // ownunit is set after success, so the destructor does not release a unit that was never
  // obtained.
  if (sf.unit == 0) {
    ovunit("new", sf.unit, errmes);
    if (failed(errmes)) return peret(me, errmes);
    sf.ownunit = true;
  }
  // The name is put into its final form before it is compared with that of the open file.
  // Comparing the raw word could miss that both statements use the same file.
  ovomq(name, errmes);
  if (!failed(errmes) && rd.cmf_stem) rd.cmf_stem(name, errmes);
  if (failed(errmes)) return peret(me, errmes);
  name = trim(name);

  // Opened without the file-creation echo, which comes back afterwards.
  std::int32_t echo = 0;
  // The echo setting is a shared one, so both branches below call restore straight after the
  // opening, before its result is tested. A failed open would otherwise leave the echo switched
  // off for the rest of the run.
  oveci(echo, errmes);
  if (!failed(errmes)) ovseci(0, errmes);
  if (failed(errmes)) return peret(me, errmes);
  auto restore = [&]() {
    std::string quiet;
    ovseci(echo, quiet);
  };
  Sizes7 sizes{1, 1, 1, 1, 1, 1, 1};
  std::int64_t count = 0;
  bool read = false;
  if (hasheader) {
    // Successive statements often read different headers of one file. If it is still open it is
    // used again; a different name closes the old file first, because both go through the same
    // unit.
    if (!(sf.open && sf.name == name)) {
      sf.close();
      std::int32_t opened = 0;
      opflpn(sf.unit, name, "old", "header", opened, errmes);
      restore();
      if (failed(errmes)) return peret(me, errmes);
      if (opened == 0) return raise_error(me, "E-Shock file not opened", errmes);
      ovuserfiles::mark(sf.unit);
      sf.open = true;
      sf.name = name;
    } else {
      restore();
    }
    std::int32_t found = 0;
    // The header is searched for first, so that a missing one is reported with the header and file
    // names and not as a read failure.
    ps4bfsbs(sf.unit, header, found, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (found == 0) {
      ovto2(R"( Header "%s" not found on shock file)", R"( \n "%t")", header, name, 0, 0, errmes);
      if (failed(errmes)) return peret(me, errmes);
      return raise_error(me, "E - Header not found on shock file", errmes);
    }
    std::string ln(70, ' ');
    if (hasslice) {
      std::int32_t argpos = 0, got = 0, toosmall = 0;
      std::string message(80, ' ');
      // There are three outcomes: a failure in errmes, got = 0 with an explanation in message, or
      // success in which toosmall may still say the values did not fit. The last is not an error
      // yet, because the count below gives the user a better message.
      gtrslc(sf.unit, header, element, argpos, 0, t.shock, t.mmshk, "", first, sizes, 0, ln, 0, got,
             toosmall, message, errmes);
      if (failed(errmes)) return not_read(header, name, errmes);
      if (got == 0) {
        ovto1("%t", message, 0, errmes);
        if (failed(errmes)) return peret(me, errmes);
        return raise_error(me, "E - error reading slice of header array", errmes);
      }
      count = 1;
      // The count comes from the sizes even when nothing was stored, so that too many values are
      // reported as a wrong number of values.
      for (auto s : sizes) count *= s;
      read = toosmall == 0;
    } else {
      char type = ' ';
      std::int32_t ndim = 0;
      hahmd7(sf.unit, header, 1, 1, 0, 'r', type, ndim, sizes, count, errmes);
      if (failed(errmes)) return peret(me, errmes);
      // Shocks are reals: a header of integers or characters is the user's choice of header,
      // refused here before the reader takes it for a fault of the program.
      if (type != 'r') {
        ovto(type == 'i' ? R"(\n Expected real data, found integer data)"
                         : R"(\n Expected real data, found character data)",
             errmes);
        if (!failed(errmes)) ovto1("  at header '%s'.", header, 0, errmes);
        if (!failed(errmes)) ovto1(R"(  (The shock file is "%t".))", name, 0, errmes);
        sf.close();
        if (failed(errmes)) return peret(me, errmes);
        return raise_error(me, "E-Unexpected data type", errmes);
      }
      // A header with more values than there is room for is not read at all. It then fails the
      // comparison of count with m, which names the numbers expected and found.
      if (first - 1 + count <= t.mmshk) {
        gtrvad(sf.unit, header, t.shock, t.mmshk, "SHOCK", first, sizes, 7, ln, 0, errmes);
        if (failed(errmes)) return not_read(header, name, errmes);
        read = true;
      }
    }
  } else {
    // The text file needs the unit, so a header-array file left open there is closed first. A
    // later statement that names that file opens it again.
    sf.close();
    std::int32_t opened = 0;
    opflpn(sf.unit, name, "old", "formatted", opened, errmes);
    restore();
    if (failed(errmes)) return peret(me, errmes);
    if (opened == 0) return raise_error(me, "E-Shock file not opened", errmes);
    auto close_text = [&]() {
      std::string quiet;
      clseq(sf.unit, "keep", quiet);
    };
    char dtype = 'r';
    std::int32_t nsizes = 0;
    // This first look gives the sizes alone. The file is rewound before the values are read,
    // because the reader starts from the heading again.
    txhmd2(sf.unit, 1, dtype, nsizes, sizes, errmes);
    if (failed(errmes)) {
      close_text();
      return peret(me, errmes);
    }
    count = 1;
    for (std::int32_t k = 0; k < nsizes && k < 7; ++k) count *= sizes[static_cast<std::size_t>(k)];
    if (first - 1 + count <= t.mmshk) {
      ovrew(sf.unit, errmes);
      Sizes7 got{1, 1, 1, 1, 1, 1, 1};
      std::string order = "row";
      std::int32_t ok = 0;
      if (!failed(errmes))
        rwr7tx('r', sf.unit, 'v', 0, 0, nsizes, sizes, {}, Sizes7{1, 1, 1, 1, 1, 1, 1}, t.mmshk, "MMSHK",
               t.shock, first, got, order, ',', 0, 0, 1, 0, "", {}, {}, 0, NamesIn{}, "", {}, 0, NamesIn{},
               0, ok, 0, "", "", errmes);
      if (failed(errmes)) {
        close_text();
        return peret(me, errmes);
      }
      if (ok == 0) {
        close_text();
        return raise_error(me, "E-Error reading shocks (text file case)", errmes);
      }
      read = true;
    }
    close_text();
  }
  const std::string vname = trim(t.cvcnam(vnum));
  // This comes before the test of read. The caller made room for m values, so a count equal to m
  // must have been read, and read being false after this point is a fault of the program.
  if (count != m) {
    show(stno, at, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // The count is 64-bit but the message takes 32, so a larger one is shown as the largest 32-bit
    // number.
    const auto c32 = static_cast<std::int32_t>(std::min<std::int64_t>(count, INT32_MAX));
    if (hasslice) {
      ovtog('t', 0, R"(\n Expected %i values in slice "%t" at header "%t")", R"(    on file "%t" but found %i.)",
            kNone, element, header, name, m, c32, 0.0f, 0.0f, errmes);
    } else if (hasheader) {
      ovtog('t', 0, R"(\n Expected %i values at header "%t" on file "%t" but found %i.)", kNone, kNone, header,
            name, " ", m, c32, 0.0f, 0.0f, errmes);
    } else {
      ovtog('t', 0, R"(\n Expected %i values on shock file "%t" but found %i.)", kNone, kNone, name, " ", " ", m,
            c32, 0.0f, 0.0f, errmes);
    }
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E-Error reading shocks", errmes);
  }
  if (!read) return raise_internal(me, "E-MMSHK/NTEMP/NEXTRA problem 1", errmes);
  // The shape of a whole variable's values.
  const std::int32_t nc = t.cvcncp[static_cast<std::size_t>(vnum - 1)];
  // A right count can still hide a wrong layout: 6 values stored 3 by 2 do not suit a 2 by 3
  // variable. The shape is compared when the values cover the whole variable and at least two
  // sizes exceed 1, since a plain vector has no layout to get wrong.
  std::int32_t big = 0;
  for (auto s : sizes) big += s > 1 ? 1 : 0;
  if ((select || n == nc) && big >= 2 && t.names.vcnarg.size() >= static_cast<std::size_t>(vnum)) {
    // The argument sets of all variables lie one after another in vcargs, so those of vnum start
    // after the argument counts of the variables before it. Set numbers count from 1.
    std::int64_t off = 0;
    for (std::int32_t v = 1; v < vnum; ++v) off += t.names.vcnarg[static_cast<std::size_t>(v - 1)];
    Sizes7 expected{1, 1, 1, 1, 1, 1, 1};
    const std::int32_t na = t.names.vcnarg[static_cast<std::size_t>(vnum - 1)];
    for (std::int32_t k = 0; k < na && k < 7; ++k) {
      const std::int32_t set = t.names.vcargs[static_cast<std::size_t>(off + k)];
      expected[static_cast<std::size_t>(k)] = t.names.setsizes[static_cast<std::size_t>(set - 1)];
    }
    std::int32_t match = 0, exact = 0;
    ovchmd2(expected, 7, sizes, hasslice ? "slice" : "data", match, exact, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (match == 0) {
      ovmanref::manreftt("ovd3.5.8", R"( [See section 5.8 of OVD-3.]\n)", errmes);
      if (failed(errmes)) return peret(me, errmes);
      return raise_error(me, "E-Error reading shocks", errmes);
    }
  }
  // The file's part must end the statement. The caller then sets its current word to ";" so that
  // its loop over typed values ends at once.
  rd.expect(";", stno, next, next, errmes);
  if (failed(errmes)) return peret(me, errmes);
}

// Whether set a lies inside set b through the chain of subset statements; post-simulation
// subset statements do not count.
bool inside(std::int32_t a, std::int32_t b, std::string& errmes) {
  using namespace dvinc5;
  constexpr std::int32_t dssdecn = 60;
  std::vector<std::int32_t> path(dssdecn, 0);
  bool result = false;
  std::int32_t depth = 0;
  // The chain search is limited to the shortest of the statement count and the two tables, so it
  // cannot index past either table. The path and depth it returns are not used here.
  const std::int32_t nss = std::min<std::int32_t>(NUMSS, static_cast<std::int32_t>(
                                                             std::min(SSLTSN.size(), SSBGSN.size())));
  klsmis(a, b, true, nss, nss, std::as_const(SSLTSN).span(), std::as_const(SSBGSN).span(), result, depth,
         dssdecn, "DSSDECN local to CMCHSH", 0, path, errmes);
  return result;
}

std::vector<std::string> set_names() {
  // Set s is at index s - 1, and the names keep the order of the set table. The codes from cmgas
  // are used as set numbers on that footing.
  std::vector<std::string> v;
  for (std::int32_t s = 1; s <= dvinc5::NUMST; ++s) v.push_back(trim(dvinc5::STNM(s)));
  return v;
}

// The values of a "coefficient" source written into the value area from position first.
// vword is the variable as written (with its arguments when byargs), vat its offset.
void coefficient_values(std::string_view caller, ShockTables& t, std::int32_t stno, std::int32_t& next,
                        std::int32_t first, bool select, std::int32_t vnum, const std::string& vword,
                        std::int32_t vat, bool byargs, const ClosureStatementReader& rd, std::string& errmes) {
  // The values are written in the variable's component order without any rearrangement, so the
  // sets on both sides must agree in number, identity and order before anything is evaluated. Most
  // of this routine establishes that.
  constexpr std::string_view me = "CMCHSH";
  using namespace dvinc1;
  using namespace dvinc5;
  std::string w;
  std::int32_t at = 0;
  rd.word(stno, next, w, at, next, errmes);
  if (failed(errmes)) return peret(me, errmes);
  const std::string cword = trim(w);
  const std::size_t paren = cword.find('(');
  // Without a parenthesis the whole word is the name, since a substring up to "not found" runs to
  // the end.
  std::string name = cword.substr(0, paren);
  if (name.size() > 100) name.resize(100);
  std::int32_t found = 0, csno = 0;
  gicfd(name, NUMCS, NamesIn{std::as_const(CSNAM).span(), 12}, 1, NUMCS, found, csno, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // Shows the statement at the place of the trouble, prints the reason and raises the error. If
  // showing or printing fails, that failure is returned in its place.
  auto refuse = [&](std::int32_t pos, std::string_view text, std::string_view code) {
    show(stno, pos, errmes);
    if (!failed(errmes)) ovto1("%t", text, 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
    raise_error(me, code, errmes);
  };
  if (found == 0) return refuse(at, "    Sorry, \"" + name + "\" is not a Coefficient.", "E-Not a coeff");
  if (trim(CSRAVERAZ(csno)) != "n")
    return refuse(at, "    Sorry, post-simulation Coefficients cannot be used here.", "E-Raveraz coefficients not allowed");
  // A lastcoef of zero or less switches this limit off.
  if (t.lastcoef > 0 && csno > t.lastcoef)
    return refuse(at, "    Sorry, system-initiated Coefficients cannot be used here.",
                  "E-System-initiated coefficients not allowed");
  const std::int32_t nind = CSNIND(csno);
  // csets keeps the sets the coefficient is declared over, while argset starts as a copy and is
  // narrowed where a subset is written. In elt a zero means the argument runs over a set; a
  // positive value fixes it at one element.
  Sizes7 csets{}, argset{}, elt{};
  for (std::int32_t k = 0; k < nind && k < 7; ++k)
    csets[static_cast<std::size_t>(k)] = argset[static_cast<std::size_t>(k)] = CSSTN(CSSTNP(csno) + k);
  const std::vector<std::string> stnm = set_names();
  if (paren != std::string::npos) {
    if (t.argsinfo == 0) {
      show(stno, at, errmes);
      if (!failed(errmes))
        ovto2("Cannot process '%t'.", R"(\n Set,subset and/or variable argument info is not available.)", cword, " ",
              0, 0, errmes);
      if (failed(errmes)) return peret(me, errmes);
      return raise_error(me, "E-Set or variable info for coefficient not available", errmes);
    }
    std::int32_t narg = 0, after = 0;
    std::vector<std::int32_t> codes(kgmaxarg, 0);
    std::vector<std::string> eltnames(kgmaxarg, std::string(12, ' '));
    cmgas(stno, at + static_cast<std::int32_t>(paren) + 1, after, stnm, 1, kgmaxarg, narg, codes, eltnames, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // The position is moved back by one so that the next word is read from the right place in the
    // statement.
    next = after - 1;
    if (narg != nind) {
      show(stno, at, errmes);
      if (!failed(errmes))
        ovtog('t', 0, R"(   Coefficient "%t" should have %i arguments,)",
              R"(\n    but it has %i arguments in the above statement.)", kNone, name, " ", " ", nind, narg, 0.0f,
              0.0f, errmes);
      if (failed(errmes)) return peret(me, errmes);
      return raise_error(me, "E-Wrong number of arguments for coeff", errmes);
    }
    for (std::int32_t k = 1; k <= narg; ++k) {
      const std::size_t i = static_cast<std::size_t>(k - 1);
      const std::int32_t code = codes[i], cs = csets[i];
      std::int32_t pos = 0;
      // A positive code is the number of a set in the argument; otherwise the argument is an
      // element and its name is in eltnames. A set must be the declared set itself or lie inside
      // it through subset statements.
      if (code > 0) {
        const bool within = code == cs || inside(code, cs, errmes);
        if (failed(errmes)) return peret(me, errmes);
        if (!within) {
          show(stno, at, errmes);
          if (!failed(errmes))
            ovtog('t', 0, R"(  Sorry, argument number %i, "%t", of "%t" is not a subset)",
                  R"(\n    of the expected set "%t".)", kNone, stnm[static_cast<std::size_t>(code - 1)], name,
                  trim(STNM(cs)), k, 0, 0.0f, 0.0f, errmes);
          if (failed(errmes)) return peret(me, errmes);
          return raise_error(me, "E-Not a subset", errmes);
        }
        argset[i] = code;
      } else {
        const std::string el = lower_case(trim(eltnames[i]));
        // The position is counted in the declared set, not in a subset, and case is ignored. The
        // third element of cs gives 3; a result of 0 means it was not found.
        for (std::int32_t q = 1; q <= SSZ(cs) && pos == 0; ++q)
          if (lower_case(trim(dvinc3::STEL(ELAD(cs) + q - 1))) == el) pos = q;
        if (pos == 0) {
          show(stno, at, errmes);
          if (!failed(errmes))
            ovtog('t', 0, R"(  Sorry, element "%t" is not in the expected set "%t".)", kNone, kNone, trim(eltnames[i]),
                  trim(STNM(cs)), " ", 0, 0, 0.0f, 0.0f, errmes);
          if (failed(errmes)) return peret(me, errmes);
          return raise_error(me, "E-Element not in expected set", errmes);
        }
        elt[i] = pos;
      }
      ovto2i("CoeffArgEltNo(%i)=%i", kNone, k, pos, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
  }
  // The variable's side: its own sets, or the sets among the arguments written after it.
  std::vector<std::int32_t> vsets;
  std::int64_t off = 0;
  for (std::int32_t v = 1; v < vnum; ++v) off += t.names.vcnarg[static_cast<std::size_t>(v - 1)];
  const std::int32_t vna = t.names.vcnarg.size() >= static_cast<std::size_t>(vnum)
                               ? t.names.vcnarg[static_cast<std::size_t>(vnum - 1)] : 0;
  // With "select from" the source supplies values for the whole variable and the wanted ones are
  // picked out afterwards. The variable's own sets then matter, even if arguments were written
  // after its name.
  if (select || !byargs) {
    for (std::int32_t k = 0; k < vna; ++k) vsets.push_back(t.names.vcargs[static_cast<std::size_t>(off + k)]);
  } else {
    std::int32_t narg = 0, after = 0;
    std::vector<std::int32_t> codes(kgmaxarg, 0);
    std::vector<std::string> eltnames(kgmaxarg, std::string(12, ' '));
    cmgas(stno, vat + static_cast<std::int32_t>(vword.find('(')) + 1, after, stnm, 1, kgmaxarg, narg, codes, eltnames,
          errmes);
    if (failed(errmes)) return peret(me, errmes);
    for (std::int32_t k = 1; k <= narg; ++k) {
      const std::int32_t code = codes[static_cast<std::size_t>(k - 1)];
      const std::string text = code > 0 ? stnm[static_cast<std::size_t>(code - 1)] : trim(eltnames[static_cast<std::size_t>(k - 1)]);
      ovtog('t', 0, R"(ARGE(%i)="%t", ARG=%i)", kNone, kNone, text, " ", " ", k, code > 0 ? code : 0, 0.0f, 0.0f,
            errmes);
      if (failed(errmes)) return peret(me, errmes);
      // An element is recorded as 0, which keeps the number of arguments but drops it from the
      // comparison below.
      vsets.push_back(code > 0 ? code : 0);
    }
  }
  // Only sets of two or more elements count on either side.
  std::vector<std::int32_t> cside, vside;
  // Arguments that cannot vary do not affect the order of the values. A coefficient over a set of
  // 10 and one fixed element therefore matches a variable over that set alone: one entry remains
  // on each side.
  for (std::int32_t k = 0; k < nind && k < 7; ++k)
    if (elt[static_cast<std::size_t>(k)] == 0 && SSZ(argset[static_cast<std::size_t>(k)]) >= 2)
      cside.push_back(argset[static_cast<std::size_t>(k)]);
  for (auto s : vsets)
    if (s > 0 && SSZ(s) >= 2) vside.push_back(s);
  const std::string vname = trim(t.cvcnam(vnum));
  if (cside.size() != vside.size()) {
    show(stno, at, errmes);
    if (!failed(errmes))
      ovto2(R"(    Sorry, the number of arguments in coeff "%t" is not as)",
            R"(\n     expected. Expect %i arguments (after ignoring \n%t)", name, "     elements and sets of size 1).",
            static_cast<std::int32_t>(vside.size()), 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E-Var and coeff args do not match", errmes);
  }
  // All mismatched arguments are reported before the error is raised once, so the user can correct
  // them together. The statement is shown before the first of them only.
  bool differ = false;
  for (std::size_t k = 0; k < cside.size(); ++k) {
    if (cside[k] == vside[k]) continue;
    if (!differ) show(stno, at, errmes);
    differ = true;
    if (!failed(errmes))
      ovtog('t', 0, R"(    Sorry, argument number %i "%t" in coeff "%t")", R"(\n     (after ignoring elements and sets of size 1))",
            R"(\n     is not identical to (ie, has a different name from))", trim(STNM(cside[k])), name, " ",
            static_cast<std::int32_t>(k + 1), 0, 0.0f, 0.0f, errmes);
    if (!failed(errmes))
      ovtog('t', 0, R"(     the corresponding argument "%t" of the variable "%t".)", kNone, kNone, trim(STNM(vside[k])),
            vname, " ", 0, 0, 0.0f, 0.0f, errmes);
    if (!failed(errmes) && select)
      ovto2(R"(     [Remember that, in the "select from" case it is the sets)",
            R"(\n      over which the whole variable ranges which matter.])", " ", " ", 0, 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  if (differ) return raise_error(me, "E-Var and coeff args do not match", errmes);
  // Room is counted from the first free position to the end of the array. With mmshk = 100 and
  // first = 21 that is 80 values.
  const std::int32_t room = t.mmshk - first + 1;
  // An integer coefficient gives its values as reals.
  kgwcvva(caller, "cs", csno, false, "arr-nogaps", 0, " ", " ", false, true, room,
          t.shock.subspan(static_cast<std::size_t>(first - 1)), 1, true, argset, elt, true, NUMSS, errmes);
  if (failed(errmes)) return peret(me, errmes);
  rd.expect(";", stno, next, next, errmes);
  if (failed(errmes)) return peret(me, errmes);
}

// One statement of keyword k, number stno.
void one_statement(std::string_view caller, ShockTables& t, const Keyword& k, std::int32_t stno,
                   const std::string& filter, std::string& marks, const ClosureStatementReader& rd,
                   ShockFile& sf, std::string& errmes) {
  // The statement is read from left to right: keyword, variable, components, "=", source and
  // values. Nothing is placed among the accepted shocks until cmshin at the end, so the checks in
  // between work on values still outside the list.
  std::string w;
  std::int32_t at = 0, next = 0;
  rd.word(stno, 0, w, at, next, errmes);
  if (!failed(errmes)) rd.word(stno, next, w, at, next, errmes);
  if (failed(errmes)) return peret("CMCHSH");
  const std::string vword = trim(w);
  // The position of the variable is kept because at moves on with each word, while later messages
  // still have to point to the variable.
  const std::int32_t vat = at;
  std::string vname;
  char choice = 'a';
  std::vector<std::int32_t> list;
  bool byargs = false;
  const auto paren = vword.find('(');
  if (paren != std::string::npos) {
    if (t.argsinfo == 0) {
      show(stno, vat, errmes);
      if (!failed(errmes))
        ovto2("Cannot process '%t'.", R"(\n Set,subset and/or variable argument info is not available.)",
              vword, " ", 0, 0, errmes);
      if (failed(errmes)) return peret("CMCHSH");
      return raise_error("CMCHSH", "E-Set or variable info not available", errmes);
    }
    std::int32_t ok = 0;
    vname = vword.substr(0, paren);
    // Arguments are turned into a list of component numbers, so from here on they are handled like
    // typed numbers. byargs keeps the difference for the rules that apply to typed numbers alone.
    rd.arguments(stno, at + static_cast<std::int32_t>(paren), next, vname, list, ok, errmes);
    if (failed(errmes)) return peret("CMCHSH");
    if (ok == 0) return raise_internal("CMCHSH", "E-CLCMPA error", errmes);
    choice = 's';
    byargs = true;
  } else {
    rd.variable(stno, at, next, vname, choice, list, errmes);
    if (failed(errmes)) return peret("CMCHSH");
  }
  // Increasing means strictly so: 2 5 9 passes, while 2 5 5 fails on the equal neighbours. An
  // empty list counts as increasing.
  const bool increasing = std::is_sorted(list.begin(), list.end()) &&
                          std::adjacent_find(list.begin(), list.end()) == list.end();
  // Ordinary shocks are marked 'y', additional ones 'a' and targets 't'. The letters stay apart
  // while statements are read, so that cmshin can tell which kinds meet on a component; cmchsh
  // turns them all into 'y' at the end.
  const char fmark = k.family == 's' ? 'y' : k.family;
  std::int32_t found = 0, vnum = 0;
  gicfd(vname, t.numcvc, t.cvcnam, 1, t.numcvc, found, vnum, errmes);
  // If the name is not among the variables it is tried against the levels names, so a statement
  // may use either one. This is done only when that table covers all variables.
  if (!failed(errmes) && found == 0 && t.cvclvn.size() >= t.numcvc)
    gicfd(vname, t.numcvc, t.cvclvn, 1, t.numcvc, found, vnum, errmes);
  if (failed(errmes)) return peret("CMCHSH");
  // Taken before cai1v2 is given shcomp, so that cmshin can be told the variable's count from
  // before this statement as well as the current one.
  const std::int32_t e = found != 0 ? t.shcomp[static_cast<std::size_t>(vnum - 1)] : 0;
  std::vector<std::int32_t> one = list;
  // The list handed on has at least one entry, here a filler of 0; nlist is 0 in that case and
  // says that there are no listed components.
  if (one.empty()) one.push_back(0);
  std::int32_t vcno = 0, newly = 0, already = 0, ok = 0;
  const auto nlist = static_cast<std::int32_t>(choice == 's' ? list.size() : 0);
  cai1v2(t.numcvc, t.cvcnam, t.cvcncp, t.shlst, "exogenous", "shocked",
         static_cast<std::int32_t>(filter.size()), 0, filter, static_cast<std::int32_t>(marks.size()),
         0, marks, vname, choice, std::string(1, fmark), "?", vcno, t.mmcomp, 0, nlist, one, 1, 'y',
         t.excmp, t.shcomp, 80, newly, already, 1, t.cvclvn, t.names, 1, 1, stno, vat, ok, errmes);
  if (failed(errmes)) return peret("CMCHSH");
  if (ok == 0) return raise_internal("CMCHSH", "E-CHAI1V error", errmes);
  if (vcno != vnum) return raise_internal("CMCHSH", "E-VNUM,VNUM2 problem", errmes);
  const std::size_t iv = static_cast<std::size_t>(vnum - 1);
  const std::string name = trim(t.cvcnam(vnum));
  // A repeat within one family is an error. The message depends on the family, because a target
  // also clashes with an additional shock already given to the component.
  if (already != 0) {
    show(stno, vat, errmes);
    if (failed(errmes)) return peret("CMCHSH");
    if (k.family == 's') {
      ovto2(R"(\n Some components of "%t" have been specified )", "more than once.", name, " ", 0, 0,
            errmes);
      if (failed(errmes)) return peret("CMCHSH");
      return raise_error("CMCHSH", "E-NOTNEW > 0 after CHAI1V called.", errmes);
    }
    if (k.family == 'a') {
      ovto2(R"(\n Some components of "%t" have been specified more than)",
            "   once in Additional-type shock [ashock etc] statements.", name, " ", 0, 0, errmes);
      if (failed(errmes)) return peret("CMCHSH");
      return raise_error("CMCHSH", "E-NOTNEW > 0 after CHAI1V called (ashock case)", errmes);
    }
    ovto2(R"(\n Some components of "%t" have been specified more than once)",
          "  in Target [tshock etc]/Additional [ashock etc] shock %t.", name, "statements", 0, 0,
          errmes);
    if (!failed(errmes))
      ovto2c("  [Cannot give two Target-types to the same component of %s.]",
             "  [Cannot give Target-type to component %s.]", "a variable",
             "already given Additional-type", errmes);
    if (failed(errmes)) return peret("CMCHSH");
    return raise_error("CMCHSH", "E-NOTNEW > 0 after CHAI1V called (tshock case)", errmes);
  }
  rd.expect("=", stno, next, next, errmes);
  if (!failed(errmes)) rd.word(stno, next, w, at, next, errmes);
  if (failed(errmes)) return peret("CMCHSH");
  bool select = false;
  if (lower_case(trim(w)) == "select") {
    rd.expect("from", stno, next, next, errmes);
    if (!failed(errmes)) rd.word(stno, next, w, at, next, errmes);
    if (failed(errmes)) return peret("CMCHSH");
    select = true;
  }
  const std::int32_t nc = t.cvcncp[iv];
  // None of the components asked for can be shocked. With "select from" and sh0x(1) set this is
  // reported as information and the statement is still read to its end; otherwise it is an error.
  if (t.excmp[iv] == 0 && (choice == 'a' ? nc > 0 : !list.empty())) {
    if (select && sh0x(1) != 0) {
      ovto1(R"(\%\% For information only. No components of variable '%t')", vword, 0, errmes);
      if (!failed(errmes)) ovto("  are exogenous, so none will be shocked.", errmes);
      if (failed(errmes)) return peret("CMCHSH");
    } else {
      ovto2(R"(\n No components of '%t' are %t.)", kNone, vword, "exogenous", 0, 0, errmes);
      if (!failed(errmes)) ovto1(" Hence none can be chosen to be %t.", "shocked", 0, errmes);
      if (failed(errmes)) return peret("CMCHSH");
      return raise_error("CMCHSH", "E-Invalid shock statement", errmes);
    }
  }
  // n is the number of components this statement shocks and m the number of values it must supply.
  // They differ for "select from", where the source covers all nc components of the variable.
  const std::int32_t n = newly;
  const std::int32_t m = select ? nc : n;
  std::int32_t& tshock = *t.tshock;
  // The array holds the tshock shocks accepted so far, a gap of n for the new ones, then the m
  // values as read. With tshock = 10, n = 3 and m = 8 the values occupy 14 to 21 and 21 places are
  // needed. The sum is formed in 64 bits.
  const std::int64_t need = static_cast<std::int64_t>(tshock) + n + m;
  if (need > t.mmshk) {
    ovto1(R"(\n (Need room in SHOCK array for at least %i numbers.))", " ",
          static_cast<std::int32_t>(need), errmes);
    if (!failed(errmes)) incpar(static_cast<std::int32_t>(need), t.mmshk, "MMSHK", errmes);
    if (failed(errmes)) return peret("CMCHSH");
  }
  // val(1) is the first value read, just beyond the gap. It depends on tshock, which is held by
  // reference, so it is meant for use before cmshin is given that count.
  auto val = [&](std::int64_t j) -> float& {
    return t.shock[static_cast<std::size_t>(static_cast<std::int64_t>(tshock) + n + j - 1)];
  };
  const std::string first = lower_case(trim(w));
  std::int32_t rate = 0;
  if (first == "rate%" && trim(k.word) != "shock") {
    ovto1(R"(\n \%\% The word "rate\%" is only allowed in statements\n%t.)",
          "  beginning \"shock\", not in ashock,final_level etc statements", 0, errmes);
    if (failed(errmes)) return peret("CMCHSH");
    return raise_error("CMCHSH", "E-Rate% only allowed in shock statements", errmes);
  }
  // One number serves all n components, so component numbers may come in any order here. After
  // "select from" these words are not treated specially and go on to the reading of values.
  if (!select && (first == "uniform" || first == "rate%")) {
    rd.word(stno, next, w, at, next, errmes);
    if (failed(errmes)) return peret("CMCHSH");
    bool isreal = false;
    float value = 0.0f;
    ovchtr(trim(w), isreal, value, errmes);
    if (failed(errmes)) return peret("CMCHSH");
    if (!isreal) {
      ovto1(R"(\n \%\% Expected a real number but found "%t".)", trim(w), 0, errmes);
      if (failed(errmes)) return peret("CMCHSH");
      return raise_error("CMCHSH", "E-problem converting string to real in shock command [1]",
                         errmes);
    }
    for (std::int32_t j = 1; j <= n; ++j) val(j) = value;
    rd.expect(";", stno, next, next, errmes);
    if (failed(errmes)) return peret("CMCHSH");
    rate = first == "rate%" ? 1 : 0;
  } else if (first == "coefficient") {
    if (caller == "pn") {
      show(stno, at, errmes);
      if (!failed(errmes)) ovto("    Sorry, shocks from Coefficient not allowed with PELUNA.", errmes);
      if (failed(errmes)) return peret("CMCHSH");
      return raise_error("CMCHSH", "E-Shock from coeff not allowed with PELUNA", errmes);
    }
    // A coefficient is matched to the variable set by set. Typed component numbers have no sets to
    // compare, while written arguments do.
    if (choice == 's' && !byargs) {
      show(stno, vat, errmes);
      if (!failed(errmes))
        ovto1(R"(    Sorry, compoment numbers after the variable are not\n%t)",
              "      allowed when taking shocks from a coefficient.", 0, errmes);
      if (failed(errmes)) return peret("CMCHSH");
      return raise_error("CMCHSH", "E-Var comp numbers not allowed with shock from coeff", errmes);
    }
    // Debug option 222: refuse a shock taken from a coefficient for a whole variable.
    if (t.debg.size() > 221 && t.debg[221] != 0)
      return raise_internal("CMCHSH", "E-Do not allow HaveKeyWordCoefficient to be true", errmes);
    coefficient_values(caller, t, stno, next, tshock + n + 1, select, vnum, vword, vat, byargs, rd, errmes);
    if (failed(errmes)) return;  // CMCHSH is on the traceback
  } else {
    // Separate values are paired with component numbers in the order given, so typed numbers must
    // be strictly increasing. A list such as 5 3 is refused before any value is read.
    if (choice == 's' && !byargs && !increasing) {
      show(stno, vat, errmes);
      if (!failed(errmes))
        ovto2(R"(\n \%\% When specifying non-uniform shocks of only %s,)",
              R"(\n   the component numbers must be given in %s)", "some components",
              "INCREASING order.", 0, 0, errmes);
      if (!failed(errmes))
        ovto1("   The components of '%t' are not in increasing order.", name, 0, errmes);
      if (!failed(errmes)) ovmanref::manreftt("ovd3.5.5.3", " [See section 5.5.3 of OVD-3.]", errmes);
      if (failed(errmes)) return peret("CMCHSH");
      return raise_error("CMCHSH", "E-Component numbers not in increasing order", errmes);
    }
    std::int32_t count = 0, words = 0;
    if (first == "file") {
      file_values(t, sf, stno, next, tshock + n + 1, m, n, select, vnum, rd, errmes);
      if (failed(errmes)) return;  // CMCHSH is on the traceback
      // The file's part has been read up to its ";", so the loop below is made to end at once with
      // all m values counted.
      w = ";";
      count = m;
    }
    for (;;) {
      const std::string word = trim(w);
      if (word == ";") break;
      ++words;
      std::int32_t okv = 0, nrep = 0, mpos = 0;
      float rval = 0.0f;
      std::string msg(80, ' ');
      // One word may stand for several equal values: nrep says how many and rval is the value.
      ovctmr(word, okv, nrep, rval, msg, mpos, errmes);
      if (failed(errmes)) return peret("CMCHSH");
      if (okv == 0) {
        ovto2(R"(\n Shock value input "%t" not as expected. [Error mesage is:)", R"(\n    %t])",
              word, trim(msg), 0, 0, errmes);
        if (failed(errmes)) return peret("CMCHSH");
        return raise_error("CMCHSH", "E-problem converting string to real(s) in shock command [2]",
                           errmes);
      }
      // Tested before anything is stored, so a large repeat count cannot write beyond the m places
      // made ready. The sum is 64-bit because nrep comes from the user's text.
      if (static_cast<std::int64_t>(count) + nrep > m) {
        show(stno, at, errmes);
        if (!failed(errmes))
          ovto2(R"(\n Expected to find %i shock values for '%t', )", "but found at least %i.",
                name, " ", m, count + nrep, errmes);
        if (failed(errmes)) return peret("CMCHSH");
        return raise_error("CMCHSH", "E-Too many shock values", errmes);
      }
      for (std::int32_t r = 0; r < nrep; ++r) val(++count) = rval;
      rd.word(stno, next, w, at, next, errmes);
      if (failed(errmes)) return peret("CMCHSH");
    }
    if (count < m) {
      show(stno, at, errmes);
      if (!failed(errmes))
        ovto2(R"(\n Expected to find %i shock values for '%t',)", " but found only %i.", name, " ",
              m, count, errmes);
      // A single number for several components suggests that the same shock was meant for all of
      // them, so the message also explains "uniform".
      if (!failed(errmes) && words == 1 && count == 1) {
        ovto2(R"(  If you want the specified %i components of "%t" to have the)",
              R"(\n  same shock, use the word "uniform" as in\n%t .)", name,
              R"(   "shock x = uniform 5 ;")", m, 0, errmes);
        if (!failed(errmes))
          ovmanref::manreftt("ovd3.5.5.4b", "[See sections 5.5 and 5.5.1 of OVD-3.]", errmes);
      }
      if (failed(errmes)) return peret("CMCHSH");
      return raise_error("CMCHSH", "E-Too few shock values", errmes);
    }
  }

  // The exogenous components of the variable: its entries of EXLST, or all of them.
  std::int64_t exstart = 0;
  for (std::int32_t v = 1; v < vnum; ++v) {
    const std::int32_t x = t.excmp[static_cast<std::size_t>(v - 1)];
    if (x > 0 && x < t.cvcncp[static_cast<std::size_t>(v - 1)]) exstart += x;
  }
  // The j-th exogenous component: simply j when the whole variable is exogenous, otherwise the
  // entry in the list.
  auto exog = [&](std::int32_t j) {
    return t.excmp[iv] == nc ? j : t.exlst[static_cast<std::size_t>(exstart + j - 1)];
  };
  if (select) {
    if (choice == 's') {
      if (static_cast<std::int32_t>(list.size()) != n)
        return raise_internal("CMCHSH", "E-Expect NCSH=NUMBER", errmes);
      // The wanted values are moved to the front in place. For the list 2 5 val(1) takes val(2)
      // and val(2) takes val(5). This relies on each source lying at or after its target, as it
      // does in an increasing list; otherwise a value could be overwritten before it is used.
      for (std::int32_t j = 1; j <= n; ++j) val(j) = val(list[static_cast<std::size_t>(j - 1)]);
    } else if (n < m) {
      // For the whole variable the exogenous components are selected. Their numbers must rise,
      // which is tested, because the copy is in place here too. If n equals m all values are
      // wanted and none has to move.
      for (std::int32_t j = 1; j <= n; ++j) {
        if (j > 1 && exog(j) <= exog(j - 1)) return raise_internal("CMCHSH", "E-EXOLIS problem", errmes);
        val(j) = val(exog(j));
      }
    }
  }
  if (n >= 1) {
    const std::string kw = trim(k.word);
    const char* title = kw == "final_level"      ? "Final Level values:"
                        : kw == "change"         ? "Change values:"
                        : kw == "percent_change" ? "Percent_change values:"
                        : rate != 0              ? R"(Rate\% values:)"
                                                 : nullptr;
    if (title) ovto(title, errmes);
    bool equal = true;
    // The comparison is exact, so the short form is used only when the stored numbers are
    // identical. It needs three or more; one or two values are written out.
    for (std::int32_t j = 2; j <= n; ++j) equal = equal && val(j) == val(1);
    if (!failed(errmes)) {
      if (n >= 3 && equal)
        ovtog('t', 0, "  All %i are equal to %r.", kNone, kNone, " ", " ", " ", n, 0, val(1), 0.0f,
              errmes);
      // Debug option 168: echo the shock values even when there are more than 200.
      else if (n > 200 && t.debg[167] == 0)
        ovto1("  [Values not echoed - more than %i of them]", " ", 200, errmes);
      else
        ovtoar('t', 0, 0, t.shock, tshock + n + 1, n, 1, errmes);
    }
    if (failed(errmes)) return peret("CMCHSH");
  }
  // "All" means all exogenous components, and their numbers are written into the list so that the
  // steps below need not know how the components were chosen. Both counts are checked first, since
  // a wrong one would read past the used part of EXLST.
  if (choice == 'a') {
    if (n >= 1) {
      if (n != t.excmp[iv]) return raise_internal("CMCHSH", "E-Expect NCSH=EXOCOM(VNUM)", errmes);
      if (n < nc && exstart + n > t.texlst) return raise_internal("CMCHSH", "E-SKIP/TEXLIS problem", errmes);
      list.clear();
      for (std::int32_t j = 1; j <= n; ++j) list.push_back(exog(j));
    }
  } else if (choice != 's' || (list.empty() && n != 0)) {
    ovto2(R"(WHICH=%t, NUMBER=%i)", kNone, std::string(1, choice), " ",
          static_cast<std::int32_t>(list.size()), 0, errmes);
    if (!failed(errmes)) ovto2("VNAME=%t, NCSH=%i", kNone, vword, " ", n, 0, errmes);
    if (failed(errmes)) return peret("CMCHSH");
    return raise_internal("CMCHSH", "E-WHICH/NUMBER problem", errmes);
  }
  // Values of these kinds are converted to the kind of shock the variable takes before they are
  // placed. This has to come before cmshin, while they are still together beyond the gap.
  if (k.kind != ' ' || rate != 0) {
    std::vector<float> levels;
    std::int32_t csno = 0;
    // The levels values, the conversion and the placing of the shocks are steps of the reading
    // of the shock statements: their failures have CMCHSH on the traceback already.
    cmshlv(caller, k.kind, rate, trim(t.cvcnam(vnum)), trim(t.cvclvn(vnum)), nc, t.levels, levels,
           csno, errmes);
    if (failed(errmes)) return;
    const std::string csname = csno > 0 ? trim(t.levels.csnam(csno)) : std::string();
    // A view of this variable's part of the marks, starting at its offset in SHLST. It is valid
    // because marks keeps its length while statements are read.
    const std::string_view vmarks(marks.data() + t.shlst[iv], static_cast<std::size_t>(nc));
    std::int64_t p = 0;
    for (std::int32_t v = 1; v < vnum; ++v) p += t.shcomp[static_cast<std::size_t>(v - 1)];
    cmshcv(trim(k.word), k.kind, rate, t.cvctp[iv].empty() ? ' ' : t.cvctp[iv][0], vnum, t.numcvc,
           t.cvcnam, csname, levels, n, list, vmarks, static_cast<std::int32_t>(p), t.shock,
           tshock + n, t.names, t.debg, errmes);
    if (failed(errmes)) return;
  }
  // The shocks of all earlier variables come first in the list, so this variable's shocks start
  // after p entries. With counts 4, 0 and 2 before it, p is 6. This keeps the list in variable
  // order, whatever the order of the statements.
  std::int64_t p = 0;
  for (std::int32_t v = 1; v < vnum; ++v) p += t.shcomp[static_cast<std::size_t>(v - 1)];
  cmshin(k.family, t.cvctp[iv].empty() ? ' ' : t.cvctp[iv][0], name, nc, t.shlst[iv], marks, n,
         list, static_cast<std::int32_t>(p), e, t.shcomp[iv], t.excmp[iv], tshock, t.shock, errmes);
}

}  // namespace

// Statements are taken one at a time, by keyword in table order, and merged into one list of
// shocks. While they are read, SHLST holds offsets into a string with one mark per component; at
// the end the marks are turned into the usual component lists. Code called from inside the loop
// must not read SHLST as a component list.
void cmchsh(std::string_view caller, ShockTables& t, const ShockSettings& settings,
            const ClosureStatementReader& rd, std::string& errmes) {
  if (caller != "kg" && caller != "dv" && caller != "pn")
    return raise_internal("CMCHSH", "E-Unexpected CALLER: " + std::string(caller), errmes);
  std::string prn(8, ' ');
  ovprn(prn);
  // This goes by the name of the running program and not by caller, which is tested separately for
  // coefficient sources.
  const bool peluna = trim(prn) == "PELUNA";
  std::int32_t& tshock = *t.tshock;
  std::int64_t ntot = 0;
  for (std::int32_t v = 0; v < t.numcvc; ++v) ntot += t.cvcncp[static_cast<std::size_t>(v)];
  const auto tcol = static_cast<std::int32_t>(ntot);
  // A shock file is kept open from statement to statement and closed when they are read.
  ShockFile sf;
  // A unit of 0 makes file_values take one from the unit table when a file is first needed.
  sf.unit = t.fileunit;
  auto finish = [&]() { sf.close(); };
  std::string filter, marks;
  bool setup = false, headed[kKeywords.size()] = {};
  std::int32_t handled = 0;
  // Each turn starts again from the first keyword, and a statement found there is handled before
  // any later keyword is tried. The loop ends when no keyword yields a statement.
  for (;;) {
    std::int32_t st = 0;
    std::size_t which = 0;
    for (; which < kKeywords.size(); ++which) {
      cmgnck(kKeywords[which].word, st, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst,
             ovcm::cmen, ovcm::ncm, errmes);
      if (failed(errmes)) return peret("CMCHSH");
      if (st > 0) break;
    }
    if (st == 0) break;
    const Keyword& k = kKeywords[which];
    if (peluna && which > 0) {
      if (which <= 3)
        return raise_internal("CMCHSH", "E-no final_level/change/percent_change with PELUNA", errmes);
      return raise_internal("CMCHSH", k.family == 'a' ? "E-no ashock with peluna" : "E-no tshock with peluna",
                            errmes);
    }
    // The flag is kept per keyword, so a heading is printed once, before the first statement of
    // its kind.
    if (k.heading && !headed[which]) {
      headed[which] = true;
      ovto1(k.heading, underline(k.heading), 0, errmes);
      if (failed(errmes)) return peret("CMCHSH");
    }
    // Done at the first statement only. A second run would clear the counts and marks gathered so
    // far. Without any statement it does not run, and the arrays are filled further down if at
    // all.
    if (!setup) {
      setup = true;
      // The offsets go into SHLST while the statements are read: room for them first.
      incpar(t.numcvc, t.mmlist, "MMLIST", errmes);
      if (failed(errmes)) return peret("CMCHSH");
      // One character for each component of each variable, and at least one so that the strings
      // are not empty. ssltc then puts 'y' into the filter for the exogenous components, which
      // limits what a statement can shock.
      filter.assign(static_cast<std::size_t>(std::max(tcol, 1)), 'n');
      marks.assign(static_cast<std::size_t>(std::max(tcol, 1)), 'n');
      ssltc('y', 'n', t.excmp, t.exlst, t.cvcncp, tcol, t.numcvc, t.mmlist,
            static_cast<std::int32_t>(filter.size()), 1, filter, errmes);
      if (failed(errmes)) return peret("CMCHSH");
      std::int32_t off = 0;
      // The offset is the number of components before the variable. Sizes 3, 2 and 4 give 0, 3 and
      // 5, so the second component of the third variable has its mark at index 6.
      for (std::int32_t v = 1; v <= t.numcvc; ++v) {
        t.shcomp[static_cast<std::size_t>(v - 1)] = 0;
        t.shlst[static_cast<std::size_t>(v - 1)] = off;
        off += t.cvcncp[static_cast<std::size_t>(v - 1)];
      }
      tshock = 0;
      if (!peluna) {
        std::int32_t found = 0, v = 0;
        gicfd("$del_Comp", t.numcvc, t.cvcnam, 1, t.numcvc, found, v, errmes);
        if (failed(errmes)) return peret("CMCHSH");
        // This shock goes in before any statement is read, so it can take the first place in the
        // list directly. Its count and mark are set like those of an ordinary shock, which later
        // insertions depend on for their positions.
        if (found != 0 && settings.autoshocks != 0) {
          t.shcomp[static_cast<std::size_t>(v - 1)] = 1;
          t.shock[0] = 1.0f;
          tshock = 1;
          marks[static_cast<std::size_t>(t.shlst[static_cast<std::size_t>(v - 1)])] = 'y';
          ovto1(" (Complementarity variable %t automatically shocked by 1.)", trim(t.cvcnam(v)), 0,
                errmes);
          if (failed(errmes)) return peret("CMCHSH");
        }
      }
    }
    // A failed statement has put CMCHSH on the traceback already.
    one_statement(caller, t, k, st, filter, marks, rd, sf, errmes);
    if (failed(errmes)) {
      finish();
      return;
    }
    ++handled;
  }
  finish();
  if (handled > 0) {
    // The three families matter only while statements are read. ssctl collects a single letter, so
    // without this step the additional and target shocks would be left out of the lists.
    for (char& c : marks)
      if (c == 'a' || c == 't') c = 'y';
    // Builds the final lists from the marks and writes them over the offsets in SHLST. Nothing
    // after this may use SHLST to find a mark.
    ssctl('y', static_cast<std::int32_t>(marks.size()), 1, marks, t.numcvc, t.cvcncp, t.numcvc, 0,
          t.shcomp, t.mmlist, "MMLIST", 0, t.shlst, *t.tshlst, errmes);
    if (!failed(errmes)) ovto(" ", errmes);
    if (failed(errmes)) return peret("CMCHSH");
    return;
  }
  tshock = 0;
  // Without statements these callers may still need one shock to go on with. The first variable
  // that has an exogenous component gets a shock of zero on the first such component.
  if ((caller == "kg" || caller == "dv") && settings.analyse != 0) {
    for (std::int32_t v = 1; v <= t.numcvc; ++v) {
      const std::int32_t x = t.excmp[static_cast<std::size_t>(v - 1)];
      if (x == 0) continue;
      for (std::int32_t i = 1; i <= t.numcvc; ++i) t.shcomp[static_cast<std::size_t>(i - 1)] = 0;
      t.shcomp[static_cast<std::size_t>(v - 1)] = 1;
      const std::int32_t nc = t.cvcncp[static_cast<std::size_t>(v - 1)];
      if (nc > 1) {
        std::int64_t start = 0;
        // Finds where this variable's entries begin in EXLST, counting only the earlier variables
        // that are partly exogenous.
        for (std::int32_t i = 1; i < v; ++i) {
          const std::int32_t xi = t.excmp[static_cast<std::size_t>(i - 1)];
          if (xi > 0 && xi < t.cvcncp[static_cast<std::size_t>(i - 1)]) start += xi;
        }
        // The component is 1 when the whole variable is exogenous, otherwise the first number in
        // its part of EXLST. If components 3 and 4 of 4 are exogenous the entry is 3.
        t.shlst[0] = x == nc ? 1 : t.exlst[static_cast<std::size_t>(start)];
        *t.tshlst = 1;
      } else {
        *t.tshlst = 0;
      }
      t.shock[0] = 0.0f;
      tshock = 1;
      ovto(" [No shock statements so put in one shock of zero.]", errmes);
      if (!failed(errmes)) ovto(" ", errmes);
      if (failed(errmes)) return peret("CMCHSH");
      return;
    }
    // Reaching this point means that no variable has an exogenous component, so there is nothing
    // to give the zero shock to.
    return raise_internal("CMCHSH", "E-Did not find exogenous component", errmes);
  }
  // For the other cases a run without shocks is the user's mistake and is reported as such, not as
  // a fault of the program.
  ovto2(R"(\n \%\% There are no "shock" statements in the %s.)",
        R"(\n At least one shock must be specified.)", "Command file", " ", 0, 0, errmes);
  if (failed(errmes)) return peret("CMCHSH");
  raise_error("CMCHSH", "E-No shock statements", errmes);
}
