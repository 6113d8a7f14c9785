// The step solve on generated model-shaped systems (regions x commodities, dense rows and
// columns, one cumulative and ten subtotal right-hand sides): a first step (assembly, analyse,
// factorise, solve with refinement and the residual check) and a later step that reuses the
// pivots. Reported, measured in this run: the share of each step spent outside MA48, from the
// time of the MA48 calls the step made ("outside") and against a reference of the MA48 work alone
// on the same matrix ("ref": analyse, factorise, and the step's MA48C solves, same count and JOB,
// replayed on the reference factors); the step's MA48C calls ("solves"); the later step against
// the first.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "messages/runcontrol.h"
#include "platform/fileio.h"
#include "platform/system.h"
#include "solve/growable_store.h"
#include "solve/lhs_assembly.h"
#include "solve/lhs_store.h"
#include "solve/residual_check.h"
#include "solve/step_driver.h"
#include "solve/step_records.h"
#include "sparse/ma48_solve.h"
#include "sparse/sparse.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"
#include "utilities/unit_table.h"

#include "sparse/run_settings.h"
#include "support/sparse_coo.h"
#include "support/sparse_generators.h"
#include "ma48_symbols.h"

// Every MA48AG, MA48BG and MA48C call of the library passes through these wrappers (the link
// option --wrap in bench/CMakeLists.txt), so the benchmark times the MA48 work a step really made
// and counts its solves without any change to the library.
void real_ma48ag(MA48AG_ARGS) asm("__real_" MA48AG_SYMBOL);
void timed_ma48ag(MA48AG_ARGS) asm("__wrap_" MA48AG_SYMBOL);
void real_ma48bg(MA48BG_ARGS) asm("__real_" MA48BG_SYMBOL);
void timed_ma48bg(MA48BG_ARGS) asm("__wrap_" MA48BG_SYMBOL);
void real_ma48c(MA48C_ARGS) asm("__real_" MA48C_SYMBOL);
void timed_ma48c(MA48C_ARGS) asm("__wrap_" MA48C_SYMBOL);

