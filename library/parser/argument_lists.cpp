/*
 * Reads the bracketed argument list after a coefficient or variable name, checks it against the
 * declaration, and reports what does not fit. klsmix enters an index in the active list and gives
 * it a number; klsga later finds the name there and takes its number and set, so indices must be
 * entered, with their sets, before a list using them is read. For each index klsga may call
 * klsitch, which words the messages about intertemporal sets. The tables and the scanner's state
 * are shared globals, and errmes is tested between steps so that a failure returns at once.
 */
#include "parser/argument_lists.h"

#include <array>

#include "manual/manref.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "parser/element_arguments.h"
#include "parser/generator_stubs.h"
#include "parser/scanner.h"
#include "parser/subset_chains.h"
#include "parser/token_records.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"
#include "tables/variable_tables.h"
#include "utilities/component_lists.h"
#include "utilities/fixed_text.h"
#include "utilities/strings.h"

namespace {

// Number of arguments recorded for one list. Further ones are still read and counted, but nothing
// is stored for them.
constexpr std::int32_t kNmarg = 7;

// One statement kind: the code passed as igtype, the wording for messages, and the class that
// decides whether klsga handles the statement itself.
struct KindText {
  std::string_view code, text, cls;
};
constexpr std::array<KindText, 8> kKinds = {{
    {"cs", "Coefficient declaration", "declaration"},
    {"vr", "Variable declaration", "declaration"},
    {"eq", "Equation", "formula"},
    {"fm", "Formula", "formula"},
    {"ud", "Update", "formula"},
    {"rd", "Read statement", "read/write"},
    {"wr", "Write statement", "read/write"},
    {"ds", "Display statement", "read/write"},
}};

// Whether `small` is `big` or a subset of it through the subset table.
bool subset_of(std::int32_t small, std::int32_t big, std::string_view currentraveraz,
               bool& answer, std::string& errmes) {
  // Scratch space for the chain of subsets found on the way; neither it nor depth is handed back.
  // The return value tells only whether the search worked, and the answer itself is in the
  // reference parameter, so callers must look at both.
  std::vector<std::int32_t> path(200, 0);
  std::int32_t depth = 0;
  klsmis(small, big, trim(currentraveraz) == "n", dvinc5::MMNSS, dvinc5::NUMSS,
         dvinc5::SSLTSN.span(), dvinc5::SSBGSN.span(), answer, depth, 200,
         "DSSDEC declared locally in KLSGA", 0, path, errmes);
  return !failed(errmes);
}

}  // namespace

