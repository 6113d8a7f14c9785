// permuted_by_blocks, factorized_by_blocks, keep_contents, permutations, jcn_map, reals: the
// MA48 diagnostic listings.
//
// The diagnostic listings that the MA48 analyse, factorise and solve share: the permuted matrix by
// blocks, the factors of the non-triangular blocks and the contents of KEEP. They only read their
// arrays and write lines on the diagnostic unit; the callers test the print level first.
//
// Print level 3 shortens every listing: lists are cut to their first 10 items and only the first
// column of each of the first 10 blocks is shown; level 4 and above show everything.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ma48_listing {

// True when the listing is complete (print level 4 and above).
inline bool complete(std::int32_t level) { return level >= 4; }
// The number of items of a list of n shown at this print level.
inline std::int64_t shown(std::int32_t level, std::int64_t n, std::int64_t cut = 10) {
  return complete(level) || n < cut ? n : cut;
}

// The arranged entries block by block: the heading, at level 3 the note on the cut, " Diagonal
// blocks" with " Block" and its columns, then " Off-diagonal entries" with every shown column that
// has such entries. With values (A not empty) each column lists (value, row) pairs three to a
// line, otherwise its row indices ten to a line.
void permuted_by_blocks(std::int32_t mp, std::int32_t level, std::int32_t M, std::int32_t N,
                        std::span<const std::int32_t> KEEP, std::span<const std::int32_t> IRN,
                        std::span<const float> A, std::string_view heading, bool note);

// " Factorized matrix by blocks": for every shown non-triangular block its packed columns (the U
// part, then the L part, as (value, index) pairs) and its full block (row indices under
// rows_heading, the column pivoting record and the reals by columns).
void factorized_by_blocks(std::int32_t mp, std::int32_t level, std::int32_t M, std::int32_t N,
                          std::span<const std::int32_t> KEEP, std::span<const std::int32_t> IRN,
                          std::span<const float> A, std::string_view rows_heading);

// The sections of KEEP a listing shows, after the two permutations.
struct KeepSections {
  bool iptrd_iptro = false;
  bool iptrl_iptru = false;
  bool nblock_mblock = false;
  bool kblock = false;
  bool lblock = false;
};
// " Contents of KEEP array": the permutations, then the pointer and block-structure sections.
void keep_contents(std::int32_t mp, std::int32_t level, std::int32_t M, std::int32_t N,
                   std::span<const std::int32_t> KEEP, const KeepSections& sections);

// The two permutation lists (rows, then columns), as the analyse also prints them on entry.
void permutations(std::int32_t mp, std::int32_t level, std::int32_t M, std::int32_t N,
                  std::span<const std::int32_t> KEEP);

// "(' JCN (MAP) ='/ (6X,10I6))" with the first NE words of JCN.
void jcn_map(std::int32_t mp, std::int32_t level, std::int32_t NE, std::span<const std::int32_t> JCN);

// A real vector after a leading text, five values (1P,E12.4) a line, continuation lines indented
// by the length of the text: " A =", " RHS =  ", " X =    ".
void reals(std::int32_t mp, std::int32_t level, std::string_view head, std::span<const float> v,
           std::int64_t n);

}  // namespace ma48_listing
