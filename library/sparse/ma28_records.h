// The control and statistics records of the MA28/MA30/MC23 routines (ma28e ... kgma28a); the word
// numbers in the comments are those the callers use.
#pragma once

#include <array>
#include <cstdint>

// Control and statistics records of the MA28 routines.
struct Ma28eBlock {
  std::int32_t LP = 6;      // 1 unit for error messages (not written to; messages go to the log)
  std::int32_t MP = 6;      // 2 unit for diagnostic messages (likewise)
  std::int32_t LBLOCK = 1;  // 3 compute the block triangular form
  std::int32_t GROW = 1;    // 4 compute the growth estimate
};
struct Ma28fBlock {
  float EPS = 1.0e-4f;       // 1 pivot-size test limit of MA30BX
  float RMIN = 0.0f;         // 2 smallest pivot ratio found by MA30BX
  float RESID = 0.0f;        // 3 residual of the last solve
  std::int32_t IRNCP = 0;    // 4 compressions of the column file
  std::int32_t ICNCP = 0;    // 5 compressions of the row file
  std::int32_t MINIRN = 0;   // 6 smallest LIRN that would have sufficed
  std::int32_t MINICN = 0;   // 7 smallest LICN that would have sufficed
  std::int32_t IRANK = 0;    // 8 structural rank
  std::int32_t ABORT1 = 1;   // 9 stop on structural singularity
  std::int32_t ABORT2 = 1;   // 10 stop on numerical singularity
};
struct Ma28gBlock {
  std::array<std::int32_t, 2> IDISP{0, 0};  // words 1, 2: IDISP(1), IDISP(2)
};
struct Ma28hBlock {
  float TOL = 0.0f;          // 1 drop tolerance
  float THEMAX = 0.0f;       // 2 largest entry of the matrix
  float BIG = 0.0f;          // 3 largest entry met during the factorisation
  float DXMAX = 0.0f;        // 4 refinement results of the solve
  float ERRMAX = 0.0f;       // 5
  float DRES = 0.0f;         // 6
  float CGCE = 0.5f;         // 7 convergence factor of the iterative refinement
  std::int32_t NDROP = 0;    // 8 entries dropped
  std::int32_t MAXIT = 16;   // 9 maximum number of refinement iterations
  std::int32_t NOITER = 0;   // 10 refinement iterations done
  std::int32_t NSRCH = 32768;  // 11 pivot search limit
  std::int32_t ISTART = 0;   // 12 the solution vector holds a starting estimate
  std::int32_t LBIG = 1;     // 13 track the largest entry
};
struct Ma30eBlock {
  std::int32_t LP = 6;       // 1 message unit (not written to)
  std::int32_t ABORT1 = 1;   // 2 stop on structural singularity
  std::int32_t ABORT2 = 1;   // 3 stop on numerical singularity
  std::int32_t ABORT3 = 1;   // 4 stop instead of destroying the factors for space
};
struct Ma30fBlock {
  std::int32_t IRNCP = 0;    // 1 compressions of the column file
  std::int32_t ICNCP = 0;    // 2 compressions of the row file
  std::int32_t IRANK = 0;    // 3 structural rank
  std::int32_t MINIRN = 0;   // 4 smallest LIRN
  std::int32_t MINICN = 0;   // 5 smallest LICN
};
struct Ma30gBlock {
  float EPS = 1.0e-4f;       // 1 pivot-size test limit
  float RMIN = 0.0f;         // 2 smallest pivot ratio
};
struct Ma30iBlock {
  float TOL = 0.0f;          // 1 drop tolerance
  float BIG = 0.0f;          // 2 largest entry met
  std::int32_t NDROP = 0;    // 3 entries dropped
  std::int32_t NSRCH = 32768;  // 4 pivot search limit
  std::int32_t LBIG = 1;     // 5 track the largest entry
};
struct Mc23bBlock {
  std::int32_t LP = 6;       // 1 message unit (not written to)
  std::int32_t NUMNZ = 0;    // 2 structural rank found by MC21A
  std::int32_t NUM = 0;      // 3 number of diagonal blocks
  std::int32_t LARGE = 0;    // 4 order of the largest diagonal block
  std::int32_t ABORT = 0;    // 5 stop on structural singularity
};
struct Kgma28aBlock {
  std::int32_t LARGEST = 0;     // 1 order of the largest diagonal block
  std::int32_t LARGESTNZ = -1;  // 2 its number of entries
  std::int32_t TOTALNZ = 0;     // 3 entries of all rows of the blocks
  std::int32_t LARGESTNO = -1;  // 4 its block number
};

inline Ma28eBlock ma28e;
inline Ma28fBlock ma28f;
inline Ma28gBlock ma28g;
inline Ma28hBlock ma28h;
inline Ma30eBlock ma30e;
inline Ma30fBlock ma30f;
inline Ma30gBlock ma30g;
inline Ma30iBlock ma30i;
inline Mc23bBlock mc23b;
inline Kgma28aBlock kgma28a;
