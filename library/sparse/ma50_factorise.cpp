// Factorisation of one sparse block, P A Q = L U, with the column order and recommended row order
// of the pivot choice: the packed columns one at a time (each updated by the earlier columns that a
// depth-first search finds), the remaining columns as one dense block for the dense kernels.
#include "sparse/ma50_factorise.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "sparse/argument_checks.h"
#include "sparse/dense_kernels.h"
#include "sparse/factor_core.h"
#include "sparse/unit_output.h"
#include "utilities/format_edit.h"

using std::int32_t;
using std::int64_t;

namespace {

const char* const kBanner = " **** Error return from MA50B ****";

// Adds nothing to the base class, so the plain entry point runs the core with whatever its hooks
// do by default.
class PlainMa50b : public sparse_core::Ma50bPolicy {};

// Saturates instead of wrapping: room figures are summed in 64 bits, and one that passes the
// 32-bit range is reported as the largest int32_t.
int32_t clamp32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// (value, index) pairs of positions kb..ke (1-based) of parallel value and index arrays, kept
// inside the arrays so that faulty pointers cannot make the listing read past them.
std::vector<std::string> pairs_of(std::span<const float> v, std::span<const int32_t> idx,
                                  int64_t kb, int64_t ke) {
  // Limiting both ends first means a reversed or wholly outside range comes out as ke < kb and
  // yields an empty list. The bounds stay 1-based until the pointer offsets below.
  kb = std::max<int64_t>(kb, 1);
  ke = std::min<int64_t>(ke, static_cast<int64_t>(std::min(v.size(), idx.size())));
  if (ke < kb) return {};
  return sparse_out::value_index_items(v.data() + (kb - 1), idx.data() + (kb - 1), ke - kb + 1);
}

// A permutation as "(A,(T6,10(I7)))".
void list_vector(int32_t mp, const char* head, std::span<const int32_t> v, int32_t n) {
  sparse_out::lines(mp,
                    sparse_out::pairs_lines(head, 6, 10, sparse_out::int_items(v.data(), n, 7)));
}

// Full entry listing: IP, IQ (only IQ(1) when it selects the natural order) and every non-empty
// column c of A (positions IPTRM(c)..IPTRM(c+1)-1, column N up to NE) with its (value, row) pairs.
void list_entry(int32_t mp, int32_t M, int32_t N, int32_t NE, std::span<const float> aval,
                std::span<const int32_t> irnm, std::span<const int32_t> iptrm,
                std::span<const int32_t> ip, std::span<const int32_t> iq) {
  list_vector(mp, " IP = ", ip, M);
  if (iq[0] <= 0)
    sparse_out::lines(mp, sparse_out::pairs_lines(" IQ = ", 6, 1, {edit_i(iq[0], 7)}));
  else
    list_vector(mp, " IQ = ", iq, N);
  // NE is cut to the shorter array, because taking first(ne) of a span shorter than ne would be
  // undefined.
  const auto ne = std::min<int64_t>(NE, static_cast<int64_t>(std::min(aval.size(), irnm.size())));
  for (int32_t c = 1; c <= N; ++c) {
    const int64_t kb = iptrm[c - 1], ke = c < N ? static_cast<int64_t>(iptrm[c]) - 1 : NE;
    if (ke < kb) continue;
    const auto items = pairs_of(aval.first(ne), irnm.first(ne), kb, ke);
    sparse_out::lines(mp, sparse_out::pairs_lines(" Column" + edit_i(c, 5), 13, 3, items));
  }
}

// Full exit listing: IP (JOB 1 and 3), the U part (J > 1) and the L part of every column, then the
// dense block: its pivot record and each of its MF rows with the NF values of the row.
void list_exit(int32_t mp, int32_t M, int32_t N, int32_t JOB, std::span<const int32_t> ip,
               std::span<const float> fval, std::span<const int32_t> irnf,
               std::span<const int32_t> iptrl, std::span<const int32_t> iptru, int64_t ifull,
               int32_t mf, int32_t nf) {
  using sparse_out::pairs_lines;
  if (JOB != 2) list_vector(mp, " IP = ", ip, M);
  for (int32_t j = 1; j <= N; ++j) {
    const std::string head = " Column" + edit_i(j, 5);
    // Each packed column is its U part followed directly by its L part, so U of column j starts
    // just after L of column j-1. Column 1 has no earlier column to update it and therefore no U
    // part.
    const int64_t ubeg = j > 1 ? static_cast<int64_t>(iptrl[j - 2]) + 1 : 0;
    const int64_t lbeg = static_cast<int64_t>(iptru[j - 1]) + 1;
    if (j > 1)
      sparse_out::lines(mp, pairs_lines(head + " of U", 18, 3,
                                        pairs_of(fval, irnf, ubeg, iptru[j - 1])));
    sparse_out::lines(mp, pairs_lines(head + " of L", 18, 3,
                                      pairs_of(fval, irnf, lbeg, iptrl[j - 1])));
  }
  sparse_out::line(mp, " Full part");
  // Dense block from position IFULL: MF row indices, then the NF pivot words; values by columns.
  const auto size = static_cast<int64_t>(std::min(fval.size(), irnf.size()));
  std::vector<std::string> piv;
  // The pivot words sit right behind the mf row indices, at ifull+mf onwards; the bound stops the
  // listing where the arrays end.
  for (int64_t k = 0; k < nf && ifull + mf + k <= size; ++k)
    piv.push_back(edit_i(irnf[ifull + mf + k - 1], 12));
  sparse_out::lines(mp, sparse_out::rows(0, 6, piv));
  for (int32_t i = 1; i <= mf && ifull + i - 1 <= size; ++i) {
    std::vector<std::string> vals;
    for (int64_t k = 0; k < nf; ++k) {
      // The values are stored by columns with stride mf: with ifull = 21 and mf = 3, row 2 has its
      // values at 22, 25, 28 and so on.
      const int64_t p = ifull + (i - 1) + k * mf;
      if (p > size) break;
      vals.push_back(edit_e(fval[p - 1], 12, 4, 0, 1));
    }
    sparse_out::lines(mp, pairs_lines(edit_i(irnf[ifull + i - 2], 4), 5, 6, vals));
  }
}

}  // namespace

