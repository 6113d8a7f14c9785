// Reading the Auxiliary Table file into the model tables.
#include "tables/aux_table_file.h"

#include <algorithm>
#include <vector>

#include "cmdfile/kgdebg.h"
#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/runcontrol.h"
#include "messages/status.h"
#include "messages/lines.h"
#include "platform/fileio.h"
#include "tables/coefficient_tables.h"
#include "tables/mapping_tables.h"
#include "tables/set_expressions.h"
#include "tables/set_tables.h"
#include "tables/simulation_modules.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/unit_table.h"

namespace {

// Reads the headers of one routine, the first failure ending the reads.
class Reader {
 public:
  // Keeps a reference to the caller's errmes, so a failure set elsewhere, for instance by EchoOff,
  // also stops the reads. The string must outlive the Reader.
  Reader(std::int32_t unit, std::string& errmes) : unit_(unit), errmes_(errmes) {}
  bool ok() const { return !failed(errmes_); }

  // The table must be allocated before the call: its size goes to getcvc as the capacity, beside
  // the n entries wanted. The width w is that of one entry.
  bool strs(std::string_view hd, TableArray<std::string>& dest, std::int64_t n, std::int32_t w) {
    if (!ok()) return false;
    const std::int32_t cap = static_cast<std::int32_t>(dest.size());
    getcvc(unit_, hd, StrArrayOut{dest.span(), w}, cap, 1, static_cast<std::int32_t>(n), w, ln_,
           errmes_);
    return ok();
  }
  bool ints(std::string_view hd, TableArray<std::int32_t>& dest, std::int64_t n) {
    if (!ok()) return false;
    const std::int32_t cap = static_cast<std::int32_t>(dest.size());
    getimc(unit_, hd, dest.span(), cap, 1, static_cast<std::int32_t>(n), 1, ln_, errmes_);
    return ok();
  }
  // Capacity and wanted size are given separately for each dimension, because a table may have
  // been allocated larger than the part the file fills.
  bool ints2(std::string_view hd, TableArray<std::int32_t, 2>& dest, std::int64_t n1,
             std::int64_t n2) {
    if (!ok()) return false;
    getimc(unit_, hd, dest.span(), static_cast<std::int32_t>(dest.extent(1)),
           static_cast<std::int32_t>(dest.extent(2)), static_cast<std::int32_t>(n1),
           static_cast<std::int32_t>(n2), ln_, errmes_);
    return ok();
  }
  // If an earlier read failed, v is left alone. If this read fails, v still takes whatever x
  // holds, so callers must test the result before using it.
  bool one(std::string_view hd, std::int32_t& v) {
    if (!ok()) return false;
    std::int32_t x[1] = {0};
    getimc(unit_, hd, x, 1, 1, 1, 1, ln_, errmes_);
    v = x[0];
    return ok();
  }
  // Reads a single string through a one-entry array, which starts as w blanks.
  bool text(std::string_view hd, std::string& v, std::int32_t w) {
    if (!ok()) return false;
    std::vector<std::string> s(1, std::string(static_cast<std::size_t>(w), ' '));
    getcvc(unit_, hd, StrArrayOut{s, w}, 1, 1, 1, w, ln_, errmes_);
    v = s[0];
    return ok();
  }

 private:
  std::int32_t unit_;
  std::string& errmes_;
  // Receives the 70-character text that goes with each header; nothing in this class looks at it.
  std::string ln_ = std::string(70, ' ');
};

// Scope guard: the constructor fetches the current setting with oveha and switches it off with
// ovseha, and the destructor puts it back. The routines below return early from many places, and
// this restores the setting on all those paths.
class EchoOff {
 public:
  explicit EchoOff(std::string& errmes) : saved_(5, ' ') {
    oveha(saved_, errmes);
    if (!failed(errmes)) ovseha("off", errmes);
  }
  ~EchoOff() {
    // A separate status string keeps the restore from touching the errmes that the routine is
    // about to return to its caller.
    std::string e;
    ovseha(trim_copy(saved_), e);
  }