// Compares the set an index ranges over with the set expected, and writes a message when their
// intertemporal kinds, stems or fixed elements do not agree. Two sets that are both
// non-intertemporal draw no message here; klsga tests the subset relation separately.
void klsitch(std::int32_t found, std::int32_t expected, std::string_view kind,
             std::string_view indexname, std::string_view currentraveraz, std::int32_t tokpos,
             const StatementContext& ctx, std::int32_t unit, std::string& errmes) {
  std::string subject;
  if (kind == "i")
    subject = "index \"" + trim(indexname) + "\"";
  else if (kind == "e")
    subject = "index expression";
  else if (kind == "E")
    subject = "first argument of $POS";
  else
    return raise_internal("KLSITCH", "E-Unexpected IndexExpType: " + std::string(kind), errmes);
  // A set number below 1 means the set is not known, as for an index that klsga did not find, and
  // there is nothing to compare. The kind has been tested by now, so a wrong one is raised even
  // then.
  if (found < 1 || expected < 1) return;
  using namespace dvinc5;
  const bool fi = STTP(found) == "i", xi = STTP(expected) == "i";
  const std::string xname = STNM(expected), fname = STNM(found);
  // Each message is a semantic error marked at the start of the token read last.
  const auto say = [&](std::string_view s1, std::string_view s2, std::string_view c1,
                       std::string_view c2, std::string_view c3) {
    // The position is marked first, and the text follows only if that worked.
    klsme2(klsdec::rdlno, tokpos, ctx, errmes);
    if (!failed(errmes))
      ovtog('b', unit, s1, s2, R"(\x)", c1, c2, c3, 0, 0, 0.0f, 0.0f, errmes);
  };
  const auto reference = [&]() {
    if (!failed(errmes)) ovmanref::manreftt("ovd2.7.4", "[See section 7.4 of OVD-2.]", errmes);
  };
  const std::string lead = " Expected " + subject;
  if (fi && !xi) {
    say(lead + " to range over non-intertemporal set",
        "    (either \"%t\" or a subset of \"%t\")\\n    but it is ranging over intertemporal set \"%t\".",
        xname, xname, fname);
  } else if (!fi && xi) {
    say(lead + " to range over intertemporal set",
        "    (either \"%t\" or a subset of \"%t\")\\n    but it is ranging over non-intertemporal set \"%t\".",
        xname, xname, fname);
  } else if (fi && xi) {
    // Both sets are intertemporal, so the kind of their elements decides. Two sets of kind i with
    // different stems are reported here; the remaining combinations are sorted out in the branch
    // below.
    const std::string &ef = STELST(found), &ex = STELST(expected);
    bool samestem = false;
    icceq2(STISTM(found), STISTM(expected), samestem, errmes);
    if (ef == "i" && ex == "i" && !samestem) {
      say(lead + " to range over a set with intertemporal element",
          "  stem \"%t\" (the intertemporal element stem for set \"%t\")", STISTM(expected), xname,
          " ");
      if (!failed(errmes))
        ovtog('b', unit, "   but it is ranging over the set \"%t\" with intertemporal element stem \"%t\".",
              R"(\x)", R"(\x)", fname, STISTM(found), " ", 0, 0, 0.0f, 0.0f, errmes);
      reference();
    } else {
      // Kind i found where f is expected is reported without a search, while f against f is
      // reported only if the found set is not a subset. Kind f against i, and i against i with the
      // same stem, pass without a message.
      bool fixed_outside = ef == "i" && ex == "f";
      if (!fixed_outside && ef == "f" && ex == "f") {
        bool sub = false;
        if (!subset_of(found, expected, currentraveraz, sub, errmes)) return peret("KLSITCH", errmes);
        fixed_outside = !sub;
      }
      if (fixed_outside) {
        say(lead, "  to range over \"%t\" or a subset of \"%t\"", xname, xname, " ");
        if (!failed(errmes))
          ovtog('b', unit, "   since set \"%t\" has fixed elements.", R"(\x)", R"(\x)", xname, " ",
                " ", 0, 0, 0.0f, 0.0f, errmes);
        reference();
      }
    }
  }
  if (failed(errmes)) return peret("KLSITCH", errmes);
}

// Checks a new index name and makes it active. With semantic checking on, the name goes at the end
// of the active list and indexno receives its number in the list of names; qset is not filled
// here, although klsga reads the index's set from it.
void klsmix(std::string_view name, std::int32_t tokpos, std::int32_t& indexno,
            IndexNames& indices, ActiveIndices& active, const StatementContext& ctx, bool extra,
            std::string& errmes) {
  const std::string nm = trim(name);
  bool letter = false;
  ovislt(nm.empty() ? ' ' : nm[0], letter, errmes);
  if (!letter) syntax_error(tokpos, ctx, " Index names must begin with a letter.", R"(\x)", " ", " ", 0, 0, errmes);
  if (failed(errmes)) return peret("KLSMIX", errmes);
  if (nm.size() > 12)
    syntax_error(tokpos, ctx, " Indices are limited to %i characters.", R"(\x)", " ", " ", 12, 0, errmes);
  if (failed(errmes)) return peret("KLSMIX", errmes);
  // Names are cut or padded to the width of 12 used by both lists, so i is held as one letter and
  // 11 blanks. A longer name has been reported above and, if errmes allows, continues with its
  // first 12 characters.
  const std::string n12 = pad(nm.substr(0, std::min<std::size_t>(nm.size(), 12)), 12);
  if (semchk_on()) {
    std::int32_t found = 0, pos = 0;
    // Only the first nquant entries are searched, so a name that is no longer active may be used
    // again. A name found here is reported and still entered if errmes allows.
    gicfd(n12, active.mminsk, NamesIn{active.qname, 12}, 1, active.nquant, found, pos, errmes);
    if (!failed(errmes) && found != 0)
      semantic_error(tokpos, ctx, " Index is already active.", R"(\x)", " ", " ", 0, 0, errmes);
    // The count about to be reached is passed on before the list grows, so a failure returns with
    // nquant and qname unchanged.
    if (!failed(errmes)) incpar(active.nquant + 1, active.mminsk, "MMINSK", errmes);
    if (failed(errmes)) return peret("KLSMIX", errmes);
    ++active.nquant;
    active.qname[static_cast<std::size_t>(active.nquant - 1)] = n12;
    // A name keeps the number it got on first use. With i and j already listed, a new k gets 3,
    // and a later i gets 1 again without a new entry.
    gicfd(n12, indices.mmnin, NamesIn{indices.names, 12}, 1, indices.count, found, pos, errmes);
    if (failed(errmes)) return peret("KLSMIX", errmes);
    if (found == 0) {
      incpar(indices.count + 1, indices.mmnin, extra ? "MMNIN declared locally in KGPEAC" : "MMNIN",
             errmes);
      if (failed(errmes)) return peret("KLSMIX", errmes);
      ++indices.count;
      indices.names[static_cast<std::size_t>(indices.count - 1)] = n12;
      indexno = indices.count;
    } else {
      indexno = pos;
    }
  }
  // With semantic checking off nothing above sets indexno or nquant, so the caller's own number is
  // stored for the latest active index. The guard prevents a write before the first element when
  // none is active.
  if (active.nquant >= 1) active.qindex[static_cast<std::size_t>(active.nquant - 1)] = indexno;
}