namespace sparse_core {

// Writes the state out so that a stopped factorisation can continue in a later call. The word
// numbers must match those in load(); words beyond the end of h, and u when r has fewer than 5
// elements, are skipped.
void Ma50bState::save(std::span<int32_t> h, std::span<float> r) const {
  // Words 1, 3, 13, 33 and 34 are read by the callers; the rest are internal.
  auto put = [&](std::size_t w, int32_t v) {
    if (w <= h.size()) h[w - 1] = v;
  };
  put(1, resume);
  put(2, j);
  put(3, dropped_in_column);
  put(4, lp);
  put(5, mp);
  put(6, kk);
  put(7, lend);
  put(8, hbeg);
  put(9, if2);
  put(10, xspace);
  put(11, mf);
  put(12, nf);
  put(13, c);
  put(14, npiv);
  put(15, len);
  put(16, col);
  put(17, ifull);
  put(18, shortage);
  put(33, need);
  put(34, old_lfact);
  if (r.size() >= 5) r[4] = u;
}

void Ma50bState::load(std::span<const int32_t> h, std::span<const float> r) {
  // A word outside a short array reads as 0, so resume becomes 0 and the core takes the normal
  // start.
  auto get = [&](std::size_t w) { return w <= h.size() ? h[w - 1] : 0; };
  resume = get(1);
  j = get(2);
  dropped_in_column = get(3);
  lp = get(4);
  mp = get(5);
  kk = get(6);
  lend = get(7);
  hbeg = get(8);
  if2 = get(9);
  xspace = get(10);
  mf = get(11);
  nf = get(12);
  c = get(13);
  npiv = get(14);
  len = get(15);
  col = get(16);
  ifull = get(17);
  shortage = get(18);
  need = get(33);
  old_lfact = get(34);
  if (r.size() >= 5) u = r[4];
}

// Stores finished columns upwards from the low end of FVAL/IRNF, the dense block at the high end,
// and the current column's pattern just below that block. Each column is scattered into W, updated
// by earlier columns, then gathered back, which must leave W zero for the next one. During JOB 1
// and 3, IP(i) > 0 is the recommended position of a row without a pivot and IP(i) = -k marks the
// pivot row of column k. Failures found here return true with INFO(1) set; false comes from a
// policy hook ending the run.
bool ma50b_core(int32_t M, int32_t N, int32_t NE, int32_t JOB, std::span<const float> AVAL_,
                std::span<const int32_t> IRNM_, std::span<const int32_t> IPTRM_,
                std::span<const float> CNTL_, std::span<const int32_t> ICNTL_,
                std::span<int32_t> IP_, std::span<const int32_t> IQ_, int32_t NP, int32_t LFACT,
                std::span<float> FVAL_, std::span<int32_t> IRNF_, std::span<int32_t> IPTRL_,
                std::span<int32_t> IPTRU_, std::span<float> W_, std::span<int32_t> IWK_,
                std::span<int32_t> INFO_, float& RINFO, Ma50bState& st, Ma50bPolicy& policy) {
  Vec1<const float> AVAL(AVAL_), CNTL(CNTL_);
  Vec1<const int32_t> IRNM(IRNM_), IPTRM(IPTRM_), ICNTL(ICNTL_), IQ(IQ_);
  Vec1<float> FVAL(FVAL_), W(W_);
  Vec1<int32_t> IP(IP_), IRNF(IRNF_), IPTRL(IPTRL_), IPTRU(IPTRU_), IWK(IWK_), INFO(INFO_);
  // These are references into st, so everything they hold survives a stop for more room and is
  // there again on resumption.
  auto& lp = st.lp;
  auto& mp = st.mp;
  auto& kk = st.kk;
  auto& j = st.j;
  auto& lend = st.lend;
  auto& hbeg = st.hbeg;
  auto& if2 = st.if2;
  auto& xspace = st.xspace;
  auto& mf = st.mf;
  auto& nf = st.nf;
  auto& npiv = st.npiv;
  auto& cpos = st.c;
  auto& len = st.len;
  auto& col = st.col;
  auto& ifull = st.ifull;
  auto& u = st.u;
  const float cntl3 = CNTL(3), cntl4 = CNTL(4);
  const bool natural = IQ(1) <= 0;
  auto col_len = [&](int32_t c) { return (c < N ? IPTRM(c + 1) : NE + 1) - IPTRM(c); };
  auto msg_lfact = [&]() {
    room_fault_lines(Checked::ma50b, LFACT, INFO(4), lp);
  };
  // Collects the mf rows that have no pivot into the last mf places of IRNF, in row order. Their
  // mark N is at least as large as any later j, so the depth-first search passes over them when
  // they appear as fill-in.
  auto gather_dense_rows = [&](int32_t first_ip) {
    mf = M - npiv;
    int32_t n = 0;
    for (int32_t i = 1; i <= M; ++i) {
      if (IP(i) <= 0) continue;
      IWK(N + i) = N;
      IRNF(LFACT - mf + 1 + n) = i;
      IP(i) = first_ip + n;
      ++n;
    }
  };

  if (st.resume == 1) {
    INFO(1) = 0;
    st.resume = 0;
    // The caller has enlarged the arrays. The part at the low end keeps its place, while
    // everything addressed from the high end shifts by the growth. Copying from the top down is
    // needed because the old and new ranges can overlap.
    int32_t extra = LFACT - st.old_lfact;
    if (!policy.resume_allowed(extra, LFACT, st.old_lfact)) return false;
    // The high area moves up by the growth, from the top down.
    for (int32_t p = if2; p >= hbeg; --p) FVAL(p + extra) = FVAL(p);
    if (j > NP)
      for (int32_t p = st.old_lfact; p >= st.old_lfact - mf - nf + 1 && p >= 1; --p)
        IRNF(p + extra) = IRNF(p);
    hbeg += extra;
    if2 += extra;
    cpos += extra;
    if (!(cpos - lend > M)) return policy.resume_failed();
    // The stop came before the column was scattered into W, so work restarts at loading column j,
    // past the room check that has just been repeated above.
    goto load_column;
  }

  // Set-up and checks.
  RINFO = 0.0f;
  INFO(1) = 0;
  for (int k = 4; k <= 7; ++k) INFO(k) = 0;
  sparse_out::message_units(ICNTL(1), ICNTL(2), ICNTL(3), lp, mp);
  // IRNF(1) holds the dropped-entry count left by an earlier call. A nonzero count means the
  // stored pattern is incomplete, which matters to the jobs that reuse it, hence the flag for JOB
  // > 1.
  if (!check_arguments(Checked::ma50b, {M, N, NE, LFACT, JOB, NP, JOB > 1 && !IRNF_.empty() && IRNF_[0] != 0},
                       INFO_, lp))
    return true;
  if (mp > 0 && ICNTL(3) >= 3) {
    sparse_out::line(mp, "");
    sparse_out::line(mp, " Entering MA50B with M =" + edit_i(M, 6) + " N =" +
                             edit_i(N, 6) + " NE =" + edit_i(NE, 8) + " JOB =" +
                             edit_i(JOB, 3));
    sparse_out::line(mp, " LFACT =" + edit_i(LFACT, 8) + " NP =" + edit_i(NP, 7));
    std::string c = " CNTL =";
    for (int k = 1; k <= 4; ++k) c += edit_e(CNTL(k), 10, 2, 0, 1);
    sparse_out::line(mp, c);
    std::string ic = " ICNTL =";
    for (int k = 1; k <= 7; ++k) ic += edit_i(ICNTL(k), 8);
    sparse_out::line(mp, ic);
    if (ICNTL(3) >= 4) list_entry(mp, M, N, NE, AVAL_, IRNM_, IPTRM_, IP_, IQ_);
  }
  // Only the last ICNTL(6) columns have changed, so the first kk packed columns are reused. With N
  // = 10, NP = 8 and ICNTL(6) = 3, kk = min(8, 7) = 7 and columns 8 to 10 are redone.
  kk = (JOB > 1 && ICNTL(6) > 0 && ICNTL(6) < N) ? std::min(NP, N - ICNTL(6)) : 0;
  u = CNTL(2);
  // The negated test also turns a NaN into 1; together with the next line it keeps u within 0..1.
  if (!(u <= 1.0f)) u = 1.0f;
  if (u < 0.0f) u = 0.0f;
  // IWK has three sections: 1..N holds where the search resumes in each column, N+1..N+M the row
  // marks, and N+M+1..N+M+N the end of each column's search range, negative once the column is
  // pruned.
  for (int32_t i = 1; i <= M; ++i) {
    W(i) = 0.0f;
    IWK(N + i) = 0;
  }
  // Positions 1 and 2 of FVAL and IRNF are reserved for the drop count, mf and the two tolerances,
  // so the first column starts at 3.
  lend = kk == 0 ? 2 : IPTRL(kk);
  nf = N - NP;
  // Columns kept from the previous call count towards the rank.
  for (int32_t k = 1; k <= kk; ++k)
    if (IPTRL(k) > IPTRU(k)) INFO(5) += 1;

  // JOB 2 repeats the arithmetic on the stored pattern and pivot order, with no search and no
  // pivot choice. The pointers, IRNF for the packed columns and IP stay as they were.
  if (JOB == 2) {
    mf = IRNF(2);
    ifull = IPTRL(N) + 1;
    if2 = IPTRL(N);
    for (j = kk + 1; j <= N; ++j) {
      int32_t c = natural ? j : IQ(j);
      for (int32_t k = IPTRM(c); k < IPTRM(c) + col_len(c); ++k) W(IRNM(k)) = AVAL(k);
      int32_t ubeg = j == 1 ? 3 : IPTRL(j - 1) + 1;
      // The U entries were stored in the order the search completed them, so going backwards
      // applies an updating column before those that depend on it. Here IRNF(p) is the number k of
      // the updating column, not a row.
      for (int32_t p = IPTRU(j); p >= ubeg; --p) {
        int32_t k = IRNF(p);
        int32_t r = IRNF(IPTRU(k) + 1);
        // The pivot is stored as its reciprocal and the U entry as minus the scaled value, so an
        // update is a plain multiply and add. A pivot of 4 (stored 0.25) with W(r) = 2 gives v =
        // -0.5.
        float v = -W(r) * FVAL(IPTRU(k) + 1);
        W(r) = 0.0f;
        FVAL(p) = v;
        for (int32_t q = IPTRU(k) + 2; q <= IPTRL(k); ++q) W(IRNF(q)) = W(IRNF(q)) + FVAL(q) * v;
        // One multiplication for v, then a multiply and an add for each L entry below the pivot:
        // three such entries count 7.
        RINFO += static_cast<float>(1 + 2 * (IPTRL(k) - IPTRU(k) - 1));
      }
      if (j > NP) {
        if (!policy.dense_column_room(static_cast<int64_t>(if2) + mf <= LFACT, if2, mf, LFACT, JOB))
          return false;
        for (int32_t i = 1; i <= mf; ++i) {
          int32_t r = IRNF(IPTRL(N) + i);
          FVAL(if2 + i) = W(r);
          W(r) = 0.0f;
        }
        // A column with an L part has a pivot in its first L position; IPTRL(j) = IPTRU(j) means
        // none was found.
        if2 += mf;
      } else if (IPTRL(j) > IPTRU(j)) {
        for (int32_t q = IPTRU(j) + 1; q <= IPTRL(j); ++q) {
          FVAL(q) = W(IRNF(q));
          W(IRNF(q)) = 0.0f;
        }
        float d = FVAL(IPTRU(j) + 1);
        if (std::fabs(d) <= cntl4) {
          // The failing column is coded into INFO(1): column 3 gives -10.
          INFO(1) = -(7 + j);
          sparse_out::error_lines(lp, std::string(kBanner) + " ", " Small pivot found in column" +
                                      edit_i(j, 6) + " of the permuted matrix.");
          return true;
        }
        INFO(5) += 1;
        FVAL(IPTRU(j) + 1) = 1.0f / d;
        RINFO += 1.0f;
      } else {
        // The JOB=1 call found no pivot here, so this column keeps no L part: clear what its
        // expansion and updates left in W, or later columns would pick it up.
        for (int32_t k = IPTRM(c); k < IPTRM(c) + col_len(c); ++k) W(IRNM(k)) = 0.0f;
        for (int32_t p = IPTRU(j); p >= ubeg; --p) {
          int32_t k = IRNF(p);
          for (int32_t q = IPTRU(k) + 1; q <= IPTRL(k); ++q) W(IRNF(q)) = 0.0f;
        }
      }
    }
    // The reals end at if2, but the integers need mf row indices plus nf pivot words after the
    // packed columns; the larger of the two is the room needed.
    INFO(4) = clamp32(std::max<int64_t>(if2, static_cast<int64_t>(IPTRL(N)) + mf + nf));
    goto dense_step;
  }

  // JOB = 1 or 3.
  npiv = 0;
  mf = 0;
  if (JOB == 3) {
    mf = IRNF(2);
    // Rebuilds the working form of IP from the stored factors. Pivot rows of kept columns are
    // marked as done; the others get their former column as recommended position, and the rows of
    // the former dense block come last.
    for (int32_t k = 1; k <= NP; ++k) {
      if (!(IPTRL(k) > IPTRU(k))) continue;
      int32_t r = IRNF(IPTRU(k) + 1);
      if (k <= kk) {
        IP(r) = -k;
        npiv += 1;
      } else {
        IP(r) = k;
      }
    }
    for (int32_t i = 1; i <= IRNF(2); ++i) IP(IRNF(IPTRL(N) + i)) = NP + i;
  }
  // Kept columns start with their whole L part as search range, since no pruning is carried over
  // from the earlier call.
  for (int32_t k = 1; k <= kk; ++k) IWK(N + M + k) = IPTRL(k);
  hbeg = LFACT + 1;
  xspace = 0;

  for (j = kk + 1; j <= N; ++j) {
    if (!policy.column_started(j, INFO(4))) return false;
    // The packed columns are finished, so the rows of the dense block are now fixed and its space
    // is set aside at the high end. The size covers both the values and the index words: mf = 3
    // and nf = 1 need max(3, 4) = 4.
    if (j == NP + 1) {
      gather_dense_rows(NP + 1);
      if (!policy.dense_size(1, mf, nf, M)) return false;
      int64_t size = std::max(static_cast<int64_t>(mf) * nf, static_cast<int64_t>(mf) + nf);
      hbeg = clamp32(static_cast<int64_t>(LFACT) - size + 1);
      if2 = hbeg - 1;
    }
    col = natural ? j : IQ(j);
    len = col_len(col);
    cpos = hbeg - len;
    // The room in use at this point: the low part up to lend, the high part from cpos, M free
    // places for the search, and xspace for what is no longer stored after a shortage.
    INFO(4) = clamp32(std::max<int64_t>(INFO(4), static_cast<int64_t>(xspace) + LFACT + lend -
                                                     cpos + M + 1));
    // The search writes pivoted rows upwards from lend and the others downwards from cpos-1.
    // Together they are at most M distinct rows, so M free places between the two keep the lists
    // from meeting.
    if (!(cpos - lend > M)) {
      int64_t need = static_cast<int64_t>(lend) + M + LFACT - cpos + 1;
      Shortage action = INFO(1) == -3 ? Shortage::count : policy.room_short(need, lend, cpos, LFACT);
      if (action == Shortage::fail) return false;
      if (action == Shortage::stop) {
        // Column j has not been touched yet, so recording the old length is enough for a later
        // call to move the high area and continue.
        st.need = clamp32(need);
        st.old_lfact = LFACT;
        st.dropped_in_column = 0;
        st.resume = 1;
        INFO(1) = 11;
        return true;
      }
      bool give_up = INFO(1) == -3;
      // On the first shortage the factors are given up but the run goes on to find how much room
      // is needed. U parts are discarded and L parts packed down, because later columns still need
      // L for their updates.
      if (!give_up) {
        INFO(1) = -3;
        xspace = LFACT - mf - len;
        hbeg = LFACT - mf + 1;
        if2 = LFACT - mf;
        int32_t newend = 0;
        // Copying forwards is safe since newend never passes p. The search range is reset to the
        // full L part, which undoes any pruning of column k.
        for (int32_t k = 1; k <= std::min(NP, j - 1); ++k) {
          int32_t b = IPTRU(k) + 1, e = IPTRL(k);
          int32_t start = newend + 1;
          for (int32_t p = b; p <= e; ++p) {
            ++newend;
            IRNF(newend) = IRNF(p);
            FVAL(newend) = FVAL(p);
          }
          IPTRU(k) = start - 1;
          IPTRL(k) = IWK(N + M + k) = newend;
          xspace -= e - b + 1;
        }
        lend = newend;
        cpos = hbeg - len;
        give_up = !(cpos - lend > M);
      }
      // Even the L parts alone do not fit, so the run ends with a usable row order in IP. IWK
      // lists the rows without a pivot by recommended position. With j = 3 and two such rows, row
      // 1 at position 4 and row 3 at position 2, row 3 becomes 3 and row 1 becomes 4.
      if (give_up) {
        for (int32_t v = 1; v <= M; ++v) IWK(v) = 0;
        for (int32_t i = 1; i <= M; ++i) {
          if (IP(i) > 0 && IP(i) <= M)
            IWK(IP(i)) = i;
          else if (IP(i) <= 0)
            IP(i) = -IP(i);
        }
        int32_t next = j;
        for (int32_t v = 1; v <= M; ++v)
          if (IWK(v) > 0) IP(IWK(v)) = next++;
        msg_lfact();
        return true;
      }
    }
  load_column: {
    const int32_t c = col;
    for (int32_t k = IPTRM(c); k < IPTRM(c) + len; ++k) {
      int32_t i = IRNM(k);
      // The mark -1 is set only while this column is loaded, and the search replaces it with j for
      // every loaded row, so meeting it here means the row occurred earlier in the same column.
      if (IWK(N + i) == -1) {
        INFO(1) = -4;
        sparse_out::error_lines(lp, kBanner, " Entry in row" + edit_i(i, 9) +
                                    " and column" + edit_i(c, 9) + " duplicated");
        return true;
      }
      IRNF(cpos + k - IPTRM(c)) = i;
      IWK(N + i) = -1;
      W(i) = AVAL(k);
    }
    // Until the column is finished, these entries delimit its original pattern cpos..hbeg-1, which
    // the search scans as its starting list.
    IPTRL(j) = IWK(N + M + j) = hbeg - 1;
    IWK(j) = cpos;

    // Depth-first search for the earlier columns that update column j.
    const int32_t s = lend + 1;
    int32_t lpos = cpos;  // the L list grows down from cpos-1
    int32_t t = j;
    int32_t pos = cpos;
    // The search needs no separate stack: IWK(t) keeps the place where column t is to be resumed,
    // and the mark -t on a pivot row names the parent to return to. Every row reached ends with
    // mark j, so it is handled once.
    for (;;) {
      int32_t end = t == j ? IWK(N + M + j) : std::abs(IWK(N + M + t));
      bool descended = false;
      while (pos <= end) {
        int32_t i = IRNF(pos);
        ++pos;
        if (IWK(N + i) >= j) continue;
        if (IP(i) <= 0) {
          int32_t k = -IP(i);
          IWK(N + i) = -t;
          IWK(t) = pos;
          t = k;
          // The scan of column k starts after its pivot, which is the row that led here.
          pos = IPTRU(k) + 2;
          descended = true;
          break;
        }
        IWK(N + i) = j;
        --lpos;
        IRNF(lpos) = i;
      }
      if (descended) continue;
      if (t == j) break;
      int32_t r = IRNF(IPTRU(t) + 1);
      // A column is entered in the list only after everything reachable from it. If column 2 leads
      // to column 5, then 5 is stored before 2.
      ++lend;
      IRNF(lend) = r;
      int32_t parent = -IWK(N + r);
      IWK(N + r) = j;
      t = parent;
      pos = IWK(t);
    }
    // Update with the columns found, last completed first.
    for (int32_t p = lend; p >= s; --p) {
      int32_t r = IRNF(p);
      int32_t k = -IP(r);
      float w = W(r);
      // A negligible value makes no update. It stays in W below the tolerance, so the gathering
      // step below drops and counts it.
      if (cntl3 > std::fabs(w)) continue;
      float v = -w * FVAL(IPTRU(k) + 1);
      W(r) = v;
      for (int32_t q = IPTRU(k) + 2; q <= IPTRL(k); ++q) W(IRNF(q)) = W(IRNF(q)) + FVAL(q) * v;
      RINFO += static_cast<float>(1 + 2 * (IPTRL(k) - IPTRU(k) - 1));
    }
    bool dropped = false;
    int32_t e;
    if (!(cntl3 > 0.0f)) {
      for (int32_t p = s; p <= lend; ++p) {
        int32_t r = IRNF(p);
        // Row indices become column numbers here, which is the form that JOB 2 and the pruning
        // step read.
        IRNF(p) = -IP(r);
        FVAL(p) = W(r);
        W(r) = 0.0f;
      }
      e = lend;
    } else {
      e = s - 1;
      for (int32_t p = s; p <= lend; ++p) {
        int32_t r = IRNF(p);
        float v = W(r);
        W(r) = 0.0f;
        // This tests the scaled value, so an entry can be dropped here although its update has
        // already been applied.
        if (cntl3 > std::fabs(v)) {
          INFO(6) += 1;
          dropped = true;
          continue;
        }
        ++e;
        IRNF(e) = -IP(r);
        FVAL(e) = v;
      }
    }
    // After a shortage the U part is not stored; its length is added to xspace so that INFO(4)
    // still counts it.
    if (INFO(1) == -3) {
      xspace += e - s + 1;
      e = s - 1;
    }
    IPTRU(j) = e;
    lend = e;
    int32_t pivot_row = 0;
    if (j > NP) {
      if (!policy.dense_column_room(static_cast<int64_t>(if2) + mf <= LFACT, if2, mf, LFACT, JOB))
        return false;
      for (int32_t i = 1; i <= mf; ++i) {
        int32_t r = IRNF(LFACT - mf + i);
        FVAL(if2 + i) = W(r);
        W(r) = 0.0f;
      }
      // After a shortage if2 stands still, so each dense column overwrites the one before it and
      // only W gets cleared.
      if (INFO(1) != -3) if2 += mf;
    } else {
      int32_t lb = lpos, le = cpos - 1;
      if (cntl3 > 0.0f) {
        int32_t keep = le + 1;
        // Packs the surviving rows against the upper end of the list, going downwards so that no
        // unread entry is overwritten.
        for (int32_t p = le; p >= lb; --p) {
          int32_t i = IRNF(p);
          if (cntl3 > std::fabs(W(i))) {
            INFO(6) += 1;
            W(i) = 0.0f;
            dropped = true;
          } else {
            IRNF(--keep) = i;
          }
        }
        lb = keep;
      }
      float q = 0.0f;
      for (int32_t p = lb; p <= le; ++p) q = std::max(q, std::fabs(W(IRNF(p))));
      int32_t nl = le - lb + 1;
      if (nl > 0) {
        // Threshold pivoting: among entries of at least u times the largest and above CNTL(4), the
        // row with the smallest recommended position wins. With u = 0.1 and largest value 8, any
        // entry of 0.8 or more qualifies, so sparsity can outweigh size.
        int32_t best = M + N, bestpos = 0;
        for (int32_t k = 0; k < nl; ++k) {
          int32_t i = IRNF(lb + k);
          float v = W(i);
          IRNF(e + 1 + k) = i;
          FVAL(e + 1 + k) = v;
          W(i) = 0.0f;
          float a = std::fabs(v);
          if (a >= u * q && a > cntl4 && IP(i) < best) {
            best = IP(i);
            bestpos = e + 1 + k;
          }
        }
        if (bestpos > 0) {
          // The pivot must be first in the L part, as every update reads it at IPTRU+1. Negating
          // IP lets later searches descend from this row into column j.
          std::swap(IRNF(bestpos), IRNF(e + 1));
          std::swap(FVAL(bestpos), FVAL(e + 1));
          pivot_row = IRNF(e + 1);
          FVAL(e + 1) = 1.0f / FVAL(e + 1);
          IP(pivot_row) = -j;
          INFO(5) += 1;
          npiv += 1;
          RINFO += 1.0f;
          lend = e + nl;
          if (!policy.pivot_chosen(j, pivot_row)) return false;
        } else {
          // Without an acceptable pivot the L part stays empty and its rows remain available to
          // later columns. They count as dropped only when a drop tolerance is in use.
          lend = e;
          if (cntl3 > 0.0f) INFO(6) += nl;
        }
      }
    }
    IPTRL(j) = IWK(N + M + j) = lend;
    // Pruning: the L rows of an updating column that are reachable through column j need not be
    // searched again from it.
    if (!dropped) {
      for (int32_t p = s; p <= e; ++p) {
        int32_t k = IRNF(p);
        if (IWK(N + M + k) < 0) continue;
        // For a packed column, column k must contain the pivot row of j, or the search could not
        // get from k to j. In the dense phase rows without a pivot all belong to the dense block,
        // so no such test is needed.
        if (j <= NP) {
          if (pivot_row == 0) continue;
          bool has = false;
          for (int32_t q2 = IPTRU(k) + 2; q2 <= IPTRL(k); ++q2)
            if (IRNF(q2) == pivot_row) {
              has = true;
              break;
            }
          if (!has) continue;
        } else if (IPTRL(k) == IPTRU(k) + 1) {
          IWK(N + M + k) = -IPTRL(k);
          continue;
        }
        int32_t lo = IPTRU(k) + 2, hi = IPTRL(k);
        // Moves the pivoted rows of column k to the front, values along with indices, leaving the
        // pivot itself in place. Later searches then stop at the last pivoted row, while updates
        // still run to IPTRL(k).
        while (lo <= hi) {
          if (IP(IRNF(lo)) < 0) {
            ++lo;
            continue;
          }
          while (hi > lo && IP(IRNF(hi)) > 0) --hi;
          if (hi <= lo) break;
          std::swap(IRNF(lo), IRNF(hi));
          std::swap(FVAL(lo), FVAL(hi));
          ++lo;
          --hi;
        }
        int32_t last = IPTRU(k) + 1;
        for (int32_t q2 = IPTRU(k) + 2; q2 <= IPTRL(k); ++q2)
          if (IP(IRNF(q2)) < 0) last = q2;
        // The minus sign marks the column as pruned so that this is done once; the search takes
        // the absolute value. If no pivoted row follows the pivot, the range is empty.
        IWK(N + M + k) = -last;
      }
    }
  }
  }

  // Completion.
  if (NP == N) {
    gather_dense_rows(N + 1);
    if (!policy.dense_size(2, mf, nf, M)) return false;
    hbeg = LFACT - mf + 1;
  }
  {
    // Turns IP into positive positions: pivot rows get their column number, the others NP+1
    // onwards in row order, the same order in which the dense rows are stored.
    int32_t next = NP;
    for (int32_t i = 1; i <= M; ++i) {
      if (IP(i) < 0)
        IP(i) = -IP(i);
      else
        IP(i) = ++next;
    }
  }
  INFO(7) = mf;
  // Later JOB 2 and JOB 3 calls read IRNF(1) and IRNF(2) as the drop count and the dense row
  // count.
  IRNF(1) = INFO(6);
  IRNF(2) = mf;
  FVAL(1) = cntl3;
  FVAL(2) = cntl4;
  if (INFO(1) == -3) {
    msg_lfact();
    return true;
  }
  if (!policy.dense_size(3, mf, nf, M)) return false;
  {
    int64_t size = static_cast<int64_t>(mf) * nf;
    // Closes the gap between the packed columns and the dense block. The target never lies above
    // the source, so the forward copy is safe where they overlap.
    for (int64_t q = 0; q < size; ++q) FVAL(lend + 1 + q) = FVAL(hbeg + q);
    for (int32_t q = 0; q < mf; ++q) IRNF(lend + 1 + q) = IRNF(LFACT - mf + 1 + q);
    ifull = lend + 1;
  }

dense_step:
  // The kernels work in place on the mf by nf block and put their pivot words right behind its row
  // indices. ICNTL(5) picks the kernel, and above 1 it is also passed to it.
  if (nf >= 1 && mf >= 1) {
    int32_t rank = 0;
    std::span<float> ad = FVAL.from(ifull);
    std::span<int32_t> ipiv = IRNF.from(static_cast<int64_t>(ifull) + mf);
    if (ICNTL(5) > 1)
      MA50G(mf, nf, ad, mf, ICNTL(5), cntl4, ipiv, rank);
    else if (ICNTL(5) == 1)
      MA50F(mf, nf, ad, mf, cntl4, ipiv, rank);
    else
      MA50E(mf, nf, ad, mf, cntl4, ipiv, rank);
    INFO(5) += rank;
    // Operation count of a full dense elimination, taken over all min(mf, nf) steps whatever the
    // rank: mf = 3 and nf = 2 give 3 + 4 and then 2 + 0, so 9.
    for (int32_t k = 1; k <= std::min(mf, nf); ++k)
      RINFO += static_cast<float>((mf - k + 1) + 2 * static_cast<int64_t>(mf - k) * (nf - k));
  }
  // INFO(5) has summed the pivots of kept, new and dense columns; a total below min(M, N) is
  // reported as rank deficiency, with the factors still completed.
  if (INFO(5) < std::min(M, N)) INFO(1) = 1;
  if (mp > 0 && ICNTL(3) >= 3) {
    sparse_out::line(mp, " Leaving MA50B with IRNF(2) =" + edit_i(IRNF(2), 6) +
                             " RINFO =" + edit_f(RINFO, 12, 1));
    std::string s = " INFO(1) =" + edit_i(INFO(1), 3) + " INFO(4:7) =";
    for (int k = 4; k <= 7; ++k) s += edit_i(INFO(k), 8);
    sparse_out::line(mp, s);
    if (ICNTL(3) >= 4) list_exit(mp, M, N, JOB, IP_, FVAL_, IRNF_, IPTRL_, IPTRU_, ifull, mf, nf);
  }
  return true;
}

}  // namespace sparse_core

void MA50B(int32_t M, int32_t N, int32_t NE, int32_t JOB, std::span<const float> AVAL,
           std::span<const int32_t> IRNM, std::span<const int32_t> IPTRM,
           std::span<const float> CNTL, std::span<const int32_t> ICNTL, std::span<int32_t> IP,
           std::span<const int32_t> IQ, int32_t NP, int32_t LFACT, std::span<float> FVAL,
           std::span<int32_t> IRNF, std::span<int32_t> IPTRL, std::span<int32_t> IPTRU,
           std::span<float> W, std::span<int32_t> IWK, std::span<int32_t> INFO, float& RINFO) {
  // The state is local and starts fresh on each call, so nothing is kept here for resuming a
  // stopped run.
  sparse_core::Ma50bState st;
  PlainMa50b policy;
  sparse_core::ma50b_core(M, N, NE, JOB, AVAL, IRNM, IPTRM, CNTL, ICNTL, IP, IQ, NP, LFACT, FVAL,
                          IRNF, IPTRL, IPTRU, W, IWK, INFO, RINFO, st, policy);
}