 private:
  static std::string trim_copy(const std::string& s) {
    // The setting was fetched into a 5-character field, so trailing blanks are cut before it is
    // handed back.
    const auto e = s.find_last_not_of(' ');
    return e == std::string::npos ? std::string() : s.substr(0, e + 1);
  }
  std::string saved_;
};

// Start of each item's argument sets from its argument counts; a count outside 0..7 or a list
// longer than its capacity is refused, so later lookups stay inside the list.
bool starts(std::string_view me, std::string_view hd, const TableArray<std::int32_t>& nind,
            TableArray<std::int32_t>& stnp, std::int32_t n, std::int64_t listcap,
            std::string& errmes) {
  // A running position starting at 1. Counts 2, 0, 3 give starts 1, 3, 3 and leave p at 6, a total
  // of 5 entries. An item without arguments gets the start of the next item, so its count must be
  // looked at before its start is used.
  std::int64_t p = 1;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (nind(i) < 0 || nind(i) > 7) {
      raise_internal(me, "E-Unexpected " + std::string(hd) + " value", errmes);
      return false;
    }
    stnp(i) = static_cast<std::int32_t>(p);
    p += nind(i);
  }
  // The total is p - 1 because p points one past the last entry. By now stnp has been filled, so
  // after a refusal its contents must not be used.
  if (p - 1 > listcap) {
    raise_internal(me, "E-Unexpected " + std::string(hd) + " total", errmes);
    return false;
  }
  return true;
}

// The set numbers of a list of argument sets (hd: its header) must name sets of the model.
bool known_sets(std::string_view me, std::string_view hd, const TableArray<std::int32_t>& list, std::int64_t n,
                std::string& errmes) {
  // Tests the first n entries, 1-based, against NUMST, which kgraxs must have set before. An n of
  // 0 passes.
  for (std::int64_t k = 1; k <= n; ++k) {
    const std::int32_t set = list(static_cast<std::int32_t>(k));
    if (set < 1 || set > dvinc5::NUMST) {
      raise_internal(me, "E-Unexpected " + std::string(hd) + " value", errmes);
      return false;
    }
  }
  return true;
}

// Turns a count of 0 or less into 1, so that a table of an empty kind is still allocated with one
// entry. The value must already fit in 32 bits.
std::int32_t at_least_1(std::int64_t v) { return static_cast<std::int32_t>(std::max<std::int64_t>(v, 1)); }

// A table of n entries of at least `each` bytes that the Auxiliary Table file on xtun must hold;
// otherwise the file is named and errmes is "E-Auxiliary Table file damaged" under `me`.
bool file_holds(std::string_view me, std::int32_t xtun, std::int64_t n, std::int64_t each, std::string& errmes) {
  // The file size gives an upper bound for any count: a file of 1000 bytes at 4 bytes an entry
  // allows 250 entries and refuses 251. If the size cannot be found, the test passes and the later
  // reads decide. A negative n passes too, which is why NUMUD and NOMF have their own sign tests.
  std::int64_t bytes = 0;
  std::string iomsg;
  if (platform::unit_size(xtun, bytes, iomsg) != 0 || n <= bytes / each) return true;
  std::string e;
  ovto2i(R"(\n \%\% A table of %i entries is asked for, more than)",
         R"( the Auxiliary Table file can hold (%i).)", static_cast<std::int32_t>(std::min<std::int64_t>(n, INT32_MAX)),
         static_cast<std::int32_t>(std::min<std::int64_t>(bytes / each, INT32_MAX)), e);
  ovtun(xtun);
  raise_error(me, "E-Auxiliary Table file damaged", errmes);
  return false;
}

}  // namespace

