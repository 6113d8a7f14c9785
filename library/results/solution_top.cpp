/*
 * Writes the opening part of a Solution file (variables, model, description, closure, shocks,
 * retained components) and then the CND Work file. kgssim drives the work: it settles the shocks,
 * has kgbvc1 build the argument table, and obtains the retained components before it writes its
 * first header. The headers use one numbering for condensed and backsolved variables together,
 * while the closure tables in dvinc1 count the condensed ones alone, so counts are moved from one
 * to the other. Lists carry entries just for variables chosen in part; a count of zero or of all
 * components needs none. Analyse-closure runs end on purpose with an error after their file is
 * closed.
 */
#include "results/solution_top.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "closure/terminal_choice.h"
#include "cmdfile/cmfile_memory.h"
#include "cmdfile/component_choice.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "cmdfile/statement_values.h"
#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/release.h"
#include "messages/run.h"
#include "messages/runcontrol.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "results/cnd_workfile.h"
#include "results/component_lists_writing.h"
#include "results/header_records.h"
#include "results/run_state.h"
#include "results/set_headers.h"
#include "results/solution_closure.h"
#include "results/variable_headers.h"
#include "results/verbal_description.h"
#include "results/write_types.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/variable_tables.h"
#include "utilities/closing.h"
#include "utilities/component_lists.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/prompted_names.h"
#include "utilities/strings.h"
#include "utilities/unit_table.h"

