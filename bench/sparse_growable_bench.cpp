// The growable MA48 path started from a store ten times too small against the plain path with
// ample room (goal: no more than 1.5 times its time), and MA28 beside MA48 on the same matrices.
// Times are the best of a few repetitions; ratios are against references measured in this run.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cmdfile/kgdebg.h"
#include "messages/runcontrol.h"
#include "platform/system.h"
#include "solve/growable_store.h"
#include "solve/lhs_store.h"
#include "sparse/ma28.h"
#include "sparse/sparse.h"
#include "utilities/files.h"

#include "sparse/run_settings.h"
#include "support/sparse_coo.h"
#include "support/sparse_generators.h"

namespace {

using sparse_test::Coo;

// Seconds on the steady clock, whose zero point is arbitrary, so only differences between two
// calls mean anything. Setting the system time cannot disturb them.
double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Calls f reps times and keeps the smallest wall time, which is the repetition least disturbed by
// other load. Whatever f writes stays as the last repetition left it, not as the fastest did. With
// reps at 0 the result is 1e300.
template <class F>
double best_of(int reps, F&& f) {
  double best = 1e300;
  for (int k = 0; k < reps; ++k) {
    const double t0 = now();
    f();
    best = std::min(best, now() - t0);
  }
  return best;
}

// The arrays are sized once in the constructor and reused, so allocating them stays out of the
// measured times. main reads keep and info afterwards for its comparisons.
struct Ma48Plain {
  std::int32_t n, ne, la;
  std::vector<float> a, cntl = std::vector<float>(10), rinfo = std::vector<float>(10), w;
  std::vector<std::int32_t> irn, jcn, keep, iw, icntl = std::vector<std::int32_t>(20),
                                                info = std::vector<std::int32_t>(20);
  // la is the length of a, irn and jcn alike and must be at least ne, because load fills the first
  // ne places of each.
  Ma48Plain(const Coo& m, std::int32_t la_) : n(m.n), ne(m.ne()), la(la_) {
    a.assign(la, 0.0f);
    irn.assign(la, 0);
    jcn.assign(la, 0);
    keep.assign(12 * n + 20, 0);
    iw.assign(9 * n + 10, 0);
    w.assign(4 * n, 0.0f);
    MA48I(cntl, icntl);
  }
  void load(const Coo& m) {
    for (int k = 0; k < ne; ++k) {
      a[k] = m.a[k];
      irn[k] = m.row[k];
      jcn[k] = m.col[k];
    }
  }
  double tA = 0, tB = 0;
  // Loads all three arrays anew on each call, since the previous analyse and factorise worked in
  // them in place. tA leaves the loading out, but a time taken around the whole of run includes
  // it.
  void run(const Coo& m) {
    load(m);
    const double t0 = now();
    MA48A(n, n, ne, 1, la, a, irn, jcn, keep, cntl, icntl, iw, info, rinfo);
    const double t1 = now();
    // The factorise wants the values in the order given to the analyse, so only a is restored; irn
    // and jcn must stay as MA48A left them. This copy counts towards tB.
    for (int k = 0; k < ne; ++k) a[k] = m.a[k];
    MA48B(n, n, ne, 1, la, a, irn, jcn, keep, cntl, icntl, w, iw, info, rinfo);
    tA = t1 - t0;
    tB = now() - t1;
  }
  // Needs an earlier run on the same object: JOB 2 reuses the pivot choice held in keep, irn and
  // jcn. The values are copied in again because a holds factors by then.
  void refactor(const Coo& m) {
    for (int k = 0; k < ne; ++k) a[k] = m.a[k];
    MA48B(n, n, ne, 2, la, a, irn, jcn, keep, cntl, icntl, w, iw, info, rinfo);
  }
};

// Unlike the plain version, the matrix entries live in the global kgmnz store, so all instances
// share it and only the latest run's factors exist.
struct Ma48Growable {
  std::int32_t n, ne, size;
  std::vector<float> cntl = std::vector<float>(10), rinfo = std::vector<float>(10), w;
  std::vector<std::int32_t> keep, iw, icntl = std::vector<std::int32_t>(20),
                                      info = std::vector<std::int32_t>(20);
  std::string e;
  bool noCompression = false;  // keep "no" compaction: debug options 138 and 134
  std::string rate;             // the "ma48 increase_mmnz" growth rate
  Ma48Growable(const Coo& m, std::int32_t size_, bool noCompression_ = false,
               std::string rate_ = "fast")
      : n(m.n), ne(m.ne()), size(size_), noCompression(noCompression_), rate(std::move(rate_)) {
    keep.assign(12 * n + 20, 0);
    iw.assign(9 * n + 10, 0);
    w.assign(4 * n, 0.0f);
    MA48I(cntl, icntl);
  }
  void run(const Coo& m) {
    // Empties the store and clears its flags and counters, so that each repetition starts again
    // from size entries and not from what the previous one grew to. A time taken around run
    // therefore includes this and the new allocation, while tA and tB do not.
    kgmnz::EQROW.clear();
    kgmnz::EQCOEF.clear();
    kgmnz::EQCOL.clear();
    kgmnz::eqrow_allocated = kgmnz::eqcoef_allocated = kgmnz::eqcol_allocated = false;
    kgmnz::NUMNWALNZ = kgmnz::NUMTRY1FAILS = kgmnz::NUMTRY2FAILS = 0;
    ovbas1::compressma48a = "no ";
    ovbas1::increasemmnzratema48 = rate;
    e.clear();
    kgdebg::DEBG(138) = kgdebg::DEBG(134) = noCompression ? 1 : 0;
    kgmnz::allmnz2('p', size, size, size, e);
    for (int k = 0; k < ne; ++k) {
      kgmnz::EQCOEF(k + 1) = m.a[k];
      kgmnz::EQROW(k + 1) = m.row[k];
      kgmnz::EQCOL(k + 1) = m.col[k];
    }
    std::int32_t s1, s2, s3, s4, s5;
    // The CPU total keeps running across calls, so the analyse's share is the difference from this
    // starting value.
    const float c0 = ovbas1::totalcpuforcompressionsma48a;
    const double t0 = now();
    MA48AG(n, n, ne, 1, keep, cntl, icntl, iw, info, rinfo, 400, kgdebg::DEBG.storage(), s1, s2,
           s3, s4, s5, e);
    const double t1 = now();
    // Read before MA48BG, which can also grow the store and is handed the same info array. main
    // reads NUMNWALNZ after run, so its count covers both stages.
    growthsA = kgmnz::NUMNWALNZ;
    shortagesA = info[1];
    compactCpuA = ovbas1::totalcpuforcompressionsma48a - c0;
    for (int k = 0; k < ne; ++k) kgmnz::EQCOEF(k + 1) = m.a[k];
    std::int32_t job = 1;
    MA48BG(n, n, ne, job, kgmnz::EQCOL.storage(), keep, cntl, icntl, w, iw, info, rinfo, 400,
           kgdebg::DEBG.storage(), e);
    tA = t1 - t0;
    tB = now() - t1;
  }
  // These belong to the last repetition, so their sum need not match the best time printed beside
  // them.
  double tA = 0, tB = 0;
  std::int32_t growthsA = 0;
  std::int32_t shortagesA = 0;  // INFO(2) of the analyse: shortages of room, most compacted
  float compactCpuA = 0.0f;     // CPU seconds of the analyse's compactions
};

struct Ma28Run {
  std::int32_t n, nz, licn, iflag = 0;
  std::vector<float> a, work;
  std::vector<std::int32_t> icn, irn, ikeep, iwork, rows, cols;
  std::string e;
  // The one length licn serves both icn and irn, so it has to cover the larger of their two needs.
  Ma28Run(const Coo& m, std::int32_t licn_) : n(m.n), nz(m.ne()), licn(licn_) {
    a.assign(licn, 0.0f);
    icn.assign(licn, 0);
    irn.assign(licn, 0);
    ikeep.assign(5 * n, 0);
    iwork.assign(8 * n, 0);
    work.assign(n, 0.0f);
  }
  void run(const Coo& m) {
    bdma28();
    bdma30();
    bdmc23();
    for (int k = 0; k < nz; ++k) {
      a[k] = m.a[k];
      irn[k] = m.row[k];
      icn[k] = m.col[k];
    }
    // The pivot threshold: values near 0 favour sparsity, values near 1 favour stability.
    float u = 0.1f;
    MA28AX(n, nz, a, licn, irn, licn, icn, u, ikeep, iwork, work, iflag, e);
  }
  // Needs an earlier run, whose icn and ikeep describe the factors. MA28BX also takes the original
  // row and column numbers, passed as copies because m is const. Those copies and the work array
  // are part of the measured time.
  void refactor(const Coo& m) {
    rows = m.row;
    cols = m.col;
    for (int k = 0; k < nz; ++k) a[k] = m.a[k];
    std::vector<std::int32_t> iw5(5 * n);
    MA28BX(n, nz, a, licn, rows, cols, icn, ikeep, iw5, work, iflag, e);
  }
};

}  // namespace

