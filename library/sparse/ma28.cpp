// The MA28 driver: checks, duplicates, block triangular form and the Markowitz LU (MA28AX), the
// refactorisation with a known pivot sequence (MA28BX, MA28DX), the solve (MA28C) and the
// default-setting routine of its control records.
#include "sparse/ma28.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "messages/messages.h"
#include "sparse/ma30_factor.h"
#include "sparse/ma30_refactor.h"
#include "sparse/mc20.h"
#include "sparse/mc22.h"
#include "sparse/mc23.h"
#include "sparse/mc24.h"
#include "sparse/one_based.h"
#include "sparse/unit_output.h"
#include "utilities/format_edit.h"

using sparse_out::message_line;

// The three control records are replaced whole, so results kept in them, such as IRANK, NDROP and
// THEMAX, go back to their defaults along with the settings. ma28g is left alone: its IDISP still
// describes the last factorisation.
void bdma28() {
  ma28e = Ma28eBlock{};
  ma28f = Ma28fBlock{};
  ma28h = Ma28hBlock{};
}

// On return IKEEP holds, in columns of N words: 1 the row lengths inside the diagonal blocks, 2
// and 3 the row and column orders, 4 the lengths of the L parts, 5 the lengths outside the blocks.
// With ICN_ and ma28g.IDISP these are the pattern MA28BX and MA28C work from, so none may change
// between the calls. iwork needs at least 8N words.
void MA28AX(std::int32_t N, std::int32_t NZ, std::span<float> A_, std::int32_t LICN,
            std::span<std::int32_t> IRN_, std::int32_t LIRN, std::span<std::int32_t> ICN_,
            float& U, std::span<std::int32_t> IKEEP, std::span<std::int32_t> iwork,
            std::span<float> work_, std::int32_t& IFLAG, std::string& errmes) {
  // Settings for the routines called.
  ma30i.TOL = ma28h.TOL;
  ma30e.ABORT1 = ma28f.ABORT1;
  ma30e.ABORT2 = ma28f.ABORT2;
  mc23b.ABORT = ma28f.ABORT1;
  ma30e.LP = ma28e.LP;
  mc23b.LP = ma28e.LP;
  ma30i.LBIG = ma28h.LBIG;
  ma30i.NSRCH = ma28h.NSRCH;
  IFLAG = 0;

  auto arg_fail = [&](std::int32_t flag, const char* text, std::int32_t value) {
    IFLAG = flag;
    if (!message_line(std::string(" Error return from MA28A because    ") + text +
                               edit_i(value, 10),
                           errmes))
      peret("MA28AX");
  };
  if (N < 1) return arg_fail(-8, "N OUT OF RANGE = ", N);
  if (NZ < 1) return arg_fail(-9, "NZ NON POSITIVE = ", NZ);
  if (LICN < NZ) return arg_fail(-10, "LICN TOO SMALL = ", LICN);
  if (LIRN < NZ) return arg_fail(-11, "LIRN TOO SMALL = ", LIRN);

  Vec1<float> a(A_), work(work_);
  Vec1<std::int32_t> irn(IRN_), icn(ICN_);
  Vec1<std::int32_t> lenr(column_of(IKEEP, N, 1)), lenoff(column_of(IKEEP, N, 5));

  // Indices out of range: every one is reported.
  bool bad = false;
  // This check has to come before the sort, because from there on row and column numbers are used
  // as subscripts. The heading is written once, at the first bad entry, and the loop runs on so
  // that one call lists them all.
  for (std::int32_t k = 1; k <= NZ; ++k) {
    std::int32_t i = irn(k), j = icn(k);
    if (i >= 1 && i <= N && j >= 1 && j <= N) continue;
    if (!bad) {
      bad = true;
      ovtog('t', 0, R"(\n Error return from MA28A because indices %s\n)", R"(\x)", R"(\x)",
            "found out of range.", "", "", 0, 0, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret("MA28AX");
    }
    ovtog('t', 0, " Element number %i with value %r is out of range with", R"(\x)", R"(\x)", "", "", "", k,
          0, a(k), 0.0f, errmes);
    if (failed(errmes)) return peret("MA28AX");
    ovto2i("  indices %i and %i.", "\\x", i, j, errmes);
    if (failed(errmes)) return peret("MA28AX");
  }
  if (bad) {
    IFLAG = -12;
    return;
  }

  // Entries by rows.
  std::span<std::int32_t> rowStart = column_of(iwork, N, 1);
  // After this sort the row of an entry follows from its place between two row starts. IRN_ is no
  // longer read as row numbers here and serves as working room for the later calls.
  MC20A(N, NZ, A_, ICN_, rowStart, IRN_, 0);

  // Duplicates are summed into their first occurrence; the largest entry is noted on the way.
  Vec1<std::int32_t> rs(rowStart), last(column_of(iwork, N, 2));
  for (std::int32_t j = 1; j <= N; ++j) last(j) = 0;
  float themax = 0.0f;
  bool duplicates = false;
  std::int32_t put = 0;
  // last(j) is the place of the latest kept entry of column j, and a place before rowFirst belongs
  // to an earlier row, so last needs no reset between rows. If row 1 keeps places 1 and 2, the
  // second in column 3, then row 2 has rowFirst 3: its first entry in column 3 finds 2 and is kept
  // at 3, a second one finds 3 and is added there. put never passes t, so closing the gaps in
  // place loses nothing.
  for (std::int32_t i = 1; i <= N; ++i) {
    std::int32_t s = rs(i), e = i < N ? rs(i + 1) - 1 : NZ;
    std::int32_t rowFirst = put + 1;
    for (std::int32_t t = s; t <= e; ++t) {
      std::int32_t j = icn(t);
      float v = a(t);
      themax = std::max(themax, std::fabs(v));
      if (last(j) >= rowFirst) {
        std::int32_t at = last(j);
        a(at) = a(at) + v;
        // Both the single terms and the running sums count: 3 and 4 give 7, while 5 and -4 leave
        // 5.
        themax = std::max(themax, std::fabs(a(at)));
        duplicates = true;
        ovtog('t', 0, R"(\n Duplicate element in position %i, %i )", "with value %r.", R"(\x)", "", "", "",
              i, j, v, 0.0f, errmes);
        if (failed(errmes)) return peret("MA28AX");
        continue;
      }
      ++put;
      a(put) = v;
      icn(put) = j;
      last(j) = put;
    }
    lenr(i) = put - rowFirst + 1;
  }
  const std::int32_t nz1 = put;
  ma28h.THEMAX = themax;

  std::array<std::int32_t, 2>& idisp = ma28g.IDISP;
  std::span<std::int32_t> ipv = column_of(IKEEP, N, 2), iqv = column_of(IKEEP, N, 3);
  // With LBLOCK set, MC23AX finds the block form and sets idisp; a first word below 1 is its
  // failure signal. Otherwise the whole matrix is treated as one block.
  if (ma28e.LBLOCK != 0) {
    MC23AX(N, ICN_, A_, LICN, column_of(IKEEP, N, 1), idisp, ipv, iqv, column_of(IKEEP, N, 5),
           iwork.subspan(0, 5 * static_cast<std::size_t>(N)),
           iwork.subspan(5 * static_cast<std::size_t>(N)), errmes);
    if (failed(errmes)) return peret("MA28AX");
    if (idisp[0] < 1) {
      IFLAG = idisp[0] == -1 ? -1 : -7;
      if (!message_line(" Error return from MA28A because    ERROR RETURN FROM MC23A/AD",
                             errmes))
        peret("MA28AX");
      return;
    }
  } else {
    const std::int64_t shift = static_cast<std::int64_t>(LICN) - nz1;
    // The entries move to the end of the arrays, leaving the free room in front of them. Copying
    // from the last one down keeps overlapping ranges intact. With LICN 10 and 6 entries the shift
    // is 4: entry 6 goes to 10, entry 1 to 5, and idisp becomes 1 and 5.
    for (std::int64_t p = nz1; p >= 1 && shift > 0; --p) {
      a(p + shift) = a(p);
      icn(p + shift) = icn(p);
    }
    idisp[0] = 1;
    idisp[1] = static_cast<std::int32_t>(LICN - nz1 + 1);
    Vec1<std::int32_t> ip(ipv), iq(iqv);
    for (std::int32_t i = 1; i <= N; ++i) {
      ip(i) = i;
      iq(i) = i;
    }
    // A negative first length marks that nothing lies outside the diagonal blocks; the MC22A step
    // below and MA28DX test for it.
    lenoff(1) = -1;
  }

  if (ma28h.LBIG != 0) ma30i.BIG = ma28h.THEMAX;
  const bool lists = N < ma30i.NSRCH;
  std::span<std::int32_t> colPrev = column_of(iwork, N, 1);
  // When N is not below NSRCH both spans name the same N words. With NSRCH 100, order 99 gets two
  // separate columns and order 100 a shared one.
  std::span<std::int32_t> colNext = lists ? column_of(iwork, N, 2) : column_of(iwork, N, 1);
  MA30AX(N, ICN_, A_, LICN, column_of(IKEEP, N, 1), column_of(IKEEP, N, 4), idisp, ipv, iqv, IRN_, LIRN,
         column_of(iwork, N, 3), column_of(iwork, N, 4), column_of(iwork, N, 5), column_of(iwork, N, 6),
         colPrev, colNext, column_of(iwork, N, 7), column_of(iwork, N, 8), U, IFLAG, errmes);
  if (failed(errmes)) return peret("MA28AX");
  ma28f.IRNCP = ma30f.IRNCP;
  ma28f.ICNCP = ma30f.ICNCP;
  ma28f.IRANK = ma30f.IRANK;
  // The reported lengths are never below NZ, since the argument checks above would refuse less.
  // They are copied before IFLAG is tested, so a failed run reports them too.
  ma28f.MINIRN = std::max(NZ, ma30f.MINIRN);
  ma28f.MINICN = std::max(NZ, ma30f.MINICN);
  ma28h.NDROP = ma30i.NDROP;
  if (ma28h.LBIG != 0) ma28h.BIG = ma30i.BIG;
  if (IFLAG < 0) {
    if (!message_line(" Error return from MA28A because    ERROR RETURN FROM MA30A/AD",
                           errmes))
      peret("MA28AX");
    return;
  }

  // MA30AX may change the row and column orders after the entries outside the blocks were placed,
  // so these are brought into the final order here. MA28DX relies on it when it looks them up by
  // pivot position.
  if (idisp[0] > 1 && lenoff(1) >= 0) {
    MC22A(N, ICN_, A_, idisp[0] - 1, column_of(IKEEP, N, 5), ipv, iqv,
          iwork.subspan(0, 2 * static_cast<std::size_t>(N)), IRN_);
  }
  if (ma28e.GROW != 0) {
    // The factors begin at idisp[0]; the entries before it lie outside the blocks and take no part
    // in the growth estimate.
    std::size_t from = static_cast<std::size_t>(idisp[0] - 1);
    MC24A(N, ICN_.subspan(from), A_.subspan(from), LICN - idisp[0] + 1, column_of(IKEEP, N, 1),
          column_of(IKEEP, N, 4), work_);
    work(1) = work(1) + ma28h.THEMAX;
    if (N > 1) work(2) = ma28h.THEMAX;
  }
  // -14 is a warning despite its sign: the factors are complete. It replaces a positive flag from
  // MA30AX but never hides an error.
  if (duplicates && IFLAG >= 0) IFLAG = -14;
}

// Moves the new values, in place, from input order to their places in the L/U pattern. A negative
// icn(r) marks a place already filled during this call. IFLAG returns 0, N+1 when duplicates were
// summed, -12 for an index out of range or -13 for an entry outside the pattern.
void MA28DX(std::int32_t N, std::span<float> A_, std::int32_t /*LICN*/,
            std::span<std::int32_t> newRow_, std::span<std::int32_t> newCol_, std::int32_t NZ,
            std::span<std::int32_t> ICN_, std::span<const std::int32_t> rowLen_,
            std::span<const std::int32_t> lowerLen_, std::span<const std::int32_t> offLen_,
            std::span<const std::int32_t> rowOrder_, std::span<const std::int32_t> colOrder_,
            std::span<std::int32_t> iwork1_, std::span<std::int32_t> iwork_, float& newMax,
            std::int32_t& IFLAG, std::string& errmes) {
  Vec1<float> a(A_);
  Vec1<std::int32_t> nrow(newRow_), ncol(newCol_), icn(ICN_);
  Vec1<const std::int32_t> lenr(rowLen_), lenrl(lowerLen_), lenoff(offLen_), ip(rowOrder_),
      iq(colOrder_);
  Vec1<std::int32_t> rowPos(column_of(iwork_, N, 1)), colPos(column_of(iwork_, N, 2)),
      blk(column_of(iwork_, N, 3));
  Vec1<std::int32_t> offStart(column_of(iwork1_, N, 1)), facStart(column_of(iwork1_, N, 2));
  const std::array<std::int32_t, 2>& idisp = ma28g.IDISP;
  IFLAG = 0;
  newMax = 0.0f;
  {
    std::int32_t b = 1, so = 1, sf = idisp[0];
    const bool offdiag = lenoff(1) >= 0;
    // Inverts both orders and sums the lengths into starts. A negative ip(k) marks the last row of
    // a block: ip = 2, -1, -3 gives blocks 1, 1, 2. With idisp[0] = 3 and row lengths 2 and 3, the
    // factor rows start at 3, 5 and 8.
    for (std::int32_t k = 1; k <= N; ++k) {
      rowPos(std::abs(ip(k))) = k;
      colPos(std::abs(iq(k))) = k;
      blk(k) = b;
      if (ip(k) < 0) ++b;
      offStart(k) = so;
      if (offdiag) so += lenoff(k);
      facStart(k) = sf;
      sf += lenr(k);
    }
  }
  const bool offdiag = lenoff(1) >= 0;
  // Each error exit must undo the signs, or the pattern would be unusable afterwards. The values
  // already moved are not put back.
  auto restore_marks = [&]() {
    for (std::int32_t r = 1; r <= idisp[1]; ++r)
      if (icn(r) < 0) icn(r) = -icn(r);
  };
  for (std::int32_t k = 1; k <= NZ; ++k) {
    // A marked place holds a final value; the entry that stood there was carried on by an earlier
    // chain.
    if (k <= idisp[1] && icn(k) < 0) continue;
    float v = a(k);
    std::int32_t i = nrow(k), j = ncol(k);
    std::int32_t from = k;
    while (true) {
      if (i < 1 || i > N || j < 1 || j > N) {
        ovtog('t', 0, R"(\n Element %i with value %r has)", R"(\x)", R"(\x)", "", "", "", from, 0, v, 0.0f,
              errmes);
        if (!failed(errmes)) ovto2i("  indices %i, %i which are out of range.", "\\x", i, j, errmes);
        IFLAG = -12;
        restore_marks();
        if (failed(errmes)) peret("MA28DX");
        return;
      }
      std::int32_t p = rowPos(i), q = colPos(j);
      std::int32_t found = 0;
      // Rows may refer only to their own block or an earlier one, so an entry in a later block has
      // no place.
      if (blk(p) < blk(q)) {
        ovto2i(R"(\n (Is nonzero %i, %i in zero off-diagonal block.))", "\\x", i, j, errmes);
        IFLAG = -13;
        restore_marks();
        if (failed(errmes)) peret("MA28DX");
        return;
      }
      if (blk(p) > blk(q)) {
        if (offdiag) {
          for (std::int32_t r = offStart(p); r < offStart(p) + lenoff(p); ++r)
            if (std::abs(icn(r)) == q) {
              found = r;
              break;
            }
        }
      } else if (q < p) {
        // Halving the range relies on the L part of a row being in increasing column order. The U
        // part, which includes the diagonal, is scanned from end to end instead.
        std::int32_t lo = facStart(p), hi = facStart(p) + lenrl(p) - 1;
        while (lo <= hi) {
          std::int32_t mid = lo + (hi - lo) / 2;
          std::int32_t c = std::abs(icn(mid));
          if (c == q) {
            found = mid;
            break;
          }
          if (c < q) {
            lo = mid + 1;
          } else {
            hi = mid - 1;
          }
        }
      } else {
        for (std::int32_t r = facStart(p) + lenrl(p); r < facStart(p) + lenr(p); ++r)
          if (std::abs(icn(r)) == q) {
            found = r;
            break;
          }
      }
      if (found == 0) {
        ovto2i(R"(\n (Element %i, %i was not in L/U pattern.))", "\\x", i, j, errmes);
        IFLAG = -13;
        restore_marks();
        if (failed(errmes)) peret("MA28DX");
        return;
      }
      const std::int32_t r = found;
      if (icn(r) < 0) {
        a(r) = a(r) + v;
        IFLAG = N + 1;
        break;
      }
      icn(r) = -icn(r);
      // Storing at r would destroy an entry not yet read, so that entry is lifted out and placed
      // next. If entry 1 belongs at 4 and entry 4 at 1, the first value goes to 4, the lifted one
      // to 1, and the chain ends because 1 is not beyond k. Places up to k or past NZ hold nothing
      // still waiting.
      if (r > k && r <= NZ) {
        // The entry still waiting at r is placed next.
        float v2 = a(r);
        std::int32_t i2 = nrow(r), j2 = ncol(r);
        a(r) = v;
        v = v2;
        i = i2;
        j = j2;
        from = r;
        continue;
      }
      a(r) = v;
      break;
    }
  }
  // Places without a mark received no new value, such as fill-in, and must be zero before the
  // elimination. newMax sees only the summed values, so duplicates 5 and -4 count as 1 here,
  // unlike in MA28AX.
  for (std::int32_t r = 1; r <= idisp[1]; ++r) {
    if (icn(r) < 0) {
      icn(r) = -icn(r);
      newMax = std::max(newMax, std::fabs(a(r)));
    } else {
      a(r) = 0.0f;
    }
  }
}

void MA28BX(std::int32_t N, std::int32_t NZ, std::span<float> A_, std::int32_t LICN,
            std::span<std::int32_t> newRow, std::span<std::int32_t> newCol,
            std::span<std::int32_t> ICN_, std::span<std::int32_t> IKEEP,
            std::span<std::int32_t> iwork, std::span<float> work_, std::int32_t& IFLAG,
            std::string& errmes) {
  // Once entries have been dropped the pattern is incomplete and new values might have no place,
  // so the call is refused before anything is changed.
  if (ma28h.NDROP != 0) {
    IFLAG = -15;
    ovto2i(R"(\n Error return from MA28B with IFLAG %i.)", "\\x", -15, 0, errmes);
    if (!failed(errmes))
      ovto2i(R"(\n %i entries dropped from structure by MA28A.)", "\\x", ma28h.NDROP, 0, errmes);
    if (failed(errmes)) peret("MA28BX");
    return;
  }
  IFLAG = 0;
  ma30g.EPS = ma28f.EPS;
  ma30e.LP = ma28e.MP;
  // These codes differ from those of MA28AX for the same conditions (-8, -9 and -10), and no
  // message is written.
  if (N <= 0) {
    IFLAG = -11;
    return;
  }
  if (NZ <= 0) {
    IFLAG = -10;
    return;
  }
  if (LICN < NZ) {
    IFLAG = -9;
    return;
  }
  const std::size_t n = static_cast<std::size_t>(N);
  float newMax = 0.0f;
  std::int32_t dxflag = 0;
  MA28DX(N, A_, LICN, newRow, newCol, NZ, ICN_, column_of(IKEEP, N, 1), column_of(IKEEP, N, 4),
         column_of(IKEEP, N, 5), column_of(IKEEP, N, 2), column_of(IKEEP, N, 3), iwork.subspan(0, 2 * n),
         iwork.subspan(2 * n, 3 * n), newMax, dxflag, errmes);
  if (failed(errmes)) return peret("MA28BX");
  ma28h.THEMAX = newMax;
  if (ma28h.LBIG != 0) ma30i.BIG = newMax;
  // A_ may already be partly rearranged at this point, so another attempt needs the values loaded
  // again.
  if (dxflag < 0) {
    IFLAG = dxflag;
    return;
  }
  // The first N words of iwork held row starts for MA28DX only and can be reused here.
  MA30BX(N, ICN_, A_, LICN, column_of(IKEEP, N, 1), column_of(IKEEP, N, 4), ma28g.IDISP,
         column_of(IKEEP, N, 2), column_of(IKEEP, N, 3), work_, iwork.subspan(0, n), IFLAG, errmes);
  if (failed(errmes)) return peret("MA28BX");
  if (ma28h.LBIG != 0) ma28h.BIG = ma30i.BIG;
  ma28f.RMIN = ma30g.RMIN;
  if (IFLAG < 0) {
    IFLAG = -2;
    return;
  }
  if (ma28e.GROW != 0) {
    Vec1<float> work(work_);
    std::size_t from = static_cast<std::size_t>(ma28g.IDISP[0] - 1);
    MC24A(N, ICN_.subspan(from), A_.subspan(from), LICN - ma28g.IDISP[0] + 1,
          column_of(IKEEP, N, 1), column_of(IKEEP, N, 4), work_);
    work(1) = work(1) + ma28h.THEMAX;
    if (N > 1) work(2) = ma28h.THEMAX;
  }
  if (dxflag == N + 1 && IFLAG >= 0) IFLAG = -14;
}

void MA28C(std::int32_t N, std::span<const float> A, std::int32_t LICN,
           std::span<const std::int32_t> ICN, std::span<std::int32_t> IKEEP,
           std::span<float> RHS, std::span<float> W, std::int32_t MTYPE) {
  // The block positions come from the shared ma28g.IDISP, so the factors passed in must be those
  // of the latest MA28AX call, with or without MA28BX after it.
  if (N < 1) return;
  MA30C(N, ICN, A, LICN, column_of(IKEEP, N, 1), column_of(IKEEP, N, 4), column_of(IKEEP, N, 5),
        ma28g.IDISP, column_of(IKEEP, N, 2), column_of(IKEEP, N, 3), RHS, W, MTYPE);
}
