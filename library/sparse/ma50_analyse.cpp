// Pivot choice of one sparse block by threshold Markowitz pivoting, with the elimination carried
// as far as needed to know the pivots; the rest is left as a dense block. The column file holds
// values and row indices, the row file column indices only; both grow into free positions and
// are compacted only when a line must move to the end and would pass LA.
#include "sparse/ma50_analyse.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "sparse/argument_checks.h"
#include "sparse/column_scan.h"
#include "sparse/factor_core.h"
#include "sparse/unit_output.h"
#include "utilities/format_edit.h"

using std::int32_t;
using std::int64_t;

namespace {

const char* const kBanner = " **** Error return from MA50A ****";

class PlainMa50a : public sparse_core::Ma50aPolicy {};

// Calls f when the scope ends, so that an early return cannot miss it.
template <class F>
struct OnExit {
  F f;
  ~OnExit() { f(); }
};

// Listing of the matrix as given, on entry: column J (positions IQ(J)..IQ(J+1)-1, column N up
// to NE) as " Column" J with its (value, row) pairs; all non-empty columns at print level 4 or
// when N = 1, else column 1 only. With a given pivot order also IP and IFIRST.
void list_entry(int32_t mp, int32_t M, int32_t N, int32_t NE, std::span<const float> aval,
                std::span<const int32_t> irn, std::span<const int32_t> iq, int32_t level,
                int32_t icntl7, std::span<const int32_t> ip, std::span<const int32_t> ifirst) {
  // Positions kb..ke, 1-based; kept inside 1..NE so that a faulty IQ cannot read past the entries.
  auto column = [&](int32_t j, int64_t kb, int64_t ke) {
    kb = std::max<int64_t>(kb, 1);
    ke = std::min<int64_t>(ke, NE);
    const int64_t n = ke - kb + 1;
    std::vector<std::string> items;
    if (n > 0)
      items = sparse_out::value_index_items(aval.data() + (kb - 1), irn.data() + (kb - 1), n);
    sparse_out::lines(mp, sparse_out::pairs_lines(" Column" + edit_i(j, 5), 13, 3, items));
  };
  // Columns before N end where the next one starts; column N has no following pointer and runs to
  // NE. In the shortened branch N is above 1, so iq[1] exists.
  if (N == 1 || level > 3) {
    for (int32_t j = 1; j < N; ++j)
      if (iq[j - 1] < iq[j]) column(j, iq[j - 1], static_cast<int64_t>(iq[j]) - 1);
    if (iq[N - 1] <= NE) column(N, iq[N - 1], NE);
  } else {
    column(1, iq[0], static_cast<int64_t>(iq[1]) - 1);
  }
  if (icntl7 == 2) {
    sparse_out::lines(mp, sparse_out::pairs_lines(" IP = ", 10, 10,
                                                  sparse_out::int_items(ip.data(), M, 7)));
    sparse_out::lines(mp, sparse_out::pairs_lines(" IFIRST = ", 10, 10,
                                                  sparse_out::int_items(ifirst.data(), N, 7)));
  }
}

}  // namespace

