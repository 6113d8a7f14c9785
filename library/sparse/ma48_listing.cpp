// The shared MA48 diagnostic listings; see ma48_listing.h. Positions come from keep_layout.h.
#include "sparse/ma48_listing.h"

#include <algorithm>

#include "sparse/keep_layout.h"
#include "sparse/unit_output.h"
#include "utilities/format_edit.h"

using std::int32_t;
using std::int64_t;

namespace ma48_listing {

namespace {

// Word k (1-based) of an array, 0 outside it: a listing of inconsistent arrays must not read
// past them.
template <class T>
T at(std::span<const T> v, int64_t k) {
  return k >= 1 && k <= static_cast<int64_t>(v.size()) ? v[static_cast<std::size_t>(k - 1)] : T{};
}

// (value, index) items of positions first..last, "1P,E12.4,I5" each.
std::vector<std::string> pair_items(std::span<const float> A, std::span<const int32_t> IRN,
                                    int64_t first, int64_t last) {
  // A range with last below first gives an empty list, which is how an empty column arrives here.
  std::vector<std::string> items;
  for (int64_t p = first; p <= last; ++p) items.push_back(edit_e(at(A, p), 12, 4, 0, 1) + edit_i(at(IRN, p), 5));
  return items;
}

std::vector<std::string> int_items(std::span<const int32_t> v, int64_t first, int64_t count,
                                   int w) {
  std::vector<std::string> items;
  // A zero or negative count yields no items, so callers can pass last - first + 1 unchecked.
  for (int64_t k = 0; k < count; ++k) items.push_back(edit_i(at(v, first + k), w));
  return items;
}

// "(' NAME ='/ (8X,10I6))" with count words of KEEP from KEEP(base+1), every stride-th word.
void keep_list(int32_t mp, int32_t level, std::string_view heading,
               std::span<const int32_t> KEEP, int64_t base, int64_t count, int64_t stride = 1) {
  std::vector<std::string> items;
  const int64_t n = shown(level, count);
  // k starts at 1, so the first word read is base + stride. With stride 3 this picks base+3,
  // base+6 and so on, one word from each three-word block record.
  for (int64_t k = 1; k <= n; ++k) items.push_back(edit_i(at(KEEP, base + stride * k), 6));
  sparse_out::lines(mp, sparse_out::heading_rows(heading, 8, 10, items));
}

// The blocks and their columns shown at this level: first column and order of each block.
struct Shown {
  // The two vectors run in parallel: index b describes block b + 1.
  int32_t blocks = 0;
  std::vector<int32_t> first, order;
};
// Finds the first columns by adding up the block orders from NBLOCK: orders 3, 1 and 2 give first
// columns 1, 4 and 5. A negative block count is taken as zero.
Shown shown_blocks(int32_t level, const ma48keep::KeepLayout& L, std::span<const int32_t> KEEP) {
  Shown s;
  const int32_t nb = at(KEEP, L.nb_word());
  s.blocks = static_cast<int32_t>(std::max<int64_t>(0, shown(level, nb)));
  int32_t j1 = 1;
  for (int32_t jb = 1; jb <= s.blocks; ++jb) {
    const int32_t nc = at(KEEP, L.nblock() + 3 * jb);
    s.first.push_back(j1);
    s.order.push_back(nc);
    j1 += nc;
  }
  return s;
}

}  // namespace

// Prints the arranged matrix column by column, first the diagonal blocks and then what lies
// outside them. An empty A selects row indices alone, as on entry to the factorise, when the
// values are not yet arranged.
void permuted_by_blocks(int32_t mp, int32_t level, int32_t M, int32_t N,
                        std::span<const int32_t> KEEP, std::span<const int32_t> IRN,
                        std::span<const float> A, std::string_view heading, bool note) {
  if (mp <= 0) return;
  const ma48keep::KeepLayout L(M, N);
  const bool values = !A.empty();
  sparse_out::line(mp, heading);
  if (note && !complete(level)) sparse_out::line(mp, " Only first column of up to 10 blocks printed");
  const Shown s = shown_blocks(level, L, KEEP);
  // One column's entries at positions first..last: "(A,I5,(T13,10I6))" or
  // "(A,I5,(T13,3(1P,E12.4,I5)))".
  auto column = [&](int32_t j, int64_t first, int64_t last) {
    const std::string head = " Column" + edit_i(j, 5);
    std::vector<std::string> items =
        values ? pair_items(A, IRN, first, last) : int_items(IRN, first, last - first + 1, 6);
    sparse_out::lines(mp, sparse_out::pairs_lines(head, 13, values ? 3 : 10, items));
  };
  auto columns_of = [&](std::size_t b) {
    // A partial listing shows one column of each block, and none for a block of order zero.
    return complete(level) ? s.order[b] : std::min<int32_t>(s.order[b], 1);
  };
  sparse_out::line(mp, " Diagonal blocks");
  for (std::size_t b = 0; b < s.first.size(); ++b) {
    sparse_out::line(mp, " Block" + edit_i(static_cast<int64_t>(b) + 1, 6));
    for (int32_t q = 0; q < columns_of(b); ++q) {
      const int32_t j = s.first[b] + q;
      // A column ends just before the next one starts. This holds across block borders and for
      // column N, because IPTRD has N+1 words.
      column(j, at(KEEP, L.iptrd() + j), at(KEEP, L.iptrd() + j + 1) - 1);
    }
  }
  // The off-diagonal columns are stored behind the diagonal blocks, so equal end pointers mean
  // there are none and the heading is left out.
  if (at(KEEP, L.iptrd() + N + 1) < at(KEEP, L.iptro() + N + 1)) {
    sparse_out::line(mp, " Off-diagonal entries");
    for (std::size_t b = 0; b < s.first.size(); ++b)
      for (int32_t q = 0; q < columns_of(b); ++q) {
        const int32_t j = s.first[b] + q;
        const int64_t first = at(KEEP, L.iptro() + j), last = at(KEEP, L.iptro() + j + 1) - 1;
        // Many columns may have nothing outside their block; they are passed over without a line.
        if (last >= first) column(j, first, last);
      }
  }
}

// Walks the factors as ma48b_core stored them: for each block the packed columns of U and L, then
// the dense part. It needs the pointers and KBLOCK of a completed factorise.
void factorized_by_blocks(int32_t mp, int32_t level, int32_t M, int32_t N,
                          std::span<const int32_t> KEEP, std::span<const int32_t> IRN,
                          std::span<const float> A, std::string_view rows_heading) {
  if (mp <= 0) return;
  namespace F = ma48keep::factors;
  const ma48keep::KeepLayout L(M, N);
  const int64_t e = static_cast<int64_t>(at(KEEP, L.factor_start_word())) - 1;
  sparse_out::line(mp, " Factorized matrix by blocks");
  const Shown s = shown_blocks(level, L, KEEP);
  for (std::size_t b = 0; b < s.first.size(); ++b) {
    const int32_t jb = static_cast<int32_t>(b) + 1;
    const int32_t np = at(KEEP, L.mblock() + 3 * jb);
    if (np < 0) continue;  // triangular: no factors
    const int32_t j1 = s.first[b], nc = s.order[b];
    // Block 1's word holds NB; its factors always begin the factor area.
    const int64_t start = jb == 1 ? 1 : at(KEEP, L.kblock() + 3 * jb);
    // With the factor area starting at word 21, e is 20; a block with KBLOCK = 6 then has off =
    // 25, so its position 1 is word 26. This matches where Ma50bCall::rebind starts FVAL.
    const int64_t off = e + start - 1;  // factor position p is A/IRN(off + p)
    auto ptrl = [&](int32_t c) -> int64_t {
      return c == 0 ? F::first_column_start - 1 : at(KEEP, L.iptrl() + j1 - 1 + c);
    };
    auto ptru = [&](int32_t c) -> int64_t { return at(KEEP, L.iptru() + j1 - 1 + c); };
    // "(A,I5,A,(T18,3(1P,E12.4,I5)))" with the part's stored positions first..last.
    auto part = [&](int32_t j, const char* which, int64_t first, int64_t last) {
      std::vector<std::string> items = pair_items(A, IRN, off + first, off + last);
      sparse_out::lines(mp, sparse_out::pairs_lines(" Column" + edit_i(j, 5) + which, 18, 3, items));
    };
    sparse_out::line(mp, " Block" + edit_i(jb, 6));
    const int32_t ncols = complete(level) ? nc : std::min<int32_t>(nc, 1);
    for (int32_t c = 1; c <= ncols; ++c) {
      const int32_t j = j1 + c - 1;
      // Each column stores U first and L directly behind it. With IPTRL(1) = 6, IPTRU(2) = 8 and
      // IPTRL(2) = 11, column 2 has U in 7 to 8 and L in 9 to 11. Column 1 has no U part, and
      // columns after np have no packed L because their remainder is in the dense part.
      if (c > 1) part(j, " of U", ptrl(c - 1) + 1, ptru(c));
      if (c <= np) part(j, " of L", ptru(c) + 1, ptrl(c));
    }
    const int64_t nf = static_cast<int64_t>(nc) - np;
    // When all columns are packed there is no dense part to print.
    if (nf <= 0) continue;
    // The row count is read from the factors themselves, while the column count nf follows from
    // KEEP.
    const int64_t mf = at(IRN, off + F::mf_word);
    const int64_t dense = F::dense_start(ptrl(nc));
    sparse_out::line(mp, " Full block");
    // The integers and reals of the dense part share positions: IRN holds the row indices and the
    // pivots, and A holds the values from the same start.
    sparse_out::lines(mp, sparse_out::heading_rows(
                              rows_heading, 0, 10, int_items(IRN, off + dense, shown(level, mf), 6)));
    sparse_out::lines(mp, sparse_out::heading_rows(
                              " Column pivoting information", 0, 10,
                              int_items(IRN, off + F::dense_pivots(ptrl(nc), mf), shown(level, nf), 6)));
    std::vector<std::string> items;
    // Both factors are 64-bit, so the product does not overflow for a large dense part.
    const int64_t nv = shown(level, mf * nf);
    for (int64_t k = 0; k < nv; ++k) items.push_back(edit_e(at(A, off + dense + k), 12, 4, 0, 1));
    sparse_out::lines(mp, sparse_out::heading_rows(" Reals by columns", 0, 5, items));
  }
}

// KEEP starts with M row positions followed by N column positions, so the second list begins at
// word M+1.
void permutations(int32_t mp, int32_t level, int32_t M, int32_t N,
                  std::span<const int32_t> KEEP) {
  if (mp <= 0) return;
  sparse_out::lines(mp, sparse_out::heading_rows(" Positions of original rows in the permuted matrix",
                                                 0, 10, int_items(KEEP, 1, shown(level, M), 6)));
  sparse_out::lines(
      mp, sparse_out::heading_rows(" Positions of columns of permuted matrix in original matrix ", 0,
                                   10, int_items(KEEP, static_cast<int64_t>(M) + 1, shown(level, N), 6)));
}

// Prints both permutations in every case and the other parts as chosen in sections, so a caller
// can leave out words that are not set at its stage.
void keep_contents(int32_t mp, int32_t level, int32_t M, int32_t N,
                   std::span<const int32_t> KEEP, const KeepSections& sections) {
  if (mp <= 0) return;
  const ma48keep::KeepLayout L(M, N);
  // A negative block count would otherwise reach the offset of LBLOCK, which depends on nb.
  const int32_t nb = std::max<int32_t>(0, at(KEEP, L.nb_word()));
  sparse_out::line(mp, " Contents of KEEP array");
  permutations(mp, level, M, N, KEEP);
  sparse_out::line(mp, " Pointer information from KEEP");
  if (sections.iptrd_iptro) {
    keep_list(mp, level, " IPTRD =", KEEP, L.iptrd(), static_cast<int64_t>(N) + 1);
    keep_list(mp, level, " IPTRO =", KEEP, L.iptro(), static_cast<int64_t>(N) + 1);
  }
  if (sections.iptrl_iptru) {
    keep_list(mp, level, " IPTRL =", KEEP, L.iptrl(), N);
    keep_list(mp, level, " IPTRU =", KEEP, L.iptru(), N);
  }
  sparse_out::line(mp, " Block structure information from KEEP");
  if (sections.nblock_mblock) {
    keep_list(mp, level, " NBLOCK (order blocks) =", KEEP, L.nblock(), nb, 3);
    keep_list(mp, level, " MBLOCK (triangular flag and number packed rows) =", KEEP, L.mblock(), nb, 3);
  }
  // The first number in this list is NB and not a position, since block 1's KBLOCK word holds it.
  if (sections.kblock)
    keep_list(mp, level, " KBLOCK (position of beginning of block) =", KEEP, L.kblock(), nb, 3);
  // LBLOCK has one word per block in a row of its own, so it is read with stride 1.
  if (sections.lblock)
    keep_list(mp, level, " LBLOCK (number of changed columns) =", KEEP, L.lblock(nb), nb);
}

// Prints the map from the given entries to their arranged positions; a negative first number is
// the mark for duplicates that the factorise tests.
void jcn_map(int32_t mp, int32_t level, int32_t NE, std::span<const int32_t> JCN) {
  if (mp <= 0) return;
  sparse_out::lines(mp, sparse_out::heading_rows(" JCN (MAP) =", 6, 10,
                                                 int_items(JCN, 1, shown(level, NE), 6)));
}

void reals(int32_t mp, int32_t level, std::string_view head, std::span<const float> v, int64_t n) {
  if (mp <= 0) return;
  std::vector<std::string> items;
  const int64_t k = shown(level, n);
  for (int64_t i = 1; i <= k; ++i) items.push_back(edit_e(at(v, i), 12, 4, 0, 1));
  // The items are indented by the length of the heading plus one, so continuation lines align with
  // the first.
  sparse_out::lines(mp, sparse_out::pairs_lines(head, static_cast<int>(head.size()) + 1, 5, items));
}

}  // namespace ma48_listing
