// The pass context of the equation groups and the frame of every compiled submatrix routine.
#include "solve/compiled_submatrix.h"

#include <cmath>

#include "headerarray/sizes_skipping.h"
#include "messages/arithmetic.h"
#include "messages/lines.h"
#include "messages/status.h"
#include "messages/traceback.h"
#include "solve/described_submatrix.h"
#include "solve/lhs_assembly.h"
#include "solve/step_records.h"
#include "statements/arith_report.h"
#include "statements/statement_reports.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

// Only the first nent places of the row buffer are passed on, so leftovers of a longer earlier row
// stay out and an empty row becomes two empty spans.
void kganz2(SubmatrixPass& pass, std::int32_t& nent, std::int32_t icomp, std::int32_t rowbf,
            std::int32_t colbf, std::int32_t& subnz, std::int32_t& nshock, bool newton,
            std::string& errmes) {
  const auto n = static_cast<std::size_t>(nent);
  kganz2(pass.mco, nent, icomp, pass.ent.span().first(n), pass.icn.span().first(n), pass.minmmnz,
         pass.eqcoef, pass.eqrow, pass.eqcol, rowbf, colbf, pass.eqnz, subnz,
         dvinc1::FMRHSC != 0, dvinc5::MMNCOL, dvinc5::XSHOCK, dvinc5::XSHOC2, dvinc5::XSHOC3,
         dvinc5::LHSMAP, dvinc5::SHENV, dvinc5::MMNROW, dvinc5::CUMCOL, dvinc5::DIM1_MSTSOL,
         dvinc5::DMSTSL, dvinc5::MSTSOL, pass.kstep, pass.nmstsl, nshock, dvinc1::KZC != 0,
         false, pass.ewkun, pass.strhs, pass.nrhsrec, dvinc5::MMSBT, dvinc5::NSUBTO, newton,
         dvinc5::NEWTERR_DIM, dvinc5::NEWTERR, errmes);
}

void kgcsm2(SubmatrixPass& pass, std::int32_t eq, std::int32_t var,
            const std::array<std::int32_t, 7>& cdim, std::span<const float> coef,
            std::string& errmes) {
  const std::string& smnd = dvinc1::SMND(var);
  // An empty SMND entry goes over as a blank. The right-hand-side switch is passed as FMRHSC == 0
  // here but as FMRHSC != 0 in the kganz2 call above, so the two argument lists cannot be copied
  // from one another.
  kgcsm2("kg", pass.equations, pass.axsun, dvinc5::MMNST, dvinc5::SSZ, dvinc1::NUMVC, 0, 0,
         dvinc4::DRCMEM, 0, pass.kpass, smnd.empty() ? ' ' : smnd[0], dvinc1::ECHO1 != 0,
         dvinc1::ROWBF(eq), dvinc1::COLBF(var), true, 0, 0, 0, 0, pass.ewkun, pass.minmmnz,
         pass.eqcoef, pass.eqrow, pass.eqcol, pass.eqnz, 0, 0, cdim, coef, dvinc1::KZC != 0, false,
         false, 1, dvinc1::FMRHSC == 0, dvinc5::MMNROW, dvinc5::CUMCOL, dvinc5::DIM1_MSTSOL,
         dvinc5::DMSTSL, dvinc5::MSTSOL, pass.nmstsl, dvinc5::MMNCOL, dvinc5::SHENV,
         dvinc5::LHSMAP, dvinc5::XSHOCK, dvinc5::XSHOC2, dvinc5::XSHOC3, pass.strhs, pass.nrhsrec,
         dvinc5::MMSBT, dvinc5::NSUBTO, pass.newton, dvinc5::NEWTERR_DIM, dvinc5::NEWTERR,
         delnewti::word1, errmes);
}

// Within the limits the result is at most 1,000,000,001 in size and fits 4 bytes. Near the
// negative end of the range 1 - c would overflow, which C++ leaves undefined for signed integers,
// so such values take the other route.
std::int32_t int_one_minus(std::int32_t c) {
  constexpr std::int32_t big = 1000000000;
  if (c >= -big && c <= big) return 1 - c;
  return ovintop("-", 1, c);
}