namespace sparse_core {

// The order of the words is the contract with load: a member added or moved here must change in
// the same place there. A span shorter than the list receives just the leading words.
void Ma50aState::save(std::span<int32_t> h, std::span<float> r) const {
  const int32_t v[] = {resume,  lp,       mp,        maxsrch, lastpivc, nreduced, nord,
                       mord,    nnullr,   nnullc,    mincnt,  nfactent, nzerodrop, dispc,
                       dispr,   pivot,    pcol,      prow,    pbeg,     pend,     pcolpos,
                       nrowrest, ncolrest, kcol,     jcol,    ncommon,  ifill,    ndropped,
                       cbeg,    cend,     kfill,     irow,    lastpivc_rule, need};
  for (std::size_t k = 0; k < sizeof v / sizeof v[0] && k < h.size(); ++k) h[k] = v[k];
  const float f[] = {u, bestcost, bestratio, mult, newval};
  for (std::size_t k = 0; k < 5 && k < r.size(); ++k) r[k] = f[k];
}

// Members beyond the length of the given spans keep the values they had.
void Ma50aState::load(std::span<const int32_t> h, std::span<const float> r) {
  int32_t* v[] = {&resume,  &lp,       &mp,        &maxsrch, &lastpivc, &nreduced, &nord,
                  &mord,    &nnullr,   &nnullc,    &mincnt,  &nfactent, &nzerodrop, &dispc,
                  &dispr,   &pivot,    &pcol,      &prow,    &pbeg,     &pend,     &pcolpos,
                  &nrowrest, &ncolrest, &kcol,     &jcol,    &ncommon,  &ifill,    &ndropped,
                  &cbeg,    &cend,     &kfill,     &irow,    &lastpivc_rule, &need};
  for (std::size_t k = 0; k < sizeof v / sizeof v[0] && k < h.size(); ++k) *v[k] = h[k];
  float* f[] = {&u, &bestcost, &bestratio, &mult, &newval};
  for (std::size_t k = 0; k < 5 && k < r.size(); ++k) *f[k] = r[k];
}

// After set-up, each pivot step chooses a column and a row, updates the columns of the pivot row
// and returns the changed lines to their count chains; the completion turns the markers into
// permutations. The result is true when the routine ended by itself, also with an error in INFO(1)
// or a stop that can resume, and false when the policy ended it. The loop variables pivot, kcol
// and kfill belong to the state because a resumed call jumps into the middle of those loops.
bool ma50a_core(int32_t M, int32_t N, int32_t NE, int32_t LA, std::span<float> AVAL_,
                std::span<int32_t> IRN_, std::span<int32_t> JCN_, std::span<int32_t> IQ_,
                std::span<const float> CNTL_, std::span<const int32_t> ICNTL_,
                std::span<int32_t> IP_, int32_t& NP, std::span<int32_t> JFIRST_,
                std::span<int32_t> LENR_, std::span<int32_t> LASTR_, std::span<int32_t> NEXTR_,
                std::span<int32_t> IW_, std::span<int32_t> IFIRST_, std::span<int32_t> LENC_,
                std::span<int32_t> LASTC_, std::span<int32_t> NEXTC_, std::span<int32_t> INFO_,
                float& RINFO, Ma50aState& st, Ma50aPolicy& policy) {
  Vec1<float> AVAL(AVAL_);
  Vec1<int32_t> IRN(IRN_), JCN(JCN_), IQ(IQ_), IP(IP_), JFIRST(JFIRST_), LENR(LENR_),
      LASTR(LASTR_), NEXTR(NEXTR_), IW(IW_), IFIRST(IFIRST_), LENC(LENC_), LASTC(LASTC_),
      NEXTC(NEXTC_), INFO(INFO_);
  Vec1<const float> CNTL(CNTL_);
  Vec1<const int32_t> ICNTL(ICNTL_);
  // The routine works in its arguments only: nothing is allocated here.
  const ColumnScan scan = column_scan(scan_kind);
  auto lp = st.lp;
  auto mp = st.mp;
  auto maxsrch = st.maxsrch;
  auto lastpivc = st.lastpivc;
  auto nreduced = st.nreduced;
  auto nord = st.nord;
  auto mord = st.mord;
  auto nnullr = st.nnullr;
  auto nnullc = st.nnullc;
  auto mincnt = st.mincnt;
  auto nfactent = st.nfactent;
  auto nzerodrop = st.nzerodrop;
  auto dispc = st.dispc;
  auto dispr = st.dispr;
  auto pivot = st.pivot;
  auto pcol = st.pcol;
  auto prow = st.prow;
  auto pbeg = st.pbeg;
  auto pend = st.pend;
  auto pcolpos = st.pcolpos;
  auto nrowrest = st.nrowrest;
  auto ncolrest = st.ncolrest;
  auto kcol = st.kcol;
  auto jcol = st.jcol;
  auto ncommon = st.ncommon;
  auto ifill = st.ifill;
  auto ndropped = st.ndropped;
  auto cbeg = st.cbeg;
  auto cend = st.cend;
  auto kfill = st.kfill;
  auto irow = st.irow;
  auto u = st.u;
  auto bestcost = st.bestcost;
  auto bestratio = st.bestratio;
  auto mult = st.mult;
  auto newval = st.newval;
  // The working quantities live in locals (the arrays cannot alias them) and go back to the
  // state on every way out, for a call that resumes.
  OnExit write_back{[&] {
    st.lp = lp;
    st.mp = mp;
    st.maxsrch = maxsrch;
    st.lastpivc = lastpivc;
    st.nreduced = nreduced;
    st.nord = nord;
    st.mord = mord;
    st.nnullr = nnullr;
    st.nnullc = nnullc;
    st.mincnt = mincnt;
    st.nfactent = nfactent;
    st.nzerodrop = nzerodrop;
    st.dispc = dispc;
    st.dispr = dispr;
    st.pivot = pivot;
    st.pcol = pcol;
    st.prow = prow;
    st.pbeg = pbeg;
    st.pend = pend;
    st.pcolpos = pcolpos;
    st.nrowrest = nrowrest;
    st.ncolrest = ncolrest;
    st.kcol = kcol;
    st.jcol = jcol;
    st.ncommon = ncommon;
    st.ifill = ifill;
    st.ndropped = ndropped;
    st.cbeg = cbeg;
    st.cend = cend;
    st.kfill = kfill;
    st.irow = irow;
    st.u = u;
    st.bestcost = bestcost;
    st.bestratio = bestratio;
    st.mult = mult;
    st.newval = newval;
  }};
  const float cntl3 = CNTL(3), cntl4 = CNTL(4);
  const int32_t icntl4 = ICNTL(4), icntl7 = ICNTL(7);

  auto colmax_of = [&](int32_t j) -> float {
    const int32_t len = LENC(j);
    return len <= 0 ? 0.0f : scan.largest_modulus(AVAL_.data() + (IQ(j) - 1), len);
  };
  // Once the columns up to lastpivc are ordered, the empty late columns already placed behind them
  // are counted in and the limit is lifted. With N = 10, lastpivc = 7 and two empty late columns
  // at places 8 and 9, reaching nord = 7 gives nord = 9 and lastpivc = 10. The test is for
  // equality, so it must follow each single increase of nord.
  auto lastpivc_rule = [&]() {
    if (nord == lastpivc) {
      nord += nnullc;
      nnullc = 0;
      lastpivc = N;
    }
  };
  // A negative IQ(j) means that column j is ordered, and its modulus is the place. An empty column
  // within the limit takes the next place; a late one is put behind lastpivc.
  auto order_empty_column = [&](int32_t j) {
    if (j <= lastpivc) {
      nord += 1;
      IQ(j) = -nord;
      lastpivc_rule();
    } else {
      nnullc += 1;
      IQ(j) = -(lastpivc + nnullc);
    }
  };
  // The active columns with c entries form a doubly linked chain headed by JFIRST(c). The count
  // must be at least 1, as the heads are indexed from 1; a zero LASTC marks the head.
  auto col_chain_add = [&](int32_t j) {
    int32_t c = LENC(j);
    NEXTC(j) = JFIRST(c);
    LASTC(j) = 0;
    if (JFIRST(c) > 0) LASTC(JFIRST(c)) = j;
    JFIRST(c) = j;
  };
  // The head is found through LENC(j), so a column must leave its chain before its count changes.
  auto col_chain_remove = [&](int32_t j) {
    int32_t prev = LASTC(j), next = NEXTC(j);
    if (prev > 0)
      NEXTC(prev) = next;
    else
      JFIRST(LENC(j)) = next;
    if (next > 0) LASTC(next) = prev;
  };
  auto row_chain_add = [&](int32_t i) {
    int32_t c = LENR(i);
    NEXTR(i) = IFIRST(c);
    LASTR(i) = 0;
    if (IFIRST(c) > 0) LASTR(IFIRST(c)) = i;
    IFIRST(c) = i;
  };
  // As with columns, this must run while LENR(i) is still the count under which the row was
  // chained.
  auto row_chain_remove = [&](int32_t i) {
    int32_t prev = LASTR(i), next = NEXTR(i);
    if (prev > 0)
      NEXTR(prev) = next;
    else
      IFIRST(LENR(i)) = next;
    if (next > 0) LASTR(next) = prev;
  };
  // Remove column j from the row file entry of row i (LENR(i) already lowered by one).
  auto remove_from_row = [&](int32_t i, int32_t j) {
    // As LENR(i) is already lowered, last is the row's old final position. For a row in 5..7 the
    // search covers 5 and 6 and falls to 7 if neither matches. The final index fills the hole, so
    // the order within a row is not kept, and the zero marks a free position.
    int32_t beg = IP(i), last = IP(i) + LENR(i);
    int32_t pos = beg + scan.find_row(JCN_.data() + (beg - 1), last - beg, j);
    JCN(pos) = JCN(last);
    JCN(last) = 0;
  };
  // Compaction of a file; active lines without entries own no position, so they are kept out.
  auto compact_columns = [&]() {
    policy.compaction_started();
    for (int32_t j = 1; j <= N; ++j)
      if (IQ(j) > 0 && LENC(j) == 0) IQ(j) = 0;
    MA50D(LA, AVAL_, IRN_, IQ_, N, dispc, true);
    for (int32_t j = 1; j <= N; ++j)
      if (IQ(j) == 0) IQ(j) = dispc;
    policy.compaction_done();
  };
  auto compact_rows = [&]() {
    policy.compaction_started();
    for (int32_t i = 1; i <= M; ++i)
      if (IP(i) > 0 && LENR(i) == 0) IP(i) = 0;
    MA50D(LA, AVAL_, JCN_, IP_, M, dispr, false);
    for (int32_t i = 1; i <= M; ++i)
      if (IP(i) == 0) IP(i) = dispr;
    policy.compaction_done();
  };
  auto error_la = [&]() {
    INFO(1) = -3;
    room_fault_lines(Checked::ma50a, LA, INFO(3), lp);
  };

  if (st.resume == 1 || st.resume == 2) {
    const int kind = st.resume;
    INFO(1) = 0;
    st.resume = 0;
    if (kind == 1) {
      // The same bound as in the column step, tested against the new LA. With dispc = 91, 6
      // entries and a fill-in of 4, the column occupies 91..100 and LA must be at least 100.
      bool fits = static_cast<int64_t>(dispc) + LENC(jcol) + ifill <= static_cast<int64_t>(LA) + 1;
      if (!policy.resume_allowed(Room::column, fits)) return false;
      goto resume_column;
    }
    // A row grows by one entry, so it occupies dispr up to dispr + LENR(irow).
    bool fits = static_cast<int64_t>(dispr) + LENR(irow) <= LA;
    if (!policy.resume_allowed(Room::row, fits)) return false;
    goto resume_row;
  }

  // Start and checks.
  sparse_out::message_units(ICNTL(1), ICNTL(2), ICNTL(3), lp, mp);
  // INFO(2) will count compactions, INFO(3) grows to the longest length found to be needed, and
  // INFO(6) counts dropped entries.
  INFO(1) = INFO(2) = 0;
  INFO(3) = INFO(4) = NE;
  INFO(5) = INFO(6) = INFO(7) = 0;
  RINFO = 0.0f;
  if (!check_arguments(Checked::ma50a, {M, N, NE, LA}, INFO_, lp)) return true;
  if (mp > 0 && ICNTL(3) > 2) {
    sparse_out::line(mp, "");
    sparse_out::line(mp, " Entering MA50A with M =" + edit_i(M, 6) + " N =" +
                             edit_i(N, 6) + " NE =" + edit_i(NE, 8) + " LA =" +
                             edit_i(LA, 8));
    std::string c = " CNTL =";
    for (int k = 1; k <= 4; ++k) c += edit_e(CNTL(k), 10, 2, 0, 1);
    sparse_out::line(mp, c);
    std::string ic = " ICNTL =";
    for (int k = 1; k <= 7; ++k) ic += edit_i(ICNTL(k), 4);
    sparse_out::line(mp, ic);
    list_entry(mp, M, N, NE, AVAL_, IRN_, IQ_, ICNTL(3), icntl7, IP_, IFIRST_);
  }

  // Set-up.
  u = CNTL(2);
  // Written as a negated test so that a NaN also becomes 1.
  if (!(u <= 1.0f)) u = 1.0f;
  if (u < 0.0f) u = 0.0f;
  maxsrch = icntl4 == 0 ? N : icntl4;
  // Keeps the last ICNTL(6) columns from being pivots until the others are done: N = 10 and
  // ICNTL(6) = 3 give 7. A result outside 1..N removes the restriction.
  lastpivc = N - ICNTL(6);
  if (lastpivc < 1 || lastpivc > N) lastpivc = N;
  nord = mord = nnullr = nnullc = 0;
  mincnt = 1;
  nfactent = 0;
  nzerodrop = 0;
  // The lengths must be taken before the dropping below, which overwrites the column starts.
  for (int32_t j = 1; j < N; ++j) LENC(j) = IQ(j + 1) - IQ(j);
  LENC(N) = NE + 1 - IQ(N);
  nreduced = NE;
  // Small entries are squeezed out in place: knew does not pass k, so no unread entry is
  // overwritten.
  if (cntl3 > 0.0f) {
    int32_t knew = 0;
    for (int32_t j = 1; j <= N; ++j) {
      int32_t beg = IQ(j), len = LENC(j);
      IQ(j) = knew + 1;
      for (int32_t k = beg; k < beg + len; ++k) {
        if (std::fabs(AVAL(k)) >= cntl3) {
          ++knew;
          AVAL(knew) = AVAL(k);
          IRN(knew) = IRN(k);
        } else {
          INFO(6) += 1;
        }
      }
      LENC(j) = knew + 1 - IQ(j);
    }
    nreduced = knew;
  }
  // IP holds the given row order but is about to become the row pointers, so the order is saved in
  // NEXTR. The row chains would overwrite NEXTR and IFIRST, the given orders, hence the demand for
  // ICNTL(4) = 1.
  if (icntl7 == 2) {
    for (int32_t i = 1; i <= M; ++i) NEXTR(i) = IP(i);
    if (icntl4 != 1) {
      INFO(1) = -6;
      sparse_out::error_lines(lp, kBanner, " ICNTL(4) = " + edit_i(icntl4, 9));
      return true;
    }
  }
  dispc = dispr = nreduced + 1;
  for (int32_t i = 1; i <= M; ++i) {
    IW(i) = 0;
    LENR(i) = 0;
    JFIRST(i) = 0;
  }
  for (int32_t j = 1; j <= N; ++j)
    for (int32_t k = IQ(j); k < IQ(j) + LENC(j); ++k) LENR(IRN(k)) += 1;
  // IP(i) starts one past the end of row i and is lowered with each index stored, so it finishes
  // at the row's start. Lengths 2 and 3 give 3 and 6 at first, then 1 and 3.
  IP(1) = LENR(1) + 1;
  for (int32_t i = 2; i <= M; ++i) IP(i) = IP(i - 1) + LENR(i);
  for (int32_t j = 1; j <= N; ++j) {
    for (int32_t k = IQ(j); k < IQ(j) + LENC(j); ++k) {
      int32_t i = IRN(k);
      // IW(i) holds the last column that had an entry in row i; meeting the same column again is a
      // duplicate. It is cleared afterwards because the pivot steps need it zero.
      if (IW(i) == j) {
        INFO(1) = -4;
        sparse_out::error_lines(lp, kBanner, " Entry in row" + edit_i(i, 9) +
                                    " and column" + edit_i(j, 9) + " duplicated");
        return true;
      }
      IW(i) = j;
      IP(i) -= 1;
      JCN(IP(i)) = j;
    }
  }
  for (int32_t i = 1; i <= M; ++i) IW(i) = 0;
  // The heads are cleared just when row chains are used, since IFIRST may otherwise hold the given
  // column order.
  if (icntl4 <= 0)
    for (int32_t j = 1; j <= N; ++j) IFIRST(j) = 0;
  // Lines are pushed at the front, so going downwards leaves each chain in ascending order of
  // index.
  for (int32_t i = M; i >= 1; --i) {
    if (LENR(i) == 0) {
      // Empty rows are placed from the end: with M = 5 the first one gets -5 and the next -4, that
      // is places 5 and 4.
      IP(i) = nnullr - M;
      nnullr += 1;
    } else if (icntl4 <= 0) {
      row_chain_add(i);
    }
  }
  for (int32_t j = N; j >= 1; --j) {
    if (LENC(j) > 0) {
      col_chain_add(j);
    } else if (icntl7 != 2) {
      order_empty_column(j);
      LASTC(j) = NEXTC(j) = 0;
    }
  }

  // Pivot steps.
  for (pivot = 1; pivot <= N; ++pivot) {
    if (!policy.pivot_step(pivot, N)) return false;
    {
      float c1 = CNTL(1);
      if (!(c1 <= 1.0f)) c1 = 1.0f;
      // The rest is handed over as dense once its filling reaches the fraction c1: with c1 = 0.5
      // and 20 rows by 10 columns left, 100 entries are enough. When no rows or columns remain the
      // product is zero, and the test holds as well.
      if (static_cast<float>(nreduced) >=
              static_cast<float>(N - nord) * c1 * static_cast<float>(M - mord) &&
          policy.dense_switch_allowed(M - mord))
        break;
    }
    pcol = 0;
    prow = 0;
    if (icntl7 == 2) {
      int32_t j = IFIRST(pivot);
      // A negative IQ(j) shows that the column already had its turn, so a repeated index is caught
      // along with one out of range.
      if (j < 1 || j > N || IQ(j) < 0) {
        INFO(1) = -5;
        sparse_out::error_lines(lp, kBanner, " Fault in component " + edit_i(pivot, 9) +
                                    " of column permutation given in IFIRST");
        return true;
      }
      pcol = j;
      float colmax = colmax_of(j);
      if (LENC(j) > 0 && colmax > cntl4) {
        // An entry must reach this level to be a pivot: u = 0.1 and a largest entry of 5 give 0.5.
        // Among those that do, the row that comes first in the given order wins; a column without
        // one keeps prow = 0 and is treated as zero.
        float tlevel = std::max(u * colmax, cntl4);
        int32_t best = M + N + 1;
        for (int32_t k = IQ(j); k < IQ(j) + LENC(j); ++k) {
          if (std::fabs(AVAL(k)) < tlevel) continue;
          int32_t i = IRN(k);
          if (NEXTR(i) < best) {
            best = NEXTR(i);
            prow = i;
          }
        }
        if (prow > 0)
          bestcost = static_cast<float>(static_cast<int64_t>(LENR(prow) - 1) * (LENC(j) - 1));
      }
    } else {
      // Markowitz search over the count chains.
      int32_t cnt = mincnt;
      // Raises the lower bound mincnt past empty chains, so that later steps do not scan them
      // again.
      for (; cnt <= M - mord; ++cnt)
        if (JFIRST(cnt) != 0 || (icntl4 <= 0 && IFIRST(cnt) != 0)) break;
      bool take_now = false, zero_col = false;
      if (cnt <= M - mord) {
        mincnt = cnt;
        // Larger than the cost of a real candidate, so the first acceptable entry replaces it;
        // bestratio > 0 then tells that a pivot was found.
        bestcost = static_cast<float>(N) * static_cast<float>(M);
        bestratio = 0.0f;
        int32_t nsearched = 0;
        for (int32_t len = mincnt; len <= M - mord && !take_now; ++len) {
          const float lm = static_cast<float>(len - 1);
          // Lines with fewer than len entries have been searched, so what remains costs at least
          // (len - 1) squared. At len = 4 a best cost of 9 or less ends the search.
          if (icntl4 <= 0 && bestcost <= lm * lm) break;
          int32_t j = JFIRST(len);
          for (int32_t kc = 1; kc <= N && j > 0 && !take_now; ++kc) {
            int32_t jnext = NEXTC(j);
            // Columns kept for the end stay in the chains but are no candidates yet.
            if (j > lastpivc) {
              j = jnext;
              continue;
            }
            if (IQ(j) <= 0 && !policy.ordered_column_in_chain(j)) return false;
            float colmax = colmax_of(j);
            // A column with no entry above CNTL(4) is eliminated at once without a pivot row, as
            // prow = 0 tells the step below.
            if (colmax <= cntl4) {
              pcol = j;
              prow = 0;
              zero_col = take_now = true;
              break;
            }
            float tlevel = std::max(u * colmax, cntl4);
            // When pivots are restricted to the diagonal, a column without its diagonal entry
            // offers no candidate and does not count towards the search limit.
            bool has_candidate = icntl7 != 1;
            for (int32_t k = IQ(j); k < IQ(j) + LENC(j); ++k) {
              int32_t i = IRN(k);
              if (icntl7 == 1) {
                if (i != j) continue;
                has_candidate = true;
              }
              float a = std::fabs(AVAL(k));
              if (a < tlevel) continue;
              // The Markowitz cost bounds the fill-in: a row of 3 entries and a column of 4 cost 2
              // * 3 = 6. Equal costs are decided by the larger size relative to the column's
              // largest entry.
              float cost = static_cast<float>(LENR(i) - 1) * lm;
              if (cost > bestcost) continue;
              float ratio = a / colmax;
              if (cost == bestcost && ratio <= bestratio) continue;
              bestcost = cost;
              bestratio = ratio;
              pcol = j;
              prow = i;
              if (icntl4 <= 0 && cost <= lm * lm) {
                take_now = true;
                break;
              }
            }
            if (take_now) break;
            if (!has_candidate) {
              j = jnext;
              continue;
            }
            nsearched += 1;
            // The limit on searched columns takes effect once a usable pivot is known, so it
            // cannot end the search empty-handed.
            if (nsearched >= maxsrch && bestratio > 0.0f) {
              take_now = true;
              break;
            }
            j = jnext;
          }
          if (take_now) break;
          if (icntl4 > 0) continue;
          // Columns of len entries are done by now, so a row of len entries can meet only longer
          // unsearched columns, at a cost of at least (len - 1) * len. At len = 3 that is 6.
          if (bestcost <= lm * (lm + 1.0f)) break;
          if (len > N - nord) continue;
          int32_t i = IFIRST(len);
          for (int32_t kr = 1; kr <= M && i > 0 && !take_now; ++kr) {
            int32_t inext = NEXTR(i);
            int32_t rbeg = IP(i), rend = IP(i) + LENR(i) - 1;
            for (int32_t kk = rbeg; kk <= rend; ++kk) {
              int32_t jj = JCN(kk);
              if (icntl7 == 1 && jj != i) continue;
              if (jj > lastpivc) continue;
              float cost = static_cast<float>(LENC(jj) - 1) * lm;
              // Tested before the column is scanned for its largest entry, so that scan is spent
              // just on entries that would lower the cost.
              if (cost >= bestcost) continue;
              float colmax = colmax_of(jj);
              // Row i in column jj: every position but the last searched, else the last.
              const int32_t cb = IQ(jj);
              const int32_t pos = cb + scan.find_row(IRN_.data() + (cb - 1), LENC(jj) - 1, i);
              if (colmax <= cntl4) {
                pcol = jj;
                prow = 0;
                zero_col = take_now = true;
                break;
              }
              float a = std::fabs(AVAL(pos));
              if (a < u * colmax) continue;
              bestratio = a / colmax;
              bestcost = cost;
              pcol = jj;
              prow = i;
              if (cost <= lm * (lm + 1.0f)) {
                take_now = true;
                break;
              }
            }
            i = inext;
          }
        }
        if (!take_now && bestratio > 0.0f) take_now = true;
      }
      (void)zero_col;
      if (!take_now) {
        // The loop ends here and the remaining rows and columns become the dense block; the
        // addition of 2 leaves room for the rank warning of 1 added at the end.
        INFO(1) += 2;
        if (mp > 0) {
          sparse_out::line(mp, " Warning message from MA50A: no suitable diagonal pivot");
          sparse_out::line(mp, " found, so switched to full matrix processing.");
        }
        if (!policy.no_pivot(INFO(1), M - mord, M)) return false;
        break;
      }
    }

    // The pivot step on column pcol with pivot row prow (0: a zero column).
    pbeg = IQ(pcol);
    pend = pbeg + LENC(pcol) - 1;
    nfactent += LENC(pcol);
    nord += 1;
    // The place is saved first because lastpivc_rule may raise nord further, past the empty late
    // columns.
    pcolpos = nord;
    lastpivc_rule();
    // The rows of the pivot column leave their chains before their counts are lowered below.
    if (icntl4 <= 0)
      for (int32_t k = pbeg; k <= pend; ++k) row_chain_remove(IRN(k));
    if (prow > 0) {
      nrowrest = LENR(prow) - 1;
      nfactent += nrowrest;
      // Two operations are counted for each entry of the update plus one for each entry of the
      // pivot row. A pivot row of 4 and a column of 3 entries have cost 6 and add 12 + 4 = 16.
      RINFO = ((bestcost + bestcost) + RINFO) + static_cast<float>(LENR(prow));
      // The columns of the pivot row, the pivot column included, are about to change length. They
      // stay unchained until the row is finished with.
      for (int32_t k = IP(prow); k < IP(prow) + LENR(prow); ++k) col_chain_remove(JCN(k));
      const int32_t k = pbeg + scan.find_row(IRN_.data() + (pbeg - 1), pend - pbeg + 1, prow);
      if (k <= pend) {
        // The pivot is moved to the front of its column, where the multiplier reads it and the
        // loops over the other entries skip it.
        std::swap(AVAL(k), AVAL(pbeg));
        std::swap(IRN(k), IRN(pbeg));
      }
    } else {
      nrowrest = 0;
      if (cntl3 > 0.0f) nzerodrop += LENC(pcol);
      if (LENC(pcol) > 0) col_chain_remove(pcol);
    }
    // IW gives, for each other row of the pivot column, its offset from the pivot. The pivot row
    // keeps 0, so its entry in another column is not counted as common.
    for (int32_t k = pbeg + 1; k <= pend; ++k) IW(IRN(k)) = k - pbeg;
    ncolrest = pend - pbeg;
    // After this the row file holds, for the pivot row, just the other columns that need updating,
    // and LENR(prow) equals nrowrest.
    for (int32_t k = pbeg; k <= pend; ++k) {
      int32_t i = IRN(k);
      LENR(i) -= 1;
      remove_from_row(i, pcol);
    }
    for (kcol = 1; kcol <= nrowrest; ++kcol) {
      jcol = JCN(IP(prow) + kcol - 1);
      {
        // The pivot-row entry gives the multiplier; one pass over the column then updates the
        // entries in rows of the pivot column; the pivot-row entry leaves (the last entry takes
        // its place).
        const int32_t j = jcol;
        const int32_t cb = IQ(j), ce = IQ(j) + LENC(j) - 1;
        const int32_t len = LENC(j);
        if (kcol < nrowrest) {  // the next column of the pivot row is read next
          const int64_t next = IQ(JCN(IP(prow) + kcol)) - 1;
          __builtin_prefetch(IRN_.data() + next);
          __builtin_prefetch(AVAL_.data() + next);
        }
        int32_t* rows = IRN_.data() + (cb - 1);
        // Every position but the last is searched; the last when none holds the pivot row.
        const int32_t pos = cb + scan.find_row(rows, len - 1, prow);
        mult = -(AVAL(pos) / AVAL(IQ(pcol)));
        const float freed = AVAL(ce);  // the freed position keeps its value from before the update
        int32_t common = 0;
        if (ncolrest > 0) {
          common = scan.update(rows, AVAL_.data() + (cb - 1), IW_.data(), len,
                               AVAL_.data() + (IQ(pcol) - 1), mult);
          // Rows of the pivot column that column j lacks become its fill-in; the rows it has are
          // marked for the fill loop, which clears the marks. With no fill-in nothing is marked.
          if (common < ncolrest) scan.mark(rows, IW_.data(), len);
        }
        AVAL(pos) = AVAL(ce);
        IRN(pos) = IRN(ce);
        AVAL(ce) = freed;
        IRN(ce) = 0;
        LENC(j) -= 1;
        if (ncolrest == 0) continue;
        ncommon = common;
        // Updated entries that became small leave both files. Their rows stay marked in IW, so the
        // fill loop does not bring them back.
        if (cntl3 > 0.0f) {
          int32_t cb2 = IQ(j), knew = cb2 - 1;
          ndropped = 0;
          for (int32_t k = cb2; k < cb2 + LENC(j); ++k) {
            if (std::fabs(AVAL(k)) >= cntl3) {
              ++knew;
              AVAL(knew) = AVAL(k);
              IRN(knew) = IRN(k);
            } else {
              int32_t i = IRN(k);
              ndropped += 1;
              LENR(i) -= 1;
              remove_from_row(i, j);
            }
          }
          for (int32_t k = knew + 1; k < cb2 + LENC(j); ++k) IRN(k) = 0;
          nreduced -= ndropped;
          LENC(j) -= ndropped;
          INFO(6) += ndropped;
        }
        // The fill-in is counted in full beforehand, as room for it must be found first; what is
        // then dropped is subtracted after the loop. Five rows below the pivot with three in
        // common give 2.
        ifill = ncolrest - ncommon;
        nreduced += ifill;
        INFO(3) = std::max<int64_t>(INFO(3), static_cast<int64_t>(nreduced) + LENC(j));
        if (ifill == 0) continue;
      }
    // A resumed call enters here with jcol, ifill and mult restored, since the update of the
    // existing entries must not be applied twice. The braces around the steps before the label
    // close the scope of their initialised locals, which a goto may not jump into.
    resume_column:
      {
        const int32_t j = jcol;
        cbeg = IQ(j);
        cend = cbeg + LENC(j) - 1;
        bool in_place = false;
        int64_t firstbusy = 0;
        {
          // First choice: the positions directly behind the column. The scan stops at dispc - 1
          // because positions from dispc on may hold old indices and their contents say nothing.
          int64_t lim = std::min<int64_t>(static_cast<int64_t>(cend) + ifill, dispc - 1);
          int64_t k = cend + 1;
          for (; k <= lim; ++k)
            if (IRN(k) != 0) break;
          if (k > lim) {
            if (static_cast<int64_t>(cend) + ifill <= dispc - 1) {
              in_place = true;
            } else if (static_cast<int64_t>(cend) + ifill <= LA) {
              // The column reaches the end of the used part and may grow beyond it: dispc = 50,
              // cend = 48 and a fill-in of 3 use 49..51 and set dispc to 52.
              dispc = cend + ifill + 1;
              in_place = true;
            } else {
              dispc = LA + 1;
              firstbusy = LA;
            }
          } else {
            firstbusy = k;
          }
        }
        bool ran_out_before = false;
        if (!in_place) {
          // Second choice: move the column down by what is missing behind it. With cend = 20, a
          // fill-in of 4 and position 23 busy, 21 and 22 are free and 2 more are needed.
          int64_t nmore = static_cast<int64_t>(cend) + ifill - firstbusy + 1;
          int64_t lo = std::max<int64_t>(cbeg - nmore, 1);
          int64_t k = cbeg - 1;
          for (; k >= lo; --k)
            if (IRN(k) != 0) break;
          if (k < lo && cbeg - nmore >= 1) {
            int32_t newbeg = static_cast<int32_t>(cbeg - nmore);
            // The new start is lower, so copying upwards is correct even where the two ranges
            // overlap. Positions the column no longer covers are then set to zero, so that they
            // count as free.
            for (int32_t q = 0; q < LENC(j); ++q) {
              AVAL(newbeg + q) = AVAL(cbeg + q);
              IRN(newbeg + q) = IRN(cbeg + q);
            }
            for (int32_t q = std::max(cbeg, newbeg + LENC(j)); q <= cend; ++q) IRN(q) = 0;
            IQ(j) = newbeg;
            in_place = true;
          } else {
            ran_out_before = k < lo;
          }
        }
        if (!in_place) {
          // Last choice: move the column to the end. need is one past its last position there,
          // hence the comparison with LA + 1; it is 64-bit because the sum may pass the 32-bit
          // range.
          int64_t need = static_cast<int64_t>(dispc) + LENC(j) + ifill;
          policy.line_moves(Room::column, need, ran_out_before, INFO_);
          if (need > static_cast<int64_t>(LA) + 1) {
            INFO(2) += 1;
            const Compaction compaction = policy.compact(Room::column, INFO(2));
            if (compaction == Compaction::failed) return false;
            if (compaction == Compaction::run) {
              compact_columns();
              // Compaction moves the pivot column as well, and the fill loop reads it through pbeg
              // and pend.
              pbeg = IQ(pcol);
              pend = pbeg + LENC(pcol) - 1;
            }
            need = static_cast<int64_t>(dispc) + LENC(j) + ifill;
            if (need > static_cast<int64_t>(LA) + 1) {
              INFO(3) = static_cast<int32_t>(std::max<int64_t>(
                  INFO(3), std::min<int64_t>(need, std::numeric_limits<int32_t>::max())));
              st.need = static_cast<int32_t>(std::min<int64_t>(need, std::numeric_limits<int32_t>::max()));
              bool ok = true;
              // The report of the stop names the terms of the length just found.
              st.dispc = dispc;
              st.jcol = j;
              st.ifill = ifill;
              // The policy may turn the lack of room into a stop: INFO(1) = 11, with resume
              // telling a later call where to enter. Otherwise the shortage is an error.
              if (policy.stop_for_room(Room::column, need, ok)) {
                // The stop values stand even when the length needed passes the integers.
                st.resume = 1;
                INFO(1) = 11;
                if (!ok) return false;
                return true;
              }
              if (!ok) return false;
              error_la();
              return true;
            }
          }
          // Read again because a compaction may have moved the column. The zeros left behind make
          // its old positions available to neighbours, and ifill positions stay reserved after the
          // copy.
          cbeg = IQ(j);
          int32_t len = LENC(j);
          for (int32_t q = 0; q < len; ++q) {
            AVAL(dispc + q) = AVAL(cbeg + q);
            IRN(dispc + q) = IRN(cbeg + q);
            IRN(cbeg + q) = 0;
          }
          IQ(j) = dispc;
          dispc += len + ifill;
        }
        cend = IQ(j) + LENC(j) - 1;
        ndropped = 0;
      }
      // Fill-in of column jcol from the pivot column, and the new indices in the row file.
      for (kfill = pbeg + 1; kfill <= pend; ++kfill) {
        irow = IRN(kfill);
        INFO(3) = std::max<int64_t>(INFO(3), static_cast<int64_t>(nreduced) + LENR(irow) + 1);
        // A negative value marks a row the column already had; its sign is restored so that IW is
        // ready for the next column of the pivot row.
        if (IW(irow) < 0) {
          IW(irow) = -IW(irow);
          continue;
        }
        newval = AVAL(kfill) * mult;
        // A small fill-in is not stored at all. With CNTL(3) = 0 nothing is below the limit, so
        // even an exact zero is kept.
        if (std::fabs(newval) < cntl3) {
          ndropped += 1;
          continue;
        }
        cend += 1;
        AVAL(cend) = newval;
        IRN(cend) = irow;
      // A resumed call enters here: the new value is already in the column file, and just its
      // column index is still to be put in the row file.
      resume_row:
        {
          const int32_t i = irow, j = jcol;
          int32_t rend = IP(i) + LENR(i);
          // The index goes to the first place that fits: the free position after the row, the
          // first unused position if the row ends the file, or the free position before it.
          // Otherwise the whole row moves to the end. The contents of JCN(rend) are looked at just
          // below dispr, since beyond it they may be old.
          if (rend < dispr && JCN(rend) == 0) {
            JCN(rend) = j;
          } else if (rend >= dispr && dispr <= LA) {
            dispr += 1;
            JCN(rend) = j;
          } else if (IP(i) > 1 && JCN(IP(i) - 1) == 0) {
            IP(i) -= 1;
            JCN(IP(i)) = j;
          } else {
            int64_t need = static_cast<int64_t>(dispr) + LENR(i);
            policy.line_moves(Room::row, need, false, INFO_);
            if (need > LA) {
              INFO(2) += 1;
              const Compaction compaction = policy.compact(Room::row, INFO(2));
              if (compaction == Compaction::failed) return false;
              if (compaction == Compaction::run) compact_rows();
              // Computed again because a compaction lowers dispr.
              need = static_cast<int64_t>(dispr) + LENR(i);
              if (need > LA) {
                INFO(3) = static_cast<int32_t>(std::max<int64_t>(
                    INFO(3), std::min<int64_t>(need, std::numeric_limits<int32_t>::max())));
                st.need = static_cast<int32_t>(std::min<int64_t>(need, std::numeric_limits<int32_t>::max()));
                bool ok = true;
                // The report of the stop names the terms of the length just found.
                st.dispr = dispr;
                st.irow = i;
                if (policy.stop_for_room(Room::row, need, ok)) {
                  // The stop values stand even when the length needed passes the integers.
                  st.resume = 2;
                  INFO(1) = 11;
                  if (!ok) return false;
                  return true;
                }
                if (!ok) return false;
                error_la();
                return true;
              }
            }
            int32_t rb = IP(i), len = LENR(i);
            for (int32_t q = 0; q < len; ++q) {
              JCN(dispr + q) = JCN(rb + q);
              JCN(rb + q) = 0;
            }
            IP(i) = dispr;
            JCN(dispr + len) = j;
            dispr = dispr + len + 1;
          }
          LENR(i) += 1;
        }
      }
      INFO(6) += ndropped;
      nreduced -= ndropped;
      // Reserved positions that were not filled now lie below dispc and may hold old indices; a
      // compaction would take those for entries.
      for (int32_t q = 1; q <= ndropped; ++q) IRN(cend + q) = 0;
      LENC(jcol) += ifill - ndropped;
    }
    // The pivot row leaves the row file; its columns go back to their chains.
    for (int32_t k = 1; k <= nrowrest; ++k) {
      int32_t pos = IP(prow) + k - 1;
      int32_t j = JCN(pos);
      JCN(pos) = 0;
      LASTC(j) = 0;
      if (LENC(j) > 0) {
        col_chain_add(j);
        mincnt = std::min(mincnt, LENC(j));
      } else if (icntl7 != 2) {
        order_empty_column(j);
      }
    }
    if (prow > 0) {
      mord += 1;
      LENR(prow) = 0;
      IRN(pbeg) = 0;
      IW(prow) = 0;
      // The negative value records the pivot place of the row and also keeps compactions away from
      // it.
      IP(prow) = -mord;
      pbeg += 1;
    }
    // Removes the pivot row and column, counting the pivot once. For a zero column of 3 entries
    // this is 0 + 2 + 1 = 3; for an empty one ncolrest is -1 and nothing is subtracted.
    nreduced = nreduced - nrowrest - ncolrest - 1;
    for (int32_t k = pbeg; k <= pend; ++k) {
      int32_t i = IRN(k);
      IRN(k) = 0;
      IW(i) = 0;
      if (LENR(i) == 0) {
        IP(i) = nnullr - M;
        nnullr += 1;
      } else if (icntl4 <= 0) {
        row_chain_add(i);
        mincnt = std::min(mincnt, LENR(i));
      }
    }
    // The pointer becomes negative last, as compactions during the step still needed the start of
    // the pivot column.
    IQ(pcol) = -pcolpos;
  }

  // Completion.
  nfactent += 2;
  // The rank is estimated as if the dense block had full rank, leaving out its empty lines: 6
  // pivots with 3 rows and 2 columns that are not empty give 8.
  INFO(5) = mord + std::min(M - mord - nnullr, N - nord - nnullc);
  // Adds the operations of a full elimination of the dense block: for 3 by 3 the steps count 11, 4
  // and 1, together 16.
  for (int32_t l = 1; l <= std::min(M - mord, N - nord); ++l) {
    RINFO = RINFO + static_cast<float>(M - mord - l + 1);
    RINFO = RINFO + static_cast<float>(2 * static_cast<int64_t>(M - mord - l) * (N - nord - l));
  }
  // Must be taken before the loop over the remaining columns, which raises nord further.
  NP = nord;
  INFO(7) = M - mord;
  {
    // The length suggested for the factors is formed in 64 bits, as the product for the dense
    // block may overflow, and is cut to the largest 32-bit value.
    int64_t dm = M - mord, dn = N - nord;
    int64_t v = static_cast<int64_t>(nfactent) + 2 * static_cast<int64_t>(M) +
                std::max(dm + dn, dn * dm);
    INFO(4) = static_cast<int32_t>(std::min<int64_t>(v, std::numeric_limits<int32_t>::max()));
  }
  INFO(6) += nzerodrop;
  {
    // Pivot and empty rows already carry their places as negatives; the others fill the gap
    // between them. With M = 5, 2 pivots and one empty row at 5, the other two get 3 and 4.
    int32_t k = mord;
    for (int32_t i = 1; i <= M; ++i) {
      if (IP(i) < 0)
        IP(i) = -IP(i);
      else
        IP(i) = ++k;
    }
  }
  for (int32_t j = 1; j <= N; ++j) {
    if (IQ(j) < 0) {
      LASTC(j) = -IQ(j);
    } else {
      // Asked before each place is given out, so that places already held by empty late columns
      // are skipped: with lastpivc = 7 and one such column at 8, the column after place 7 gets 9.
      lastpivc_rule();
      nord += 1;
      LASTC(j) = nord;
    }
  }
  // Turns places into an order: IQ(k) becomes the column at place k, while IP(i) remains the place
  // of row i. The places pass through LASTC because IQ cannot be read and rewritten in the same
  // sweep.
  for (int32_t j = 1; j <= N; ++j) IQ(LASTC(j)) = j;
  if (INFO(5) < std::min(M, N)) INFO(1) += 1;
  if (!policy.completed(INFO(7))) return false;
  if (mp > 0 && ICNTL(3) > 2) {
    sparse_out::line(mp, " Leaving MA50A with NP =" + edit_i(NP, 6) + " RINFO =" +
                             edit_f(RINFO, 12, 1));
    std::string s = " INFO =";
    for (int k = 1; k <= 7; ++k) s += edit_i(INFO(k), 8);
    sparse_out::line(mp, s);
    if (ICNTL(3) > 3) {
      sparse_out::lines(mp, sparse_out::pairs_lines(" IP = ", 6, 10,
                                                    sparse_out::int_items(IP_.data(), M, 7)));
      sparse_out::lines(mp, sparse_out::pairs_lines(" IQ = ", 6, 10,
                                                    sparse_out::int_items(IQ_.data(), N, 7)));
    }
  }
  return true;
}

}  // namespace sparse_core