// Run with OMP_NUM_THREADS=1 on a shared machine: the dense kernels' threads otherwise make the
// times depend on the load more than on the code.
int main() {
  // Quiet run settings: the growth messages would dominate the times.
  std::string e;
  sparse_test::start_run_settings(e);
  ovssil(1, e);
  // The process id in the name keeps benchmarks running side by side out of each other's work
  // files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sparse_bench_" + std::to_string(platform::process_id()));
  std::filesystem::create_directories(dir);
  ovbas1::kgmnzworkfile = (dir / "ovxxx.w5k").string();
  // The gate says yes to any amount, so it never stops the store from growing.
  kgmnz::set_memory_gate([](std::int64_t) { return true; });

  struct Case {
    const char* name;
    Coo m;
  };
  const Case cases[] = {{"random 1500, one block", sparse_test::random_rows(1500, 4, 1u, 1)},
                        {"random 4000, 8 blocks", sparse_test::random_rows(4000, 5, 2u, 8)},
                        {"random 3000, one block", sparse_test::random_rows(3000, 4, 3u, 1)}};
  const int reps = 5;
  std::fprintf(stderr, "%-26s %9s %9s %7s %6s %9s %7s %9s %9s %7s\n", "matrix", "MA48 ms", "grow ms",
              "ratio", "grows", "MA28 ms", "28/48", "48B2 ms", "28BX ms", "28/48");
  for (const Case& c : cases) {
    // A trial run with generous room, made only to learn how much is needed; for 6000 entries it
    // gets 361000 places.
    Ma48Plain probe(c.m, 60 * c.m.ne() + 1000);
    probe.run(c.m);
    // The analyse and the factorise each report the room they want, and one la must satisfy both.
    const std::int32_t needed = std::max(probe.info[2], probe.info[3]);
    Ma48Plain plain(c.m, 2 * needed);
    const double tPlain = best_of(reps, [&] { plain.run(c.m); });
    const double tPlainRe = best_of(reps, [&] { plain.refactor(c.m); });

    // Never below twice the entry count. With needed at 50000 and 6000 entries, a tenth would be
    // 5000, so the start is 12000.
    const std::int32_t tiny = std::max(2 * c.m.ne(), needed / 10);
    Ma48Growable grow(c.m, tiny);
    const double tGrow = best_of(reps, [&] { grow.run(c.m); });
    // An exact match of keep shows that growing did not change the pivot choice or the structure
    // recorded with it.
    const bool same = grow.keep == plain.keep && grow.e.empty() && grow.info[0] == plain.info[0];
    // Saved now because the growable runs below reset this global counter, and the table row is
    // printed after them.
    const std::int32_t growthsDefault = kgmnz::NUMNWALNZ;
    const std::int32_t growths = growthsDefault;
    std::fprintf(stderr,
                 "  %s: analyse %.2f / %.2f ms (%d growths, %d shortages, compactions %.2f ms CPU), "
                 "factorise %.2f / %.2f ms\n",
                 c.name, 1e3 * grow.tA, 1e3 * plain.tA, grow.growthsA, grow.shortagesA,
                 1e3 * grow.compactCpuA, 1e3 * grow.tB, 1e3 * plain.tB);
    // The same growth without the switch to compaction that the growth routine makes after
    // more than three growths for the analyse.
    Ma48Growable growNc(c.m, tiny, true);
    const double tGrowNc = best_of(reps, [&] { growNc.run(c.m); });
    const bool sameNc = growNc.keep == plain.keep && growNc.e.empty();
    std::fprintf(stderr, "  %s: without compaction %.2f ms, ratio %.2f, %d growths%s\n", c.name,
                 1e3 * tGrowNc, tGrowNc / tPlain, kgmnz::NUMNWALNZ,
                 sameNc ? ", same KEEP" : ", KEEP differs");
    kgdebg::DEBG(138) = kgdebg::DEBG(134) = 0;
    // The default switch to compaction, with the growth rate "veryfast": four growths reach
    // five times the start size, so the analyse seldom has to compact in a store just big enough.
    Ma48Growable growVf(c.m, tiny, false, "veryfast");
    const double tGrowVf = best_of(reps, [&] { growVf.run(c.m); });
    const bool sameVf = growVf.keep == plain.keep && growVf.e.empty();
    std::fprintf(stderr, "  %s: rate veryfast %.2f ms, ratio %.2f, %d growths, %d shortages%s\n",
                 c.name, 1e3 * tGrowVf, tGrowVf / tPlain, kgmnz::NUMNWALNZ, growVf.shortagesA,
                 sameVf ? ", same KEEP" : ", KEEP differs");

    Ma28Run probe28(c.m, 30 * c.m.ne() + 1000);
    probe28.run(c.m);
    // The minimum sizes are globals left by the trial run, so they must be read before ma28 runs.
    // Three times the larger one gives both arrays spare room.
    Ma28Run ma28(c.m, std::max(3 * ma28f.MINICN, 3 * ma28f.MINIRN));
    const double t28 = best_of(reps, [&] { ma28.run(c.m); });
    const double t28Re = best_of(reps, [&] { ma28.refactor(c.m); });

    // A ratio above 1 means slower than plain MA48: 12 ms against 4 ms prints 3.00. iflag comes
    // from the last MA28 call, a refactor.
    std::fprintf(stderr, "%-26s %9.2f %9.2f %7.2f %6d %9.2f %7.2f %9.2f %9.2f %7.2f%s%s\n", c.name,
                1e3 * tPlain, 1e3 * tGrow, tGrow / tPlain, growths, 1e3 * t28, t28 / tPlain,
                1e3 * tPlainRe, 1e3 * t28Re, t28Re / tPlainRe, same ? "" : "  (KEEP differs)",
                ma28.iflag < 0 ? "  (MA28 failed)" : "");
  }
  std::filesystem::remove_all(dir);
  return 0;
}
