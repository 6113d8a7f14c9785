// The maximum transversal (MC21A) inside the MA48 analyse: its time against the analyse's, on
// Matrix Market files (nolvar's own left-hand side from bench/nolvar_lhs.sh) or a generated
// model-shaped matrix, and the work its search does on that pattern, counted per column of the
// matrix (each is one row of the transversal's pattern): the entries its look-ahead and its
// depth-first search examine, the columns it enters, the length of the augmenting paths. The
// time is the library's MC21A as the analyse calls it (its symbol wrapped at link time, GNU ld's
// --wrap); the counts come from the plain reference search of the tests, whose matching is
// checked against the library's.
//
//   transversal_bench [--reps R] FILE.mtx ...
//   transversal_bench [--reps R] --model REGIONS COMMODITIES [SEED]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "sparse/sparse.h"
#include "support/sparse_coo.h"
#include "support/sparse_generators.h"
#include "support/sparse_ma48.h"
#include "support/sparse_matrix_market.h"
#include "support/transversal_reference.h"

#define MC21A_SYMBOL "_Z5MC21AiSt4spanIKiLm18446744073709551615EEiS1_S1_S_IiLm18446744073709551615EERiS2_"
#define MC21A_ARGS                                                                                            \
  std::int32_t N, std::span<const std::int32_t> ICN, std::int32_t LICN, std::span<const std::int32_t> IRST,     \
      std::span<const std::int32_t> LENR, std::span<std::int32_t> IPRM, std::int32_t &NMATCH,                   \
      std::span<std::int32_t> IWM
void real_mc21a(MC21A_ARGS) asm("__real_" MC21A_SYMBOL);
void timed_mc21a(MC21A_ARGS) asm("__wrap_" MC21A_SYMBOL);

