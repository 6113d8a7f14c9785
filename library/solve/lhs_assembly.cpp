// Adding the rows of a submatrix to the left-hand-side store.
#include "solve/lhs_assembly.h"

#include "manual/manref.h"
#include "messages/messages.h"
#include "messages/reports.h"
#include "messages/status.h"
#include "platform/fileio.h"
#include "solve/e2k_records.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

namespace {

// Turns the entries of one equation component into matrix triplets or right-hand-side sums. kganz2
// appends behind the running count eqnz; past the store's room an entry goes to the E2K file or is
// merely counted. With fmrhsc set, the column's status picks the path: 'n' leads to the matrix,
// 's' multiplies the entry into the shock sums. The totals are written back only at the end, so an
// early return leaves eqnz, subnz, nshock, nrhsrec and nent unchanged. kgnztl words the error for
// a count beyond a 4-byte integer.
constexpr std::int64_t max_int32 = 2147483647;

// The count line reports into its own string, so trouble in printing it cannot replace the write
// error that ovwerr puts in errmes. eqnz0 is the count on entry to kganz2, hence the hedge in the
// text.
void write_failed(std::int32_t unit, int iostat, const std::string& iomsg, std::int32_t eqnz0,
                  std::string& errmes) {
  std::string e;
  ovto1("At write error, TOTNZ=%i (may not be quite up-to-date)", " ", eqnz0, e);
  ovwerr(unit, iostat, iomsg, errmes);
  peretm("KGANZ2", errmes);
}

}  // namespace

// The limit is fetched as text and converted, since it is quoted in the message. Trouble with the
// explanatory lines stays in e; errmes comes back set on each path, so the caller must return
// after the call.
void kgnztl(std::string_view descstring, std::string& errmes) {
  constexpr std::string_view me = "KGNZTL";
  std::string text(10, ' ');
  std::int32_t len = 0;
  ovbnfc("max int", text, len, errmes);
  if (failed(errmes)) return peret(me);
  bool isint = false;
  std::int32_t big = 0;
  std::string e;
  ovctip(trim(text), isint, big, e);
  if (!isint || failed(e)) return raise_internal(me, "E-Expect integer from max int call", errmes);
  std::string_view phrase;
  if (descstring == "eq") {
    phrase = "in the Equations Matrix";
  } else if (descstring == "lhs") {
    phrase = "on the LHS";
  } else {
    return raise_internal(me, "E-Unexpected DescString:  " + std::string(descstring), errmes);
  }
  ovto2(R"(\n \%\% It seems that there are more than %i nonzeros %t.)",
        R"(\n   At present ORVANTA does not allow this.)", phrase, " ", big, 0, e);
  ovmanref::manreftt("ovd9.4.1.1", "See section 4.1.1 of OVD-9.", e);
  raise_error(me, "E-MMNZ too large", errmes);
}