namespace ovtables {

// Checks the counts from the Auxiliary Statement file against the size of the Auxiliary Table
// file, before they are used as table sizes. The extra statements of ExtraCounts are not included,
// since their entries do not come from this file.
bool table_sizes_fit(const AxsHeader& h, std::int32_t xtun, std::string& errmes) {
  for (const std::int32_t n :
       {h.numcvc, h.ncvcstn, h.numbvc, h.nbvcstn, h.numig, h.ncsrig, h.ncsmvc, h.numin, h.numfm,
        h.topeqoccinfo, h.topvcoccinfo, h.numcs, h.numvc, h.numeq, h.numfl, h.numst, h.numss,
        h.numrd, h.numwr, h.numds, h.nvcstn, h.neqstn, h.ncsstn, h.numas, h.numtr, h.numcp})
    if (!file_holds("KGALTB", xtun, n, 4, errmes)) return false;
  return true;
}

// Works out the capacity of each table as the file's count plus room for extra statements, then
// allocates the tables in turn. The reading routines below fill the front part and rely on these
// capacities for their range checks.
void allocate_model_tables(const AxsHeader& h, const ExtraCounts& x, bool nospare,
                           std::string& errmes, bool quilma_build) {
  constexpr std::string_view me = "KGALTB";
  // Room for sets made along the way: seven for each extra write or display, plus 50 spares unless
  // nospare is set. With nexwr 2, nexds 1 and spares this is 7 * 3 + 50 = 71; the set and subset
  // tables grow by 71 and the statement table by 142.
  const std::int64_t e = 7 * (static_cast<std::int64_t>(x.nexwr) + x.nexds) + (nospare ? 0 : 50);
  // The RaveRaz brackets are not among the counted statements but take entries too.
  const std::int64_t mmnig = std::max<std::int64_t>(1, h.numig + x.nexig + x.nexps + 2 * e);
  const std::int64_t mmnst = std::max<std::int64_t>(1, h.numst + x.nexst + e);
  const std::int64_t mmnss = std::max<std::int64_t>(1, h.numss + x.nexss + e);
  // Two entries for each spare and each extra set, one for each extra write and display.
  const std::int64_t dcsrig = std::max<std::int64_t>(
      1, h.ncsrig + 2 * (e + x.nexst) + static_cast<std::int64_t>(x.nexwr) + x.nexds);
  const std::int64_t mmnwr = std::max<std::int64_t>(1, h.numwr + static_cast<std::int64_t>(x.nexwr));
  const std::int64_t mmntr = std::max<std::int64_t>(1, h.numtr + static_cast<std::int64_t>(x.nextr));
  // Three file entries are added beyond the extra files asked for.
  const std::int64_t mmnfl = std::max<std::int64_t>(1, h.numfl + static_cast<std::int64_t>(x.nexfl) + 3);
  // The capacities are 64-bit sums that are cast to 32 bits in the calls below. Checking them here
  // stops a large total from wrapping in the cast.
  for (std::int64_t v : {mmnig, mmnst, mmnss, dcsrig, mmnwr, mmntr, mmnfl}) {
    if (v > INT32_MAX) {
      std::string m;
      ovto1(R"(\n \%\% A table of the model would need more than %t entries.)", "2147483647", 0, m);
      errmes = "E-One array too large";
      return peretm(me, errmes);
    }
  }
  // The variable and equation tables are sized when the model has variables and equations;
  // the statement lists of its condensed and backsolved variables when it simulates.
  const bool vars = h.flag(2), sim = h.flag(5);
  // Without variables each of these tables still gets one entry, so it exists whatever the model
  // contains.
  auto cnt = [vars](std::int32_t n) { return vars ? at_least_1(n) : 1; };
  auto done = [&]() {
    if (failed(errmes)) peret(me);
    return failed(errmes);
  };
  // Every step is skipped once errmes reports a failure, so the first message survives and done
  // adds this routine's name to it at the end.
  dvinc1::allcmv(at_least_1(h.ncsmvc), errmes);
  if (!failed(errmes)) dvinc5::allig(static_cast<std::int32_t>(mmnig), errmes);
  if (!failed(errmes)) dvinc5::allfm(at_least_1(h.numfm), errmes, quilma_build);
  if (!failed(errmes)) dvinc5::allin(at_least_1(h.numin), errmes);
  if (!failed(errmes)) dvinc5::allrig(static_cast<std::int32_t>(dcsrig), errmes);
  if (!failed(errmes)) dvinc5::allst("p", static_cast<std::int32_t>(mmnst), errmes);
  // This and the next call take the module's MMNST instead of the local mmnst, so they must stay
  // after allst.
  if (!failed(errmes)) kgbas1::kgantermssetexp(dvinc5::MMNST, errmes);
  if (!failed(errmes)) kgbas1::kganumsetsingleton(dvinc5::MMNST, errmes);
  if (!failed(errmes)) dvinc5::allss("p", static_cast<std::int32_t>(mmnss), errmes);
  if (!failed(errmes)) dvinc1::allcs(at_least_1(h.numcs), errmes);
  if (!failed(errmes)) dvinc1::allcss(at_least_1(h.ncsstn), errmes);
  if (!failed(errmes)) dvinc5::allwr(static_cast<std::int32_t>(mmnwr), errmes);
  if (!failed(errmes)) dvinc5::alltr(static_cast<std::int32_t>(mmntr), errmes);
  if (!failed(errmes)) dvinc1::allrd(at_least_1(h.numrd), errmes);
  if (!failed(errmes)) dvinc5::allfl(static_cast<std::int32_t>(mmnfl), errmes);
  if (!failed(errmes)) dvinc1::allvc(cnt(h.numvc), errmes);
  if (!failed(errmes)) dvinc1::allvcs(cnt(h.nvcstn), errmes);
  if (!failed(errmes)) dvinc1::alleq(cnt(h.numeq), errmes);
  if (!failed(errmes)) dvinc1::alleqs(cnt(h.neqstn), errmes);
  if (!failed(errmes)) dvinc1::alloccinfo(cnt(h.topeqoccinfo), cnt(h.topvcoccinfo), errmes);
  if (!failed(errmes)) dvinc1::allcvc(cnt(h.numcvc), errmes);
  if (!failed(errmes)) dvinc1::allbvc(cnt(h.numbvc), errmes);
  // The condensed and backsolved statement lists depend on flag 5 alone, unlike the tables above,
  // which depend on flag 2.
  if (!failed(errmes)) dvinc1::allcvs(sim ? at_least_1(h.ncvcstn) : 1, errmes);
  if (!failed(errmes)) dvinc1::allbvs(sim ? at_least_1(h.nbvcstn) : 1, errmes);
  if (!failed(errmes)) dvcomp::kgalcp("p", at_least_1(h.numcp), errmes);
  // The store of set-mapping values, which a generated program's mapping checks grow.
  if (!failed(errmes) && kgbas1::ISKGPROG != 0) kgsmvl::allsmv("p", 100, errmes);
  done();
}

}  // namespace ovtables

