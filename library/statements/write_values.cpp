/*
 * Writes the values of one coefficient or variable, or a chosen part of it, to a header array
 * file, a text or display file, or an array in memory. kgwcvva does the work: it checks the
 * request, turns set and element arguments into a start, a count and a subset chain for each index
 * position, finds the values, and passes them to the writer for the destination. Caller "kg" gets
 * its values through a hook and caller "dv" from the memory pools. Reals and integers written as
 * reals share one path, and other integers have a second. kgwcvv is the plain entry for whole
 * objects, and kgutca sends updated values to an array through the same route. The coefficient,
 * variable and set tables must be filled beforehand.
 */
#include "statements/write_values.h"

#include <algorithm>
#include <utility>
#include <new>
#include <vector>

#include "messages/messages.h"
#include "messages/release.h"
#include "messages/status.h"
#include "parser/subset_chains.h"
#include "cmdfile/options_menu.h"
#include "statements/array_sections.h"
#include "statements/display_file.h"
#include "statements/text_headings.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"
#include "tables/simulation_modules.h"
#include "tables/variable_tables.h"
#include "text/real_arrays.h"
#include "text/int_char_arrays.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/strings.h"

namespace {

constexpr std::string_view me = "KGWCVVA";
// Room for the subset steps of all index positions of one call together, not for each position.
constexpr std::int32_t dssdecn = 60;

}  // namespace

