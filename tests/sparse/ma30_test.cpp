// MA30's shortage of room in the row file when it is allowed to give up the factors: small matrices
// whose fill-in needs exactly one position more than LICN, run through the MA28 analyse, and the
// lines the terminal shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "run_settings.h"
#include "sparse/sparse.h"
#include "support/sparse_coo.h"
#include "support/terminal_capture.h"

namespace {

const bool run_settings = sparse_test::use_run_settings();

using Lines = std::vector<std::string>;

struct Analyse {
  std::int32_t iflag = 0;
  std::string errmes;
  Lines lines;
};

// MA28AX on c with LICN licn (LIRN ample), factors given up rather than stopping for room.
Analyse analyse(const sparse_test::Coo& c, std::int32_t licn, std::int32_t lblock) {
  bdma28();
  bdma30();
  bdmc23();
  ma28e.LBLOCK = lblock;
  ma30e.ABORT3 = 0;
  const std::int32_t n = c.n, nz = c.ne(), lirn = 8 * nz + 10 * n;
  const std::size_t room = static_cast<std::size_t>(std::max(licn, lirn));
  std::vector<float> a(room, 0.0f), work(static_cast<std::size_t>(n), 0.0f);
  std::vector<std::int32_t> icn(room, 0), irn(room, 0), ikeep(5 * static_cast<std::size_t>(n), 0),
      iwork(8 * static_cast<std::size_t>(n), 0);
  for (std::int32_t k = 0; k < nz; ++k) {
    a[k] = c.a[k];
    irn[k] = c.row[k];
    icn[k] = c.col[k];
  }
  float u = 0.1f;
  Analyse r;
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  MA28AX(n, nz, a, licn, irn, lirn, icn, u, ikeep, iwork, work, r.iflag, r.errmes);
  std::fflush(stdout);
  r.lines = split_lines(::testing::internal::GetCapturedStdout());
  return r;
}

// A 1 x 1 pivot (row 1) ahead of a cyclic 3 x 3 part (rows 2 to 4) whose first pivot brings one
// fill-in; with the block form, an off-diagonal entry ties the cycle to row 1 and row 5 follows it
// as a block of its own.
sparse_test::Coo cycle(bool trailing) {
  sparse_test::Coo c;
  c.m = c.n = trailing ? 5 : 4;
  c.add(1, 1, 2.0f);
  for (std::int32_t i = 2; i <= 4; ++i) {
    c.add(i, i, 4.0f);
    c.add(i, i == 4 ? 2 : i + 1, 1.0f);
  }
  if (trailing) {
    c.add(2, 1, 0.5f);
    c.add(5, 4, 0.5f);
    c.add(5, 5, 3.0f);
  }
  return c;
}

}  // namespace

// The row file is one position short only after the factors of the first pivots exist, so they are
// given up and the run goes to its end; the stage line names the last step of the last block.
TEST(Ma30, FactorsGivenUpReportTheStageAtTheEnd) {
  struct Case {
    const char* what;
    sparse_test::Coo c;
    std::int32_t lblock, minicn;
    Lines lines;
  };
  const Case cases[] = {
      {"one block", cycle(false), 0, 8,
       {"  LU DECOMPOSITION DESTROYED TO CREATE MORE SPACE",
        "  ERROR RETURN FROM MA30A/AD BECAUSE LICN NOT BIG ENOUGH",
        "  AT STAGE     4 IN BLOCK     1 WITH FIRST ROW     1 AND LAST ROW     4",
        "  Error return from MA28A because    ERROR RETURN FROM MA30A/AD"}},
      {"three blocks", cycle(true), 1, 11,
       {"  LU DECOMPOSITION DESTROYED TO CREATE MORE SPACE",
        "  ERROR RETURN FROM MA30A/AD BECAUSE LICN NOT BIG ENOUGH",
        "  AT STAGE     1 IN BLOCK     3 WITH FIRST ROW     5 AND LAST ROW     5",
        "  Error return from MA28A because    ERROR RETURN FROM MA30A/AD"}},
  };
  for (const Case& c : cases) {
    const Analyse ample = analyse(c.c, c.minicn, c.lblock);
    EXPECT_EQ(ample.iflag, 0) << c.what;
    EXPECT_EQ(ample.lines, Lines{}) << c.what;
    EXPECT_EQ(ma28f.MINICN, c.minicn) << c.what;

    const Analyse shortRun = analyse(c.c, c.minicn - 1, c.lblock);
    EXPECT_EQ(shortRun.errmes, "") << c.what;
    EXPECT_EQ(shortRun.iflag, -5) << c.what;
    EXPECT_EQ(shortRun.lines, c.lines) << c.what;
    EXPECT_EQ(ma28f.MINICN, c.minicn) << c.what;
  }
}