namespace {

constexpr std::string_view me = "KGSSIM";

using kgssim_settings::wrtpsl;

// Header descriptions are cut or blank-filled to exactly 70 characters.
std::string long70(std::string_view s) { return pad(s, 70).substr(0, 70); }

// The status letter of variable i, counted from 1; an empty entry gives a blank, which matches
// none of the statuses tested here.
char stat_of(std::int32_t i) {
  const std::string& s = dvinc1::VCSTAT(i);
  return s.empty() ? ' ' : s[0];
}

// The count is held between 0 and the size of the table, so a negative count gives an empty span
// and a count that is too large gives the whole table without an error.
template <class T>
std::span<const T> first(const TableArray<T>& a, std::int64_t n) {
  const auto s = a.span();
  return s.first(static_cast<std::size_t>(std::clamp<std::int64_t>(n, 0, static_cast<std::int64_t>(s.size()))));
}

// The condensed and backsolved variables and the set tables, as the choosers read arguments.
KgVariableTable chooser_variables(const ComponentChoice& c) {
  // BVCSTN is one flat list of set numbers, so "at" runs on from variable to variable. With BVCNIN
  // 2, 1 and BVCSTN 4, 5, 4 the first variable gets sets 4 and 5 and the second gets 4. kgbvc1
  // must have filled both tables before this is called.
  KgVariableTable v;
  std::int32_t at = 1;
  for (std::int32_t i = 1; i <= c.m; ++i) {
    v.names.push_back(trim(c.names[static_cast<std::size_t>(i - 1)]));
    v.ncmp.push_back(c.ncp[static_cast<std::size_t>(i - 1)]);
    const std::int32_t n = i <= dvinc1::BVCNIN.size() ? dvinc1::BVCNIN(i) : 0;
    v.narg.push_back(n);
    std::vector<std::int32_t> sets;
    for (std::int32_t j = 0; j < n && at <= dvinc1::BVCSTN.size(); ++j) sets.push_back(dvinc1::BVCSTN(at++));
    v.argsets.push_back(sets);
  }
  return v;
}

// The choice from the Command file's statements. The candidates and the result list every
// chosen component there; the lists of the Solution file name only those of the variables
// chosen in part.
void choose_from_command_file(const ComponentChoice& c, std::span<std::int32_t> counts, std::int32_t& len,
                              std::span<std::int32_t> list, std::int32_t& k, std::string& errmes) {
  // Eligible components are written out in full for cmchss. A variable with 3 of 3 eligible adds
  // 1, 2, 3 without touching eliglist; one with 2 of 4 takes the next two entries from it. "at"
  // therefore moves for partly eligible variables alone.
  KgChoice candidates;
  std::size_t at = 0;
  for (std::int32_t i = 0; i < c.m; ++i) {
    const std::int32_t n = c.eligcounts[static_cast<std::size_t>(i)], ncp = c.ncp[static_cast<std::size_t>(i)];
    candidates.counts.push_back(n);
    if (n == ncp) {
      for (std::int32_t j = 1; j <= ncp; ++j) candidates.list.push_back(j);
    } else {
      for (std::int32_t j = 0; j < n; ++j) {
        if (at >= c.eliglist.size()) return raise_internal(me, "E-Eligible list too short", errmes);
        candidates.list.push_back(c.eliglist[at++]);
      }
    }
  }
  const KgVariableTable vars = chooser_variables(c);
  const KgSetTables sets = ovtables::run_set_tables();
  KgChoice chosen;
  std::string desc(77, ' ');
  const char deflt = c.dflt.empty() ? 'a' : c.dflt[0];
  // The candidates are passed twice, and the set tables go along so that a statement can refer to
  // sets. The number chosen comes back in k.
  cmchss(c.domain, c.purpose, deflt, vars, candidates, candidates, chosen, k, &sets, 1, desc,
         c.caplist, "MMLIST", errmes);
  if (failed(errmes)) return peret(me, errmes);
  // Goes back to the short form. p passes over every chosen entry, but the entries of fully chosen
  // variables are not copied. With ncp 3, 4, counts 3, 1 and chosen list 1, 2, 3, 2, the result is
  // counts 3, 1 and a list holding just 2, with len 1.
  len = 0;
  std::size_t p = 0;
  for (std::int32_t i = 0; i < c.m; ++i) {
    const std::int32_t n = i < static_cast<std::int32_t>(chosen.counts.size()) ? chosen.counts[static_cast<std::size_t>(i)] : 0;
    counts[static_cast<std::size_t>(i)] = n;
    for (std::int32_t j = 0; j < n; ++j, ++p) {
      if (n == c.ncp[static_cast<std::size_t>(i)]) continue;
      if (len >= static_cast<std::int32_t>(list.size()) || p >= chosen.list.size())
        return raise_internal(me, "E-Chosen list too long", errmes);
      list[static_cast<std::size_t>(len++)] = chosen.list[p];
    }
  }
}

// The choice at the terminal.
void choose_at_terminal(const ComponentChoice& c, std::span<std::int32_t> counts, std::int32_t& len,
                        std::span<std::int32_t> list, std::int32_t& k, std::string& errmes) {
  // Unlike the Command file route, chss takes the short lists as they are, so nothing is expanded.
  // It writes straight into the caller's counts and list through the spans in cr; len and k are
  // set only when it succeeds.
  const KgVariableTable vars = chooser_variables(c);
  const KgSetTables sets = ovtables::run_set_tables();
  ChoiceTables ct;
  ct.nvar = c.m;
  ct.names = NamesIn{c.names, 15};
  ct.ncomp = c.ncp;
  ct.elcount = c.eligcounts;
  // Summed in 64 bits so that the addition itself cannot overflow; the total is narrowed
  // afterwards.
  std::int64_t total = 0;
  for (std::int32_t i = 0; i < c.m; ++i) total += c.eligcounts[static_cast<std::size_t>(i)];
  ct.eltotal = static_cast<std::int32_t>(total);
  ct.ellist = c.eliglist.first(static_cast<std::size_t>(std::clamp<std::int64_t>(c.eliglen, 0, static_cast<std::int64_t>(c.eliglist.size()))));
  ct.sets = &sets;
  ct.vars = &vars;
  ChoiceResult cr;
  cr.count = counts;
  cr.capacity = c.caplist;
  cr.list = list;
  chss(c.domain, c.purpose, c.answers, ct, cr, errmes);
  if (failed(errmes)) return peret(me, errmes);
  len = cr.listlen;
  k = cr.total;
}

// The start of each variable's values in a values header that follows the counts.
std::vector<std::int32_t> starts(std::span<const std::int32_t> counts) {
  // Positions count from 1, and 0 marks a variable without values. Counts 2, 0, 3 give 1, 0, 3.
  std::vector<std::int32_t> s;
  std::int32_t next = 1;
  for (std::int32_t c : counts) {
    s.push_back(c > 0 ? next : 0);
    next += c;
  }
  return s;
}

// The members of a component list, one flag per component of the m variables.
std::vector<char> members(std::int32_t m, std::span<const std::int32_t> ncp, std::span<const std::int32_t> counts,
                          std::span<const std::int32_t> list) {
  // Flags of all the variables lie end to end, so the flag of component j of a variable is at the
  // sum of the earlier ncp plus j - 1. With ncp 2, 3, counts 2, 1 and list 3 the flags are 1 1 0 0
  // 1. A full variable takes nothing from the list, and a component number outside 1 to n sets no
  // flag.
  std::vector<char> f;
  std::size_t at = 0;
  for (std::int32_t i = 0; i < m; ++i) {
    const std::int32_t n = ncp[i], c = counts[i];
    const std::size_t base = f.size();
    f.resize(base + static_cast<std::size_t>(n), c >= n && n > 0 ? 1 : 0);
    if (c > 0 && c < n) {
      for (std::int32_t j = 0; j < c && at < list.size(); ++j, ++at) {
        const std::int32_t comp = list[at];
        if (comp >= 1 && comp <= n) f[base + static_cast<std::size_t>(comp - 1)] = 1;
      }
    }
  }
  return f;
}

// "<cmf>" in a name stands for the Command file's name without ".cmf".
std::string replace_cmf(std::string name) {
  // The ending is compared without regard to case, and a name is left alone when the Command file
  // does not end in ".cmf". With Command file run1.cmf, "<cmf>b" becomes "run1b"; each occurrence
  // is replaced.
  const std::string cmf = trim(ovbas1::cmdfil);
  if (cmf.size() < 4) return name;
  std::string tail = cmf.substr(cmf.size() - 4);
  for (auto& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (tail != ".cmf") return name;
  for (std::size_t at; (at = name.find("<cmf>")) != std::string::npos;) name.replace(at, 5, cmf.substr(0, cmf.size() - 4));
  return name;
}

// Writes one record already put together by the caller; a non-zero status from the platform is
// turned into a message in errmes.
void write_record(std::int32_t iunit, const platform::RecordWriter& w, std::string& errmes) {
  std::string iomsg;
  const int ios = platform::unit_write_record(iunit, w.bytes(), iomsg);
  if (ios != 0) {
    ovwerr(iunit, ios, iomsg, errmes);
    peretm(me, errmes);
  }
}

// Writes all the set and subset headers for the current tables. The setting handled by oveha and
// ovseha is turned off meanwhile and put back at the end, also when one of the writes fails. After
// the first error the remaining writes are skipped.
void set_headers(std::int32_t u, const std::string& wt, std::string& errmes) {
  std::string eha(5, ' ');
  oveha(eha, errmes);
  if (!failed(errmes)) ovseha("off", errmes);
  if (failed(errmes)) return peret(me, errmes);
  using namespace dvinc5;
  const std::int32_t ns = NUMST;
  // The leave-out flag is false here and in the two similar calls below, so every set and subset
  // is written under its own number whatever STRAVERAZ says.
  wrsts(u, wt, MMNST, ns, first(STNM, ns), first(SSZ, ns), first(STLB, ns), true, false, ns, first(STRAVERAZ, ns), errmes);
  if (!failed(errmes)) {
    std::vector<std::int32_t> ist(first(STIST, ns).begin(), first(STIST, ns).end());
    // With no sets, one dummy entry keeps the array and its dimension at 1 while the count written
    // stays 0. The stems below are treated the same way.
    if (ist.empty()) ist.push_back(0);
    putiv(u, "SIST", ist, static_cast<std::int32_t>(ist.size()), 1, ns, 1,
          long70("STIST - intertemporal set start positions"), errmes);
  }
  if (!failed(errmes)) {
    std::vector<std::string> stm;
    for (std::int32_t i = 1; i <= ns; ++i) stm.push_back(pad(STISTM(i), 6).substr(0, 6));
    if (stm.empty()) stm.emplace_back(6, ' ');
    putcv(u, "STIM", StrArrayIn{stm, 6}, static_cast<std::int32_t>(stm.size()), 1, ns, 6,
          long70("STISTM - intertemporal set element stems"), errmes);
  }
  if (!failed(errmes))
    wrstel(u, wt, MMNST, ns, first(SSZ, ns), first(STELST, ns), dvinc3::MMEL, first(dvinc3::STEL, dvinc3::MMEL), true,
           false, ns, first(STRAVERAZ, ns), true, first(ELAD, ns), first(SZUB, ns), errmes);
  if (!failed(errmes)) {
    const std::int32_t nss = NUMSS;
    wrssmp(u, wt, MMNSS, nss, first(SSLTSN, nss), first(SSBGSN, nss), first(SSIOS, nss), first(SSMPST, nss), MMNST, ns,
           first(STTP, ns), first(SSZ, ns), dvinc6::DSSMP, kgtpsi_ssmp_used(), first(dvinc6::SSMP, kgtpsi_ssmp_used()), true, false, ns,
           first(STRAVERAZ, ns), nss, first(SSRAVERAZ, nss), errmes);
  }
  // The old setting is restored with a separate message string, so that an error from the writes
  // above is still in errmes for the test that follows.
  std::string e2;
  ovseha(trim(eha), e2);
  if (failed(errmes)) return peret(me, errmes);
}

// The comparison of a policy-closure-analyse run with its base analyse-closure file: the new
// shock list marks what differs between the two closures.
void compare_closures(std::int32_t withcmf, std::string& errmes) {
  using namespace dvinc1;
  using dvinc5::SHLST;
  // The current closure is turned into flags first, while SHCOMP, SHLST and SHOCK still hold this
  // run's own shocks; the end of this routine overwrites them.
  const std::int32_t ncvc = NUMCVC;
  std::vector<std::int32_t> ncp(first(CVCNCP, ncvc).begin(), first(CVCNCP, ncvc).end());
  const auto ex = members(ncvc, ncp, first(EXCMP, ncvc), first(dvinc5::EXLST, dvinc5::TEXLST));
  const auto sh = members(ncvc, ncp, first(SHCOMP, ncvc), first(SHLST, dvinc5::TSHLST));
  const std::string form = R"("base analyse-closure file = * ;")";
  if (withcmf) {
    std::int32_t found = 0, iv = 0;
    float rv = 0.0f;
    std::string v(512, ' ');
    cmpsc("base analyse-closure file =", 'c', 5, found, v, iv, rv, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (found) {
      kgssim_settings::base_given = true;
      kgssim_settings::base_name = std::string(trim(v));
    }
  }
  // Without a Command file there is no place to name the base file, so that case is an error too.
  // A name recorded earlier in base_given and base_name is accepted even if cmpsc finds no
  // statement this time.
  if (!withcmf || !kgssim_settings::base_given) {
    ovto1(R"( \%\% Expect statement of the form %t)", form, 0, errmes);
    if (!failed(errmes)) ovto("   but did not find one on the Command file.", errmes);
    return raise_error(me, "E-Base analyse-closure file not specified", errmes);
  }
  std::string name = pad(replace_cmf(trim(kgssim_settings::base_name)), 512);
  ovomsf(name, ".sl4", errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::int32_t u = 0;
  ovunit("new", u, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::string opened_name;
  std::int32_t opened = 0;
  opflps(u, "old", "unformatted", trim(name), ".sl4", opened_name, opened, errmes);
  if (failed(errmes) || !opened) {
    // Whatever the opening reported is dropped for one plain message, and the unit number is given
    // back, since no file is attached that would need closing.
    errmes.clear();
    quiet_status q;
    ovunit("end", u, q);
    return raise_error(me, "E-Cannot open Base analyse-closure file", errmes);
  }
  ovuserfiles::mark(u);
  ovbas1::setovishafile(u, 1, errmes);
  // Used on every way out from here on. Its own status is kept apart, so trouble in closing does
  // not replace the error being reported.
  auto close = [&] {
    quiet_status q;
    clfile(u, "keep", q);
    ovunit("end", u, q);
  };
  // The base closure, for the condensed-system variables.
  const std::int32_t mmlist = dvinc5::MMLIST, mmcomp = dvinc5::MMCOMP;
  // These arrays are sized from the current run, and their sizes are handed to rdensl as the room
  // available. A base file with more condensed variables or longer lists is therefore refused and
  // does not overrun them.
  std::vector<std::int32_t> work(static_cast<std::size_t>(std::max(mmcomp, 1)));
  std::vector<std::string> bn(static_cast<std::size_t>(std::max(ncvc, 1)));
  std::vector<std::int32_t> bncp(bn.size()), bex(bn.size()), bend(bn.size());
  std::vector<std::int32_t> bexl(static_cast<std::size_t>(std::max(mmlist, 1))), bendl(bexl.size());
  std::int32_t nfile = 0, bvers = 0, btex = 0, btnd = 0;
  std::string bmodel(8, ' '), bmodid(60, ' ');
  rdensl(u, false, nfile, mmcomp, work, bmodel, bvers, bmodid, bn, bncp, bex, bend, std::max(mmlist, 1), "MMLIST", btex,
         bexl, btnd, bendl, false, static_cast<std::int32_t>(bn.size()), static_cast<std::int32_t>(work.size()),
         static_cast<std::int32_t>(bexl.size()), errmes);
  if (failed(errmes)) {
    close();
    return peret(me, errmes);
  }
  // Its shocked components, over the condensed and backsolved variables.
  const std::int32_t m = NUMBVC;
  std::vector<std::int32_t> shc(static_cast<std::size_t>(std::max(m, 1))), shl(bexl.size());
  std::int32_t shlen = 0;
  rptrd(u, "SHCK", true, "ha", m, first(BVCNCP, m), shc, shlen, std::max(mmlist, 1), "MMLIST", shl, errmes);
  if (warned(errmes)) {
    errmes.clear();
    close();
    return raise_error(me, "E-Components not in increasing order", errmes);
  }
  if (failed(errmes)) {
    close();
    return peret(me, errmes);
  }
  // The shock list on the file covers backsolved variables too, so it is cut down to the condensed
  // ones. "at" must step over the entries of each partly shocked variable, backsolved or not, or
  // later variables would read the wrong entries. With counts 2 of 3 and then 1 of 4, the second
  // variable starts at entry 2, counted from 0.
  std::vector<std::int32_t> bshc(static_cast<std::size_t>(std::max(ncvc, 1)), 0);
  std::vector<std::int32_t> bshl;
  std::int32_t kc = 0, kb = 0, nbsh = 0;
  std::size_t at = 0;
  for (std::int32_t i = 1; i <= NUMVC; ++i) {
    const char s = stat_of(i);
    if (s != 'c' && s != 'b') continue;
    const std::int32_t c = shc[static_cast<std::size_t>(kb)], n = BVCNCP(kb + 1);
    const bool partly = c > 0 && c < n;
    if (s == 'c' && kc < ncvc) {
      bshc[static_cast<std::size_t>(kc)] = c;
      nbsh += c;
      if (partly)
        for (std::int32_t j = 0; j < c; ++j) bshl.push_back(shl[at + static_cast<std::size_t>(j)]);
      ++kc;
    }
    if (partly) at += static_cast<std::size_t>(c);
    ++kb;
  }
  // Both counters must end exactly at the table totals; otherwise counts would have been matched
  // to the wrong variables.
  if (kc != ncvc) {
    close();
    return raise_internal(me, "E-KCVC/NUMCVC problem", errmes);
  }
  if (kb != m) {
    close();
    return raise_internal(me, "E-KBVC/NUMBVC problem", errmes);
  }
  // The number of base shocks is checked against MMSHK before the array for them is made and read.
  incpar(nbsh, dvinc5::MMSHK, "MMSHK", errmes);
  if (failed(errmes)) {
    close();
    return peret(me, errmes);
  }
  std::vector<float> bshock(static_cast<std::size_t>(std::max(nbsh, 1)), 0.0f);
  if (nbsh > 0) {
    std::string ln(70, ' ');
    getrmc(u, "SHOC", bshock, nbsh, 1, nbsh, 1, ln, errmes);
  }
  // The file is no longer needed, so it is closed before the read is tested; one call serves both
  // success and failure.
  close();
  if (failed(errmes)) return peret(me, errmes);
  const auto bx = members(ncvc, ncp, bex, bexl);
  const auto bs = members(ncvc, ncp, bshc, bshl);

  // The new shock list, component by component.
  std::vector<std::int32_t> counts(static_cast<std::size_t>(ncvc), 0), list;
  std::vector<float> values;
  // pos numbers the components of all condensed variables in one run, as members does. cur_sh and
  // base_sh count shocked components alone, because the shock values are stored one for each
  // shocked component.
  std::size_t pos = 0, cur_sh = 0, base_sh = 0;
  for (std::int32_t k = 0; k < ncvc; ++k) {
    std::vector<std::int32_t> comps;
    for (std::int32_t j = 1; j <= ncp[static_cast<std::size_t>(k)]; ++j, ++pos) {
      // A shocked component counts as "s" even though it is exogenous as well, so shocks are
      // tested before the exogenous flags.
      const char now = sh[pos] ? 's' : (ex[pos] ? 'y' : 'n');
      const char base = bs[pos] ? 's' : (bx[pos] ? 'y' : 'n');
      const float curval = now == 's' ? dvinc5::SHOCK(static_cast<std::int64_t>(cur_sh) + 1) : 0.0f;
      const float baseval = base == 's' ? bshock[base_sh] : 0.0f;
      // The value cursors move for each shocked component, also when that component ends up with
      // no entry in the new list. If base shocks are 7 and 9 and the first is on a component now
      // endogenous, the 9 must still go to the second.
      if (now == 's') ++cur_sh;
      if (base == 's') ++base_sh;
      float v = 0.0f;
      // Now shocked: 222 if endogenous in the base, 333 if shocked there, or the present shock if
      // merely exogenous there. Now exogenous without a shock: 111 if endogenous in the base, or
      // the base shock if shocked there. A component that is endogenous now, or exogenous and
      // unshocked in both, gets no entry.
      if (now == 's' && base == 'n') v = 222.0f;
      else if (now == 's' && base == 's') v = 333.0f;
      else if (now == 's' && base == 'y') v = curval;
      else if (now == 'y' && base == 'n') v = 111.0f;
      else if (now == 'y' && base == 's') v = baseval;
      else continue;
      comps.push_back(j);
      values.push_back(v);
    }
    // Keeps the short list form: 2 marked out of 5 adds two list entries, while 5 out of 5 is told
    // by the count alone.
    counts[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(comps.size());
    if (!comps.empty() && static_cast<std::int32_t>(comps.size()) < ncp[static_cast<std::size_t>(k)])
      list.insert(list.end(), comps.begin(), comps.end());
  }
  // The room of the shock arrays is checked before anything is stored.
  incpar(static_cast<std::int32_t>(values.size()), dvinc5::MMSHK, "MMSHK", errmes);
  if (!failed(errmes)) incpar(static_cast<std::int32_t>(list.size()), dvinc5::MMLIST, "MMLIST", errmes);
  if (failed(errmes)) return peret(me, errmes);
  // From here the shared shock tables describe the differences between the closures and no longer
  // the shocks of this run. All that kgssim writes about shocks afterwards comes from these
  // values.
  for (std::int32_t k = 0; k < ncvc; ++k) SHCOMP(k + 1) = counts[static_cast<std::size_t>(k)];
  for (std::size_t j = 0; j < list.size(); ++j) SHLST(static_cast<std::int64_t>(j) + 1) = list[j];
  dvinc5::TSHLST = static_cast<std::int32_t>(list.size());
  for (std::size_t j = 0; j < values.size(); ++j) dvinc5::SHOCK(static_cast<std::int64_t>(j) + 1) = values[j];
  dvinc5::TSHOCK = static_cast<std::int32_t>(values.size());
}

}  // namespace

// Gathers the argument sets of the condensed and backsolved variables into BVCNIN and BVCSTN, in
// the order of the full variable table. VCSTNP gives the 1-based place in VCSTN: with VCSTNP 5 and
// two arguments, entries 5 and 6 are copied next to those already gathered. kgssim calls it before
// the component choosers, which read these tables.
void kgbvc1(std::string& errmes) {
  using namespace dvinc1;
  std::int32_t k = 0, at = 0;
  for (std::int32_t i = 1; i <= NUMVC; ++i) {
    const char s = stat_of(i);
    if (s != 'b' && s != 'c') continue;
    ++k;
    if (k > BVCNIN.size()) return raise_internal("KGBVC1", "E-DBVCSN error", errmes);
    BVCNIN(k) = VCNIND(i);
    for (std::int32_t j = 0; j < VCNIND(i); ++j) {
      if (at + 1 > DBVCSN || at + 1 > BVCSTN.size()) return raise_internal("KGBVC1", "E-DBVCSN error", errmes);
      BVCSTN(++at) = VCSTN(VCSTNP(i) + j);
    }
  }
}

// Action "all" writes everything, "notstss" leaves out the set and subset headers, and "juststss"
// writes those alone. The order inside is fixed: shocks, comparison of closures, argument table,
// choices, headers, work file.
void kgssim(std::string_view action, std::int32_t fmrhsc, std::string_view ssl, std::int32_t,
            bool autoacc, std::string& errmes) {
  using namespace dvinc1;
  const std::string act = trim(action);
  const std::int32_t u = kgun1_slnun();
  const std::string wt = pad(ovbas1::programslfilewritetype, 2).substr(0, 2);
  // Returns before the other checks, so this action neither looks at nor sets the flag that stops
  // a second writing of the top.
  if (act == "juststss") return set_headers(u, wt, errmes);
  if (act != "all" && act != "notstss") return raise_internal(me, "E-Unexpected ACTION:" + act, errmes);
  // Nothing at all is written in this case, and no error is given.
  if (CPACCURATE()) return;
  if (CPAPPROX() && CPRDOS()) return raise_internal(me, "E-Expect CPRDOS false here", errmes);

  std::int32_t recovery = 0, withcmf = 0;
  ovrec(recovery, errmes);
  if (!failed(errmes)) ovcmdf(withcmf, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (SCSHM) return raise_internal(me, "E-Expect SCSHM false", errmes);
  const bool analyse = kgclospluszeros != 0 || kganalpolclosure != 0;

  // The shocks of the whole simulation, when memory holds step values.
  if (fmrhsc != 0) {
    // Reads the shock values back from the work file into SHOCK and sets TSHOCK to the number
    // read. This must come before compare_closures, which takes the current shock values from that
    // table.
    const std::int32_t swk = kgun1_swkun();
    std::string iomsg, buf(4, ' '), leadbuf(4, ' ');
    if (platform::unit_rewind(swk, iomsg) != 0) {
      ovrerr(swk, 0, iomsg, errmes);
      return peretm(me, errmes);
    }
    posfil(swk, "SHOC", buf, errmes);
    std::int32_t n = 0;
    if (!failed(errmes))
      r1r1bd(swk, dvinc5::MMSHK, "MMSHK", dvinc5::SHOCK.span(), 1, n, ovresults::kLead, leadbuf, errmes);
    if (failed(errmes)) return peret(me, errmes);
    dvinc5::TSHOCK = n;
  }
  // The older release has no base analyse-closure file to compare with.
  if (kganalpolclosure != 0 && !ovrelease::older_release) {
    compare_closures(withcmf, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }

  kgbvc1(errmes);
  if (failed(errmes)) return peret(me, errmes);
  const std::int32_t m = NUMBVC;
  // Counts of exogenous, endogenous and shocked components in the joint numbering. kb runs over
  // condensed and backsolved variables, and kc over condensed ones, which is how EXCMP, ENDCMP and
  // SHCOMP are indexed.
  std::vector<std::int32_t> exc(static_cast<std::size_t>(std::max(m, 1)), 0), enc(exc.size(), 0), shc(exc.size(), 0);
  {
    std::int32_t kc = 0, kb = 0;
    for (std::int32_t i = 1; i <= NUMVC; ++i) {
      const char s = stat_of(i);
      if (s != 'c' && s != 'b') continue;
      ++kb;
      if (s == 'c') {
        ++kc;
        exc[static_cast<std::size_t>(kb - 1)] = EXCMP(kc);
        enc[static_cast<std::size_t>(kb - 1)] = ENDCMP(kc);
        shc[static_cast<std::size_t>(kb - 1)] = SHCOMP(kc);
      } else {
        // A backsolved variable is endogenous in all its components and has no exogenous or
        // shocked ones. None of these counts needs list entries, so EXLST, ENDLST and SHLST serve
        // the joint numbering unchanged.
        enc[static_cast<std::size_t>(kb - 1)] = BVCNCP(kb);
      }
    }
  }
  const std::int32_t mmlist = std::max<std::int32_t>(dvinc5::MMLIST, 1);
  std::vector<std::string> names;
  for (std::int32_t i = 1; i <= m; ++i) names.push_back(pad(BVCNAM(i), 15).substr(0, 15));
  const auto ncp = first(BVCNCP, m);
  const auto endlst = first(dvinc5::ENDLST, dvinc5::TNDLST);

  // Cumulatively-retained endogenous components.
  std::vector<std::int32_t> cmc(exc.size(), 0), cml(static_cast<std::size_t>(mmlist), 0);
  std::int32_t kcum = 0;
  {
    // Just the endogenous components are offered, through enc and endlst. The same candidates are
    // used again for the XAC choice below.
    ComponentChoice c{"endogenous", "cumulatively-retained endogenous", "a", "am1fsLw", m, names, ncp, enc,
                      dvinc5::TNDLST, endlst, mmlist};
    if (withcmf) {
      ovto1(R"(\n CUMULATIVELY-RETAINED ENDOGENOUS\n%s\n)", " --------------------------------", 0, errmes);
      if (!failed(errmes)) choose_from_command_file(c, cmc, dvinc5::TCNLST, cml, kcum, errmes);
      if (failed(errmes)) return peret(me, errmes);
    } else {
      // At the terminal the question is repeated until at least one component is chosen. Without
      // recovery there is no second chance, and an empty answer ends in an error.
      for (;;) {
        choose_at_terminal(c, cmc, dvinc5::TCNLST, cml, kcum, errmes);
        if (failed(errmes)) return peret(me, errmes);
        if (kcum > 0) break;
        ovto1(R"(\n At least one component must be %s)", "cumulatively-retained endogenous.", 0, errmes);
        if (failed(errmes)) return peret(me, errmes);
        if (!recovery) return raise_error(me, "E-Unexpected input in non-recovery mode", errmes);
        ovto(" Please respond again.", errmes);
        if (failed(errmes)) return peret(me, errmes);
      }
    }
  }

  // Verbal description.
  if (withcmf) {
    std::string work(79, ' ');
    pnvdcf(0, "MMDES1", work, 0, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm, cpch1,
           cpin1_nmstsl(), cpin1_steps(), NSUBINT(), AUTAC0() != 0, errmes);
  } else {
    vbdsc(0, 0, 0, METHOD, NMSTSL(), std::span<const std::int32_t>(dvinc5::mstsl), NSUBINT(), autoacc, errmes);
  }
  if (failed(errmes)) return peret(me, errmes);

  // XAC-retained components.
  // Debug option 1: the Extrapolation Accuracy file without extrapolating.
  const bool xac = cpin1_nmstsl() > 1 || (kgdebg::DEBG(1) != 0 && !ovrelease::older_release);
  // These stay empty unless xac is true; the work file at the end reads them under the same
  // condition.
  std::vector<std::int32_t> sxc, sxl;
  if (xac) {
    sxc.assign(exc.size(), 0);
    sxl.assign(static_cast<std::size_t>(mmlist), 0);
    std::int32_t kx = 0;
    ComponentChoice c{"all", "XAC-retained", "d", "am1fsLw", m, names, ncp, enc, dvinc5::TNDLST, endlst, mmlist};
    if (withcmf) {
      choose_from_command_file(c, sxc, dvinc5::TSXLST, sxl, kx, errmes);
    } else if (SELVARS() != 0) {
      choose_at_terminal(c, sxc, dvinc5::TSXLST, sxl, kx, errmes);
    } else {
      // With no selection asked for, every endogenous component is taken without a question, and
      // the total is shown to the user. With enc 3, 0, 2 the message gives 5.
      eqptr(m, enc, mmlist, dvinc5::TNDLST, endlst, sxc, dvinc5::TSXLST, sxl, errmes);
      std::int32_t total = 0;
      for (std::int32_t i = 0; i < m; ++i) total += enc[static_cast<std::size_t>(i)];
      if (!failed(errmes))
        ovto2(R"(\n  Total number (of components) chosen to)", R"(\n   be XAC-retained is %i.\n)", " ", " ", total, 0,
              errmes);
    }
    if (failed(errmes)) return peret(me, errmes);
  }

  // The flag is set once all choices have succeeded and before the first header is written. A
  // failure during the choices leaves it false, while a failure during writing leaves it true, so
  // the top is not started again on a half-written file.
  if (wrtpsl) return raise_internal(me, "E-Top of Solution file written twice", errmes);
  wrtpsl = true;

  // Items 1 to 8: all the variables and the model.
  const std::int32_t n = NUMVC;
  {
    // Fixed-length copies are made because the character headers need entries of equal width.
    // Status "B" goes out as "s"; the other letters are written as they stand.
    std::vector<std::string> nm, st, tp, lb;
    for (std::int32_t i = 1; i <= n; ++i) {
      nm.push_back(pad(VCNAM(i), 15).substr(0, 15));
      st.push_back(stat_of(i) == 'B' ? "s" : pad(VCSTAT(i), 1).substr(0, 1));
      tp.push_back(pad(VCTP(i), 1).substr(0, 1));
      lb.push_back(pad(VCLB(i), 80).substr(0, 80));
    }
    // With no arguments at all, one zero keeps the array non-empty while NVCSTN is still passed as
    // the count.
    std::vector<std::int32_t> sn(first(VCSTN, NVCSTN).begin(), first(VCSTN, NVCSTN).end());
    if (sn.empty()) sn.push_back(0);
    putcv(u, "VCNM", StrArrayIn{nm, 15}, n, 1, n, 15, long70("VCNAM(NUMVC) - names of all the variables"), errmes);
    if (!failed(errmes))
      putiv(u, "VCNI", first(VCNIND, n), n, 1, n, 1, long70("VCNIND(NUMVC) - how many arguments each variable has"), errmes);
    if (!failed(errmes))
      putiv(u, "VCSP", first(VCSTNP, n), n, 1, n, 1,
            long70("VCSTNP(NUMVC) - pointers into VCSTN array for each variable"), errmes);
    if (!failed(errmes))
      putiv(u, "VCSN", sn, static_cast<std::int32_t>(sn.size()), 1, NVCSTN, 1,
            long70("VCSTN(NVCSTN) - set numbers arguments range over var1,var2 etc"), errmes);
    if (!failed(errmes))
      putcv(u, "VCS0", StrArrayIn{st, 1}, n, 1, n, 1,
            long70("VCSTAT(NUMVC) - c=condensed b=backsolved o=omitted s=subbed out"), errmes);
    if (!failed(errmes))
      putcv(u, "VCT0", StrArrayIn{tp, 1}, n, 1, n, 1, long70("VCTP(NUMVC) p=%-change, c=change"), errmes);
    if (!failed(errmes))
      putcv(u, "VCL0", StrArrayIn{lb, 80}, n, 1, n, 80, long70("VCLB(NUMVC) - Labelling information for variables"),
            errmes);
    if (!failed(errmes)) wmodel(u, wt, dvinc1::model, dvinc1::vers, dvinc1::modid, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }

  // Item 9: the verbal description.
  {
    // The number of lines is limited by what DESC really holds, and an empty description gets one
    // blank line so the dimension is at least 1. In the "4b" form the header and the lines are
    // separate writes.
    auto& d = verbal_description::DESC;
    const std::int32_t nd = verbal_description::NUMDES;
    std::vector<std::string> lines;
    for (std::int32_t i = 0; i < nd && static_cast<std::size_t>(i) < d.size(); ++i)
      lines.push_back(pad(d[static_cast<std::size_t>(i)], 79).substr(0, 79));
    if (lines.empty()) lines.emplace_back(79, ' ');
    const auto dim = static_cast<std::int32_t>(lines.size());
    if (wt == "ha") {
      putcv(u, "VDSC", StrArrayIn{lines, 79}, dim, 1, nd, 79, long70("Verbal description of this simulation"), errmes);
    } else if (wt == "4b") {
      std::int32_t mmrlch = 0;
      put4bhead(u, "VDSC", errmes);
      if (!failed(errmes)) ovbnf1("mmrlch", mmrlch, errmes);
      if (!failed(errmes)) wr1c1b(u, dim, StrArrayIn{lines, 79}, 1, nd, mmrlch, ovresults::kLead, errmes);
    }
    if (failed(errmes)) return peret(me, errmes);
  }

  // Items 10 to 16: variables, closure, U and shocks.
  wrvars(u, wt, "b", m, m, names, ncp, errmes);
  if (!failed(errmes))
    wrptr(u, "OREX", wt, "Exogenous components (condensed+backsolved)", m, m, exc, dvinc5::TEXLST, mmlist,
          first(dvinc5::EXLST, dvinc5::TEXLST), errmes);
  if (!failed(errmes))
    wrptr(u, "ORND", wt, "Endogenous components (condensed+backsolved)", m, m, enc, dvinc5::TNDLST, mmlist, endlst,
          errmes);
  if (failed(errmes)) return peret(me, errmes);
  // In the "ha" form the value goes out as a one by one real array; otherwise it follows its
  // header as a record made of the lead text and one 32-bit real.
  const float uval = pivot_threshold();
  if (wt == "ha") {
    const float v[1] = {uval};
    putrv(u, "UVAL", v, 1, 1, 1, 1, long70("Value of Harwell U parameter"), errmes);
  } else {
    put4bhead(u, "UVAL", errmes);
    platform::RecordWriter r;
    r.put_text(ovresults::kLead);
    r.put_f32(uval);
    if (!failed(errmes)) write_record(u, r, errmes);
  }
  if (!failed(errmes))
    wrptr(u, "SHCK", wt, "Shocked components (condensed+backsolved)", m, m, shc, dvinc5::TSHLST, mmlist,
          first(dvinc5::SHLST, dvinc5::TSHLST), errmes);
  if (failed(errmes)) return peret(me, errmes);
  // With no shocks, the span points to a single zero so that the writers get a valid array of
  // dimension 1, and the count passed is still 0.
  const std::int32_t tsh = dvinc5::TSHOCK;
  const float none[1] = {0.0f};
  const std::span<const float> shv = tsh > 0 ? first(dvinc5::SHOCK, tsh) : std::span<const float>(none);
  if (wt == "ha") {
    // Lets a reader find a variable's shocks without adding up counts: shocked counts 2, 0, 3 give
    // starts 1, 0, 3. It is written in the "ha" form alone.
    const auto ps = starts(std::span<const std::int32_t>(shc).first(static_cast<std::size_t>(m)));
    putiv(u, "PSHK", ps, m, 1, m, 1, long70("Start pos of shocks for vars [header VARS] in shocks [header SHOC]"),
          errmes);
    if (!failed(errmes))
      putrv(u, "SHOC", shv, std::max(tsh, 1), 1, tsh, 1, long70("Shock values (nonzero ones only)"), errmes);
  } else {
    std::int32_t mmrlr = 0;
    ovbnf1("mmrlr", mmrlr, errmes);
    if (!failed(errmes)) wr1r1b(u, std::max(tsh, 1), shv, 1, tsh, mmrlr, ovresults::kLead, errmes);
  }
  if (failed(errmes)) return peret(me, errmes);

  // Item 17: what follows the top.
  {
    // The first letter is "y" only if ssl is "n" and NSUBTOAC() is below 1; otherwise it is "b".
    // The second letter is always "n".
    const char c1 = trim(ssl) != "n" ? 'b' : (NSUBTOAC() >= 1 ? 'b' : 'y');
    if (wt == "ha") {
      std::vector<std::string> v = {std::string(1, c1), "n"};
      putcv(u, "CINA", StrArrayIn{v, 1}, 2, 1, 2, 1,
            long70("Cumulative answer (b=cum+subtotals, y=cum only) and Indiv col answer"), errmes);
    } else {
      put4bhead(u, "CINA", errmes);
      platform::RecordWriter r;
      r.put_text(ovresults::kLead);
      r.put_text(std::string(1, c1) + "n");
      if (!failed(errmes)) write_record(u, r, errmes);
    }
    if (failed(errmes)) return peret(me, errmes);
  }

  // Items 18 to 20: the retained components and where their results go.
  const auto cmcounts = std::span<const std::int32_t>(cmc).first(static_cast<std::size_t>(m));
  wrptr(u, "CMND", wt, "Cumulatively-retained endogenous components (condensed+backsolved)", m, m, cmc, dvinc5::TCNLST,
        mmlist, cml, errmes);
  if (!failed(errmes)) {
    // Starts follow the same rule as for the shocks, taken from the retained counts: 0 marks a
    // variable with no retained component.
    const auto pc = starts(cmcounts);
    putiv(u, "PCUM", pc, m, 1, m, 1, long70("Start pos of results for vars [header VARS] in cum've or subtot sols"),
          errmes);
  }
  // An analyse-closure run has no solution, so zeros are written in its place, one for each
  // retained component and at least one in the array.
  if (!failed(errmes) && analyse) {
    std::vector<float> zeros(static_cast<std::size_t>(std::max(kcum, 1)), 0.0f);
    putrv(u, "CUMS", zeros, static_cast<std::int32_t>(zeros.size()), 1, kcum, 1,
          long70("Cumulative solution (cum-retained endogenous components only)"), errmes);
  }
  if (failed(errmes)) return peret(me, errmes);
  // For "notstss" the set headers are left out at this point; a call with "juststss" writes them.
  if (act == "all") {
    set_headers(u, wt, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }

  // Item 21: arguments, labels and status of the condensed and backsolved variables.
  kgwcva("b", u, wt, n, first(VCSTAT, n), first(VCNIND, n), DVCSTN, first(VCSTN, DVCSTN), first(VCLB, n), false,
         dvinc5::MMNST, dvinc5::NUMST, first(dvinc5::STRAVERAZ, dvinc5::NUMST), errmes);
  if (failed(errmes)) return peret(me, errmes);
  {
    // A condensed variable gets "y" if it has an endogenous or a shocked component. Others,
    // including backsolved variables and condensed ones that are wholly exogenous without shocks,
    // get "n". kc must move on for every condensed variable, since it indexes ENDCMP and SHCOMP.
    std::int32_t kc = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
      bool y = false;
      if (stat_of(i) == 'c') {
        ++kc;
        y = ENDCMP(kc) > 0 || SHCOMP(kc) > 0;
      }
      if (i <= SMND.size()) SMND(i) = y ? "y" : "n";
    }
  }

  // The analyse-closure runs stop here. The file is marked, closed and recorded as done first, so
  // it is complete when the error is raised. That error is the normal end of such a run: it keeps
  // the zero values from passing for a solution. No CND Work file is made.
  if (analyse) {
    std::vector<std::string> v = {"y"};
    putcv(u, "ANCL", StrArrayIn{v, 1}, 1, 1, 1, 1, long70("This is an analyse-closure Solution file"), errmes);
    if (!failed(errmes)) clfile(u, "keep", errmes);
    if (failed(errmes)) return peret(me, errmes);
    kglg1_sln_open() = 0;
    kglg1_sln_done() = 1;
    const std::string form =
        kganalpolclosure ? R"("simulation = policy-closure-analyse ;")" : R"("simulation = analyse-closure ;")";
    ovtog('t', 0, R"(\n \%\% Have now completed the %t case.)", R"(\n  Are about to end with a fatal error.)",
          R"(\n  You should be able to load the SL4 and SLC %t.\n%t)", form, "files into MOSKAL",
          " Good luck with sorting out your closure problem!", 0, 0, 0.0f, 0.0f, errmes);
    return raise_error(me, "E-Solution contains closure and zero endogenous values", errmes);
  }

  // The CND Work file.
  std::int32_t cu = 0;
  // The work file hands the retained lists on to later steps. Its unit is obtained here and given
  // back at the end of the routine; the file stays on disk and its name is in kgmemwf.
  std::string desc = "CNDWKU";
  ovuni2("new", cu, desc, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // Opened "new" as the other work files are, without the echo of the opening: a copy that an
  // earlier run left behind (a failed run keeps it) is deleted first, with a line that says so,
  // and does not stop this run.
  std::int32_t opened = 0, echo = 0;
  const std::string name = trim(kgmemwf::cndwkfil);
  // The echo setting is saved, switched off for this one opening and then put back whether or not
  // the opening worked.
  ovefo(echo, errmes);
  if (!failed(errmes)) ovsefo(0, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (!name.empty()) opflpn(cu, name, "new", "unformatted", opened, errmes);
  std::string restored;
  ovsefo(echo, restored);
  // An error from restoring the echo is reported only when the opening itself gave none, so the
  // first cause is the one shown.
  if (!failed(errmes) && failed(restored)) errmes = restored;
  if (failed(errmes)) return peret(me, errmes);
  // An empty file name also ends here, since the opening is then skipped and opened is still 0.
  if (opened == 0) {
    quiet_status q;
    ovunit("end", cu, q);
    return raise_error(me, "E-Unable to open CND Work file", errmes);
  }
  ovbas1::setovishafile(cu, 1, errmes);
  if (!failed(errmes)) wrptr(cu, "CMND", "ha", " ", m, m, cmc, dvinc5::TCNLST, mmlist, cml, errmes);
  if (!failed(errmes) && xac)
    wrptr(cu, "SLXR", "ha", " ", m, m, sxc, dvinc5::TSXLST, mmlist, sxl, errmes);
  // Records whether this work file is meant to hold the "SLXR" lists, so that a reader need not
  // look for a header that was not written.
  kgmemwf::slxoncndwk = xac;
  if (failed(errmes)) {
    quiet_status q;
    clfile(cu, "keep", q);
    ovunit("end", cu, q);
    return peret(me, errmes);
  }
  // Set only after the lists have been written without error, so a failed run does not announce a
  // usable work file.
  kgmemwf::iscndwkfil = true;
  clfile(cu, "keep", errmes);
  quiet_status q;
  ovunit("end", cu, q);
  if (failed(errmes)) return peret(me, errmes);
  // The number of cumulatively-retained endogenous components, which the cumulative results
  // are sized by (with every endogenous component retained it is their sum).
  TCNDR = 0;
  for (std::int32_t i = 0; i < m; ++i) TCNDR += cmc[static_cast<std::size_t>(i)];
}