// Handles the tables whose sizes are not in the Auxiliary Statement header. Each size is read from
// the file, compared with the file's length, used to allocate, and only then are the entries read.
void kgrxt0(std::int32_t xtun, std::string& errmes) {
  constexpr std::string_view me = "KGRXT0";
  EchoOff echo(errmes);
  Reader r(xtun, errmes);
  std::int32_t tpcr = 0;
  if (!r.one("TPCR", tpcr)) return peret(me);
  // One byte an entry is enough for the bound, because kgrxt1 reads the CSRT table as single
  // characters.
  if (!file_holds(me, xtun, tpcr, 1, errmes)) return;
  dvinc1::TPCSVR = tpcr;
  dvinc1::alcsvr(at_least_1(tpcr), errmes);
  if (failed(errmes)) return peret(me);
  TableArray<std::int32_t> pgcn;
  // A local 1-based table of 13 integers, of which the eleventh is used here.
  pgcn.adopt(std::vector<std::int32_t>(13, 0), {13});
  if (!r.ints("PGCN", pgcn, 13)) return peret(me);
  dvinc1::NUMUD = pgcn(11);
  if (dvinc1::NUMUD < 0) return raise_internal(me, "E-Unexpected NUMUD", errmes);
  if (!file_holds(me, xtun, dvinc1::NUMUD, 4, errmes)) return;
  dvinc1::allud(at_least_1(dvinc1::NUMUD), errmes);
  if (failed(errmes)) return peret(me);
  const std::int32_t n = dvinc1::NUMUD;
  std::int64_t sum = 0;
  if (n > 0) {
    if (!(r.strs("UDTP", dvinc1::UDTP, n, 1) && r.ints("UDLC", dvinc1::UDLSCN, n) &&
          r.ints("UDNC", dvinc1::UDNCVI, n) && r.ints("UDCP", dvinc1::UDCVIP, n)))
      return peret(me);
    // UDCV holds the lists of all the items in one array, so its length is the sum of their
    // counts. The sum is kept in 64 bits until it has been compared with the 32-bit limit.
    for (std::int32_t k = 1; k <= n; ++k) {
      if (dvinc1::UDNCVI(k) < 0) return raise_internal(me, "E-Unexpected UDNC value", errmes);
      sum += dvinc1::UDNCVI(k);
    }
    if (sum > INT32_MAX) {
      errmes = "E-One array too large";
      return peretm(me, errmes);
    }
    if (!file_holds(me, xtun, sum, 4, errmes)) return;
    // Each non-empty list must lie inside the array. With a sum of 5, a list starting at 4 with 2
    // entries ends at 5 and is accepted; with 3 entries it ends at 6 and is refused. The start of
    // an empty list is not tested.
    for (std::int32_t k = 1; k <= n; ++k) {
      const std::int64_t end = static_cast<std::int64_t>(dvinc1::UDCVIP(k)) + dvinc1::UDNCVI(k) - 1;
      if (dvinc1::UDNCVI(k) > 0 && (dvinc1::UDCVIP(k) < 1 || end > sum))
        return raise_internal(me, "E-Unexpected UDCP value", errmes);
    }
  }
  // Runs even when there are no items, so UDCVI has at least one entry.
  dvinc1::alludcvi(at_least_1(sum), errmes);
  if (failed(errmes)) return peret(me);
  if (n > 0 && !r.ints("UDCV", dvinc1::UDCVI, sum)) return peret(me);
}