namespace {

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The last MC21A call: its time, and on request its pattern (rows[j] = the column indices of
// row j in stored order) and its result.
struct Call {
  double seconds = 0;
  bool capture = false;
  std::vector<std::vector<std::int32_t>> rows;
  std::vector<std::int32_t> iprm;
  std::int32_t nmatch = 0;
} g_call;

}  // namespace

void timed_mc21a(MC21A_ARGS) {
  const double t0 = now();
  real_mc21a(N, ICN, LICN, IRST, LENR, IPRM, NMATCH, IWM);
  g_call.seconds = now() - t0;
  if (!g_call.capture) return;
  g_call.rows.assign(static_cast<std::size_t>(N) + 1, {});
  for (std::int32_t j = 1; j <= N; ++j) {
    const auto first = ICN.begin() + (IRST[static_cast<std::size_t>(j - 1)] - 1);
    g_call.rows[static_cast<std::size_t>(j)].assign(first, first + LENR[static_cast<std::size_t>(j - 1)]);
  }
  g_call.iprm.assign(IPRM.begin(), IPRM.begin() + N);
  g_call.nmatch = NMATCH;
}

namespace {

// The analyse of c with the default controls, on arrays sized by the analyse itself.
struct Analyse {
  const sparse_test::Coo& c;
  std::int64_t la;
  std::vector<float> a, cntl = std::vector<float>(10), rinfo = std::vector<float>(10);
  std::vector<std::int32_t> irn, jcn, keep, iw, icntl = std::vector<std::int32_t>(20),
                                                info = std::vector<std::int32_t>(20);
  explicit Analyse(const sparse_test::Coo& m)
      : c(m), la(3 * static_cast<std::int64_t>(m.ne()) + 10 * static_cast<std::int64_t>(m.n)) {
    keep.assign(static_cast<std::size_t>(10 * c.n + 10), 0);
    iw.assign(static_cast<std::size_t>(9 * c.n + 10), 0);
  }
  double run() {
    for (;;) {
      a.assign(static_cast<std::size_t>(la), 0.0f);
      irn.assign(static_cast<std::size_t>(la), 0);
      jcn.assign(static_cast<std::size_t>(la), 0);
      std::copy(c.a.begin(), c.a.end(), a.begin());
      std::copy(c.row.begin(), c.row.end(), irn.begin());
      std::copy(c.col.begin(), c.col.end(), jcn.begin());
      MA48I(cntl, icntl);
      const double t0 = now();
      MA48A(c.n, c.n, c.ne(), 1, static_cast<std::int32_t>(la), a, irn, jcn, keep, cntl, icntl, iw, info, rinfo);
      const double t = now() - t0;
      if (info[0] != -3) return t;
      la = std::min<std::int64_t>(std::max<std::int64_t>(2 * la, info[2] + info[2] / 5), 2147483647);
    }
  }
};

void report(const std::string& name, const sparse_test::Coo& c, int reps) {
  std::printf("\n%s: n = %d, entries = %d\n", name.c_str(), c.n, c.ne());
  Analyse an(c);
  g_call.capture = true;
  an.run();  // sizes the arrays and captures the pattern
  g_call.capture = false;
  if (an.info[0] < 0) {
    std::printf("  analyse failed (status %d)\n", an.info[0]);
    return;
  }
  if (g_call.rows.empty()) {
    std::printf("  the analyse made no transversal\n");
    return;
  }
  double best_a = 1e300, best_t = 1e300;
  for (int r = 0; r < reps; ++r) {
    const double t = an.run();
    if (t < best_a) best_a = t;
    if (g_call.seconds < best_t) best_t = g_call.seconds;
  }
  std::printf("  analyse %.4f s   MC21A %.4f s   MC21A/analyse %.3f   (best of %d)\n", best_a, best_t,
              best_t / best_a, reps);

  const auto ref = transversal_reference::maximum_transversal(g_call.rows);
  const bool same = ref.nmatch == g_call.nmatch &&
                    std::equal(g_call.iprm.begin(), g_call.iprm.end(), ref.iprm.begin() + 1);
  const transversal_reference::Counts& k = ref.counts;
  const double n = static_cast<double>(c.n);
  std::int64_t entries = 0;
  for (const auto& r : g_call.rows) entries += static_cast<std::int64_t>(r.size());
  std::printf("  matching %s the reference search's; structural rank %d\n", same ? "equals" : "DIFFERS FROM",
              ref.nmatch);
  std::printf("  per column: look-ahead %.2f entries, search %.2f entries, %.2f columns entered, %.2f steps back\n",
              static_cast<double>(k.look) / n, static_cast<double>(k.search) / n, static_cast<double>(k.entered) / n,
              static_cast<double>(k.backups) / n);
  std::printf("  totals: look-ahead %lld, search %lld (%.1f x the %lld entries of the pattern)\n",
              static_cast<long long>(k.look), static_cast<long long>(k.search),
              static_cast<double>(k.search) / static_cast<double>(entries), static_cast<long long>(entries));
  std::printf("  passes matched by their own look-ahead %.1f %%; augmenting path %.2f rows on average\n",
              100.0 * static_cast<double>(k.cheap) / n, static_cast<double>(k.path) / std::max(1, ref.nmatch));
  std::printf("  largest pass: search %lld entries, %lld columns entered; longest path %lld rows\n",
              static_cast<long long>(k.max_search), static_cast<long long>(k.max_entered),
              static_cast<long long>(k.max_path));
  std::printf("  MC21A time per entry examined %.2f ns\n",
              1e9 * best_t / static_cast<double>(std::max<std::int64_t>(1, k.look + k.search)));
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  sparse_test::quiet_run_state();
  int reps = 5;
  int k = 1;
  if (k + 1 < argc && std::string(argv[k]) == "--reps") {
    reps = std::max(1, std::atoi(argv[k + 1]));
    k += 2;
  }
  if (k + 2 < argc && std::string(argv[k]) == "--model") {
    const std::int32_t regions = std::atoi(argv[k + 1]), commodities = std::atoi(argv[k + 2]);
    const unsigned seed = k + 3 < argc ? static_cast<unsigned>(std::atoi(argv[k + 3])) : 1u;
    report("model " + std::to_string(regions) + " regions x " + std::to_string(commodities) + " commodities",
           sparse_test::model_shaped(regions, commodities, seed), reps);
    return 0;
  }
  if (k >= argc) {
    std::fprintf(stderr, "usage: transversal_bench [--reps R] FILE.mtx ... | --model REGIONS COMMODITIES [SEED]\n");
    return 2;
  }
  for (; k < argc; ++k) {
    sparse_test::Coo c;
    if (!sparse_test::read_matrix_market(argv[k], c)) {
      std::fprintf(stderr, "cannot read square matrix %s\n", argv[k]);
      return 1;
    }
    report(argv[k], c, reps);
  }
  return 0;
}