void kganz2(std::int32_t /*mco*/, std::int32_t& nent, std::int32_t icomp,
            std::span<const float> ent, std::span<const std::int32_t> icn, std::int32_t minmmnz,
            OvArray<float, 1>& eqcoef, OvArray<std::int32_t, 1>& eqrow,
            OvArray<std::int32_t, 1>& eqcol, std::int32_t rowbf, std::int32_t colbf,
            std::int32_t& eqnz, std::int32_t& subnz, bool fmrhsc, std::int32_t /*mmncol*/,
            const TableArray<float>& xshock, const TableArray<float>& xshoc2,
            const TableArray<float>& xshoc3, const TableArray<std::int32_t>& lhsmap,
            const TableArray<std::string, 2>& shenv, std::int32_t /*mmnrow*/,
            TableArray<float, 2>& cumcol, std::int32_t /*dim1_mstsol*/, std::int32_t /*dmstsl*/,
            TableArray<float, 3>& mstsol, std::int32_t kstep, std::int32_t nmstsl,
            std::int32_t& nshock, bool kzc, bool ndewk, std::int32_t ewkunit, bool strhs,
            std::int32_t& nrhsrec, std::int32_t /*mmsbt*/, std::int32_t nsubto, bool newton,
            std::int32_t /*newterr_dim*/, TableArray<float>& newterr, std::string& errmes) {
  constexpr std::string_view me = "KGANZ2";
  if (strhs && ndewk) return raise_internal(me, "E-STRHS/NDEWK problem", errmes);
  const std::int32_t n = nent;
  const std::int32_t row = rowbf + icomp;
  // Only a list of exactly one entry sets the error term of its row; an empty or longer list
  // leaves newterr alone.
  if (newton && n == 1) newterr(row) = ent[0];
  // Counts are kept apart and stored only when the whole list went through.
  std::int64_t count = eqnz;
  std::int32_t shocks = 0, records = 0;
  std::string iomsg;
  const bool spill = e2wk[1] != 0;
  // The multi-step right-hand sides are formed only while pass 1 builds the shared matrix.
  const bool calc2 = kstep == 1 && nmstsl >= 2;
  const bool calc3 = kstep == 1 && nmstsl >= 3;
  if (fmrhsc) {
    for (std::int32_t k = 0; k < n; ++k) {
      const float v = ent[static_cast<std::size_t>(k)];
      // Zeros are dropped here unless kzc asks to keep them in the matrix.
      if (v == 0.0f && !kzc) continue;
      const std::int32_t c = colbf + icn[static_cast<std::size_t>(k)];
      const char st = shenv(c, 1)[0];
      if (st == 'n') {
        // The count is held in 64 bits, so stepping past 2147483647 is noticed instead of
        // wrapping, and the cast to a 4-byte position below cannot lose anything.
        if (++count > max_int32) {
          kgnztl("lhs", errmes);
          return peret(me);
        }
        if (ndewk) return raise_internal(me, "E-Expect NDEWK false", errmes);
        const auto at = static_cast<std::int32_t>(count);
        // With room for 100 and a count of 98 on entry, the next two entries fill places 99 and
        // 100; the third is number 101 and is spilled or just counted. Counting goes on either
        // way, so eqnz tells how much room was really needed.
        if (at <= minmmnz) {
          eqcoef(at) = v;
          eqrow(at) = row;
          eqcol(at) = lhsmap(c);
        } else if (spill) {
          const int ios = write_e2k_record(e2wk[0], v, row, lhsmap(c), iomsg);
          if (ios != 0) return write_failed(e2wk[0], ios, iomsg, eqnz, errmes);
        }
      } else if (st == 's' && v != 0.0f) {
        // A zero kept by kzc matters to the matrix pattern only, so it is neither counted as a
        // shock nor added. A column whose status is neither 'n' nor 's' contributes nothing.
        ++shocks;
        cumcol(row, 1) += v * xshock(c);
        if (calc2) mstsol(row, 1, 2) += v * xshoc2(c);
        if (calc3) mstsol(row, 1, 3) += v * xshoc3(c);
        // Subtotal j reads status plane j+1 and adds to column j+1, column 1 being the whole
        // shock. Planes are looked at only for columns that are shocked in the whole.
        for (std::int32_t j = 1; j <= nsubto; ++j) {
          if (shenv(c, j + 1)[0] != 's') continue;
          cumcol(row, j + 1) += v * xshock(c);
          if (calc2) mstsol(row, j + 1, 2) += v * xshoc2(c);
          if (calc3) mstsol(row, j + 1, 3) += v * xshoc3(c);
        }
        // The record carries the global column c, not lhsmap(c), because a shocked column is not
        // placed in the matrix on this path.
        if (strhs) {
          const int ios = write_e2k_record(ewkunit, v, row, c, iomsg);
          if (ios != 0) return write_failed(ewkunit, ios, iomsg, eqnz, errmes);
          ++records;
        }
      }
    }
  } else {
    if (ndewk) return raise_internal(me, "E-Expect NDEWK false", errmes);
    for (std::int32_t k = 0; k < n; ++k) {
      const float v = ent[static_cast<std::size_t>(k)];
      if (v == 0.0f && !kzc) continue;
      const std::int32_t c = colbf + icn[static_cast<std::size_t>(k)];
      if (++count > max_int32) {
        kgnztl("eq", errmes);
        return peret(me);
      }
      const auto at = static_cast<std::int32_t>(count);
      if (at <= minmmnz) {
        eqcoef(at) = v;
        eqrow(at) = row;
        eqcol(at) = c;
      } else if (spill) {
        const int ios = write_e2k_record(e2wk[0], v, row, c, iomsg);
        if (ios != 0) return write_failed(e2wk[0], ios, iomsg, eqnz, errmes);
      }
      // Here the shocked entry has already gone to the matrix as well; the record is an additional
      // copy of it.
      if (strhs && v != 0.0f && shenv(c, 1)[0] == 's') {
        const int ios = write_e2k_record(ewkunit, v, row, c, iomsg);
        if (ios != 0) return write_failed(ewkunit, ios, iomsg, eqnz, errmes);
        ++records;
      }
    }
  }
  // The growth is taken before eqnz is overwritten; swapping these two lines would add zero to
  // subnz.
  subnz += static_cast<std::int32_t>(count - eqnz);
  eqnz = static_cast<std::int32_t>(count);
  nshock += shocks;
  nrhsrec += records;
  // The list is used up, so the caller can start filling it again from the first place.
  nent = 0;
}
