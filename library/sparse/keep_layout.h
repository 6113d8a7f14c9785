// KeepLayout, unmatched_row_word, unmatched_col_word, factors::*: positions inside KEEP and the factors.
//
// The named positions of the MA48 analysis record KEEP, of the MA50 factors inside FVAL/IRNF and
// of the entry map JCN. The analyse writes them, the factorise completes them and the solve, the LU
// file, the pivot work file and pivot reuse read and edit them in place, so every reader takes the
// positions from here. Positions are 1-based words, computed in 64 bits.
#pragma once

#include <cstdint>

namespace ma48keep {

// Section bases of KEEP for an M x N matrix: word base+j is the entry of column (or block) j.
struct KeepLayout {
  std::int64_t m = 0, n = 0;
  KeepLayout() = default;
  KeepLayout(std::int64_t m_, std::int64_t n_) : m(m_), n(n_) {}
  // KEEP(i), i = 1..M: position of row i in the permuted matrix.
  std::int64_t rowperm() const { return 0; }
  // KEEP(M+j), j = 1..N: given column standing in permuted position j.
  std::int64_t colperm() const { return m; }
  std::int64_t iptrl() const { return m + n; }          // end of the L part of column j
  std::int64_t iptru() const { return m + 2 * n; }      // end of the U part of column j
  std::int64_t iptrd() const { return m + 3 * n; }      // start inside its diagonal block (N+1 words)
  std::int64_t iptro() const { return m + 4 * n + 1; }  // start outside the blocks (N+1 words)
  std::int64_t nblock() const { return m + 5 * n; }     // KEEP(NBLOCK+3*JB): order of block JB
  std::int64_t mblock() const { return m + 5 * n + 1; } // KEEP(MBLOCK+3*JB): -order, or NP
  std::int64_t kblock() const { return m + 5 * n + 2; } // KEEP(KBLOCK+3*JB): factor start; JB=1 holds NB
  // KEEP(KBLOCK) is KEEP(IPTRO+N+1): one past the last stored entry, where the factors begin.
  std::int64_t factor_start_word() const { return kblock(); }
  // The word that holds the number of blocks outside the factorise.
  std::int64_t nb_word() const { return kblock() + 3; }
  std::int64_t lblock(std::int64_t nb) const { return kblock() + 3 * nb; }  // +JB: changed columns
  // Words KEEP needs for NB blocks.
  std::int64_t size(std::int64_t nb, bool changed_columns) const {
    return m + 5 * n + 3 * nb + 2 + (changed_columns ? nb : 0);
  }
};

// Where the analyse leaves the unmatched pairs of a structurally singular square matrix (INFO(1) = -4):
// for k = 1..N-rank, row r = KEEP(unmatched_row_word(N,k)) and its column c = IW(unmatched_col_word(N,r)).
// The transversal's work vectors lie in KEEP(M+N+1..M+5N) (the unmatched rows are its last segment)
// and its permutation in IW(5N+2..6N+1).
inline std::int64_t unmatched_row_word(std::int64_t n, std::int64_t k) { return 5 * n + k; }
inline std::int64_t unmatched_col_word(std::int64_t n, std::int64_t r) { return 5 * n + r + 1; }

// MA50 factors of one block in FVAL/IRNF (positions relative to the block's first word, 1-based).
// Word 1: IRNF = entries dropped, FVAL = CNTL(3) used; word 2: IRNF = MF, FVAL = CNTL(4) used.
// Column J: U part at IPTRL(J-1)+1..IPTRU(J) (IPTRL(0) taken as 2): IRNF = pivot step K < J,
// FVAL = -u(K,J); L part at IPTRU(J)+1..IPTRL(J): first the pivot row with the reciprocal pivot,
// then the other rows with the entries of L (not divided by the pivot).
// Dense block: IRNF(IPTRL(N)+1..+MF) its rows, FVAL(IPTRL(N)+1..) MF x NF by columns (LDA = MF),
// IRNF(IPTRL(N)+MF+1..+NF) the pivot record of the dense kernel.
namespace factors {
inline constexpr std::int64_t dropped_word = 1;  // IRNF: number dropped; FVAL: CNTL(3)
inline constexpr std::int64_t mf_word = 2;       // IRNF: MF; FVAL: CNTL(4)
inline constexpr std::int64_t first_column_start = 3;  // IPTRL(0) + 1
// Start of the dense block given IPTRL(N).
inline std::int64_t dense_start(std::int64_t iptrl_n) { return iptrl_n + 1; }
inline std::int64_t dense_pivots(std::int64_t iptrl_n, std::int64_t mf) { return iptrl_n + mf + 1; }
}  // namespace factors

// JCN after the analyse: JCN(K) is the position in A/IRN of entry K; dropped (out-of-range)
// entries point at position NE; a negative JCN(1) marks that duplicates share positions (entry 1
// then goes to -JCN(1) and values are summed).

}  // namespace ma48keep
