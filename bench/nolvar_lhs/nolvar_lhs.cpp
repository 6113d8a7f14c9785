// nolvar_lhs: nolvar itself, run on a Command file, writing the left-hand side of its first
// analyse (the step-1 matrix exactly as MA48AG receives it: the entries of the store in their
// stored order, exact zeros and all) as a Matrix Market file, and stopping there.
//
//   nolvar_lhs OUT.mtx -cmf nolvar_tariff.cmf      (in the directory of the data)
//
// bench/nolvar_lhs.sh generates a database at a given size and runs this on it. The program is
// nolvar's own main program; two link-time wrappers (--wrap, bench/CMakeLists.txt) take the
// output name off the command line and catch the first MA48AG call.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../ma48_symbols.h"
#include "solve/lhs_store.h"

void first_ma48ag(MA48AG_ARGS) asm("__wrap_" MA48AG_SYMBOL);
extern "C" int __real_main(int argc, char** argv);
extern "C" int __wrap_main(int argc, char** argv);

namespace {

std::string g_out;     // the Matrix Market file
bool g_written = false;

// A run that ends, however it ends, without reaching its first analyse wrote nothing.
void nothing_written() {
  if (g_written) return;
  std::fprintf(stderr, "nolvar_lhs: the run ended before its first analyse; nothing written\n");
  std::_Exit(1);
}

// Float values are written with nine significant digits, which read back to the same float.
bool write_matrix_market(const std::string& path, std::int32_t n, std::int32_t ne) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fprintf(f, "%%%%MatrixMarket matrix coordinate real general\n");
  std::fprintf(f, "%% nolvar's left-hand side at its first analyse, entries in stored order\n");
  std::fprintf(f, "%d %d %d\n", n, n, ne);
  for (std::int32_t k = 1; k <= ne; ++k)
    std::fprintf(f, "%d %d %.9g\n", kgmnz::EQROW(k), kgmnz::EQCOL(k), static_cast<double>(kgmnz::EQCOEF(k)));
  return std::fclose(f) == 0;
}

}  // namespace

// Only the order, the entry count and JOB are needed here; the entries are in the store.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
void first_ma48ag(MA48AG_ARGS) {
  if (M != N || JOB != 1) {
    std::fprintf(stderr, "nolvar_lhs: the first analyse has M = %d, N = %d, JOB = %d; nothing written\n", M, N,
                 JOB);
    std::exit(1);
  }
  if (!write_matrix_market(g_out, N, NE)) {
    std::fprintf(stderr, "nolvar_lhs: cannot write %s\n", g_out.c_str());
    std::exit(1);
  }
  g_written = true;
  std::printf("nolvar_lhs: wrote %s (order %d, %d entries)\n", g_out.c_str(), N, NE);
  std::exit(0);
}
#pragma GCC diagnostic pop

int __wrap_main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: nolvar_lhs OUT.mtx -cmf FILE.cmf\n");
    return 2;
  }
  g_out = argv[1];
  argv[1] = argv[0];
  std::atexit(nothing_written);
  return __real_main(argc - 1, argv + 1);
}
