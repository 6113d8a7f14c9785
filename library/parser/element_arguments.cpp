#include "parser/element_arguments.h"

#include <vector>

#include "manual/manref.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "parser/subset_chains.h"
#include "parser/subset_statements.h"
#include "parser/token_records.h"
#include "tables/run_records.h"
#include "tables/run_tables.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"
#include "utilities/component_lists.h"
#include "utilities/fixed_text.h"
#include "utilities/strings.h"

namespace {

// The generated name of a one-element set: "S@" and the element, or "S@" and a number
// right-aligned in a field of "x"s (S@xxxx1 .. S@99999).
std::string numbered_name(std::int32_t k) {
  std::string digits = std::to_string(k);
  return "S@" + std::string(5 - digits.size(), 'x') + digits;
}

}  // namespace

void klscen(std::string_view element, std::int32_t setno, std::int32_t& position,
            std::int32_t& setout, std::string_view currentraveraz, std::int32_t unit,
            std::int32_t lineno, std::int32_t namestart, const StatementContext& ctx,
            std::string& errmes, bool quilma_build) {
  using namespace dvinc5;
  position = 0;
  setout = 0;
  const std::string name = pad(element.substr(0, std::min<std::size_t>(element.size(), 12)), 12);
  const std::string cr = trim(currentraveraz);
  const std::string setname = STNM(setno);
  const std::string elst = STELST(setno);
  const auto say = [&](std::string_view s1, std::string_view s2, std::string_view c1) {
    klsme2(lineno, namestart, ctx, errmes);
    if (!failed(errmes))
      ovtog('b', unit, s1, s2, R"(\x)", c1, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  };
  const auto same = [&](std::int32_t k, bool& eq) {
    std::string el;
    element_name(k, el, errmes);
    if (failed(errmes)) return;
    icceq2(name, pad(el, 12), eq, errmes);
  };

  if (elst == "f") {
    for (std::int32_t k = 1; k <= SZUB(setno); ++k) {
      bool eq = false;
      same(ELAD(setno) + k - 1, eq);
      if (failed(errmes)) return peret("KLSCEN", errmes);
      if (eq) {
        setout = setno;
        position = k;
        return;
      }
    }
    say(" Expected an element of the set '%t'.", R"(\x)", setname);
  } else if (elst == "i") {
    if (quilma_build) {
      say(" Intertemporal elements of intertemporal sets are not",
          R"(\n  allowed as arguments. See section 4.2.4 of OVD-2.)", " ");
    } else {
      say(" Intertemporal elements of intertemporal sets are not", R"(\n  allowed as arguments.)", " ");
      if (!failed(errmes)) ovmanref::manreftt("ovd2.4.2.4", "[See Section 4.2.4 of OVD-2.]", errmes);
    }
  } else if (elst == "u") {
    say(" No elements of the set '%t' have been declared.", R"(\x)", setname);
  } else if (elst == "r" || elst == "=" || elst == "E" || elst == "p" || elst == "R" ||
             elst == "F") {
    // A set of this single element that may stand for it: skipping RaveRaz sets outside RaveRaz
    // statements.
    const auto usable = [&](std::int32_t s, bool& ok) {
      ok = false;
      if (cr == "n") {
        std::string flag;
        klsstp(s, flag, errmes);
        if (failed(errmes) || flag == "y") return;
      }
      if (STELST(s) != "f" || SZUB(s) != 1) return;
      same(ELAD(s), ok);
    };
    std::vector<std::int32_t> path(200, 0);
    for (std::int32_t s = 1; s <= NUMST; ++s) {
      bool ok = false;
      usable(s, ok);
      if (failed(errmes)) return peret("KLSCEN", errmes);
      if (!ok) continue;
      bool sub = false;
      std::int32_t depth = 0;
      klsmis(s, setno, cr == "n", MMNSS, NUMSS, SSLTSN.span(), SSBGSN.span(), sub, depth, 200,
             "MSSDEC declared locally in KLSCEN", 0, path, errmes);
      if (failed(errmes)) return peret("KLSCEN", errmes);
      if (sub) {
        setout = s;
        position = 1;
        return;
      }
    }
    std::int32_t one = 0;
    for (std::int32_t s = 1; s <= NUMST && one == 0; ++s) {
      bool ok = false;
      usable(s, ok);
      if (failed(errmes)) return peret("KLSCEN", errmes);
      if (ok) one = s;
    }
    if (one == 0) {
      incpar(NUMST + 1, MMNST, "MMNST", errmes);
      if (!failed(errmes)) incpar(NUMIG + 1, MMNIG, "MMNIG", errmes);
      if (failed(errmes)) return peret("KLSCEN", errmes);
      // The generated name, free among the sets there are.
      std::string candidate = "S@" + trim(name).substr(0, 10);
      for (std::int32_t k = 1;; ++k) {
        std::int32_t found = 0, pos = 0;
        gicfd(candidate, MMNST, NamesIn{STNM.span(), 12}, 1, NUMST, found, pos, errmes);
        if (failed(errmes)) return peret("KLSCEN", errmes);
        if (found == 0) break;
        if (k > 99999) {
          ovto(" Too many elements of run-time sets used in KALTOR Input file", errmes);
          return raise_internal("KLSCEN", "E - Element set names exhausted", errmes);
        }
        candidate = numbered_name(k);
      }
      const std::int32_t el = kgtpei_stel_used() + 1;
      if (units1[units1_element] != 0) {
        klptrc(units1[units1_element], el, name, errmes);
        if (failed(errmes)) return peret("KLSCEN", errmes);
      } else {
        incpar(el, dvinc3::MMEL, "MMEL", errmes);
        if (failed(errmes)) return peret("KLSCEN", errmes);
        dvinc3::STEL(el) = name;
      }
      kgtpei_stel_used() = el;
      one = ++NUMST;
      ++NUMIG;
      STNM(one) = pad(candidate, wSTNM);
      STLB(one) = quilma_build
                      ? pad("Set " + pad(setname, 12) + "for element " + trim(name), wSTLB)
                      : pad("Set with one element " + trim(name) + ", a subset of " + trim(setname),
                            wSTLB);
      STELST(one) = "f";
      STTP(one) = STTP(setno);
      SZUB(one) = 1;
      ELAD(one) = el;
      STRAVERAZ(one) = cr;
      STELFN(one) = 0;
      STELHD(one) = std::string(wSTELHD, ' ');
      STISTM(one) = std::string(wSTISTM, ' ');
      STISCN(one) = -1;
      STIECN(one) = -1;
      STISIN(one) = 0;
      STIEIN(one) = 0;
      IGTP(NUMIG) = "st";
    }
    // The one-element set becomes a subset of the argument's set.
    incpar(NUMSS + 1, MMNSS, "MMNSS", errmes);
    if (!failed(errmes)) incpar(NUMIG + 1, MMNIG, "MMNIG", errmes);
    if (failed(errmes)) return peret("KLSCEN", errmes);
    ++NUMSS;
    ++NUMIG;
    SSLTSN(NUMSS) = one;
    SSBGSN(NUMSS) = setno;
    SSENFN(NUMSS) = 0;
    SSENHD(NUMSS) = "    ";
    SSRAVERAZ(NUMSS) = cr;
    IGTP(NUMIG) = "ss";
    setout = one;
    position = 1;
    return;
  } else {
    std::string e2;
    ovto1(R"(\n SETNO=%i)", " ", setno, e2);
    ovto1(" Name %t, STELST='" + elst + "'", setname, 0, e2);
    return raise_internal("KLSCEN", "E-Unexpected STELST", errmes);
  }
  if (failed(errmes)) return peret("KLSCEN", errmes);
}
