// Start-up settings of the model tables.
#include "tables/startup_settings.h"

#include "messages/messages.h"
#include "messages/status.h"
#include "tables/coefficient_tables.h"
#include "tables/pool_positions.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/sizes.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/numbers.h"

// Puts model tables into their starting state, lists what the run can do and checks that the
// condensed system fits its arrays. kgpreq leads the size check: kgobsz comes first, then the rows
// of each equation go into NEQ, then kgrcbf works out offsets and totals, and last the totals are
// compared with MMNROW and MMNCOL. kgrcbf adds up NCP and NEQ, so both must be filled before it
// runs. kgiafs runs up to MMNFL, so the file tables must already be allocated to that size.
void kgiafs(std::string& /*errmes*/) {
  for (std::int32_t i = 1; i <= dvinc5::MMNFL; ++i) {
    for (std::int32_t v = 1; v <= 9; ++v) dvinc5::AFS(i, v) = "n";
    dvinc5::FLTEMPCOPY(i) = "n";
  }
}

void kgmels(std::string& /*errmes*/) {
  // Entries marked "u" keep their mark; the others are set to "k".
  for (std::int32_t i = 1; i <= dvinc5::NUMST; ++i)
    if (dvinc5::STELST(i) != "u") dvinc5::STELST(i) = "k";
}

void klcdpd(std::int32_t eqcount, std::int32_t eqfile_neq, std::int32_t numeq, std::int32_t nds,
            std::int32_t nwr, std::int32_t nas, std::int32_t numtr, bool eqflag, bool pgdsim,
            bool stop, std::string& errmes) {
  constexpr std::string_view me = "KLCDPD";
  bool any = false;
  // Prints one line, notes in any that something was listed, and returns false when the printing
  // failed so that the caller can stop.
  auto line = [&](const std::string& text) {
    ovto(text, errmes);
    any = true;
    return !failed(errmes);
  };
  auto count = [](std::int32_t n) {
    std::string t;
    std::int32_t l = 0;
    std::string e;
    ovpitc(n, t, l, e);
    return t.substr(0, static_cast<std::size_t>(l));
  };
  if (eqcount >= 1) {
    if (!eqflag) return raise_internal(me, "E-SKPSMD problem", errmes);
    if (!line(std::string("     o can create the Equations file") +
              (numeq != eqfile_neq ? " (for the condensed system)" : "")))
      return peret(me);
  }
  if (nds > 0 && !line("     o can produce " + count(nds) + " DISPLAYs")) return peret(me);
  if (nwr > 0 && !line("     o can carry out " + count(nwr) + " WRITEs")) return peret(me);
  if (nas > 0 && !line("     o can check " + count(nas) + " ASSERTIONs")) return peret(me);
  if (numtr > 0) {
    if (!line("     o can carry out " + count(numtr) + " TRANSFERs")) return peret(me);
    // Transfers alone are enough for a run, so without pgdsim the list ends here. The test for
    // nothing to do is reached only with neither transfers nor a simulation.
    if (!pgdsim) return;
  }
  if (numtr == 0 && !pgdsim) {
    if (!any) {
      if (!line("     o can carry out no actions (as yet)")) return peret(me);
      // Without stop, the line just printed is the only effect and the routine returns normally.
      if (stop) {
        std::string e;
        ovto(R"(\n \%\% Stopping because are no actions to carry out.)", e);
        errmes = "E-No actions to carry out";
        return peretm(me, errmes);
      }
    }
    return;
  }
  if (!line("     o can carry out multi-step simulations")) peret(me);
}

void kgbpre(std::string& /*errmes*/) {
  kgtpri_rcmem_used() = kgtpri_icmem_used() = 0;
  kgtpsi_ssmp_used() = 0;
  for (std::int32_t i = 1; i <= dvinc1::NUMCS; ++i)
    dvinc1::CSWKST(i) = dvinc1::CSSMCH(i) == "y" ? 0 : -1;
  for (std::int32_t i = 1; i <= dvinc1::NUMCS; ++i) {
    const std::int32_t n = dvinc1::CSNIND(i);
    // Positions up to the rank get -1 and those past it get 1, so rank 2 gives -1, -1, 1, 1, 1, 1,
    // 1.
    for (std::int32_t j = 1; j <= 7; ++j) dvinc1::CSDIM(i, j) = j <= n ? -1 : 1;
  }
  for (std::int32_t s = 1; s <= dvinc5::NUMSS; ++s) dvinc5::SSMPST(s) = 0;
}

