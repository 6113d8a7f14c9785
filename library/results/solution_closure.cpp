/*
 * Rebuilds, from the headers of an "ha" Solution file, which components of the condensed variables
 * are exogenous, and has the endogenous ones worked out from them. The file keeps its names and
 * counts for condensed and backsolved variables together, so the code walks the statuses of all
 * the variables in step with those entries and picks out the ones marked "c". A first walk
 * compares the counts with each other, and a second one fills the caller's arrays. Errors can
 * arise at either stage, so the outputs mean something only when errmes shows no failure.
 */
#include "results/solution_closure.h"

#include <algorithm>
#include <vector>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "results/component_lists_writing.h"
#include "results/variable_headers.h"
#include "utilities/component_lists.h"
#include "utilities/fixed_text.h"

namespace {
constexpr std::string_view kInappropriate = "E-Inappropriate closure from Solution file";
}

void rdensl(std::int32_t iunit, bool countonly, std::int32_t& numcvcfile, std::int32_t mmcomp,
            std::span<std::int32_t> work, std::string& model, std::int32_t& vers,
            std::string& modid, std::span<std::string> names, std::span<std::int32_t> ncp,
            std::span<std::int32_t> excmp, std::span<std::int32_t> endcmp, std::int32_t mmlist,
            std::string_view dimname, std::int32_t& texlst, std::span<std::int32_t> exlst,
            std::int32_t& tndlst, std::span<std::int32_t> endlst, bool print,
            std::int32_t capvc, std::int32_t capwork, std::int32_t caplist, std::string& errmes) {
  constexpr std::string_view me = "RDENSL";
  // Set before any check, so a caller that ignores an early error sees zero variables and not an
  // old count.
  numcvcfile = 0;
  // The room the caller declares must be there.
  const auto room = [](auto sp, std::int32_t n) { return sp.size() >= static_cast<std::size_t>(std::max(n, 0)); };
  if (!room(names, capvc) || !room(ncp, capvc) || !room(excmp, capvc) || !room(endcmp, capvc) ||
      !room(work, capwork) || !room(exlst, caplist) || !room(endlst, caplist))
    return raise_internal(me, "E-Array smaller than its dimension", errmes);
  std::string wt(2, ' ');
  ovflwt("rd", iunit, wt, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (wt != "ha") return raise_error(me, "E-Can only read HA Solution file", errmes);

  std::int32_t found = 0, nbvc = 0, nvc = 0;
  rhmdv2(iunit, "ha", "VARS", 1, found, nbvc, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::vector<std::string> bnames;
  std::vector<std::int32_t> bncp;
  // At least one place is kept even when the header has no entries, since the count is also passed
  // on as a dimension. Running out of memory here becomes an ordinary error message and does not
  // leave the routine as an exception.
  try {
    bnames.assign(static_cast<std::size_t>(std::max(nbvc, 1)), std::string(15, ' '));
    bncp.assign(static_cast<std::size_t>(std::max(nbvc, 1)), 0);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peret(me, errmes);
  }
  std::int32_t maxncp = 0, nread = 0;
  rdvars(iunit, true, "ha", std::max(nbvc, 1), "NUMBVCFILE", maxncp, nread, bnames, bncp, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // bnames and bncp are later indexed up to nbvc, so the number actually read has to equal the
  // size taken from the header.
  if (nread != nbvc) return raise_internal(me, "E-KCONDPLUSBS,NUMBVCFILE problem", errmes);

  rhmdv2(iunit, "ha", "VCNM", 1, found, nvc, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::vector<std::string> vnames(static_cast<std::size_t>(std::max(nvc, 1)), std::string(15, ' '));
  std::vector<std::string> vstat(static_cast<std::size_t>(std::max(nvc, 1)), std::string(1, ' '));
  std::string ln(70, ' ');
  getcvc(iunit, "VCNM", StrArrayOut{vnames, 15}, std::max(nvc, 1), 1, nvc, 15, ln, errmes);
  if (!failed(errmes)) getcvc(iunit, "VCS0", StrArrayOut{vstat, 1}, std::max(nvc, 1), 1, nvc, 1, ln, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::int32_t ncond = 0;
  for (std::int32_t i = 0; i < nvc; ++i)
    if (vstat[i][0] == 'c') ++ncond;
  numcvcfile = ncond;
  // A count-only call ends here with just numcvcfile set; the caller can size its arrays from it
  // and call again.
  if (countonly) return;

  // Nothing is stored until the file is known to fit.
  if (ncond > capvc) return raise_error(me, kInappropriate, errmes);

  rmodel(iunit, true, "ha", model, vers, modid, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (print) {
    ovto(" INFORMATION FROM THE OLD FILE IS AS FOLLOWS:", errmes);
    if (!failed(errmes)) tmodel(0, model, vers, modid, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }

  std::int32_t nlist = 0;
  rhmdv2(iunit, "ha", "OREL", 1, found, nlist, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (nlist > std::min(mmlist, caplist)) return raise_error(me, kInappropriate, errmes);
  std::vector<std::int32_t> bex(bncp.size(), 0);
  std::vector<std::int32_t> blist(static_cast<std::size_t>(std::max(caplist, 1)), 0);
  std::int32_t blen = 0;
  rptrd(iunit, "OREX", true, "ha", nbvc, bncp, bex, blen, std::min(mmlist, caplist), dimname, blist, errmes);
  // A warning from rptrd is tested before a failure, because here it means a list out of order and
  // must stop the run. The message is cleared first so that the new error replaces it.
  if (warned(errmes)) {
    errmes.clear();
    return raise_error(me, "E-Components not in increasing order", errmes);
  }
  if (failed(errmes)) {
    if (errmes.rfind("E-Parameter value problem", 0) == 0) {
      errmes.clear();
      return raise_error(me, kInappropriate, errmes);
    }
    return peret(me, errmes);
  }

  // kall counts "c" and "b" variables together and indexes bncp and bex; kcond counts "c" alone.
  // With statuses c, o, b, c the entries are 0, 1 and 2, and the condensed ones are 0 and 2. Both
  // totals must come out exactly, or names and counts would be paired wrongly.
  std::int32_t kcond = 0, kall = 0;
  for (std::int32_t i = 0; i < nvc; ++i) {
    const char s = vstat[i][0];
    if (s != 'c' && s != 'b') continue;
    if (kall >= nbvc) return raise_internal(me, "E-KCONDPLUSBS,NUMBVCFILE problem", errmes);
    if (s == 'b') {
      if (bex[kall] != 0) return raise_internal(me, "E-Expect EXCMPFile=0", errmes);
    } else {
      if (kcond >= ncond) return raise_internal(me, "E-KCOND,NUMCVCFILE problem", errmes);
      ++kcond;
    }
    ++kall;
  }
  if (kcond != ncond) return raise_internal(me, "E-KCOND,NUMCVCFILE problem", errmes);
  if (kall != nbvc) return raise_internal(me, "E-KCONDPLUSBS,NUMBVCFILE problem", errmes);
  for (std::int32_t k = 0; k < nbvc; ++k)
    if (bncp[k] > mmcomp || bncp[k] > capwork) return raise_internal(me, "E-MMCOMP too small", errmes);

  // The file fits: store the condensed variables, their exogenous counts and list.
  kall = 0;
  kcond = 0;
  for (std::int32_t i = 0; i < nvc; ++i) {
    const char s = vstat[i][0];
    if (s != 'c' && s != 'b') continue;
    if (s == 'c') {
      names[kcond] = pad(bnames[kall], 15).substr(0, 15);
      ncp[kcond] = bncp[kall];
      excmp[kcond] = bex[kall];
      ++kcond;
    }
    ++kall;
  }
  // The whole list can be copied unchanged: every backsolved variable was found to have no
  // exogenous components, so no entry belongs to one and the order already suits the condensed
  // variables.
  std::copy(blist.begin(), blist.begin() + blen, exlst.begin());
  texlst = blen;
  // opptr turns the exogenous counts and list into the endogenous ones. A list that outgrows its
  // room is reported as an unsuitable closure, like the size checks above.
  opptr(ncond, ncp, excmp, caplist, exlst, std::min(mmlist, caplist), caplist, endcmp, tndlst, endlst, work, errmes);
  if (failed(errmes)) {
    if (errmes.rfind("E-Parameter value problem", 0) == 0) {
      errmes.clear();
      return raise_error(me, kInappropriate, errmes);
    }
    return peret(me, errmes);
  }
}