namespace ma48_inside {
bool on = false;                  // a step is running
double seconds = 0;               // in MA48AG, MA48BG and MA48C during the step
std::int32_t solves = 0, job = 0;  // MA48C calls and their JOB (-1 when they differed)

template <class F>
void timed(F&& f) {
  if (!on) return f();
  const auto t0 = std::chrono::steady_clock::now();
  f();
  seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace ma48_inside

void timed_ma48ag(MA48AG_ARGS) {
  ma48_inside::timed([&] {
    real_ma48ag(M, N, NE, JOB, KEEP, CNTL, ICNTL, IW, INFO, RINFO, NDEBG, DEBG, stat1, stat2, stat3, stat4, stat5,
                errmes);
  });
}

void timed_ma48bg(MA48BG_ARGS) {
  ma48_inside::timed([&] { real_ma48bg(M, N, NE, JOB, JCN, KEEP, CNTL, ICNTL, W, IW, INFO, RINFO, NDEBG, DEBG, errmes); });
}

void timed_ma48c(MA48C_ARGS) {
  if (ma48_inside::on) {
    if (ma48_inside::solves == 0) ma48_inside::job = JOB;
    else if (ma48_inside::job != JOB) ma48_inside::job = -1;
    ++ma48_inside::solves;
  }
  ma48_inside::timed([&] { real_ma48c(M, N, TRANS, JOB, LA, A, IRN, KEEP, CNTL, ICNTL, RHS, X, ERROR, W, IW, INFO); });
}

namespace {

using sparse_test::Coo;
constexpr std::int32_t nsub = 10, nexo = nsub;

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::int32_t open_binary(const std::string& name) {
  std::string e, iomsg;
  std::int32_t u = 0;
  ovunit("new", u, e);
  platform::OpenRequest rq;
  rq.name = name;
  rq.status = platform::FileStatus::replace;
  rq.form = platform::FileForm::unformatted;
  platform::unit_open(u, rq, iomsg);
  return u;
}

// The model: the n endogenous columns of the matrix and nexo shocked exogenous columns, column
// n+k in subtotal k, each with entries in a few hundred rows.
struct Model {
  Coo m;
  std::int32_t n = 0, totcol = 0;
  std::vector<std::vector<std::pair<std::int32_t, float>>> rows;  // by row: (global column, value)
  Model(std::int32_t regions, std::int32_t commodities, unsigned seed) {
    m = sparse_test::model_shaped(regions, commodities, seed);
    n = m.n;
    totcol = n + nexo;
    rows.resize(static_cast<std::size_t>(n) + 1);
    for (std::int32_t k = 0; k < m.ne(); ++k) rows[static_cast<std::size_t>(m.row[k])].push_back({m.col[k], m.a[k]});
    std::mt19937 gen(seed + 1);
    std::uniform_int_distribution<std::int32_t> r(1, n);
    for (std::int32_t x = 1; x <= nexo; ++x)
      for (int k = 0; k < 300; ++k) rows[static_cast<std::size_t>(r(gen))].push_back({n + x, 0.5f + 0.01f * k});
  }

  void tables() const {
    using namespace dvinc5;
    std::string e;
    MMNCOL = totcol;
    MMNROW = n;
    MMSBT = NSUBTO = nsub;
    std::vector<std::string> env(static_cast<std::size_t>(totcol) * (nsub + 1), "x");
    for (std::int32_t c = 1; c <= totcol; ++c) env[static_cast<std::size_t>(c - 1)] = c <= n ? "n" : "s";
    for (std::int32_t x = 1; x <= nexo; ++x)
      env[static_cast<std::size_t>(x) * totcol + static_cast<std::size_t>(n + x - 1)] = "s";
    SHENV.adopt(std::move(env), {totcol, nsub + 1});
    std::vector<std::int32_t> map(static_cast<std::size_t>(totcol), 0);
    for (std::int32_t c = 1; c <= n; ++c) map[static_cast<std::size_t>(c - 1)] = c;
    LHSMAP.adopt(std::move(map), {totcol});
    std::vector<float> shock(static_cast<std::size_t>(totcol), 0.0f);
    for (std::int32_t x = 1; x <= nexo; ++x) shock[static_cast<std::size_t>(n + x - 1)] = 1.0f + x;
    XSHOCK.adopt(std::vector<float>(shock), {totcol});
    XSHOC2.adopt(std::vector<float>(shock), {totcol});
    XSHOC3.adopt(std::vector<float>(shock), {totcol});
    CUMCOL.adopt(std::vector<float>(static_cast<std::size_t>(n) * (nsub + 1), 0.0f), {n, nsub + 1});
    DMSTSL = 3;
    DIM1_MSTSOL = n;
    MBNCOL = n;
    MSTSOL.adopt(std::vector<float>(static_cast<std::size_t>(n) * (nsub + 1) * 3, 0.0f), {n, nsub + 1, 3});
    NEWTERR.adopt(std::vector<float>(1, 0.0f), {1});
    COLPTR.adopt(std::vector<std::int32_t>(static_cast<std::size_t>(totcol) + 1, 0), {totcol + 1});
    dvinc1::TOTROW = n;
    dvinc1::TOTCOL = totcol;
    dvinc1::CVCTP.adopt({"p"}, {1});
    dvinc1::NUMCVC = dvinc1::NUMBVC = dvinc1::NUMVC = 1;
    dvinc1::VCSTAT.adopt({"c"}, {1});
    dvinc1::VCNIND.adopt({0}, {1});
    dvinc1::VCSTNP.adopt({1}, {1});
    dvinc1::CVCNCP.adopt({totcol}, {1});
    dvinc1::ENDCMP.adopt({n}, {1});
    if (IKEEP1.size() < 10 * static_cast<std::int64_t>(n) + 7) {
      all_sim1(n, e);
      allsrw(5 * n, e);
    }
  }

  // Hands the rows to the store as the submatrix routines do; the values move a little with the
  // pass so that a later step is not the same matrix.
  void assemble(std::int32_t kstep, std::string& e) const {
    std::vector<float> ent;
    std::vector<std::int32_t> icn;
    std::int32_t subnz = 0, nshock = 0, nrhsrec = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
      ent.clear();
      icn.clear();
      for (const auto& [c, v] : rows[static_cast<std::size_t>(i)]) {
        icn.push_back(c);
        ent.push_back(v * (1.0f + 0.01f * static_cast<float>(kstep - 1)));
      }
      std::int32_t cnt = static_cast<std::int32_t>(ent.size());
      kganz2(totcol, cnt, i, ent, icn, kgmnz::MINMMNZ, kgmnz::EQCOEF, kgmnz::EQROW, kgmnz::EQCOL, 0, 0,
             kgmnz::EQNZ, subnz, true, dvinc5::MMNCOL, dvinc5::XSHOCK, dvinc5::XSHOC2, dvinc5::XSHOC3,
             dvinc5::LHSMAP, dvinc5::SHENV, dvinc5::MMNROW, dvinc5::CUMCOL, dvinc5::DIM1_MSTSOL, dvinc5::DMSTSL,
             dvinc5::MSTSOL, kstep, 1, nshock, false, false, 0, false, nrhsrec, dvinc5::MMSBT, dvinc5::NSUBTO,
             false, dvinc5::NEWTERR_DIM, dvinc5::NEWTERR, e);
      if (!e.empty() && e[0] == 'E') return;
    }
  }
};

// One pass through the equation stage and the step solve; returns its seconds.
double step(const Model& md, std::int32_t kstepa, std::int32_t room, std::string& e) {
  md.tables();
  std::string s;
  // The store keeps what the earlier steps grew it to, as in a run.
  if (kstepa == 1) kgmnz::allmnz2(kgmnz::eqrow_allocated ? 'd' : 'p', room, room, room, s);
  kgmnz::EQNZ = 0;
  kgpf1(3) = kstepa;
  const double t0 = now();
  md.assemble(kstepa, e);
  if (!e.empty() && e[0] == 'E') return 0;
  std::int32_t nwtcnt = 0, use48 = 1, npassa = 3, autoac = 0, scaleq = 0, lhsnz1 = 0;
  static float prvsum = 0.0f;
  ma48_inside::on = true;
  ma48_inside::solves = 0;
  ma48_inside::seconds = 0;
  // No Solution or Equations file: the first pass writes no VCLE, as in the accurate run that
  // follows an approximate complementarity run.
  kgeqb("kg",
        {.nwtknd = " ", .nwtcnt = nwtcnt, .use48 = use48, .kstepa = kstepa, .npassa = npassa, .ksinta = 1,
         .autoac = autoac, .frdone = 0.0, .frsubi = 1.0, .scaleq = scaleq, .lhsnz1 = lhsnz1, .prvsum = prvsum},
        {.svef = 0, .newton = 0, .cptworuns = 1, .accurate = 1, .doapprox = 1}, e);
  const double t = now() - t0;
  ma48_inside::on = false;
  return t;
}

// The MA48 work of a step alone on the same matrix: analyse (first step only), factorise, and
// solves replayed on these factors as the step made them (count and JOB).
struct Ma48Alone {
  std::vector<float> cntl = std::vector<float>(10), rinfo = std::vector<float>(10), w, rhs, x, err =
                                                                                             std::vector<float>(3);
  std::vector<std::int32_t> keep, iw, icntl = std::vector<std::int32_t>(20), info = std::vector<std::int32_t>(20);
  double first = 0, later = 0;
  std::int32_t n = 0, need = 0;  // need: the room the analyse and the factorise asked for
  void run(const Coo& m, std::int32_t room) {
    n = m.n;
    const std::int32_t ne = m.ne();
    std::string e;
    keep.assign(static_cast<std::size_t>(10 * n + 7), 0);
    iw.assign(static_cast<std::size_t>(9 * n), 0);
    w.assign(static_cast<std::size_t>(5 * n), 0.0f);
    rhs.assign(static_cast<std::size_t>(n), 1.0f);
    x.assign(static_cast<std::size_t>(n), 0.0f);
    MA48I(cntl, icntl);
    cntl[1] = 0.1f;
    kgmnz::allmnz2(kgmnz::eqrow_allocated ? 'd' : 'p', room, room, room, e);
    for (int k = 0; k < ne; ++k) {
      kgmnz::EQCOEF(k + 1) = m.a[k];
      kgmnz::EQROW(k + 1) = m.row[k];
      kgmnz::EQCOL(k + 1) = m.col[k];
    }
    std::int32_t s1, s2, s3, s4, s5, job = 1;
    double t0 = now();
    MA48AG(n, n, ne, 1, keep, cntl, icntl, iw, info, rinfo, 400, kgdebg::DEBG.storage(), s1, s2, s3, s4, s5, e);
    need = std::max(need, info[2]);
    for (int k = 0; k < ne; ++k) kgmnz::EQCOEF(k + 1) = m.a[k];
    MA48BG(n, n, ne, job, kgmnz::EQCOL.storage(), keep, cntl, icntl, w, iw, info, rinfo, 400, kgdebg::DEBG.storage(),
           e);
    need = std::max(need, info[3]);
    first = now() - t0;
    // The later step: factorise again with the same pivots, from the values in their given order.
    for (int k = 0; k < ne; ++k) kgmnz::EQCOEF(k + 1) = m.a[k];
    t0 = now();
    job = 2;
    MA48BG(n, n, ne, job, kgmnz::EQCOL.storage(), keep, cntl, icntl, w, iw, info, rinfo, 400, kgdebg::DEBG.storage(),
           e);
    later = now() - t0;
  }
  // calls solves with JOB job, as a step made them, on the factors of the later step; seconds.
  double solves(std::int32_t calls, std::int32_t job) {
    std::fill(rhs.begin(), rhs.end(), 1.0f);
    const double t0 = now();
    for (std::int32_t c = 0; c < calls; ++c)
      MA48C(n, n, false, job, kgmnz::MMNZ48, kgmnz::EQCOEF.storage(), kgmnz::EQROW.storage(), keep, cntl, icntl, rhs,
            x, err, w, iw, info);
    return now() - t0;
  }
};

}  // namespace

// Run with OMP_NUM_THREADS=1 on a shared machine; --small runs the smaller model only.
int main(int argc, char** argv) {
  const bool small = argc > 1 && std::string(argv[1]) == "--small";
  std::string e;
  sparse_test::start_run_settings(e);
  if (std::getenv("STEP_BENCH_LOG") == nullptr) ovssil(1, e);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("step_bench_" + std::to_string(platform::process_id()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  ovbas1::kgmnzworkfile = (dir / "ovxxx.w5k").string();
  kgmnz::set_memory_gate([](std::int64_t) { return true; });
  kgdebg::DEBG.fill(0);
  kgpf1(1) = kgpf1(2) = 1;
  kgpf1(4) = 3;
  kgpf1(6) = kgpf1(7) = 1;
  kgpf1(8) = kgpf1(9) = 1024;
  kgpf1(14) = 1;
  kgpf1(15) = kgpf1(16) = 1;
  kgpf1(18) = std::bit_cast<std::int32_t>(0.1f);
  dvinc1::PGDSIM = 1;
  struct Case {
    const char* name;
    std::int32_t regions, commodities;
  };
  const Case cases[] = {{"20 x 500", 20, 500}, {"100 x 500", 100, 500}};
  std::printf("%-11s %7s %8s %8s %7s %7s %6s %8s %7s %7s %6s %9s\n", "model", "rows", "entries", "first s",
              "outside", "ref", "solves", "later s", "outside", "ref", "solves", "later/1st");
  for (const Case& c : cases) {
    if (small && c.regions != cases[0].regions) continue;
    const Model md(c.regions, c.commodities, 7u);
    // The reference takes the entries in the order the step hands them to the analyse: by
    // columns, each column by rows.
    Coo bycol = md.m;
    {
      std::vector<std::int32_t> idx(static_cast<std::size_t>(bycol.ne()));
      for (std::size_t k = 0; k < idx.size(); ++k) idx[k] = static_cast<std::int32_t>(k);
      std::sort(idx.begin(), idx.end(), [&](std::int32_t a, std::int32_t b) {
        return std::pair(md.m.col[a], md.m.row[a]) < std::pair(md.m.col[b], md.m.row[b]);
      });
      for (std::size_t k = 0; k < idx.size(); ++k) {
        bycol.a[k] = md.m.a[idx[k]];
        bycol.row[k] = md.m.row[idx[k]];
        bycol.col[k] = md.m.col[idx[k]];
      }
    }
    // The reference starts with ample room; the step from a store its factorisation fits in (its
    // growable analyse may still ask for a little more once).
    Ma48Alone ref;
    ref.run(bycol, 160 * md.m.ne() + 4 * md.n);
    const std::int32_t room = static_cast<std::int32_t>(1.25 * std::max(ref.need, 2 * md.m.ne()));
    kgun1[24] = open_binary((dir / ("run" + std::to_string(md.n) + ".pwk")).string());
    kglg1[24] = 1;
    const double t1 = step(md, 1, room, e);
    const std::int32_t calls1 = ma48_inside::solves, job1 = ma48_inside::job;
    const double in1 = ma48_inside::seconds;
    if (!e.empty() && e[0] == 'E') {
      std::fprintf(stderr, "first step failed: %s\n", e.c_str());
      return 1;
    }
    const double t2 = step(md, 2, room, e);
    const std::int32_t calls2 = ma48_inside::solves, job2 = ma48_inside::job;
    const double in2 = ma48_inside::seconds;
    if (!e.empty() && e[0] == 'E') {
      std::fprintf(stderr, "later step failed: %s\n", e.c_str());
      return 1;
    }
    if (job1 < 0 || job2 < 0) {
      std::fprintf(stderr, "the step called MA48C with more than one JOB\n");
      return 1;
    }
    // The step solves each right-hand side and refines it: every MA48C call it made is MA48 work,
    // replayed on the reference factors (made again: the steps used the store).
    ref.run(bycol, 160 * md.m.ne() + 4 * md.n);
    const double r1 = ref.solves(calls1, job1), r2 = ref.solves(calls2, job2);
    const double m1 = ref.first + r1, m2 = ref.later + r2;
    auto share = [](double t, double m) { return 100.0 * std::max(0.0, t - m) / t; };
    std::printf("%-11s %7d %8d %8.3f %6.1f%% %6.1f%% %6d %8.3f %6.1f%% %6.1f%% %6d %9.3f\n", c.name, md.n, md.m.ne(), t1,
                share(t1, in1), share(t1, m1), calls1, t2, share(t2, in2), share(t2, m2), calls2, t2 / t1);
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