void MA50A(int32_t M, int32_t N, int32_t NE, int32_t LA, std::span<float> AVAL,
           std::span<int32_t> IRN, std::span<int32_t> JCN, std::span<int32_t> IQ,
           std::span<const float> CNTL, std::span<const int32_t> ICNTL, std::span<int32_t> IP,
           int32_t& NP, std::span<int32_t> JFIRST, std::span<int32_t> LENR,
           std::span<int32_t> LASTR, std::span<int32_t> NEXTR, std::span<int32_t> IW,
           std::span<int32_t> IFIRST, std::span<int32_t> LENC, std::span<int32_t> LASTC,
           std::span<int32_t> NEXTC, std::span<int32_t> INFO, float& RINFO) {
  // The state ends with this call, so nothing is kept for a later resumption.
  sparse_core::Ma50aState st;
  PlainMa50a policy;
  sparse_core::ma50a_core(M, N, NE, LA, AVAL, IRN, JCN, IQ, CNTL, ICNTL, IP, NP, JFIRST, LENR,
                          LASTR, NEXTR, IW, IFIRST, LENC, LASTC, NEXTC, INFO, RINFO, st, policy);
}

void MA50D(int32_t /*LA*/, std::span<float> AVAL_, std::span<int32_t> IDX_,
           std::span<int32_t> PTR_, int32_t NLINES, int32_t& DISP, bool WITHVALS) {
  Vec1<float> AVAL(AVAL_);
  Vec1<int32_t> IDX(IDX_), PTR(PTR_);
  for (int32_t l = 1; l <= NLINES; ++l) {
    // Lines with a pointer of zero or less own no position. The others must have at least one
    // entry, or the mark would fall on a position belonging to another line.
    if (PTR(l) <= 0) continue;
    int32_t k = PTR(l);
    // The first index moves to PTR(l) while -l stands in its place; the sweep puts it back when it
    // meets the negative value.
    PTR(l) = IDX(k);
    IDX(k) = -l;
  }
  int32_t knew = 0;
  for (int32_t k = 1; k <= DISP - 1; ++k) {
    if (IDX(k) == 0) continue;
    ++knew;
    if (WITHVALS) AVAL(knew) = AVAL(k);
    if (IDX(k) <= 0) {
      int32_t l = -IDX(k);
      IDX(k) = PTR(l);
      PTR(l) = knew;
    }
    IDX(knew) = IDX(k);
  }
  // Positions from the new DISP on are not cleared and may still hold old indices, so a zero test
  // there would mislead.
  DISP = knew + 1;
}
