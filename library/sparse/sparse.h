// The sparse LU core: orderings (MC21A, MC13D), sorting by columns (MC20A), scalings (MC19AX,
// MC29A), the MA50 block routines (analyse-factorise, factorise, dense kernels, solve) and the MA48
// driver (defaults, analyse, factorise, solve with refinement, block-triangular solve).
//
// The routines keep the argument lists of their family. Arrays are spans over the caller's
// storage, indexed from 1 inside (position k is span[k-1]); a Fortran-style section such as
// A(NE+1) is passed as a subspan. Reals are 4 bytes, integers 4 bytes; index and size arithmetic
// is done in 64 bits. The positions inside KEEP, FVAL/IRNF and JCN are named in keep_layout.h;
// the resumable cores behind MA50A, MA50B, MA48A and MA48B are in factor_core.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "sparse/keep_layout.h"

// One-based view of a span, used inside the routines.
template <class T>
struct Vec1 {
  T* p = nullptr;
  std::int64_t n = 0;
  Vec1() = default;
  Vec1(std::span<T> s) : p(s.data()), n(static_cast<std::int64_t>(s.size())) {}
  T& operator()(std::int64_t i) const { return p[i - 1]; }
  std::span<T> from(std::int64_t i) const {  // section starting at position i
    return std::span<T>(p + (i - 1), static_cast<std::size_t>(n - (i - 1)));
  }
};

// Shared records written by the MA48 routines for the step solver's reports (words from 1).
template <class T, int N>
struct CommonWords {
  T w[N];
  T& operator()(int k) { return w[k - 1]; }
  const T& operator()(int k) const { return w[k - 1]; }
};
// Largest non-triangular block of the last analyse: entries, block number, rows.
inline CommonWords<std::int32_t, 3> kgma48a1{{0, -1, -1}};
// Entries inside triangular blocks and outside the diagonal blocks after the last analyse.
inline CommonWords<std::int32_t, 2> kgma48a2{{0, 0}};
// Factorise statistics: total LuNz, largest LuNz, its block, that block's entries.
inline CommonWords<std::int32_t, 4> kgma48b1{{0, 0, -1, 0}};
// MC19AX: word 1 a print unit (6 after bdmc19), word 2 its failure code IFAIL.
inline CommonWords<std::int32_t, 2> mc19b{{0, 0}};

// Fortran-semantics ISAMAX: 1-based position of the first entry of largest modulus; 0 when n < 1
// or incx < 1. A NaN is never larger than anything, so it is chosen only when it is the first
// entry and nothing later is finite and larger (the comparison is strictly greater).
std::int32_t isamax(std::int32_t n, std::span<const float> x, std::int32_t incx);

// Sort NE entries (value, row) into column order in place; colIndex(k)+colShift is the column.
void MC20A(std::int32_t nCols, std::int32_t nEntries, std::span<float> A,
           std::span<std::int32_t> rowIndex, std::span<std::int32_t> colStart,
           std::span<std::int32_t> colIndex, std::int32_t colShift);
// The same on integer values (A is moved as raw 4-byte words).
void MC20A(std::int32_t nCols, std::int32_t nEntries, std::span<std::int32_t> A,
           std::span<std::int32_t> rowIndex, std::span<std::int32_t> colStart,
           std::span<std::int32_t> colIndex, std::int32_t colShift);

// Maximum transversal. IWM has 4N words.
void MC21A(std::int32_t N, std::span<const std::int32_t> ICN, std::int32_t LICN,
           std::span<const std::int32_t> IRST, std::span<const std::int32_t> LENR,
           std::span<std::int32_t> IPRM, std::int32_t& NMATCH, std::span<std::int32_t> IWM);
void MC21B(std::int32_t N, std::span<const std::int32_t> ICN, std::int32_t LICN,
           std::span<const std::int32_t> IRST, std::span<const std::int32_t> LENR,
           std::span<std::int32_t> IPRM, std::int32_t& NMATCH, std::span<std::int32_t> IPATH,
           std::span<std::int32_t> ILOOK, std::span<std::int32_t> IVIS,
           std::span<std::int32_t> ILEFT);