// Reads the list one argument at a time, setting argkind to i for an index or e for an element,
// and argnum to the index number or element position, with 0 for unknown. argnum must have room
// for 7 entries. When abandon is set to 1 the statement cannot be read further, and the arguments
// already stored are only part of the list.
void klsga(std::string_view igtype, std::int32_t cvno, std::string_view which, bool chkall,
           bool chkquant, bool /*nolhsmaps*/, std::int32_t& stmtend, std::int32_t& abandon,
           std::int32_t& narg, std::span<std::int32_t> argnum, std::string& argkind,
           std::string& extent, const ActiveIndices& active, const IndexNames& indices,
           TokenRecord tokens, const StatementContext& ctx, std::string& errmes,
           bool quilma_build) {
  const KindText* kt = nullptr;
  for (const KindText& k : kKinds)
    if (k.code == igtype) kt = &k;
  if (kt == nullptr) return raise_internal("KLSGA", "E-Unexpected IGTYPE", errmes);
  const char w = which.empty() ? ' ' : which[0];
  if (w != 'c' && w != 'v' && w != ' ') return raise_internal("KLSGA", "E-Unexpected WHICH", errmes);
  const bool semchk = semchk_on();
  // With semantic checking on, a known cvno needs c or v, because the number alone does not tell
  // which table it belongs to.
  if (semchk && cvno > 0 && w != 'c' && w != 'v')
    return raise_internal("KLSGA", "E-Unexpected value of WHICH", errmes);
  // The declaration, formula and read classes are the code generator's.
  if (kt->cls != "read/write" || igtype == "rd") {
    // Only wr and ds get past this point. The return comes before the outputs are reset, so the
    // caller's values stay as they were.
    klsaor(errmes);
    return peret("KLSGA", errmes);
  }
  abandon = 0;
  stmtend = 0;
  narg = 0;
  // The cautious answer is set first, so an early return leaves s; only the end of the routine can
  // change it to a.
  if (semchk && chkall) extent = "s";
  // Stores below index argkind directly up to position 7, so a shorter text from the caller is
  // lengthened first.
  if (argkind.size() < static_cast<std::size_t>(kNmarg)) argkind.resize(kNmarg, ' ');

  using namespace dvinc1;
  const std::int32_t ndecl = cvno <= 0 ? 0 : w == 'c' ? CSNIND(cvno) : VCNIND(cvno);
  const std::int32_t unit = parser_message_unit();
  std::string kind, text;
  std::int32_t start = 0, length = 0, last = 0;
  // Takes the next token and notes its start in last, the place most messages mark. Later reads
  // overwrite kind and text, so a name still needed must be copied.
  const auto read = [&]() {
    text.clear();
    klsnt2(0, kind, start, text, length, ctx, errmes);
    last = start;
    return !failed(errmes);
  };
  const auto tk = [&]() { return token_text(text, length); };
  const auto syntax = [&](std::string_view s1, std::string_view c1) {
    syntax_error(last, ctx, s1, R"(\x)", c1, " ", 0, 0, errmes);
  };
  const auto semantic = [&](std::string_view s1, std::string_view c1, std::int32_t i1,
                            std::int32_t i2, std::int32_t at) {
    semantic_error(at, ctx, s1, R"(\x)", c1, " ", i1, i2, errmes);
  };
  // The statement cannot go on: the message (recorded unless the scanner has), then abandon.
  const auto give_up = [&](std::string_view s1) {
    // A token of kind f also sets stmtend, which tells the caller that the statement has ended.
    // Kind e gets only the extra text, without a second recorded error.
    if (kind == "f") stmtend = 1;
    if (kind == "e")
      klsay(s1, R"(\x)", " ", " ", 0, 0, errmes);
    else
      syntax(s1, " ");
    abandon = 1;
    if (failed(errmes)) peret("KLSGA", errmes);
  };
  // A "+" or "-" next (looked at, not taken).
  const auto offset_follows = [&](bool& sign) {
    // The reading position is saved and restored around the look, but last moves to the token
    // seen. An offset message therefore marks the sign, and code that needs the argument's own
    // position must keep it beforehand.
    klssrp(errmes);
    std::string k2, t2;
    std::int32_t s2 = 0, l2 = 0;
    klsnt2(0, k2, s2, t2, l2, ctx, errmes);
    if (failed(errmes)) return false;
    last = s2;
    klsrrp(errmes);
    sign = k2 == "o" && (token_text(t2, l2) == "+" || token_text(t2, l2) == "-");
    return !failed(errmes);
  };

  bool allcovered = true;
  klssrp(errmes);
  if (!read()) return peret("KLSGA", errmes);
  // Without an opening bracket the token is put back for the caller and narg stays 0. With one,
  // the position is also restored, and the bracket is read again below. After a token of kind e
  // nothing is restored.
  const bool list = kind == "o" && tk() == "(";
  if (kind == "e") {
    abandon = 1;
  } else {
    klsrrp(errmes);
    if (failed(errmes)) return peret("KLSGA", errmes);
  }
  if (list) {
    if (!read()) return peret("KLSGA", errmes);
    if (!(kind == "o" && tk() == "(")) return raise_internal("KLSGA", "E-Expected (", errmes);
    narg = 1;
    for (;;) {
      const std::int32_t k = narg;
      // Arguments past the seventh are parsed to keep the count right, but stored nowhere. The
      // message about too many comes once, at the eighth.
      const bool inrange = k <= kNmarg;
      const auto at = [&](std::int32_t i) { return static_cast<std::size_t>(i - 1); };
      std::int32_t expected = 0;
      // The declared sets of one name stand in succession from its start position: with a start of
      // 5, argument 2 has its set at 5 + 2 - 1 = 6. An unknown name or an argument beyond the
      // declared number leaves 0, which turns off the set checks.
      if (semchk && cvno > 0 && k <= ndecl)
        expected = w == 'c' ? CSSTN(CSSTNP(cvno) + k - 1) : VCSTN(VCSTNP(cvno) + k - 1);
      if (!read()) return peret("KLSGA", errmes);
      std::int32_t elset = 0;
      if (kind == "n") {
        const std::string name = std::string(tk());
        std::int32_t found = 0, j = 0;
        gicfd(name, active.mminsk, NamesIn{active.qname, 12}, 1, active.nquant, found, j, errmes);
        if (failed(errmes)) return peret("KLSGA", errmes);
        // The name is not an active index, so it is looked up among coefficients and variables to
        // choose the message. With quilma_build off, any such name ends the statement at once, so
        // the variable and set mapping cases further down are reached only with it on.
        if (found == 0) {
          std::int32_t isname = 0, number = 0;
          std::string cvkind, rr;
          klsmcv(name, isname, cvkind, number, MMNCS, NUMCS, CSNAM.span(), MMNVC, NUMVC,
                 VCNAM.span(), rr, errmes);
          if (failed(errmes)) return peret("KLSGA", errmes);
          if (isname != 0 && !quilma_build) {
            syntax(" Set Mappings not allowed in %t.", kt->text);
            abandon = 1;
            if (failed(errmes)) return peret("KLSGA", errmes);
            return;
          }
          if (isname == 0) {
            semantic(" Index is not active (or unknown set mapping).", " ", 0, 0, last);
          } else if (cvkind == "v") {
            semantic(" Variables cannot be part of an argument.", " ", 0, 0, last);
          } else if (CSMPDM(number) < 1) {
            semantic(" This coefficient is not a set mapping.", " ", 0, 0, last);
          } else {
            // A set mapping: refused, and the statement goes no further, so that it never
            // reaches the code generator's mapping steps.
            if (rr == "y" && klsdec::currentraveraz == "n")
              semantic_error(last, ctx, R"( This coefficient "%t" is a Raveraz one, so is)",
                             "  only allowed in Raveraz statements.", name, " ", 0, 0, errmes);
            if (!failed(errmes)) semantic(" Set mappings are not allowed here.", " ", 0, 0, last);
            abandon = 1;
            if (failed(errmes)) return peret("KLSGA", errmes);
            return;
          }
          if (failed(errmes)) return peret("KLSGA", errmes);
        }
        if (inrange) {
          argkind[at(k)] = 'i';
          argnum[at(k)] = 0;
        } else if (k == kNmarg + 1) {
          semantic(" Number of arguments must not exceed %i.", " ", kNmarg, 0, last);
          if (failed(errmes)) return peret("KLSGA", errmes);
        }
        std::int32_t fset = 0;
        // An index that was not found keeps number 0 and set 0, and the checks below that need
        // either are then passed over.
        if (inrange && found != 0) {
          argnum[at(k)] = active.qindex[at(j)];
          fset = active.qset[at(j)];
        }
        // Compares with the earlier index arguments, so (i,j,i) is reported at the third. Number 0
        // is left out, since two unknown names need not be the same index.
        if (inrange && k > 1 && argnum[at(k)] > 0) {
          for (std::int32_t i = 1; i < k; ++i)
            if (argkind[at(i)] == 'i' && argnum[at(i)] == argnum[at(k)]) {
              semantic(" Repeated indices not allowed here.", " ", 0, 0, last);
              break;
            }
          if (failed(errmes)) return peret("KLSGA", errmes);
        }
        if (inrange) {
          // This runs before the look at the next token, so the message marks the index itself.
          if (klsdec::ovok && !quilma_build) {
            const std::string iname =
                argnum[at(k)] > 0 ? std::string(indices.name(argnum[at(k)])) : name;
            klsitch(fset, expected, "i", iname, klsdec::currentraveraz, last, ctx, unit, errmes);
            if (failed(errmes)) return peret("KLSGA", errmes);
          }
          bool sign = false;
          if (!offset_follows(sign)) return peret("KLSGA", errmes);
          // With quilma_build on, an offset is an error that lets reading go on with the next
          // argument; otherwise it ends the statement.
          if (sign && quilma_build) {
            semantic_error(last, ctx, " Index offsets [that is, index+integer or index-integer] %s",
                           R"(\n  in a READ, WRITE, DISPLAY, nor on the %s.)", "are not allowed",
                           "LHS of a FORMULA(INITIAL)", 0, 0, errmes);
            // The sign and the integer are taken as the offset.
            if (!failed(errmes) && read()) read();
            if (failed(errmes)) return peret("KLSGA", errmes);
          } else if (sign) {
            syntax(" Index offsets not allowed in %t.", kt->text);
            abandon = 1;
            if (failed(errmes)) return peret("KLSGA", errmes);
            return;
          }
          if (semchk && cvno > 0 && fset > 0 && expected > 0) {
            bool sub = false;
            if (!subset_of(fset, expected, klsdec::currentraveraz, sub, errmes)) return peret("KLSGA", errmes);
            if (!sub && quilma_build) {
              semantic(" Expected index to range over (a subset of) '%t'.",
                       dvinc5::STNM(expected), 0, 0, last);
            } else if (!sub) {
              semantic_error(last, ctx, R"( Expected index "%t" to range over (a subset of) "%t".)",
                             R"(\x)", name, dvinc5::STNM(expected), 0, 0, errmes);
            } else if (chkall && klsdec::ovok && allcovered) {
              // The index set is already known to lie within the declared set. The reverse test
              // shows whether it also covers it: an index over a proper subset is allowed, but the
              // reference then reaches only part of the coefficient or variable, and extent
              // becomes s.
              bool back = false;
              if (!subset_of(expected, fset, klsdec::currentraveraz, back, errmes)) return peret("KLSGA", errmes);
              allcovered = back;
            }
            if (failed(errmes)) return peret("KLSGA", errmes);
          }
        }
      } else if (kind == "q") {
        if (inrange) {
          // The position stays 0 unless semantic checking is on and the declared set is known,
          // when klscen supplies it below.
          argkind[at(k)] = 'e';
          argnum[at(k)] = 0;
        } else if (k == kNmarg + 1) {
          semantic(" Number of arguments must not exceed %i.", " ", kNmarg, 0, last);
          if (failed(errmes)) return peret("KLSGA", errmes);
        }
        const std::string el = std::string(tk());
        if (semchk && trim(el).empty()) {
          semantic(R"( Expected an element name between the quotes "".)", " ", 0, 0, last);
          if (failed(errmes)) return peret("KLSGA", errmes);
        }
        // Kept now because offset_follows moves last to the following token, while a message about
        // the element must mark the element.
        const std::int32_t elstart = last;
        bool sign = false;
        // With quilma_build on there is no look ahead, so a sign after the element is caught below
        // as a wrong end of argument.
        if (!quilma_build && !offset_follows(sign)) return peret("KLSGA", errmes);
        if (sign) {
          syntax(" Integer offset not allowed after set element.", " ");
          abandon = 1;
          if (failed(errmes)) return peret("KLSGA", errmes);
          return;
        }
        if (semchk) {
          // One element is treated as part of the set, so a list containing one never gives the
          // extent a.
          if (chkall) allcovered = false;
          if (cvno > 0 && expected > 0) {
            std::int32_t pos = 0;
            klscen(el, expected, pos, elset, klsdec::currentraveraz, unit, klsdec::rdlno, elstart,
                   ctx, errmes);
            if (failed(errmes)) return peret("KLSGA", errmes);
            if (inrange) argnum[at(k)] = pos;
          }
        }
      } else {
        give_up(" Expecting a set mapping, index or element name.");
        return;
      }
      // The end of the argument.
      if (!read()) return peret("KLSGA", errmes);
      const bool comma = kind == "o" && tk() == ",";
      const bool close = kind == "o" && tk() == ")";
      if (!comma && !close) {
        give_up(" Expecting ',' or ')' to end an argument.");
        return;
      }
      // The record is written only after a comma or closing bracket has confirmed the argument.
      // count + 1 is the next free place, and count moves on by the number of entries used; an
      // element may add a second entry for the set it was found in.
      if (pflgl[pflgl_record] != 0 && inrange) {
        std::int32_t used = 0;
        const std::int32_t tu = units1[units1_token];
        if (argkind[at(k)] == 'i') {
          kltio(tu, tokens.mmrec, "MMREC", tokens.rec, tokens.count + 1, false, argnum[at(k)], 0,
                used, errmes);
          tokens.count += used;
        } else {
          klttk1(tu, tokens.mmrec, "MMREC", tokens.rec, tokens.count + 1, "el", argnum[at(k)], " ",
                 used, errmes);
          tokens.count += used;
          if (!failed(errmes) && expected > 0 && elset >= 1) {
            klttk1(tu, tokens.mmrec, "MMREC", tokens.rec, tokens.count + 1, "st", elset, " ", used,
                   errmes);
            tokens.count += used;
          }
        }
        if (failed(errmes)) return peret("KLSGA", errmes);
      }
      if (close) break;
      // narg already counts the argument that must follow the comma, and at the closing bracket it
      // is left at the last one read.
      narg = k + 1;
    }
  }
  if (!semchk) return;
  // A name without any list has narg 0 and is not reported here. With a list, 3 arguments against
  // 2 declared gives the message.
  if (cvno > 0 && narg != ndecl && narg != 0) {
    semantic(" Expected %i argument(s), but found %i.", " ", ndecl, narg, klsdec::rdcpos);
    if (failed(errmes)) return peret("KLSGA", errmes);
  }
  // The answer a needs every argument to have kept allcovered true. A name without a list leaves
  // it true as well.
  if (chkall) extent = klsdec::ovok && allcovered ? "a" : "s";
  // Looks for each active index among the recorded arguments. Longer lists are passed over,
  // because only their first 7 arguments were stored and an index in a later place would seem to
  // be absent.
  if (chkquant && narg <= kNmarg) {
    for (std::int32_t j = 1; j <= active.nquant; ++j) {
      const std::int32_t q = active.qindex[static_cast<std::size_t>(j - 1)];
      bool used = false;
      for (std::int32_t i = 1; i <= narg && !used; ++i)
        used = argkind[static_cast<std::size_t>(i - 1)] == 'i' &&
               argnum[static_cast<std::size_t>(i - 1)] == q;
      if (!used) {
        semantic(" ALL index '%s' expected in one argument.", trim(indices.name(q)), 0, 0, last);
        if (failed(errmes)) return peret("KLSGA", errmes);
      }
    }
  }
}