void kgpreq(std::string& errmes) {
  constexpr std::string_view me = "KGPREQ";
  using namespace dvinc1;
  kgobsz(NUMVC, errmes);
  if (failed(errmes)) return peret(me);
  // Rows of the equations, worked out as the components of the variables.
  std::int64_t p = 1;
  for (std::int32_t q = 1; q <= NUMEQ; ++q) {
    const std::int32_t n = EQNIND(q);
    if (EQPGCH(q) == "y") {
      std::int64_t prod = 1;
      bool zero = false;
      for (std::int32_t k = 0; k < n; ++k) {
        const std::int32_t s = dvinc5::SSZ(EQSTN(p + k));
        zero = zero || s == 0;
        // The cap at one past the largest integer keeps the next product within 64 bits. Sizes
        // 100000, 100000 and 0 still end as 0 rows without an error.
        prod = std::min<std::int64_t>(prod * s, static_cast<std::int64_t>(INT32_MAX) + 1);
      }
      if (zero) prod = 0;
      if (prod > INT32_MAX) return ovtables::too_large(me, "Equation " + EQNAM(q), errmes);
      NEQ(q) = static_cast<std::int32_t>(prod);
    } else if (EQPGCH(q) == "n") {
      // With NEQ at 0 the equation adds nothing to the row count in kgrcbf.
      NEQ(q) = 0;
    } else {
      return raise_internal(me, "E-Unexpected OBINCH", errmes);
    }
    // The argument lists lie end to end in EQSTN, so p must move on by the rank for equations
    // marked "n" as well, or the later ones would read the wrong sets.
    p += n;
  }
  kgrcbf(errmes);
  if (failed(errmes)) return peret(me);
  std::string e;
  bool small = false;
  // A shortage is only noted here, so both parameters are reported before the error is set.
  auto check = [&](std::int32_t total, std::int32_t cap, std::string_view name) {
    if (cap >= total) return;
    small = true;
    ovto2(R"(\n (Parameter problem with '%t'.))", R"(\n (Current value is %i but should be at least %i.)\n)",
          name, "", cap, total, e);
  };
  check(TOTROW, dvinc5::MMNROW, "MMNROW");
  check(TOTCOL, dvinc5::MMNCOL, "MMNCOL");
  if (small) {
    ovto1(R"(\n \%\% At least one of the parameters MMNROW,MMNCOL %s)", "has a value which is too small.", 0, e);
    errmes = "E-At least one of MMNROW,MMNCOL is too small";
    peretm(me, errmes);
  }
}

void kgrcbf(std::string& errmes) {
  constexpr std::string_view me = "KGRCBF";
  using namespace dvinc1;
  if (NUMVC == 1 && VCSTAT(1) != "c") return raise_internal(me, "E-No vectors in condensed system", errmes);
  if (NUMEQ == 1 && EQSTAT(1) != "c") return raise_internal(me, "E-No equations in condensed system", errmes);
  // Sums in 64 bits: a count of columns or rows beyond the largest integer is refused.
  std::int64_t c = 0;
  for (std::int32_t v = 1; v <= NUMVC; ++v) {
    // COLBF is the number of condensed columns before variable v. Variables of another status get
    // the running count but add nothing: with NCP 5, 7 and 4 and only the second not "c", the
    // offsets are 0, 5 and 5 and TOTCOL is 9.
    COLBF(v) = static_cast<std::int32_t>(c);
    if (VCSTAT(v) == "c") c += NCP(v);
    // Testing after each addition means that the next offset is cast only from a count that fits.
    if (c > INT32_MAX) return ovtables::too_large(me, "the columns of the condensed system", errmes);
  }
  std::int64_t r = 0;
  for (std::int32_t q = 1; q <= NUMEQ; ++q) {
    ROWBF(q) = static_cast<std::int32_t>(r);
    if (EQSTAT(q) == "c") r += NEQ(q);
    if (r > INT32_MAX) return ovtables::too_large(me, "the rows of the condensed system", errmes);
  }
  // Both totals are stored after the two loops have passed, so a refusal leaves the earlier totals
  // in place.
  TOTCOL = static_cast<std::int32_t>(c);
  TOTROW = static_cast<std::int32_t>(r);
}