// Fills the statement, formula, coefficient, set, subset, file, READ and WRITE tables. The counts
// must have been set by kgraxs and the tables allocated by allocate_model_tables. The result nucs
// stays 0 for a model without coefficients.
void kgrxt1(std::int32_t xtun, std::string_view /*caller*/, std::string& created, bool /*hasvars*/,
            std::int32_t /*pgdsim*/, std::int32_t& nucs, std::string& errmes, bool quilma_build) {
  constexpr std::string_view me = "KGRXT1";
  using namespace dvinc5;
  EchoOff echo(errmes);
  Reader r(xtun, errmes);
  nucs = 0;
  const std::int32_t nig = NUMIG, nfm = NUMFM, nin = NUMIN, ncs = dvinc1::NUMCS;
  if (!(r.text("DTXT", created, 40) && r.strs("IGTP", IGTP, nig, 2) && r.ints("IGLN", IGLNO, nig) &&
        r.ints("NCSR", NCSRIG, nig)))
    return peret(me);
  // The counts must be non-negative and their total must fit DCSRIG before CSRI is read, because
  // that total is the length of the list.
  std::int64_t ncsrig = 0;
  for (std::int32_t i = 1; i <= nig; ++i) {
    if (NCSRIG(i) < 0) return raise_internal(me, "E-Unexpected NCSR value", errmes);
    ncsrig += NCSRIG(i);
  }
  if (ncsrig > DCSRIG) return raise_internal(me, "E-Unexpected NCSR total", errmes);
  if (!(r.ints("CSRI", CSRIG, ncsrig) && r.strs("IGPS", IGRAVERAZ, nig, 1) &&
        r.ints("IGTN", IGTBN, nig) && r.strs("FMHR", FMHASRAS, nfm, 1)))
    return peret(me);
  // The quilma build passes over FMRA; allocate_model_tables hands the same switch to allfm.
  if (!quilma_build && !r.strs("FMRA", FMHASRANDOM, nfm, 1)) return peret(me);
  if (!r.strs("INNM", INNAM, nin, 12)) return peret(me);
  if (ncs > 0) {
    using namespace dvinc1;
    if (!(r.strs("CSNM", CSNAM, ncs, 12) && r.ints("CNIN", CSNIND, ncs))) return peret(me);
    // Derives CSSTNP, the start of each coefficient's sets in CSSTN, and bounds the total by the
    // list's capacity before the list itself is read.
    if (!starts(me, "CNIN", CSNIND, CSSTNP, ncs, DCSSTN, errmes)) return;
    if (!(r.ints("CSTN", CSSTN, NCSSTN) && r.strs("CSOW", CSTP, ncs, 1))) return peret(me);
    if (!known_sets(me, "CSTN", CSSTN, NCSSTN, errmes)) return;
    // CSTP serves here as a buffer for the CSOW letters. They must be turned into the 0 or 1 of
    // CSOW before the next group of reads, which fills CSTP with its own header.
    for (std::int32_t i = 1; i <= ncs; ++i) {
      if (CSTP(i) == "y") CSOW(i) = 1;
      else if (CSTP(i) == "n") CSOW(i) = 0;
      else return raise_internal(me, "E-Unexpected CSOW", errmes);
    }
    // The order matters near the end of this chain: TPCR sets TPCSVR, which is the length of the
    // CSRT read that follows. The table it fills was allocated in kgrxt0, so that routine has to
    // run first.
    if (!(r.strs("CSSM", CSSMCH, ncs, 1) && r.strs("CSTP", CSTP, ncs, 1) &&
          r.strs("CSAS", CSAS, ncs, 1) && r.strs("CSNU", CSNUD, ncs, 1) &&
          r.ints("CSMD", CSMPDM, ncs) && r.ints("CSMC", CSMPCD, ncs) &&
          r.strs("CSIU", CSIUFM, ncs, 1) && r.ints("CSDI", CSDIF, ncs) &&
          r.strs("CSLB", CSLB, ncs, 80) && r.ints("CSRP", CSVRP, ncs) &&
          r.one("TPCR", TPCSVR) && r.strs("CSRT", CSVRST, TPCSVR, 1) && r.one("NUCS", nucs) &&
          r.strs("CSPI", CSRAVERAZ, ncs, 1) && r.strs("CSMT", CSMPTP, ncs, 2)))
      return peret(me);
  }
  const std::int32_t nst = NUMST;
  if (nst > 0) {
    if (!(r.strs("STNM", STNM, nst, 12) && r.ints("SZUB", SZUB, nst) && r.ints("ELAD", ELAD, nst) &&
          r.strs("STLB", STLB, nst, 80) && r.strs("STEH", STELHD, nst, 4) &&
          r.ints("STEF", STELFN, nst) && r.strs("ELST", STELST, nst, 1) &&
          r.strs("STTP", STTP, nst, 1) && r.ints("STIS", STISCN, nst) &&
          r.ints("STIE", STIECN, nst) && r.ints("STSI", STISIN, nst) &&
          r.ints("STEI", STIEIN, nst) && r.strs("STTM", STISTM, nst, 6) &&
          r.strs("STPS", STRAVERAZ, nst, 1)))
      return peret(me);
    // Needs STELST, ELAD and SZUB, all filled by the reads just above. It is given this routine's
    // name for its report, so no peret follows.
    if (!ovtables::fixed_elements_fit(nst, STELST, ELAD, SZUB, xtun, me, errmes)) return;
  }
  // Entries past the file's own sets are reserved for extra sets and get a definite mark. With 10
  // sets and MMNST 81, entries 11 to 81 become "?".
  for (std::int32_t i = std::max(nst, 0) + 1; i <= MMNST; ++i) STRAVERAZ(i) = "?";
  kgbas1::kgrdsetexpinfo(nst, xtun, errmes);
  // Debug option 211: set-expression stacks start with two entries each.
  if (!failed(errmes)) kgbas1::kgasetexpstack(kgdebg::DEBG(211) != 0 ? 1 : 0, errmes);
  if (failed(errmes)) return peret(me);
  const std::int32_t nss = NUMSS;
  if (!(r.ints("SSLS", SSLTSN, nss) && r.ints("SSBS", SSBGSN, nss) && r.ints("SSEF", SSENFN, nss) &&
        r.strs("SSEH", SSENHD, nss, 4) && r.strs("SSPS", SSRAVERAZ, nss, 1)))
    return peret(me);
  // The spare subset entries also get a blank header and file number 0, so none of these three
  // fields is left unset.
  for (std::int32_t i = std::max(nss, 0) + 1; i <= MMNSS; ++i) {
    SSRAVERAZ(i) = "?";
    SSENHD(i) = "    ";
    SSENFN(i) = 0;
  }
  const std::int32_t nfl = NUMFL;
  if (nfl > 0) {
    if (!r.strs("FLSM", FLSTAT, nfl, 1)) return peret(me);
    // FLSTAT holds the FLSM letters for the moment. The flags are taken from it before the FLST
    // read below overwrites it; any letter other than "y" gives 0.
    for (std::int32_t i = 1; i <= nfl; ++i) FLSM(i) = FLSTAT(i) == "y" ? 1 : 0;
    if (!(r.strs("FLTP", FLTYP, nfl, 3) && r.strs("FLST", FLSTAT, nfl, 1) &&
          r.strs("FLFM", FLFM, nfl, 1) && r.strs("FLLN", FLLNAM, nfl, 20) &&
          r.strs("FLAN", FLANAM, nfl, 40) && r.strs("FLTO", FLTOO, nfl, 3) &&
          r.strs("FLSP", FLSPSP, nfl, 1)))
      return peret(me);
  }
  // There is one entry more than there are files, so this header is read even when the model has
  // none.
  if (!r.strs("FLUS", FLUDST, static_cast<std::int64_t>(nfl) + 1, 1)) return peret(me);
  const std::int32_t nrd = dvinc1::NUMRD;
  if (nrd > 0) {
    using namespace dvinc1;
    // RDAG has one row for each READ and seven columns, the largest number of arguments that
    // starts accepts.
    if (!(r.ints("RDFN", RDFLN, nrd) && r.ints2("RDAG", RDARG, nrd, 7) &&
          r.strs("RDIN", RDINIT, nrd, 1) && r.strs("RDHD", RDHD, nrd, 4) &&
          r.strs("RDLN", RDLNM, nrd, 70)))
      return peret(me);
  }
  // The coefficient a READ fills is the first entry of its statement's coefficient list.
  std::int64_t p = 1;
  // Here j counts the READ statements and p is the start of statement i's list in CSRIG. With list
  // lengths 2, 3, 1 the third statement starts at 6. Each range is checked before the tables are
  // indexed.
  std::int32_t j = 0;
  for (std::int32_t i = 1; i <= nig; ++i) {
    if (IGTP(i) == "rd") {
      ++j;
      if (j > dvinc1::RDCSN.size() || NCSRIG(i) < 1 || p > CSRIG.size())
        return raise_internal(me, "E-Unexpected READ statement list", errmes);
      dvinc1::RDCSN(j) = CSRIG(p);
    }
    // Must advance for every statement, not just READs, or the later starts would be wrong.
    p += NCSRIG(i);
  }
  if (NUMTR >= 1) {
    if (!(r.ints("TRF1", TRFLN1, NUMTR) && r.ints("TRF2", TRFLN2, NUMTR) &&
          r.strs("TRHD", TRHD, NUMTR, 4) && r.strs("TRIH", TRIFHEADEREXISTS, NUMTR, 1)))
      return peret(me);
  }
  if (NUMWR >= 1) {
    if (!(r.ints("WRFN", WRFLN, NUMWR) && r.strs("WRHD", WRHD, NUMWR, 4) &&
          r.strs("WRVL", WRVLTP, NUMWR, 1)))
      return peret(me);
  }
}

