// The timing comparison of six factorisations of a step's LHS: MA48 and MA28 on the LHS and on its
// transpose, and MA48 with full Markowitz search on both. The LHS is kept on a scratch file between
// the alternatives, since each factorisation overwrites the store.
#include "solve/lu_alternatives.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "messages/arithmetic.h"
#include "messages/clock.h"
#include "messages/endrun.h"
#include "messages/formatter.h"
#include "messages/lines.h"
#include "messages/messages.h"
#include "messages/record_io.h"
#include "messages/reports.h"
#include "messages/status.h"
#include "messages/traceback.h"
#include "platform/fileio.h"
#include "solve/column_order.h"
#include "solve/analyse_call.h"
#include "solve/debug_modes.h"
#include "solve/factor_reports.h"
#include "solve/lhs_store.h"
#include "solve/step_factorise.h"
#include "solve/step_records.h"
#include "sparse/ma28.h"
#include "sparse/ma28_records.h"
#include "sparse/ma30_factor.h"
#include "sparse/ma48_analyse.h"
#include "sparse/mc20.h"
#include "sparse/mc23.h"
#include "sparse/scaling.h"
#include "tables/memory_estimates.h"
#include "tables/memory_workfiles.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "utilities/closing.h"
#include "utilities/unit_table.h"