// Both pass and id are held by reference and must outlive the object. A temporary SubmatrixId
// would be gone after the declaration.
CompiledSubmatrix::CompiledSubmatrix(SubmatrixPass& pass, const SubmatrixId& id, bool summing)
    : pass_(pass), id_(id), summing_(summing) {}

bool CompiledSubmatrix::open(std::string& errmes) {
  const std::string action = "submatrix for variable \"" + std::string(id_.varname) + "\"";
  extra_ = " in equation \"" + std::string(id_.eqname) + "\"";
  // The texts are stored before anything is checked or computed, so that a later arithmetic error
  // can be tied to this submatrix.
  aritherror::currentaction = pad(action, 120);
  aritherror::currentaction2 = pad(extra_, 120);
  aritherror::currentigno = id_.statement;
  aritherror::currentigtp = "sm";
  where_ = " calculating " + action;
  ovaprw(" before" + where_, extra_, errmes);
  if (failed(errmes)) {
    peret(id_.routine);
    return false;
  }
  const std::string& smnd = dvinc1::SMND(id_.var);
  // This return and the one for equations switched off leave computed_ false and errmes clear.
  // close() then skips the reports but still moves past the statement's records.
  if (!smnd.empty() && smnd[0] == 'n') return false;
  lhs_ = shocks_ = 0;
  if (!pass_.equations) return false;
  computed_ = true;
  if (dvinc1::ECHO1 != 0) {
    ovto1("    Submatrix for variable '%t'", id_.varname, 0, errmes);
    if (failed(errmes)) {
      peret(id_.routine);
      return false;
    }
  }
  nent_ = 0;
  ier_ = 0;
  rowbf_ = dvinc1::ROWBF(id_.eq);
  colbf_ = dvinc1::COLBF(id_.var);
  // lrw(c) is the last row that had an entry for component c. Row numbers left by an earlier
  // submatrix would look like matches, and 0 matches no row as long as rows count from 1.
  if (summing_)
    for (std::int32_t c = 1, n = dvinc1::NCP(id_.var); c <= n; ++c) pass_.lrw(c) = 0;
  return true;
}

// The zero test looks at each term, not at the sum: 2.0 and -2.0 added into one entry leave a
// stored zero.
bool CompiledSubmatrix::put(std::int32_t q, float v, bool zero_test, std::string& errmes) {
  if (zero_test && v == 0.0f && dvinc1::KZC == 0) return true;
  if (dvinc1::FMRHSC != 0 && dvinc5::SHENV(colbf_ + q, 1)[0] == 'x') return true;
  // In row 4, a first term 2.0 for q = 7 takes place 1 and sets lrw(7) = 4 and adr(7) = 1; a
  // second term 0.5 finds the match and makes ent(1) 2.5. Moving to row 5 breaks the match without
  // any clearing. A row must therefore be built in one go, since returning to its number after
  // row() would match places already handed over.
  if (summing_ && pass_.lrw(q) == p_) {
    pass_.ent(pass_.adr(q)) += v;
    return true;
  }
  // The buffer is sized for the longest row; a row that does not fit is never written past it.
  if (nent_ >= pass_.mco) {
    raise_internal(id_.routine, "E-Row buffer too small: a row of " + std::string(id_.eqname) +
                                    " has more than " + std::to_string(pass_.mco) + " entries",
                   errmes);
    return false;
  }
  ++nent_;
  pass_.ent(nent_) = v;
  pass_.icn(nent_) = q;
  if (summing_) {
    pass_.lrw(q) = p_;
    pass_.adr(q) = nent_;
  }
  return true;
}

