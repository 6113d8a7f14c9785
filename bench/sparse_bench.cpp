// Sparse LU benchmark: the MA48 analyse+factorise, refactorise and solve against KLU, UMFPACK and
// SuperLU (black-box references through their public interfaces), on generated matrices shaped
// like the left-hand side of a multi-region model, random and block-triangular ones, or a Matrix
// Market file given as the argument. Times are the best of a few runs; ratios are MA48 / other.
//
//   sparse_bench [--skip-large] [file.mtx ...]
//   sparse_bench --model REGIONS COMMODITIES [SEED]   (one generated model-shaped matrix)
#include <cblas.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "sparse/keep_layout.h"
#include "sparse/sparse.h"
#include "support/sparse_coo.h"
#include "support/sparse_generators.h"
#include "support/sparse_ma48.h"
#include "support/sparse_matrix_market.h"
#include "support/sparse_oracle.h"

#ifdef HAVE_SUITESPARSE
#include <klu.h>
#include <umfpack.h>
#endif
#ifdef HAVE_SUPERLU
#include <slu_sdefs.h>
#endif

using sparse_test::Coo;

namespace {

// Only differences between two calls have a meaning.
double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Read by best_of as an upper limit on its repetitions; report sets it anew for each matrix.
int g_max_reps = 5;  // lowered for the largest matrices

// Best of `reps` runs of f (each run prepared by setup, which is not timed).
double best_of(int reps, const std::function<void()>& setup, const std::function<void()>& f) {
  // setup runs before every repetition because f may overwrite its own input. What f leaves behind
  // is the state of the last run, not of the fastest, and the callers go on to use those factors.
  double best = 1e300;
  reps = std::min(reps, g_max_reps);
  for (int r = 0; r < reps; ++r) {
    setup();
    double t0 = now();
    f();
    best = std::min(best, now() - t0);
  }
  return best;
}

// Compressed columns (0-based, duplicates summed) for the reference solvers.
struct Csc {
  // The entries of column j are at p[j] up to p[j + 1] - 1 in i and x, with the rows ascending.
  int32_t n;
  std::vector<int32_t> p, i;
  std::vector<double> x;
};
// Turns the 1-based triplets into columns. Two entries 2.0 and 3.0 at the same place become one of
// 5.0, so the count here can be lower than c.ne().
Csc to_csc(const Coo& c) {
  Csc s{c.n, std::vector<int32_t>(c.n + 1, 0), {}, {}};
  std::vector<std::vector<std::pair<int32_t, double>>> cols(c.n);
  for (std::size_t k = 0; k < c.a.size(); ++k) cols[c.col[k] - 1].push_back({c.row[k] - 1, c.a[k]});
  for (int32_t j = 0; j < c.n; ++j) {
    auto& v = cols[j];
    // Ordering by row puts duplicates next to each other, which the merge below depends on, and
    // gives the ascending rows UMFPACK requires.
    std::sort(v.begin(), v.end());
    for (std::size_t q = 0; q < v.size(); ++q) {
      // q > 0 keeps the comparison inside this column; without it there would be no earlier entry
      // to compare with.
      if (q > 0 && v[q].first == v[q - 1].first) {
        s.x.back() += v[q].second;
        continue;
      }
      s.i.push_back(v[q].first);
      s.x.push_back(v[q].second);
    }
    // The running total after column j; an empty column repeats the value before it.
    s.p[j + 1] = static_cast<int32_t>(s.i.size());
  }
  return s;
}

// FNV-1a over the bytes of a vector: a fingerprint of the pivot choice, factors and solution, so
// that a change meant only for speed can be checked to leave every result as it was.
template <class T>
std::uint64_t fingerprint(std::uint64_t h, const std::vector<T>& v, std::size_t n) {
  // Works on the bytes, so a change in the last bit of one float, or 0 becoming -0, changes the
  // result. h carries the hash on from one vector to the next, and n is limited to the length of
  // v.
  const auto* p = reinterpret_cast<const unsigned char*>(v.data());
  for (std::size_t k = 0; k < std::min(n, v.size()) * sizeof(T); ++k) h = (h ^ p[k]) * 1099511628211ull;
  return h;
}

// One solver's figures for one matrix. backward_error stays -1 where it is not computed, and flops
// stays 0 where the solver gives no count. ok is set only at the end, so an early return is
// reported as a failure.
struct Result {
  double analyse_factorise = 0, refactorise = 0, solve = 0, fill = 0, backward_error = -1;
  double flops = 0;  // floating-point operations of the factorisation, as each solver counts them
  std::uint64_t hash = 0;  // of KEEP, INFO, the factors and the solution
  bool ok = false;
  int info1 = 0;  // the failing status, for the report
};

// First finds an array length that suffices, then times analysis with factorisation, the
// refactorisation with the values of c2, and the solve. c2 must have the entries of c in the same
// order, since only its values are copied in. search goes into icntl[3].
Result run_ma48(const Coo& c, const Coo& c2, const std::vector<float>& b, int32_t search = 3) {
  Result r;
  const int32_t n = c.n, ne = c.ne();
  // A first guess: n = 1000 with 5000 entries gives 25 000. It is 64 bits wide because the growth
  // below may pass the int32 range; fresh() cuts it back to the largest int32.
  int64_t la = std::max<int64_t>(2 * ne, 3 * static_cast<int64_t>(ne) + 10 * n);
  std::vector<float> a, cntl(10), rinfo(10), w(static_cast<std::size_t>(4 * n + 10));
  std::vector<int32_t> irn, jcn, keep(static_cast<std::size_t>(10 * n + 10)), iw(static_cast<std::size_t>(9 * n + 10)),
      icntl(20), info(20);
  // Restores everything the analysis overwrites: values, rows and columns at the current length
  // la, and the controls. MA48I sets all the controls, so the search setting has to be stored
  // after it.
  auto fresh = [&] {
    la = std::min<int64_t>(la, 2147483647);
    a.assign(la, 0.0f);
    irn.assign(la, 0);
    jcn.assign(la, 0);
    std::copy(c.a.begin(), c.a.end(), a.begin());
    std::copy(c.row.begin(), c.row.end(), irn.begin());
    std::copy(c.col.begin(), c.col.end(), jcn.begin());
    MA48I(cntl, icntl);
    icntl[3] = search;
  };
  // Size the arrays once (a lack of room is reported with the length to use).
  for (int attempt = 0; attempt < 16; ++attempt) {
    fresh();
    MA48A(n, n, ne, 1, static_cast<int32_t>(la), a, irn, jcn, keep, cntl, icntl, iw, info, rinfo);
    // Too little room for the analysis: at least double the length and start again. With la = 25
    // 000 and info[2] = 30 000 the next try has 50 000.
    if (info[0] == -3) {  // the length given is a lower bound when room ran out early
      la = std::max<int64_t>(2 * la, static_cast<int64_t>(1.2 * info[2]));
      continue;
    }
    if (info[0] < 0) {
      r.info1 = info[0];
      return r;
    }
    // The analysis succeeded, but info[3] asks for more than there is, so the arrays grow before a
    // factorisation is tried.
    if (info[3] > la) {
      la = static_cast<int64_t>(1.2 * info[3]);
      continue;
    }
    MA48B(n, n, ne, 1, static_cast<int32_t>(la), a, irn, jcn, keep, cntl, icntl, w, iw, info, rinfo);
    // The factorisation itself ran short: grow by half or to 1.2 times the length reported, then
    // repeat from the analysis, since the arrays have been overwritten.
    if (info[0] == -3) {
      la = std::max<int64_t>(la + la / 2, static_cast<int64_t>(1.2 * info[3]));
      continue;
    }
    // Room to spare, as the step solve's store has: few compactions in the pivot choice.
    la = std::max<int64_t>(la, 2 * static_cast<int64_t>(std::max(info[2], info[3])));
    break;
  }
  // Reached with an error when the factorisation failed for another reason or when all 16 attempts
  // ran out of room.
  if (info[0] < 0) {
    r.info1 = info[0];
    return r;
  }
  r.analyse_factorise = best_of(3, fresh, [&] {
    MA48A(n, n, ne, 1, static_cast<int32_t>(la), a, irn, jcn, keep, cntl, icntl, iw, info, rinfo);
    MA48B(n, n, ne, 1, static_cast<int32_t>(la), a, irn, jcn, keep, cntl, icntl, w, iw, info, rinfo);
  });
  // Taken straight after the timed runs, while the library's counters still describe this
  // factorisation. The first term is made a double so that the sum is not formed in int.
  r.fill = static_cast<double>(kgma48b1_lunz()) + kgma48a2_trinz() + kgma48a2_offnz();
  {
    double ta = best_of(1, fresh, [&] {
      MA48A(n, n, ne, 1, static_cast<int32_t>(la), a, irn, jcn, keep, cntl, icntl, iw, info, rinfo);
    });
    std::printf("  (MA48 analyse alone %.5f s; largest non-triangular block %d rows, %d entries;"
                " %d entries in triangular blocks)\n", ta, kgma48a1_rows(), kgma48a1_nz(), kgma48a2_trinz());
    // The analysis just timed has replaced the factors, so they are made again here; the
    // refactorisation below starts from a factorised state.
    MA48B(n, n, ne, 1, static_cast<int32_t>(la), a, irn, jcn, keep, cntl, icntl, w, iw, info, rinfo);
  }
  std::vector<float> saved_a = a;
  // Only the values are renewed, at the front of a. JOB = 2 then factorises again using the pivot
  // order already held in keep and irn.
  r.refactorise = best_of(3, [&] { std::copy(c2.a.begin(), c2.a.end(), a.begin()); }, [&] {
    MA48B(n, n, ne, 2, static_cast<int32_t>(la), a, irn, jcn, keep, cntl, icntl, w, iw, info, rinfo);
  });
  r.flops = rinfo[0];
  if (info[0] < 0) {
    // Shifted by 1000 to tell a failed refactorisation from a failed analysis: -3 shows as 997.
    r.info1 = 1000 + info[0];
    return r;
  }
  std::vector<float> rhs, x(n), err(3), ww(static_cast<std::size_t>(4 * n + 10));
  std::vector<int32_t> iww(static_cast<std::size_t>(n + 10));
  // The right-hand side is copied afresh each time, as it is passed as writable storage.
  r.solve = best_of(5, [&] { rhs = b; }, [&] {
    MA48C(n, n, false, 1, static_cast<int32_t>(la), a, irn, keep, cntl, icntl, rhs, x, err, ww, iww, info);
  });
  rhs = b;
  // JOB = 3 solves again with refinement, outside the timing; x from this call is what the error
  // and the fingerprint are based on.
  MA48C(n, n, false, 3, static_cast<int32_t>(la), a, irn, keep, cntl, icntl, rhs, x, err, ww, iww, info);
  // Measured against c2, because the factors now belong to its values.
  r.backward_error = sparse_test::backward_error(c2, x, b, false);
  {
    // Hashes the front part of the factor arrays and not all the spare room behind it; the limit
    // la keeps the range inside the arrays.
    const std::size_t nf = static_cast<std::size_t>(std::min<int64_t>(la, 2 * static_cast<int64_t>(ne) + info[3]));
    std::uint64_t h = 14695981039346656037ull;
    h = fingerprint(h, keep, keep.size());
    h = fingerprint(h, info, info.size());
    h = fingerprint(h, a, nf);
    h = fingerprint(h, irn, nf);
    h = fingerprint(h, x, x.size());
    r.hash = h;
  }
  r.ok = true;
  return r;
}

#ifdef HAVE_SUITESPARSE
// Works in double precision, unlike MA48. The objects of the last timed run stay alive for the
// refactorisation and the solve and are freed at the end.
Result run_klu(const Coo& c, const Coo& c2, const std::vector<float>& b) {
  Result r;
  Csc s = to_csc(c), s2 = to_csc(c2);
  klu_common common;
  klu_symbolic* sym = nullptr;
  klu_numeric* num = nullptr;
  // Frees the objects of the repetition before; on the first one both are null and nothing is
  // freed.
  r.analyse_factorise = best_of(3, [&] {
    if (num) klu_free_numeric(&num, &common);
    if (sym) klu_free_symbolic(&sym, &common);
    klu_defaults(&common);
  }, [&] {
    sym = klu_analyze(s.n, s.p.data(), s.i.data(), &common);
    num = klu_factor(s.p.data(), s.i.data(), s.x.data(), sym, &common);
  });
  if (!num) return r;
  // L and U each count the diagonal, so one n is taken off; nzoff adds the entries outside the
  // diagonal blocks.
  r.fill = static_cast<double>(num->lnz) + num->unz - s.n + num->nzoff;
  // Keeps the pivot order found by klu_factor and replaces the numbers in num, so the solve below
  // is for c2.
  r.refactorise = best_of(3, [] {}, [&] { klu_refactor(s2.p.data(), s2.i.data(), s2.x.data(), sym, num, &common); });
  if (klu_flops(sym, num, &common)) r.flops = common.flops;
  std::vector<double> x;
  // klu_solve puts the solution over the right-hand side, hence the reload before each run.
  r.solve = best_of(5, [&] { x.assign(b.begin(), b.end()); }, [&] { klu_solve(sym, num, s.n, 1, x.data(), &common); });
  klu_free_numeric(&num, &common);
  klu_free_symbolic(&sym, &common);
  r.ok = true;
  return r;
}

// Keeps the factors of c in num and those of c2 in num2, and solves with the former.
Result run_umfpack(const Coo& c, const Coo& c2, const std::vector<float>& b) {
  Result r;
  Csc s = to_csc(c), s2 = to_csc(c2);
  void *sym = nullptr, *num = nullptr;
  r.analyse_factorise = best_of(3, [&] {
    if (num) umfpack_di_free_numeric(&num);
    if (sym) umfpack_di_free_symbolic(&sym);
  }, [&] {
    umfpack_di_symbolic(s.n, s.n, s.p.data(), s.i.data(), s.x.data(), &sym, nullptr, nullptr);
    umfpack_di_numeric(s.p.data(), s.i.data(), s.x.data(), sym, &num, nullptr, nullptr);
  });
  if (!num) return r;
  int lnz, unz, nr, nc, nzud;
  umfpack_di_get_lunz(&lnz, &unz, &nr, &nc, &nzud, num);
  // Both counts include the diagonal, so n is taken off once.
  r.fill = static_cast<double>(lnz) + unz - s.n;
  void* num2 = nullptr;
  std::vector<double> info(UMFPACK_INFO, 0.0);
  // Only the symbolic analysis is reused; umfpack_di_numeric chooses its pivots again, so this
  // does more work than a refactorisation with fixed pivots.
  r.refactorise = best_of(3, [&] { if (num2) umfpack_di_free_numeric(&num2); }, [&] {
    umfpack_di_numeric(s2.p.data(), s2.i.data(), s2.x.data(), sym, &num2, nullptr, info.data());
  });
  r.flops = info[UMFPACK_FLOPS];
  std::vector<double> x(s.n), bd(b.begin(), b.end());
  // A null control array means UMFPACK's defaults, which include iterative refinement, so that is
  // part of this time.
  r.solve = best_of(5, [] {}, [&] {
    umfpack_di_solve(UMFPACK_A, s.p.data(), s.i.data(), s.x.data(), x.data(), bd.data(), num, nullptr, nullptr);
  });
  umfpack_di_free_numeric(&num);
  if (num2) umfpack_di_free_numeric(&num2);
  umfpack_di_free_symbolic(&sym);
  r.ok = true;
  return r;
}
#endif

#ifdef HAVE_SUPERLU
// Runs in single precision like MA48. The row indices and column starts are taken from c alone and
// serve c2 as well, which relies on the two having the same pattern.
Result run_superlu(const Coo& c, const Coo& c2, const std::vector<float>& b) {
  Result r;
  Csc s = to_csc(c), s2 = to_csc(c2);
  const int n = s.n, nnz = static_cast<int>(s.i.size());
  std::vector<float> ax(s.x.begin(), s.x.end()), ax2(s2.x.begin(), s2.x.end()), rr(n), cc(n), xb(n), bb(n);
  std::vector<int> ai(s.i.begin(), s.i.end()), ap(s.p.begin(), s.p.end()), perm_r(n), perm_c(n), etree(n);
  SuperMatrix A, L, U, B, X;
  superlu_options_t options;
  SuperLUStat_t stat;
  GlobalLU_t glu;
  mem_usage_t mem;
  char equed[2] = "N";
  float rpg, rcond, ferr, berr;
  int info = 0;
  bool have_lu = false;
  // Calls the expert driver with right-hand sides of zero columns, so that it factorises and
  // solves nothing. Only the small descriptors of A, B and X are destroyed afterwards; the arrays
  // behind them belong to the vectors.
  auto factor = [&](std::vector<float>& vals, fact_t fact) {
    sCreate_CompCol_Matrix(&A, n, n, nnz, vals.data(), ai.data(), ap.data(), SLU_NC, SLU_S, SLU_GE);
    sCreate_Dense_Matrix(&B, n, 0, bb.data(), n, SLU_DN, SLU_S, SLU_GE);
    sCreate_Dense_Matrix(&X, n, 0, xb.data(), n, SLU_DN, SLU_S, SLU_GE);
    options.Fact = fact;
    StatInit(&stat);
    sgssvx(&options, &A, perm_c.data(), perm_r.data(), etree.data(), equed, rr.data(), cc.data(), &L, &U,
           nullptr, 0, &B, &X, &rpg, &rcond, &ferr, &berr, &glu, &mem, &stat, &info);
    StatFree(&stat);
    Destroy_SuperMatrix_Store(&A);
    Destroy_SuperMatrix_Store(&B);
    Destroy_SuperMatrix_Store(&X);
    have_lu = true;
  };
  // L and U are allocated inside the driver and must be freed before it makes new ones. The flag
  // prevents a second release.
  auto release = [&] {
    if (!have_lu) return;
    Destroy_SuperNode_Matrix(&L);
    Destroy_CompCol_Matrix(&U);
    have_lu = false;
  };
  set_default_options(&options);
  // The defaults switch scaling on. It is turned off after each reset so that the factors are
  // those of the matrix itself and sgstrs can be called without scaling b or x.
  options.Equil = NO;
  r.analyse_factorise = best_of(3, [&] { release(); set_default_options(&options); options.Equil = NO; },
                                [&] { factor(ax, DOFACT); });
  if (info != 0) return r;
  r.fill = static_cast<double>(static_cast<SCformat*>(L.Store)->nnz) +
           static_cast<NCformat*>(U.Store)->nnz - n;
  // Same pattern: the column order is reused, the rest is redone.
  r.refactorise = best_of(3, [&] { release(); }, [&] { factor(ax2, SamePattern); });
  // Only the triangular solves, without refinement. sgstrs writes the solution over bb, so b is
  // copied in again before each run.
  r.solve = best_of(5, [&] { std::copy(b.begin(), b.end(), bb.begin()); }, [&] {
    sCreate_Dense_Matrix(&B, n, 1, bb.data(), n, SLU_DN, SLU_S, SLU_GE);
    StatInit(&stat);
    int inf = 0;
    sgstrs(NOTRANS, &L, &U, perm_c.data(), perm_r.data(), &B, &stat, &inf);
    StatFree(&stat);
    Destroy_SuperMatrix_Store(&B);
  });
  release();
  r.ok = true;
  return r;
}
#endif

// Runs every available solver on one matrix and prints the absolute figures first, then the ratios
// to MA48.
void report(const std::string& name, const Coo& c) {
  Coo c2 = c;  // the next step's values: same pattern
  // Scales each value by a factor from 1 to about 1.045, repeating every 11 entries: k = 1 gives 1
  // + 0.05 x 7 / 11 = 1.032. No entry changes sign or place.
  for (std::size_t k = 0; k < c2.a.size(); ++k) c2.a[k] *= 1.0f + 0.05f * static_cast<float>((k * 7) % 11) / 11.0f;
  std::vector<float> b(c.n);
  for (int32_t i = 0; i < c.n; ++i) b[i] = 1.0f + static_cast<float>(i % 13) * 0.1f;
  // Has to be set before the first run below, because best_of reads it.
  g_max_reps = c.n > 5000 ? 1 : 5;
  std::printf("\n%s: n = %d, entries = %d\n", name.c_str(), c.n, c.ne());
  std::printf("  %-8s %12s %12s %12s %12s %12s\n", "solver", "anal+fact s", "refact s", "solve s", "fill",
              "flops");
  Result m = run_ma48(c, c2, b);
  auto line = [](const char* s, const Result& r) {
    if (!r.ok) {
      std::printf("  %-8s failed (status %d)\n", s, r.info1);
      return;
    }
    std::printf("  %-8s %12.5f %12.5f %12.6f %12.0f %12.4g\n", s, r.analyse_factorise, r.refactorise, r.solve,
                r.fill, r.flops);
  };
  line("MA48", m);
  if (m.ok) std::printf("  MA48 result fingerprint %016llx\n", static_cast<unsigned long long>(m.hash));
  // Stays not ok when the full search is skipped, which also leaves out its ratio line further
  // down.
  Result mf;
  if (c.n <= 20000) {  // the full search is for comparison only; it is slow on large blocks
    mf = run_ma48(c, c2, b, 0);
    line("MA48 M", mf);
  }  // full Markowitz search (ICNTL(4) = 0, the system's Markowitz setting)
  if (m.ok)
    std::printf("  MA48 backward error after refinement: %.3g (= %.2f single-precision epsilons)\n",
                m.backward_error, m.backward_error / 1.1920929e-7);
  // Below 1 means that MA48 took less time or had less fill. Nothing is printed when either solver
  // failed, as the figures would then be zeros.
  auto ratios = [&](const char* s, const Result& r) {
    if (!r.ok || !m.ok) return;
    std::printf("  MA48/%-8s anal+fact %.2f  refact %.2f  solve %.2f  fill %.2f", s,
                m.analyse_factorise / r.analyse_factorise, m.refactorise / r.refactorise,
                m.solve / r.solve, m.fill / r.fill);
    if (r.flops > 0)  // SuperLU does not count them
      std::printf("  flops %.3g", m.flops / r.flops);
    std::printf("\n");
  };
#ifdef HAVE_SUITESPARSE
  Result k = run_klu(c, c2, b), u = run_umfpack(c, c2, b);
  line("KLU", k);
  line("UMFPACK", u);
#endif
#ifdef HAVE_SUPERLU
  Result s = run_superlu(c, c2, b);
  line("SuperLU", s);
#endif
  if (m.ok && mf.ok)
    std::printf("  MA48/MA48 M anal+fact %.2f  refact %.2f  fill %.2f\n",
                m.analyse_factorise / mf.analyse_factorise, m.refactorise / mf.refactorise, m.fill / mf.fill);
#ifdef HAVE_SUITESPARSE
  ratios("KLU", k);
  ratios("UMFPACK", u);
#endif
#ifdef HAVE_SUPERLU
  ratios("SuperLU", s);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  // Unbuffered, so that each line shows as soon as it is ready and is not lost if a long run is
  // broken off.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  sparse_test::quiet_run_state();
  bool skip_large = argc > 1 && std::string(argv[1]) == "--skip-large";
  // Drops the option, so the tests below see the same positions with or without it. It is
  // recognised only as the first argument.
  if (skip_large) {
    --argc;
    ++argv;
  }
  if (argc >= 4 && std::string(argv[1]) == "--model") {
    const int32_t regions = std::atoi(argv[2]), commodities = std::atoi(argv[3]);
    const unsigned seed = argc >= 5 ? static_cast<unsigned>(std::atoi(argv[4])) : 1u;
    report("model " + std::to_string(regions) + " regions x " + std::to_string(commodities) +
               " commodities",
           sparse_test::model_shaped(regions, commodities, seed));
    return 0;
  }
  if (argc > 1) {
    // Stops at the first file that cannot be read; the reports of the files before it have already
    // been printed.
    for (int k = 1; k < argc; ++k) {
      Coo c;
      if (!sparse_test::read_matrix_market(argv[k], c)) {
        std::fprintf(stderr, "cannot read square matrix %s\n", argv[k]);
        return 1;
      }
      report(argv[k], c);
    }
    return 0;
  }
  report("model 10 regions x 50 commodities", sparse_test::model_shaped(10, 50, 1));
  report("model 20 regions x 250 commodities", sparse_test::model_shaped(20, 250, 2));
  if (!skip_large) report("model 50 regions x 1000 commodities", sparse_test::model_shaped(50, 1000, 3));
  // Order 5000 is not above the limit in report, so this matrix still gets the full number of
  // repetitions.
  report("random 5000, 0.1%", sparse_test::random_matrix(5000, 0.001, 4));
  {
    std::vector<int32_t> orders;
    // Block orders from 1 to 23 in a mixed sequence, 1, 8, 15, 22, 6 and so on, which repeats
    // after 23 blocks.
    for (int k = 0; k < 400; ++k) orders.push_back(1 + (k * 7) % 23);
    report("block triangular", sparse_test::block_triangular(orders, 5));
  }
  return 0;
}
