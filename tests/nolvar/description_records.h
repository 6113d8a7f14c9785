// nolvar's equation tables as the program reads them from its Auxiliary files, and the
// description record of a described submatrix as the library reads it.
#pragma once

#include <map>
#include <set>
#include <tuple>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "storage_fixture.h"
#include "headerarray/finding.h"
#include "messages/run.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "solve/described_submatrix.h"
#include "solve/lhs_store.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "tables/aux_files.h"
#include "messages/aux_identity.h"
#include "tables/aux_statement_file.h"
#include "tables/aux_table_file.h"
#include "tables/sizes.h"
#include "utilities/opening.h"



namespace nolvar_test {

// Fixture for tests that need nolvar's own equation tables. A test calls read_tables first;
// sets_of then looks up the dvinc1 tables it filled.
class EquationTables : public MessageTest {
 protected:
  // An ASSERT that fails here returns from read_tables only, so the calling test goes on unless it
  // checks for a fatal failure itself.
  void read_tables() {
    test_support::ordinary_run_settings();
    ovbas1::programfullpathnameknown = 1;
    ovbas1::programfullpathname = pad(std::string(NOLVAR_AUX_DIR) + "/nolvar", 512);
    std::string xs = "nolvar", xt = "nolvar", e;
    std::int32_t xsop = 0, xtop = 0, cprun = 1;
    kgoaxf("kg", xs, xt, xs_, xt_, xsop, xtop, 0, e);
    ASSERT_EQ(e, "");
    kgraxs(xs_, auxid::axs_version, h_, cprun, e);
    ASSERT_EQ(e, "");
    // Takes its sizes from h_, so the header has to be read before this, and the tables have to be
    // allocated before the reads below fill them.
    ovtables::allocate_model_tables(h_, ExtraCounts{}, false, e);
    ASSERT_EQ(e, "");
    std::string axttime(40, ' ');
    kgcaxd("kg", h_.created, axttime, xt_, std::string(auxid::nolvar.generated), e);
    ASSERT_EQ(e, "");
    kgcgrn(xt_, e);
    kgrxt0(xt_, e);
    std::string created(40, ' ');
    std::int32_t nucs = 0;
    // The reads from xt_ keep this order, and the flags they are given come from the header h_
    // read earlier.
    kgrxt1(xt_, "kg", created, h_.flag(2), h_.flag(5) ? 1 : 0, nucs, e);
    ASSERT_EQ(e, "");
    kgrxmf(xt_, e);
    ASSERT_EQ(e, "");
    kgrxt2(xt_, "kg", h_.flag(2), h_.flag(5) ? 1 : 0, h_.ncsmvc, e);
    ASSERT_EQ(e, "");
  }
  // The sets of equation eq lie side by side in EQSTN, starting at EQSTNP(eq). With a start of 5
  // and EQNIND(eq) of 3 the result is entries 5, 6 and 7; a count of 0 gives an empty list.
  std::vector<std::int32_t> sets_of(std::int32_t eq) {
    std::vector<std::int32_t> s;
    for (std::int32_t k = 0; k < dvinc1::EQNIND(eq); ++k) s.push_back(dvinc1::EQSTN(dvinc1::EQSTNP(eq) + k));
    return s;
  }
  AxsHeader h_;
  std::int32_t xs_ = 0, xt_ = 0;
};

// One description record as the library reads it.
struct Description {
  std::string sign, kind, constant;
  std::vector<std::int32_t> loops;  // row loops, then the loops within the row
  std::int32_t na = 0;
  std::string var;
  // decode gives vsrc and vsets one shared length, and csrc and csets another.
  std::vector<std::int32_t> vsrc, vsets, csrc, csets;
  bool operator==(const Description&) const = default;
};

// GoogleTest uses this to show both records when a comparison fails; without it the message would
// be raw bytes.
inline std::ostream& operator<<(std::ostream& o, const Description& d) {
  auto list = [&](const std::vector<std::int32_t>& v) {
    o << "(";
    for (std::int32_t x : v) o << x << " ";
    o << ")";
  };
  o << d.var << " " << d.sign << d.kind << " '" << d.constant << "' na=" << d.na << " loops";
  list(d.loops);
  o << " vsrc";
  list(d.vsrc);
  o << " csrc";
  list(d.csrc);
  o << " csets";
  list(d.csets);
  return o;
}

// Each get moves the reader on, so the calls must follow the layout of the record exactly. The
// tag, the second text, nb and vno are read only to step past them and play no part in
// comparisons.
inline Description decode(const std::vector<std::uint8_t>& bytes) {
  platform::RecordReader r(bytes);
  Description d;
  std::string tag, second;
  std::int32_t len = 0, nb = 0, nall = 0, vno = 0, n = 0;
  r.get_text(tag, 4);
  r.get_text(d.sign, 1);
  r.get_text(d.kind, 2);
  r.get_i32(len);
  r.get_text(d.constant, 20);
  // The constant fills a field of 20 characters, of which len are in use: a len of 3 keeps the
  // first three.
  d.constant.resize(static_cast<std::size_t>(len));
  r.get_text(second, 20);
  r.get_i32(d.na);
  r.get_i32(nb);
  r.get_i32(nall);
  // get_i32s is given no count, so the vector must have its final length before the call. The same
  // holds for the four lists below.
  d.loops.resize(static_cast<std::size_t>(nall));
  r.get_i32s(d.loops);
  r.get_i32(vno);
  r.get_text(d.var, 15);
  d.var = trim(d.var);
  r.get_i32(n);
  d.vsrc.resize(static_cast<std::size_t>(n));
  d.vsets.resize(static_cast<std::size_t>(n));
  r.get_i32s(d.vsrc);
  r.get_i32s(d.vsets);
  r.get_i32(n);
  d.csrc.resize(static_cast<std::size_t>(n));
  d.csets.resize(static_cast<std::size_t>(n));
  r.get_i32s(d.csrc);
  r.get_i32s(d.csets);
  return d;
}

using Triple = std::tuple<std::int32_t, std::int32_t, float>;  // row, column, value

// The entries kgcsm2 makes of a description on the sets' sizes, every column endogenous.
inline std::set<Triple> entries_of(std::int32_t unit, const std::vector<std::int32_t>& sizes,
                            const std::array<std::int32_t, 7>& cdim, const std::vector<float>& coef) {
  using namespace dvinc5;
  TableArray<std::int32_t> ssz;
  std::vector<std::int32_t> z(67, 1);
  // sizes is a flat list of pairs, set number then size, so its length must be even. {3, 5, 7, 2}
  // gives set 3 five elements and set 7 two; sets not named keep size 1. Set numbers count from 1
  // and may not pass 67.
  for (std::size_t k = 0; k < sizes.size(); k += 2) z[static_cast<std::size_t>(sizes[k] - 1)] = sizes[k + 1];
  ssz.adopt(std::move(z), {67});
  constexpr std::int32_t n = 64;
  std::string e;
  kgmnz::allmnz2('p', n, n, n, e);
  // The loop at the end reads entries 1 to EQNZ, so the count has to start from zero for each
  // description.
  kgmnz::EQNZ = 0;
  SHENV.adopt(std::vector<std::string>(n, "n"), {n, 1});
  LHSMAP.adopt(std::vector<std::int32_t>(n, 0), {n});
  XSHOCK.adopt(std::vector<float>(n, 0.0f), {n});
  XSHOC2.adopt(std::vector<float>(n, 0.0f), {n});
  XSHOC3.adopt(std::vector<float>(n, 0.0f), {n});
  CUMCOL.adopt(std::vector<float>(n, 0.0f), {n, 1});
  // The length handed to adopt matches the product of the dimensions: 64 x 1 x 3 is 192 values.
  MSTSOL.adopt(std::vector<float>(3 * n, 0.0f), {n, 1, 3});
  NEWTERR.adopt(std::vector<float>(n, 0.0f), {n});
  std::int32_t nrhs = 0;
  kgcsm2("kg", true, unit, 0, ssz, 0, 0, 0, 1000, 0, 1, 'y', false, 0, 0, true, 0, 0, 0, 0, 0,
         kgmnz::MINMMNZ, kgmnz::EQCOEF, kgmnz::EQROW, kgmnz::EQCOL, kgmnz::EQNZ, 0, 0, cdim, coef,
         false, false, false, 1, true, n, CUMCOL, n, 3, MSTSOL, 1, n, SHENV, LHSMAP, XSHOCK, XSHOC2,
         XSHOC3, false, nrhs, 0, 0, false, n, NEWTERR, 0, e);
  // EXPECT, because ASSERT returns without a value and cannot be used in a function that returns
  // one.
  EXPECT_EQ(e, "");
  std::set<Triple> s;
  // Collecting into a set makes the comparison independent of the order in which the entries were
  // made. Values are compared exactly, without a tolerance.
  for (std::int32_t k = 1; k <= kgmnz::EQNZ; ++k) s.insert({kgmnz::EQROW(k), kgmnz::EQCOL(k), kgmnz::EQCOEF(k)});
  return s;
}

}  // namespace nolvar_test