float CompiledSubmatrix::divide(float num, float den, std::int32_t divno,
                                std::initializer_list<ActiveIndex> active) {
  if (den != 0.0f) return num / den;
  // Only the first zero divisor is described; a nonzero ier_ protects its record from later ones.
  // The routine goes on with the value 1, and close() turns ier_ into the error report.
  if (ier_ == 0) {
    aritherror::numactiveind = static_cast<std::int32_t>(active.size());
    std::size_t k = 0;
    for (const ActiveIndex& a : active) {
      if (k >= aritherror::errorindname.size()) break;
      aritherror::errorindname[k] = pad(a.name, 12);
      aritherror::errorindval[k] = a.value;
      aritherror::errorindsetno[k] = a.set;
      ++k;
    }
    aritherror::errordivno = divno;
    aritherror::errorrval1 = num;
    aritherror::errorrval2 = den;
    ier_ = 2;
  }
  return 1.0f;
}

bool CompiledSubmatrix::log_guard(float a, float& ln_a, std::int32_t logno,
                                  std::initializer_list<ActiveIndex> active, std::string& errmes) {
  if (a <= 0.0f) return fail_log(a, logno, active, errmes);
  ln_a = std::log(a);
  return true;
}

bool CompiledSubmatrix::log_guard_double(float a, float& ln_a, std::int32_t logno,
                                         std::initializer_list<ActiveIndex> active, std::string& errmes) {
  if (a <= 0.0f) return fail_log(a, logno, active, errmes);
  // The double-precision result can differ from the single-precision one in the last digit, so
  // swapping the two guards may change stored coefficients.
  ln_a = static_cast<float>(std::log(static_cast<double>(a)));
  return true;
}

// A logarithm of zero or below is reported at once, whatever an earlier zero divisor recorded.
bool CompiledSubmatrix::fail_log(float a, std::int32_t logno, std::initializer_list<ActiveIndex> active,
                                 std::string& errmes) {
  aritherror::numactiveind = static_cast<std::int32_t>(active.size());
  std::size_t k = 0;
  for (const ActiveIndex& x : active) {
    if (k >= aritherror::errorindname.size()) break;
    aritherror::errorindname[k] = pad(x.name, 12);
    aritherror::errorindval[k] = x.value;
    aritherror::errorindsetno[k] = x.set;
    ++k;
  }
  aritherror::errorlogeno = logno;
  aritherror::errorrval1 = a;
  // Replaces a 2 left pending by divide(). The report is made here because a failed routine does
  // not get as far as the one in close().
  ier_ = 32;
  kgier(ier_, pass_.axsun, errmes);
  peret(id_.routine);
  return false;
}

bool CompiledSubmatrix::row(std::string& errmes) {
  // The Newton switch is off for compiled rows; pass.newton goes only to kgcsm2. lhs_ and shocks_
  // carry on from row to row for the counts in close(), while nent_ returns to 0 so that the next
  // row starts at place 1.
  kganz2(pass_, nent_, p_, rowbf_, colbf_, lhs_, shocks_, false, errmes);
  if (failed(errmes)) {
    peret(id_.routine);
    return false;
  }
  return true;
}

void CompiledSubmatrix::close(std::string& errmes) {
  if (failed(errmes)) return;
  if (computed_) {
    // A pending arithmetic error comes before the counts and the floating-point check, and ends
    // the routine before the file is moved on.
    if (ier_ != 0) {
      kgier(ier_, pass_.axsun, errmes);
      return peret(id_.routine);
    }
    if (dvinc1::ECHO1 != 0) {
      if (dvinc1::FMRHSC == 0) {
        klecnz(lhs_, errmes);
      } else {
        kgenz2(lhs_, shocks_, errmes);
      }
      if (failed(errmes)) return peret(id_.routine);
    }
    ovaprw2(1, pass_.axsun, 0, 0, " while" + where_, extra_, errmes);
    if (failed(errmes)) return peret(id_.routine);
  }
  // Runs for skipped submatrices too. Without it the next routine reading the Auxiliary Statement
  // file would start at this statement's records.
  skarb(pass_.axsun, 1, "    ", ovbas1::tfilpb, errmes);
  if (failed(errmes)) return peret(id_.routine);
}