// Loads the set mappings. It must run after kgrxt1, because the loop below looks up statement
// types, table numbers and bracket marks that kgrxt1 read.
void kgrxmf(std::int32_t xtun, std::string& errmes) {
  constexpr std::string_view me = "KGRXMF";
  using namespace klkgcom1;
  EchoOff echo(errmes);
  Reader r(xtun, errmes);
  std::int32_t nomf = 0;
  if (!r.one("NOMF", nomf)) return peret(me);
  if (nomf < 0) return raise_internal(me, "E-Unexpected NOMF", errmes);
  // Each mapping has integer entries in MFDM and MFCD, hence 4 bytes apiece as the bound.
  if (!file_holds(me, xtun, nomf, 4, errmes)) return;
  NUMMF = nomf;
  kgallmf("p", at_least_1(nomf), errmes);
  if (failed(errmes)) return peret(me);
  if (nomf > 0) {
    if (!(r.ints("MFDM", MFDOMAIN, nomf) && r.ints("MFCD", MFCODOMAIN, nomf) &&
          r.strs("MFGT", MFNEEDEDFORKGORDV, nomf, 1)))
      return peret(me);
    // Carries the mark of each "mf" statement over to its mapping. IGTBN gives the mapping number,
    // which is checked against nomf before it is used as an index.
    for (std::int32_t i = 1; i <= dvinc5::NUMIG; ++i) {
      if (dvinc5::IGTP(i) != "mf") continue;
      const std::int32_t k = dvinc5::IGTBN(i);
      if (k < 1 || k > nomf) return raise_internal(me, "E-Unexpected IGTN of a mapping", errmes);
      MFRAVERAZ(k) = dvinc5::IGRAVERAZ(i);
    }
  }
  std::string cits;
  if (!r.text("CITS", cits, 1)) return peret(me);
  HAVECONVERTEDIINSTOSUMS = cits == "y";
  // The store of mapping values starts with a single entry, whatever the number of mappings.
  kgallmfval("p", 1, errmes);
  if (failed(errmes)) peret(me);
}