// argsetno and eltno are read only with useargs. For each index position, element 0 takes the
// whole set argsetno, and a positive element number fixes that position. outarray, dimout and
// outstart serve the two array destinations.
void kgwcvva(std::string_view caller, std::string_view csvctp, std::int32_t csvcno,
             bool writeupdated, std::string_view writeto_in, std::int32_t unit,
             std::string_view header, std::string_view longname, bool writecomments,
             bool intasreal, std::int32_t dimout, std::span<float> outarray,
             std::int32_t outstart, bool useargs, const Sizes7& argsetno, const Sizes7& eltno,
             bool skipraveraz, std::int32_t numssknown, std::string& errmes) {
  using namespace dvinc1;
  using namespace dvinc5;
  const bool cs = csvctp == "cs", vc = csvctp == "vc";
  // Names the object in a message before raising the error. It cannot end kgwcvva itself, so each
  // use has to return.
  auto unable = [&]() {
    std::string e;
    if (cs)
      ovto1(R"( Unable to write coefficient "%t". CSNO=%i in KGWCVV)", pad(CSNAM(csvcno), 12), csvcno, e);
    else
      ovto1(R"( Unable to write variable "%t". CSVCNO=%i in KGWCVV)", pad(VCNAM(csvcno), 15), csvcno, e);
    raise_internal(me, "E-Unable to write in KGWCVVA", errmes);
  };
  // 1. The object.
  if (cs) {
    if (csvcno < 1 || csvcno > NUMCS) return raise_internal(me, "E - csno out of range", errmes);
  } else if (vc) {
    if (csvcno < 1 || csvcno > NUMVC) return raise_internal(me, "E - vcno out of range", errmes);
    // Statuses c and b are accepted in both releases, and B only outside the older one. The
    // comparison depends on case.
    const std::string st = trim(VCSTAT(csvcno));
    if constexpr (ovrelease::older_release) {
      // The older release accepts only the statuses of the condensed model.
      if (st != "c" && st != "b") {
        std::string e;
        ovto1(" Variable %t number %i is not in condensed model", trim(VCNAM(csvcno)), csvcno, e);
        return unable();
      }
    } else if (st != "c" && st != "b" && st != "B") {
      std::string e;
      ovto2(" Variable %t number %i has been subbed out or omitted", R"(\n    so cannot write its values.)",
            trim(VCNAM(csvcno)), "", csvcno, 0, e);
      return unable();
    }
  } else {
    return raise_internal(me, "E - bad csvctp (cs/vc)", errmes);
  }
  // 2, 3. Caller and constants.
  const bool kg = caller == "kg";
  if (!kg && caller != "dv") return raise_internal(me, "E - caller should be kg or dv", errmes);
  // mmrlr goes to put7ress for real header arrays, and mxrecl to the text writers rwr7tx and
  // rwi2tx.
  std::int32_t mmrlr = 8000, mxrecl = 32000;
  ovbnf1("mmrlr", mmrlr, errmes);
  if (failed(errmes)) return peret(me, errmes);
  ovbnf1("mxrecl", mxrecl, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // 4. The destination.
  const std::string writeto = trim(writeto_in);
  const bool har = writeto == "har", ter = writeto == "ter", txt = writeto == "txt",
             dsp = writeto == "dsp", gaps = writeto == "arr-gaps", nogaps = writeto == "arr-nogaps";
  if (!(har || ter || txt || dsp || gaps || nogaps))
    return raise_error(me, "E-Invalid WriteTo value:" + writeto, errmes);
  if (nogaps && !useargs)
    return raise_internal(me, "E-Expect UseArgInfo true in arr-nogaps case", errmes);
  if (ter) unit = 0;
  // The header is brought to exactly four characters: longer text is cut and shorter text is
  // filled with blanks.
  const std::string head = pad(header.substr(0, std::min<std::size_t>(4, header.size())), 4);
  // 5. Updated values.
  if (writeupdated && !(cs && trim(CSIUFM(csvcno)) == "y" && trim(CSTP(csvcno)) == "r" &&
                        trim(CSRAVERAZ(csvcno)) == "n"))
    return raise_internal(me, "E-Invalid call with WriteUpdatedValues true", errmes);
  // 6, 7. Declared arguments and the part chosen.
  const std::int32_t nind = cs ? CSNIND(csvcno) : VCNIND(csvcno);
  // The sets of an object's arguments stand one after another in a shared list. With stnp 11 and
  // three arguments they are entries 11, 12 and 13.
  const std::int32_t stnp = cs ? CSSTNP(csvcno) : VCSTNP(csvcno);
  // full holds the declared sets, local the sets to write over, and elt a fixed element or 0.
  // Without arguments local equals full and elt stays 0, so the steps below need no separate case
  // for whole objects.
  Sizes7 full{}, local{}, elt{};
  for (std::int32_t k = 0; k < nind; ++k) full[k] = cs ? CSSTN(stnp + k) : VCSTN(stnp + k);
  local = full;
  if (useargs) {
    if (!(har || gaps || nogaps))
      return raise_internal(me, "E-Set/Elt arguments not allowed when WriteTo=" + writeto, errmes);
    for (std::int32_t k = 0; k < nind; ++k) {
      local[k] = argsetno[k];
      elt[k] = eltno[k];
      // A valid set number is required even where a single element is chosen; a negative element
      // number is refused.
      if (elt[k] == 0 && local[k] < 1)
        return raise_internal(me, "E-Invalid input ArgSetNo information", errmes);
      if (elt[k] != 0 && (local[k] < 1 || elt[k] < 0))
        return raise_internal(me, "E-Invalid input ArgSet/EltNo information", errmes);
    }
  }
  // 8. Subset chains.
  Sizes7 depth{};
  std::vector<std::int32_t> chain(dssdecn, 0);
  std::int32_t used = 0;
  for (std::int32_t k = 0; k < nind; ++k) {
    // Only a whole set that differs from the declared one needs a chain. Elsewhere depth stays 0,
    // meaning no mapping.
    if (elt[k] != 0 || local[k] == full[k]) continue;
    std::int32_t d = 0;
    bool sub = false;
    // The count of known subsets is held between 0 and the length of the shorter table, so klsmis
    // is not told of entries that do not exist.
    const std::int32_t nss = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(numssknown, 0, std::min(SSLTSN.size(), SSBGSN.size())));
    // Looks for the steps leading from the local set up to the declared set. used tells it how
    // much of chain earlier positions have filled.
    klsmis(local[k], full[k], skipraveraz, static_cast<std::int32_t>(SSLTSN.size()), nss,
           std::as_const(SSLTSN).span(), std::as_const(SSBGSN).span(), sub, d, dssdecn,
           "DSSDECN local to KGWCVVA", used, chain, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (!sub) {
      std::string e;
      ovto2("LocalArgSetNo(i)=%i, FullArgSetNo(i)=%i", R"(\x)", "", "", local[k], full[k], e);
      return raise_internal(me, "E-Not a subset", errmes);
    }
    // Each position's steps follow those of the position before. Depths of 2, 0 and 1 take entries
    // 0 and 1, none, and entry 2.
    used += d;
    // The size of depth is the number of steps and its sign the kind of the local set: positive
    // for kind n, negative for other kinds. The integer path uses the sign to decide which entries
    // to convert.
    depth[k] = trim(STTP(local[k])) == "n" ? d : -d;
  }
  // 9. Slot fields.
  Sizes7 fsize{1, 1, 1, 1, 1, 1, 1}, start{1, 1, 1, 1, 1, 1, 1}, count{1, 1, 1, 1, 1, 1, 1}, addr{};
  std::vector<std::string> setnames(7, std::string(12, ' '));
  std::string kinds(7, ' ');
  std::int64_t total = 1;
  for (std::int32_t k = 0; k < nind; ++k) {
    // fsize is at least 1 so that it can serve as an array extent, but total keeps the true
    // product. Sizes 3, 0 and 2 give extents 3, 1 and 2 and a total of 0. Positions beyond nind
    // keep extent, start and count 1.
    fsize[k] = std::max(1, SSZ(full[k]));
    total *= std::max(0, SSZ(full[k]));
    if (elt[k] != 0) {
      start[k] = elt[k];
      count[k] = 1;
      setnames[k] = pad(STNM(full[k]), 12);
      kinds[k] = 'e';
      // Element numbers count within the declared set, so its address is used and not that of the
      // local set. Element 4 of a set whose names begin at 21 has its name at 24.
      addr[k] = elt[k] + ELAD(full[k]) - 1;
    } else {
      // A whole local set starts at 1 and counts its own elements; the chain relates those numbers
      // to the declared set.
      count[k] = SSZ(local[k]);
      setnames[k] = pad(STNM(local[k]), 12);
      kinds[k] = pad(STELST(local[k]), 1)[0];
      addr[k] = ELAD(local[k]);
    }
  }
  // 10. Work-store positions.
  if (vc && VCWKST(csvcno) < 1) {
    std::string e;
    ovto(" VCWKST not set up", e);
    return unable();
  }
  // A coefficient's position matters only when its values come from the pools, so "kg" skips this
  // test. The test for variables applies to both callers.
  if (cs && !kg && (writeupdated ? UCWKST(csvcno) : CSWKST(csvcno)) < 1) {
    std::string e;
    ovto(" CSWKST not set up", e);
    return unable();
  }
  // 11. Names.
  std::string lname;
  // A blank long name asks for a default built from the tables, while "%none%" asks for a blank
  // one.
  if (trim(longname).empty()) {
    if (cs) {
      lname = pad(CSNAM(csvcno), 70);
    } else {
      std::string t = pad(trim(VCNAM(csvcno)) + " #" + std::string(VCLB(csvcno)), 70);
      const std::size_t last = trim(t).size();
      // A closing mark goes right after the text: name x with label "tax rate" gives "x #tax
      // rate#". If the text fills all 70 places, the mark replaces its last character.
      t[std::min<std::size_t>(last, 69)] = '#';
      lname = t;
    }
  } else if (trim(longname) == "%none%") {
    lname = std::string(70, ' ');
  } else {
    lname = pad(longname, 70);
  }
  const std::string dname = cs ? pad(CSNAM(csvcno), 15) : pad(VCNAM(csvcno), 15);
  // The array and text writers take this 12-character form; the display and the comment block take
  // the 15-character one.
  const std::string sname = dname.substr(0, 12);

  // 12. Values and writing.
  const bool integer = cs && trim(CSTP(csvcno)) == "i";
  const bool realpath = !integer || intasreal;
  std::span<const float> rv;
  std::span<const std::int32_t> iv;
  if (kg) {
    if (!kgdatafiles::model_arrays)
      return raise_internal(me, "E-Hook kgdatafiles::model_arrays not installed", errmes);
    // Updated values were allowed only for coefficients in step 5, so "uc" is not asked for a
    // variable.
    kgdatafiles::model_arrays(vc ? "vc" : writeupdated ? "uc" : "cs", csvcno, rv, iv, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // A released array (every handle is null during a shared-memory solve) has no values.
    if (static_cast<std::int64_t>(integer ? iv.size() : rv.size()) < total)
      return raise_internal(me, "E-Unexpected model array", errmes);
  } else {
    // At least one value is claimed even for an empty object, so its position is still checked
    // against the pool.
    const std::size_t tot = static_cast<std::size_t>(std::max<std::int64_t>(total, 1));
    // Makes a view of tot values from the 1-based position at, or returns false if it would pass
    // the end of the pool. Position 5 with 3 values needs a pool of at least 7. Nothing is copied,
    // so the view holds only while the pool is not resized.
    auto from = [&](auto& pool, std::int32_t at, auto& out) -> bool {
      if (at < 1 || static_cast<std::size_t>(at - 1) + tot > static_cast<std::size_t>(pool.size())) return false;
      out = {pool.data() + at - 1, tot};
      return true;
    };
    bool ok = true;
    // Coefficients marked "y" here are kept in pools of their own, separate from RCMEM and ICMEM.
    const bool ps = cs && trim(CSRAVERAZ(csvcno)) == "y";
    if (vc)
      ok = from(simres0::SIMRES, VCWKST(csvcno), rv);
    else if (writeupdated)
      ok = from(dvinc7::UCMEM, UCWKST(csvcno), rv);
    else if (integer)
      ok = ps ? from(psimmod2::ICMEMPS, CSWKST(csvcno), iv) : from(dvinc4::ICMEM, CSWKST(csvcno), iv);
    else
      ok = ps ? from(psimmod2::RCMEMPS, CSWKST(csvcno), rv) : from(dvinc4::RCMEM, CSWKST(csvcno), rv);
    if (!ok) return raise_internal(me, "E-Values beyond their pool", errmes);
  }
  std::vector<float> converted;
  try {
    if (integer && intasreal) {
      // rv points into converted from here on, so converted must outlive the writing. Floats hold
      // whole numbers exactly only up to 16777216; 16777217 becomes 16777216.
      converted.assign(iv.begin(), iv.end());
      rv = converted;
    }
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peretm(me, errmes);
  }
  std::vector<float> rwk;
  std::vector<std::int32_t> iwk;
  // Both work arrays get at least one element, even for an empty object. A false result means the
  // shortage of memory has been reported and the caller only has to return.
  auto work = [&](std::int64_t nr, std::int64_t ni) -> bool {
    try {
      rwk.assign(static_cast<std::size_t>(std::max<std::int64_t>(nr, 1)), 0.0f);
      iwk.assign(static_cast<std::size_t>(std::max<std::int64_t>(ni, 1)), 0);
    } catch (const std::bad_alloc&) {
      ovaerr(5014, errmes);
      peretm(me, errmes);
      return false;
    }
    return true;
  };
  const std::vector<std::string> labels{std::string(80, ' ')};
  // Serves both paths: dt picks the view holding the values, and the other type gets its work
  // array with sizes of 1. A return here leaves only the lambda, so a call must stay the last
  // action on its path.
  auto display = [&](char dt) {
    const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
    kgdsp("kg", unit, std::string(1, dt), dt == 'r' ? rv : std::span<const float>(rwk),
          dt == 'i' ? iv : std::span<const std::int32_t>(iwk), dname, nind, dt == 'r' ? fsize : ones,
          dt == 'i' ? fsize : ones, ones, count, count, local, local, elt, MMNST, STNM, STELST, ELAD,
          dvinc3::MMEL, dvinc3::STEL, 1, labels, kgdspl_newpage() != 0,
          kgdspl_allvalues() != 0, kgdspl_onedrow() != 0, kgdatafiles::dsp_pageno,
          kgdatafiles::dsp_used, kgdspi_width(), kgdspi_length(), kgdspi_decimals(), 1, static_cast<std::int32_t>(rwk.size()), "DRWALOC", rwk,
          static_cast<std::int32_t>(iwk.size()), "DIWALOC", iwk, errmes);
    if (failed(errmes)) return peret(me, errmes);
  };

  if (realpath) {
    if (!har && !work(total, 1)) return;
    if (har || gaps || nogaps) {
      OutArrayOpts out;
      out.flag = gaps || nogaps;
      out.dimout = dimout;
      out.out = outarray;
      out.startpos = outstart;
      out.copystyle = gaps ? "gaps" : "nogaps";
      // For gaps the array has the declared sizes as its extents; nogaps passes ones.
      out.outad = nogaps ? Sizes7{1, 1, 1, 1, 1, 1, 1} : fsize;
      // put7ress gets the chain as built, together with SSMPST. This differs from the integer
      // path, where the entries are converted first.
      SubsetMaps maps{depth, dssdecn, chain, dvinc6::DSSMP, dvinc6::SSMP.span(), MMNSS,
                      SSMPST.span(), SSIOS.span()};
      SetEltInfo info;
      info.isre = 1;
      info.acdim = nind;
      info.coefname = sname;
      info.eltnames = true;
      // The spans cover only the nind positions in use and point at locals of this call.
      info.setnames = std::span<const std::string>(setnames.data(), static_cast<std::size_t>(nind));
      info.letters = std::string_view(kinds).substr(0, static_cast<std::size_t>(nind));
      info.argints = std::span<const std::int32_t>(elt.data(), static_cast<std::size_t>(nind));
      info.elad = std::span<const std::int32_t>(addr.data(), static_cast<std::size_t>(nind));
      info.mmel = dvinc3::MMEL;
      info.eltlist = dvinc3::STEL.span();
      // The statements' echo switch decides whether the header written is reported.
      put7ress(unit, head, out, rv, fsize, start, count, maps, info, lname, mmrlr, ECHO1 != 0 ? 1 : 0,
               errmes);
      if (failed(errmes)) return peret(me, errmes);
    } else if (ter || txt) {
      // The comment block goes to the same unit as the values, so it has to be written before
      // them.
      if (writecomments) {
        kghwct(unit, dname, nind, start, count, ",", " ", local, elt, MMNST, STNM, STELST, ELAD,
               dvinc3::MMEL, dvinc3::STEL, errmes);
        if (failed(errmes)) return peret(me, errmes);
      }
      // The text writer is given this copy and not the model's own values. The shorter length
      // limits the copy, since rwk has one element even when there are no values.
      std::copy(rv.begin(), rv.begin() + static_cast<std::ptrdiff_t>(std::min(rv.size(), rwk.size())), rwk.begin());
      std::string dft = "row";
      // The counts, not the full sizes: a set of size 0 writes no values.
      Sizes7 n = count;
      std::int32_t ok = 0;
      const std::vector<std::string> kindlist = [&] {
        std::vector<std::string> v;
        for (std::int64_t s = 1; s <= STELST.size(); ++s) v.push_back(STELST(s));
        return v;
      }();
      // The kinds of all sets are joined into one string with one character for each set, so set
      // number s is found at character s.
      std::string stelst;
      for (const auto& s : kindlist) stelst += pad(s, 1);
      rwr7tx('w', unit, 'v', 1, 0, nind, fsize, {}, Sizes7{1, 1, 1, 1, 1, 1, 1},
             static_cast<std::int32_t>(std::max<std::int64_t>(total, 1)), "DRWALOC", rwk, 1, n, dft,
             ',', 0, mxrecl, 0, 1, sname, local, elt, MMNST, NamesIn{STNM.span(), 12}, stelst,
             ELAD.span(), dvinc3::MMEL, NamesIn{dvinc3::STEL.span(), 12}, 1, ok, 0, head, lname,
             errmes);
      if (failed(errmes)) return peret(me, errmes);
      // The writer can fail through ok without setting errmes, so both are tested.
      if (!ok) return raise_error(me, "E-Stop because of RWR7TX error", errmes);
    } else {
      display('r');
    }
    return;
  }

  // Integer path.
  if (!dsp && nind > 2) {
    // putim and rwi2tx take just two sizes, so more dimensions are refused here. The display takes
    // all seven positions and is let through.
    std::string e;
    ovto1(" Can only write integer coefficients upto 2 dimensions - this coefficient has %i.", "",
          nind, e);
    return unable();
  }
  if (CSOW(csvcno) != 0) return raise_internal(me, "E-Integers should be in memory", errmes);
  if (gaps || nogaps)
    return raise_internal(me, "E-Integer coefficient not written to an array without IntAsReal", errmes);
  if (!har && !work(1, total)) return;
  if (har) {
    // A part is gathered from its starts and written with its extents as sizes.
    std::vector<std::int32_t> part;
    // The coefficient counts as whole when each used position starts at 1 and runs its full
    // extent. An empty set has count 0 against extent 1, so it goes through the gathering below.
    bool whole = true;
    for (std::int32_t k = 0; k < nind; ++k) whole = whole && start[k] == 1 && count[k] == fsize[k];
    std::span<const std::int32_t> vals = iv;
    Sizes7 dims = fsize;
    if (!whole) {
      // Unused positions count 1, so the product over seven is the size of the part. A 4 by 3
      // coefficient with its second index fixed at 2 gives counts 4 and 1, hence 4 values.
      std::int64_t n = 1;
      for (int k = 0; k < 7; ++k) n *= count[k];
      part.assign(static_cast<std::size_t>(std::max<std::int64_t>(n, 1)), 0);
      std::vector<std::int32_t> src(iv.begin(), iv.end());
      // The section mover takes positions in the map pool for subset maps.
      std::vector<std::int32_t> maps(chain);
      std::int32_t at = 0;
      for (int k = 0; k < 7; ++k) {
        const std::int32_t d = depth[k] < 0 ? -depth[k] : depth[k];
        // Only entries of positions with positive depth become 0-based pool positions: a map
        // starting at 31 gives 30. The others stay as they are, but at must still move past them
        // to keep in step with chain.
        if (depth[k] > 0)
          for (std::int32_t m = 0; m < d; ++m) maps[static_cast<std::size_t>(at + m)] = SSMPST(chain[static_cast<std::size_t>(at + m)]) - 1;
        at += d;
      }
      kgtiss("f", static_cast<std::int32_t>(part.size()), "?", part, count, fsize, src, start,
             dvinc6::DSSMP, dvinc6::SSMP.span(), depth, dssdecn, maps, MMNSS, SSIOS.span(), errmes);
      if (failed(errmes)) return peret(me, errmes);
      vals = part;
      // The gathered values lie close together, so their counts are now also their array sizes.
      dims = count;
    }
    putim(unit, head, vals, dims[0], dims[1], count[0], count[1], lname, errmes);
    if (failed(errmes)) return peret(me, errmes);
  } else if (ter || txt) {
    std::copy(iv.begin(), iv.begin() + static_cast<std::ptrdiff_t>(std::min(iv.size(), iwk.size())), iwk.begin());
    std::string dft = "row", stelst;
    for (std::int64_t s = 1; s <= STELST.size(); ++s) stelst += pad(STELST(s), 1);
    std::int32_t ok = 0;
    // Set and element arguments were refused for text in step 7, so the whole coefficient is
    // written and nothing has to be gathered.
    rwi2tx('w', unit, dft, nind, iwk, ',', mxrecl, fsize[0], fsize[1], 1, 1, count[0], count[1], 0,
           1, sname, local[0], local[1], 0, 0, MMNST, NamesIn{STNM.span(), 12}, stelst, ELAD.span(),
           dvinc3::MMEL, NamesIn{dvinc3::STEL.span(), 12}, 1, ok, 0, head, lname, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // An incomplete write is a failure, as on the real path.
    if (!ok) return raise_error(me, "E-Stop because of RWI2TX error", errmes);
  } else {
    display('i');
  }
}

void kgwcvv(std::string_view caller, std::string_view csvctp, std::int32_t csvcno,
            std::string_view writeto, std::int32_t unit, std::string_view header,
            std::string_view longname, bool writecomments, bool intasreal, std::string& errmes) {
  const std::string w = trim(writeto);
  // The array destinations are refused because this entry has no array or set arguments to pass
  // on.
  if (w != "har" && w != "ter" && w != "txt" && w != "dsp")
    return raise_internal("KGWCVV", "E-Invalid WriteTo value for KGWCVV: " + std::string(writeto), errmes);
  // Fills the array argument of kgwcvva, which the four destinations allowed here do not write to.
  std::vector<float> out(1, 0.0f);
  const Sizes7 none{};
  kgwcvva(caller, csvctp, csvcno, false, writeto, unit, header, longname, writecomments, intasreal,
          1, out, 1, false, none, none, false, dvinc5::NUMSS, errmes);
  if (failed(errmes)) return peret("KGWCVV", errmes);
}

void kgutca(std::string_view caller, std::int32_t csno, bool useargs, const Sizes7& sets,
            const Sizes7& elts, bool skipraveraz, std::int32_t numssknown, std::string& errmes) {
  using namespace dvinc1;
  constexpr std::string_view me = "KGUTCA";
  // The range is tested first, so the tables are not read with a bad number. The rest repeats
  // kgwcvva's condition for updated values, because the hook below is called before kgwcvva can
  // test it.
  if (csno < 1 || csno > NUMCS || trim(CSIUFM(csno)) != "y" || trim(CSTP(csno)) != "r" ||
      trim(CSRAVERAZ(csno)) != "n") {
    std::string e;
    if (csno >= 1 && csno <= NUMCS) ovto1(R"(Coefficient is "%t" - not updated)", CSNAM(csno), 0, e);
    return raise_internal(me, "E-Invalid CSNO", errmes);
  }
  std::int64_t n = 1;
  // The product runs over the declared sets, not the chosen ones: sets of 4 and 3 give 12 even
  // when one element is asked for.
  for (std::int32_t k = 0; k < CSNIND(csno); ++k) n *= std::max(0, dvinc5::SSZ(CSSTN(CSSTNP(csno) + k)));
  n = std::max<std::int64_t>(n, 1);
  std::span<float> array;
  if (!kgdatafiles::model_array_out)
    return raise_internal(me, "E-Hook kgdatafiles::model_array_out not installed", errmes);
  kgdatafiles::model_array_out(csno, array, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // The layout with gaps matches an array of the declared sizes, also when only a part is chosen.
  // The size passed is the smaller of n and the array's length, so it does not exceed what the
  // hook supplied.
  kgwcvva(caller, "cs", csno, true, "arr-gaps", 0, " ", " ", false, false,
          static_cast<std::int32_t>(std::min<std::int64_t>(n, static_cast<std::int64_t>(array.size()))),
          array, 1, useargs, sets, elts, skipraveraz, numssknown, errmes);
  if (failed(errmes)) return peret(me, errmes);
}