// Strongly connected components in block (lower) triangular order. IWT has 3N words.
void MC13D(std::int32_t N, std::span<const std::int32_t> ICN, std::int32_t LICN,
           std::span<const std::int32_t> IRST, std::span<const std::int32_t> LENR,
           std::span<std::int32_t> IORD, std::span<std::int32_t> IBLK, std::int32_t& NBLK,
           std::span<std::int32_t> IWT);
void MC13E(std::int32_t N, std::span<const std::int32_t> ICN, std::int32_t LICN,
           std::span<const std::int32_t> IRST, std::span<const std::int32_t> LENR,
           std::span<std::int32_t> IORD, std::span<std::int32_t> IBLK, std::int32_t& NBLK,
           std::span<std::int32_t> LOWPOS, std::span<std::int32_t> STKPOS,
           std::span<std::int32_t> PARENT);

// MA50 pivot choice of one block (plain form: a lack of room gives INFO(1) = -3).
void MA50A(std::int32_t M, std::int32_t N, std::int32_t NE, std::int32_t LA,
           std::span<float> AVAL, std::span<std::int32_t> IRN, std::span<std::int32_t> JCN,
           std::span<std::int32_t> IQ, std::span<const float> CNTL,
           std::span<const std::int32_t> ICNTL, std::span<std::int32_t> IP, std::int32_t& NP,
           std::span<std::int32_t> JFIRST, std::span<std::int32_t> LENR,
           std::span<std::int32_t> LASTR, std::span<std::int32_t> NEXTR,
           std::span<std::int32_t> IW, std::span<std::int32_t> IFIRST,
           std::span<std::int32_t> LENC, std::span<std::int32_t> LASTC,
           std::span<std::int32_t> NEXTC, std::span<std::int32_t> INFO, float& RINFO);
// Compaction of the column file (WITHVALS) or the row file.
void MA50D(std::int32_t LA, std::span<float> AVAL, std::span<std::int32_t> IDX,
           std::span<std::int32_t> PTR, std::int32_t NLINES, std::int32_t& DISP, bool WITHVALS);

// MA50 factorisation of one block with a given pivot sequence (plain form).
void MA50B(std::int32_t M, std::int32_t N, std::int32_t NE, std::int32_t JOB,
           std::span<const float> AVAL, std::span<const std::int32_t> IRNM,
           std::span<const std::int32_t> IPTRM, std::span<const float> CNTL,
           std::span<const std::int32_t> ICNTL, std::span<std::int32_t> IP,
           std::span<const std::int32_t> IQ, std::int32_t NP, std::int32_t LFACT,
           std::span<float> FVAL, std::span<std::int32_t> IRNF, std::span<std::int32_t> IPTRL,
           std::span<std::int32_t> IPTRU, std::span<float> W, std::span<std::int32_t> IWK,
           std::span<std::int32_t> INFO, float& RINFO);

// Dense LU kernels with row interchanges: vector, matrix-vector, blocked.
void MA50E(std::int32_t MD, std::int32_t ND, std::span<float> AD, std::int32_t LDA, float PIVTOL,
           std::span<std::int32_t> IPIV, std::int32_t& RANK);
void MA50F(std::int32_t MD, std::int32_t ND, std::span<float> AD, std::int32_t LDA, float PIVTOL,
           std::span<std::int32_t> IPIV, std::int32_t& RANK);
void MA50G(std::int32_t MD, std::int32_t ND, std::span<float> AD, std::int32_t LDA,
           std::int32_t NB, float PIVTOL, std::span<std::int32_t> IPIV, std::int32_t& RANK);