namespace {

constexpr std::string_view me = "KGSIM";

// The flags choose the routine, whether rows and columns are swapped first, and the pivot search.
// The markowitz flag is looked at only when ma48 is true.
struct Alternative {
  const char* heading;  // "%t": the heading's second part, or none
  const char* heading2;
  bool ma48, transpose, markowitz;
};
// Order matters in two ways. Entry 0 runs on the store as it stands, with no swap or sort, so it
// must be an untransposed one; and the closing summary picks its results by position, so a moved
// or added entry needs its summary line changed too.
const std::array<Alternative, 6> alternatives{{
    {R"(\n ---> LU decomposing LHS using MA48\n)", nullptr, true, false, false},
    {R"(\n ---> LU decomposing transpose of LHS using MA48\n)", nullptr, true, true, false},
    {R"(\n ---> LU decomposing LHS using MA28\n)", nullptr, false, false, false},
    {R"(\n ---> LU decomposing transpose of LHS using MA28\n)", nullptr, false, true, false},
    {R"(\n ---> LU decomposing LHS using MA48 and Markowitz pivots\n)", nullptr, true, false, true},
    {R"(\n ---> LU decomposing transpose of LHS using MA48 %t\n)", "and Markowitz pivots", true, true, true},
}};

// What one alternative took: CPU seconds and the smallest sizes (MA48: MMNZ = MMNZ1 and MMNZ2;
// MA28: MMNZ1 = MMNZ2 and MMNZ).
struct Result {
  float cpu = 0.0f;
  std::int32_t size1 = 0, size2 = 0;
};

// Writes the words as one record, low byte first whatever the machine's own order: 0x01020304 goes
// out as 04 03 02 01. read_words puts them together the same way.
bool write_words(std::int32_t unit, const std::vector<std::uint32_t>& w, std::string& errmes) {
  std::vector<std::uint8_t> b(4 * w.size());
  for (std::size_t k = 0; k < w.size(); ++k)
    for (int j = 0; j < 4; ++j) b[4 * k + static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(w[k] >> (8 * j));
  return record_io::write_unit_record(unit, b, errmes);
}

// Takes the length from the record, four bytes to a word, with a remainder dropped: 10 bytes give
// 2 words. The caller therefore has to check the length it wanted.
bool read_words(std::int32_t unit, std::vector<std::uint32_t>& w, std::string& errmes) {
  std::vector<std::uint8_t> b;
  if (!record_io::read_unit_record(unit, b, errmes)) return false;
  w.assign(b.size() / 4, 0);
  for (std::size_t k = 0; k < w.size(); ++k)
    for (int j = 0; j < 4; ++j) w[k] |= static_cast<std::uint32_t>(b[4 * k + static_cast<std::size_t>(j)]) << (8 * j);
  return true;
}

// The copy of the LHS on its scratch unit. Both end a failure with the step solve's traceback
// line: the read or write found here is the step solve's own.
bool save_lhs(std::int32_t unit, std::int32_t n, std::int32_t lhsnz, std::string& errmes) {
  using namespace kgmnz;
  std::vector<std::uint32_t> v(static_cast<std::size_t>(lhsnz)), r(v.size()), c(v.size());
  for (std::int32_t k = 1; k <= lhsnz; ++k) {
    // The bit pattern is copied, not the number converted, so each alternative starts from exactly
    // the same coefficients.
    v[static_cast<std::size_t>(k - 1)] = std::bit_cast<std::uint32_t>(EQCOEF(k));
    r[static_cast<std::size_t>(k - 1)] = static_cast<std::uint32_t>(EQROW(k));
    c[static_cast<std::size_t>(k - 1)] = static_cast<std::uint32_t>(EQCOL(k));
  }
  // Four records: the counts, then values, rows and columns. load_lhs reads them in this order,
  // and the && chain stops at the first write that fails.
  if (write_words(unit, {static_cast<std::uint32_t>(lhsnz), static_cast<std::uint32_t>(n)}, errmes) &&
      write_words(unit, v, errmes) && write_words(unit, r, errmes) && write_words(unit, c, errmes))
    return true;
  peretm(me, errmes);
  return false;
}

// Rewinds first, so the same copy can be read back before every later alternative. The arrays must
// still have room for lhsnz entries, which holds as long as nothing shrinks the store in between.
bool load_lhs(std::int32_t unit, std::int32_t lhsnz, std::string& errmes) {
  using namespace kgmnz;
  ovrew(unit, errmes);
  if (failed(errmes)) {
    peret(me);
    return false;
  }
  std::vector<std::uint32_t> head, v, r, c;
  if (!read_words(unit, head, errmes) || !read_words(unit, v, errmes) || !read_words(unit, r, errmes) ||
      !read_words(unit, c, errmes)) {
    peretm(me, errmes);
    return false;
  }
  const auto nz = static_cast<std::size_t>(lhsnz);
  // The count and the three lengths are checked before the store is touched, so a mismatch leaves
  // the arrays unchanged and the loop below cannot run past a short record.
  if (head.empty() || head[0] != static_cast<std::uint32_t>(lhsnz) || v.size() != nz || r.size() != nz ||
      c.size() != nz) {
    raise_internal(me, "E-LHSTrUnit problem", errmes);
    return false;
  }
  for (std::int32_t k = 1; k <= lhsnz; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    EQCOEF(k) = std::bit_cast<float>(v[i]);
    EQROW(k) = static_cast<std::int32_t>(r[i]);
    EQCOL(k) = static_cast<std::int32_t>(c[i]);
  }
  return true;
}

// Turns a request for more room into an error, because the comparison runs with fixed array sizes.
// Any text in errmes is dropped first, so that this message stands by itself.
void refuse_growth(std::string& errmes) {
  errmes.clear();
  raise_error(me, "E-Need to redo testing since MMNZ not large enough", errmes);
}

// Works on the LHS now in the store, in two stages: kgsim5, then kgsim48b, which is handed the
// controls, info and sizes the first one was given. Either may ask for growth through growreq
// without setting errmes, so both are tested after each stage.
void factorise_ma48(std::string_view caller, std::int32_t n, std::int32_t lhsnz, std::int32_t kstepa,
                    Result& res, std::string& errmes) {
  using kgdebg::DEBG;
  std::vector<float> cntl(5), rinfo(10);
  std::vector<std::int32_t> icntl(9), info(20);
  // MA48I fills both control arrays with defaults, so the changes below must follow it or they
  // would be overwritten.
  MA48I(cntl, icntl);
  // Option 140 is tested later and so wins: with both options set, cntl[0] ends as 1.0.
  if (DEBG(207) != 0) cntl[0] = 0.5f;  // 207: switch to full-matrix processing at density 0.5
  // Counting from 1 this is ICNTL(4) of MA48, the limit on the columns searched for a pivot; zero
  // asks for the full Markowitz search. test_lu_alternatives sets word1 before each MA48 call.
  if (kgmkow::word1 != 0) icntl[3] = 0;
  // Debug option 140: full-matrix processing only once the reduced matrix is full.
  if (DEBG(140) != 0) cntl[0] = 1.0f;
  route_ma48_messages(icntl, errmes);
  if (failed(errmes)) return;  // with the traceback of the step solve
  const float u = pivot_threshold();
  cntl[1] = u;
  std::int32_t job = 1, growreq = 0, analysed = 0, nwmnz = 0, nwmnz1 = 0, irnlen = 0, nb = 0, keeplen = 0;
  std::int32_t info3 = 0, keepread = 0, retry = 0;
  float cpu0 = 0.0f, cpu1 = 0.0f;
  std::int32_t y0 = 0, d0 = 0, s0 = 0;
  std::string pivath = "????";
  ovcpu(cpu0, quiet_status{});
  ovielaps(y0, d0, s0, quiet_status{});
  kgsim5(1, cd9077::word2, CPUREP(), 0, n, dvinc5::MMNROW, lhsnz, job, caller, kgmemwf::NZSHM, NSUBINT(), 0,
         kgun1_pwkun(), kstepa, MMRLI(), growreq, analysed, nwmnz, nwmnz1, 0, 0, 0, cpu0, cpu1, y0, d0, s0, irnlen, nb,
         keeplen, dvinc5::DKEEP1, pivath, dvinc5::IKEEP1.span(), cntl, rinfo, icntl, info, dvinc5::IWW.span(),
         pnnz2::word1, pnnz2::word2, pnnz2::word3, info3, 0, 0, keepread, errmes);
  if (failed(errmes)) return peret(me);
  if (growreq != 0) return refuse_growth(errmes);
  // The two sizes come from different stages: this one from the info3 of kgsim5, size1 from
  // info[3] once kgsim48b has finished. An early return leaves whatever is not yet set at 0.
  res.size2 = info3;
  kgsim48b(n, lhsnz, true, false, false, cd9077::word2 != 0, u, CPUREP() != 0, calculation_type(NPASS()),
           dvinc5::IKEEP1.span(), cntl,
           icntl, dvinc5::SIMRW.span(), dvinc5::IWW.span(), info, rinfo, nwmnz, nwmnz1, growreq, retry, errmes);
  if (failed(errmes)) return;
  if (growreq != 0) return refuse_growth(errmes);
  res.size1 = info[3];
}

// The MA28 counterpart of factorise_ma48. It calls MA28AX directly and prints its own size, time
// and fill reports, and it stores the sizes in res before iflag is examined.
void factorise_ma28(std::int32_t n, std::int32_t lhsnz, Result& res, std::string& errmes) {
  using kgdebg::DEBG;
  using namespace kgmnz;
  bdma28();
  bdma30();
  bdmc19();
  bdmc23();
  // No copy of the LHS is kept: MA28 may use the whole of the arrays.
  const std::int32_t licn = std::min(MMNZ1, MMNZ2), lirn = MMNZ;
  std::int32_t iflag = 0, y = 0, d = 0, sec = 0;
  float t0 = 0.0f, t1 = 0.0f;
  ovcpu(t0, quiet_status{});
  ovielaps(y, d, sec, quiet_status{});
  ovaprw("before call to MA28A", " ", errmes);
  if (failed(errmes)) return peret(me);
  float u = pivot_threshold();
  // EQCOEF and EQCOL share the one length licn, hence the smaller of their sizes, while EQROW has
  // its own. With MMNZ1 = 500, MMNZ2 = 400 and MMNZ = 300, licn is 400 and lirn 300.
  MA28AX(n, lhsnz, EQCOEF.storage(), licn, EQROW.storage(), lirn, EQCOL.storage(), u, dvinc5::IKEEP1.span(),
         dvinc5::IWW.span(), dvinc5::SIMRW.span(), iflag, errmes);
  if (!failed(errmes)) ovaprw("during call to MA28A", " ", errmes);
  if (failed(errmes)) return peret(me);
  ovcpu(t1, quiet_status{});
  // These keep the largest need met so far: 900 stays 900 when this run needs only 700. The third
  // word copies the second because MA28 uses one length for values and columns. res below takes
  // this run's own figures instead.
  pnnz2::word1 = std::max(pnnz2::word1, ma28f.MINIRN);
  pnnz2::word2 = std::max(pnnz2::word2, ma28f.MINICN);
  pnnz2::word3 = pnnz2::word2;
  res.size1 = ma28f.MINICN;
  res.size2 = ma28f.MINIRN;
  ovtog('t', 0, "  [Min value of MMNZ1=MMNZ2 is %i and %t %i.]", R"(\x)", R"(\x)", "min value of MMNZ is", " ",
        " ", ma28f.MINICN, ma28f.MINIRN, 0.0f, 0.0f, errmes);
  if (failed(errmes)) return peret(me);
  // Debug option 8: the growth estimate.
  if (DEBG(8) > 0) ovto2r(R"( ("Growth" estimate from MA28A is %r.))", R"(\x)", " ", " ", dvinc5::SIMRW(1), 0.0f, errmes);
  if (failed(errmes)) return peret(me);
  // This time stops before the reports are printed. The figure in the final summary is taken
  // around the whole routine, so it is somewhat larger.
  if (CPUREP() != 0) {
    ovto2r(" [CPU time for MA28A is %r seconds.]", R"(\x)", " ", " ", t1 - t0, 0.0f, errmes);
    if (failed(errmes)) return peret(me);
    ovrelaps("Elapsed time for MA28A is:", " ", " ", " ", y, d, sec, errmes);
    if (failed(errmes)) return peret(me);
  }
  if (iflag != 0) {
    // With word2 nonzero, codes -7 to -3 are answered as a refused growth: -5 gives the message to
    // redo the testing, while -2 or a positive code goes on to pniflg.
    if (cd9077::word2 != 0 && iflag >= -7 && iflag <= -3) return refuse_growth(errmes);
    // MA28 has no info array, so pniflg is given one of zeros to fill its argument.
    const std::vector<std::int32_t> info(20, 0);
    pniflg("kg", "ma28a", iflag, info, calculation_type(NPASS()), MMNZ1, "MMNZ1 declared in main program",
           MMNZ, "MMNZ declared in the main program", ma28f.MINICN, ma28f.MINIRN, errmes);
    if (failed(errmes)) peret(me);
    return;
  }
  // Debug option 113: report the compressions.
  if (DEBG(113) != 0)
    ovto2(" Compressions in MA28: IRNCP = %i, ICNCP = %i.", R"(\x)", " ", " ", ma28f.IRNCP, ma28f.ICNCP, errmes);
  if (failed(errmes)) return peret(me);
  ovtog('t', 0, R"(\n (After LU decomposition by MA28A, the total number of)",
        R"(\n   nonzero entries in the left hand side matrix is %i.))", R"(\x)", " ", " ", " ", ma28g.IDISP[1], 0, 0.0f,
        0.0f, errmes);
  if (failed(errmes)) return peret(me);
}

}  // namespace

// Sets run-wide switches that the factorisations read: CPU reports on, compression off, pivot
// reuse off. Nothing in the comparison puts them back. An LHS that is already transposed is
// refused, since the comparison does its own transposing and its headings would then be wrong.
void begin_lu_alternatives(std::int32_t ludecomposetranspose, std::string& errmes) {
  ovto("Setting TestLUAlternatives true", errmes);
  if (failed(errmes)) return peret(me);
  CPUREP() = 1;
  kgdebg::DEBG(109) = 1;
  ovbas1::compressma48a = "no ";
  REUSEPIV() = 0;
  if (ludecomposetranspose != 0)
    raise_internal(me, "E-LUDecomposeTranspose must not be true when DEBG(177) is set", errmes);
}

// Expects the LHS in the first lhsnz entries of the store. It saves them, runs the six
// alternatives in table order, prints the summary and finishes through ovstop. Afterwards the
// store holds the last factorisation's leftovers, not the LHS, and use48 is 1.
void test_lu_alternatives(std::string_view caller, std::int32_t n, std::int32_t lhsnz, std::int32_t kstepa,
                          std::int32_t& use48, std::string& errmes) {
  ovtog('t', 0, R"(\n Comparing CPU times for LU decomposing LHS matrix)",
        R"(\n  and its transpose using MA48 and MA28.\n%t.)", R"(\x)",
        " Test MA48 with and without Markowitz so 6 solves in all", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  if (!failed(errmes))
    ovtog('t', 0, " [Note that are not allowing reallocations of MMNZ.",
          R"(\n  Nor are we allowing compressions inside MA50AG, \n%t\n%t)", R"(\x)",
          "    but (and this is not ideal) there may be compressions", "     inside the MA28 routines.]", " ", 0, 0,
          0.0f, 0.0f, errmes);
  if (failed(errmes)) return peret(me);
  std::int32_t unit = 0;
  std::string desc = "LHSTrUnit";
  ovuni2("new", unit, desc, errmes);
  if (failed(errmes)) return peret(me);
  {
    platform::OpenRequest rq;
    rq.status = platform::FileStatus::scratch;
    rq.form = platform::FileForm::unformatted;
    std::string iomsg;
    if (platform::unit_open(unit, rq, iomsg) != 0) return raise_internal(me, "E-LHSTrUnit not open", errmes);
  }
  // Must come before the loop, as the first factorisation already destroys the entries.
  if (!save_lhs(unit, n, lhsnz, errmes)) return;
  std::array<Result, 6> res{};
  for (std::size_t i = 0; i < alternatives.size(); ++i) {
    const Alternative& a = alternatives[i];
    if (a.heading2 != nullptr)
      ovto1(a.heading, a.heading2, 0, errmes);
    else
      ovto(a.heading, errmes);
    if (failed(errmes)) return peret(me);
    if (i > 0) {
      // The file holds the LHS as first given, so a swap never carries over: alternative 1 works
      // on the transpose, and alternative 2 gets the original back.
      if (!load_lhs(unit, lhsnz, errmes)) return;
      if (a.transpose)
        for (std::int32_t k = 1; k <= lhsnz; ++k) std::swap(kgmnz::EQROW(k), kgmnz::EQCOL(k));
      // Swapping breaks the column order. Entries (1,1), (3,1), (2,2) become (1,1), (1,3), (2,2),
      // whose columns run 1, 3, 2, so the sort has to follow the swap.
      sort_lhs_by_columns(n, lhsnz);
      if (a.transpose) {
        ovto(" [Have formed transpose of LHS matrix.]", errmes);
        if (failed(errmes)) return peret(me);
      }
    }
    // The clock starts after the reload, swap and sort, so the six times leave out that
    // preparation but include the messages printed while factorising.
    float t0 = 0.0f, t1 = 0.0f;
    ovcpu(t0, quiet_status{});
    if (a.ma48) {
      use48 = 1;
      kgmkow::word1 = a.markowitz ? 1 : 0;
      factorise_ma48(caller, n, lhsnz, kstepa, res[i], errmes);
    } else {
      use48 = 0;
      factorise_ma28(n, lhsnz, res[i], errmes);
    }
    // The routine called has already dealt with the traceback, so no line is added here. One
    // failure ends the comparison, without a summary.
    if (failed(errmes)) return;
    ovcpu(t1, quiet_status{});
    res[i].cpu = t1 - t0;
  }
  const char* ma48sizes = R"(\n  Min value of MMNZ=MMNZ1 is %i and %t %i.)";
  const char* ma28sizes = R"(\n  Min value of MMNZ1=MMNZ2 is %i and %t %i.)";
  // Prints one result and returns false on failure, so the && chain below stops at the first line
  // that cannot be written. The flag must match the table entry, because it decides which arrays
  // the two sizes are said to belong to.
  auto line = [&](std::size_t i, std::string_view s1, bool ma48) {
    ovtog('t', 0, s1, ma48 ? ma48sizes : ma28sizes, R"(\x)", "seconds",
          ma48 ? "min value of MMNZ2 is" : "min value of MMNZ is", " ", res[i].size1, res[i].size2, res[i].cpu, 0.0f,
          errmes);
    return !failed(errmes);
  };
  const bool ok = line(0, R"(\n CPU for LU decomp of LHS using MA48 was %r %t,)", true) &&
                  line(1, R"(\n CPU for LU decomp of transpose of LHS using MA48 was %r %t,)", true) &&
                  line(2, R"(\n CPU for LU decomp of LHS using MA28 was %r %t,)", false) &&
                  line(3, R"(\n CPU for LU decomp of transpose of LHS using MA28 was %r %t,)", false) &&
                  line(4, R"(\n CPU for LU decomp via MA48 and Markowitz pivots was %r %t,)", true);
  // The last result is printed apart because its text has one more %t. "MA48 and Markowitz" fills
  // that, which moves "seconds" and the size text one place along.
  if (ok)
    ovtog('t', 0, R"(\n CPU for LU decomp of transpose via %t was %r %t,)", ma48sizes, R"(\x)", "MA48 and Markowitz",
          "seconds", "min value of MMNZ2 is", res[5].size1, res[5].size2, res[5].cpu, 0.0f, errmes);
  if (failed(errmes)) return peret(me);
  clseq(unit, "delete", errmes);
  if (failed(errmes)) return peret(me);
  ovstop(errmes);
}