// Loads the variable and equation tables, then the complementarity tables. The counts come from
// the module variables set by kgraxs, while ncsmvc, the length of the CSMV list, is passed in by
// the caller.
void kgrxt2(std::int32_t xtun, std::string_view /*caller*/, bool hasvars, std::int32_t pgdsim,
            std::int32_t ncsmvc, std::string& errmes) {
  constexpr std::string_view me = "KGRXT2";
  using namespace dvinc1;
  EchoOff echo(errmes);
  Reader r(xtun, errmes);
  if (hasvars && NUMVC > 0) {
    const std::int32_t n = NUMVC;
    if (!(r.strs("VCNM", VCNAM, n, 15) && r.strs("VCST", VCSTAT, n, 1) && r.ints("VNIN", VCNIND, n)))
      return peret(me);
    // Sets VCSTNP and refuses argument counts that would run past DVCSTN, before the VSTN list is
    // read.
    if (!starts(me, "VNIN", VCNIND, VCSTNP, n, DVCSTN, errmes)) return;
    if (!(r.ints("VSTN", VCSTN, NVCSTN) && r.strs("VCPG", VCPGCH, n, 1) &&
          r.strs("VCLB", VCLB, n, 80) && r.ints("NCSV", NCSMVC, n) &&
          r.ints("CSMV", CSMVC, ncsmvc) && r.ints("VCLV", VCLEV, n) &&
          r.strs("VCLC", VCLEVC, n, 16) && r.strs("VCTP", VCTP, n, 1)))
      return peret(me);
    if (!known_sets(me, "VSTN", VCSTN, NVCSTN, errmes)) return;
    // The types of condensed and backsolved variables are read for a simulation only; otherwise
    // CVCTP and BVCTP are not filled here.
    if (pgdsim != 0 && !(r.strs("CVTP", CVCTP, NUMCVC, 1) && r.strs("BVTP", BVCTP, NUMBVC, 1)))
      return peret(me);
  }
  if (hasvars && NUMEQ > 0) {
    const std::int32_t n = NUMEQ;
    if (!(r.strs("EQNM", EQNAM, n, 20) && r.strs("EQLB", EQLB, n, 80) &&
          r.strs("EQST", EQSTAT, n, 1) && r.ints("ENIN", EQNIND, n)))
      return peret(me);
    if (!starts(me, "ENIN", EQNIND, EQSTNP, n, DEQSTN, errmes)) return;
    // EOIN has its own length, TOPEQOCCINFO, while VOIN and VOSI share TOPVCOCCINFO and so run in
    // parallel.
    if (!(r.ints("ESTN", EQSTN, NEQSTN) && r.strs("EQPG", EQPGCH, n, 1) &&
          r.ints("ENSB", EQNSUBMAT, n) && r.ints("EOIN", EQOCCINFO, TOPEQOCCINFO) &&
          r.ints("VOIN", VCOCCINFO, TOPVCOCCINFO) && r.ints("VOSI", VCOCCSINFO, TOPVCOCCINFO)))
      return peret(me);
    if (!known_sets(me, "ESTN", EQSTN, NEQSTN, errmes)) return;
  }
  // Outside the hasvars tests, so it runs for every model. CPINT has 11 integers for each
  // complementarity, with the complementarity as second index, and CPCHAR one text of 63
  // characters.
  if (!(r.ints2("CPIN", dvcomp::CPINT, 11, dvcomp::NUMCP) &&
        r.strs("CPCH", dvcomp::CPCHAR, dvcomp::NUMCP, 63)))
    return peret(me);
}