// Solve with the factors of one block, and with its dense part.
void MA50C(std::int32_t M, std::int32_t N, std::span<const std::int32_t> ICNTL,
           std::span<const std::int32_t> IQ, std::int32_t NP, bool TRANS, std::int32_t LFACT,
           std::span<const float> FACT, std::span<const std::int32_t> IRNF,
           std::span<const std::int32_t> IPTRL, std::span<const std::int32_t> IPTRU,
           std::span<const float> B, std::span<float> X, std::span<float> W,
           std::span<std::int32_t> INFO);
void MA50H(bool TRANS, std::int32_t M, std::int32_t N, std::span<const float> A, std::int32_t LDA,
           std::span<const std::int32_t> IPIV, std::span<float> B, std::int32_t ICNTL5);

// MA48 driver.
void MA48I(std::span<float> CNTL, std::span<std::int32_t> ICNTL);
void MA48A(std::int32_t M, std::int32_t N, std::int32_t NE, std::int32_t JOB, std::int32_t LA,
           std::span<float> A, std::span<std::int32_t> IRN, std::span<std::int32_t> JCN,
           std::span<std::int32_t> KEEP, std::span<const float> CNTL,
           std::span<const std::int32_t> ICNTL, std::span<std::int32_t> IW,
           std::span<std::int32_t> INFO, std::span<float> RINFO);
void MA48B(std::int32_t M, std::int32_t N, std::int32_t NE, std::int32_t JOB, std::int32_t LA,
           std::span<float> A, std::span<std::int32_t> IRN, std::span<const std::int32_t> JCN,
           std::span<std::int32_t> KEEP, std::span<const float> CNTL,
           std::span<const std::int32_t> ICNTL, std::span<float> W, std::span<std::int32_t> IW,
           std::span<std::int32_t> INFO, std::span<float> RINFO);
void MA48C(std::int32_t M, std::int32_t N, bool TRANS, std::int32_t JOB, std::int32_t LA,
           std::span<const float> A, std::span<const std::int32_t> IRN,
           std::span<const std::int32_t> KEEP, std::span<const float> CNTL,
           std::span<const std::int32_t> ICNTL, std::span<float> RHS, std::span<float> X,
           std::span<float> ERROR, std::span<float> W, std::span<std::int32_t> IW,
           std::span<std::int32_t> INFO);
void MA48D(std::int32_t N, std::int32_t NE, std::int32_t LFACT, std::span<const float> FACT,
           std::span<const float> AE, std::span<const std::int32_t> IRNF,
           std::span<const std::int32_t> IRNE, std::span<const std::int32_t> IPTRD,
           std::span<const std::int32_t> IPTRO, std::int32_t NB,
           std::span<const std::int32_t> IBLOCK, std::span<const std::int32_t> IPTRL,
           std::span<const std::int32_t> IPTRU, std::span<float> RHS, std::span<float> X,
           bool TRANS, std::span<const std::int32_t> ICNTL5, std::span<float> W);

// One-norm estimator by reverse communication (static state: one estimate at a time).
void MC41A(std::int32_t N, std::int32_t& KASE, std::span<float> X, float& EST,
           std::span<float> W, std::span<std::int32_t> IW);
// Machine constants; an INUM outside 1..5 is an internal error (banner, exit status 4).
float FD05A(std::int32_t INUM);
double FD05AD(std::int32_t INUM);

// Logarithmic row and column scaling factors (least squares on ln|a|).
void MC19AX(std::int32_t N, std::int32_t NZ, std::span<const float> A,
            std::span<const std::int32_t> IRN, std::span<const std::int32_t> ICN,
            std::span<float> R, std::span<float> C, std::span<float> work, std::string& errmes);
void MC29A(std::int32_t M, std::int32_t N, std::int32_t NZ, std::span<const float> A,
           std::span<const std::int32_t> IRN, std::span<const std::int32_t> ICN,
           std::span<float> R, std::span<float> C, std::span<float> work,
           std::int32_t printUnit, std::int32_t& IFAIL);
void bdmc19();
