// Sizes of coefficients and variables, the records of a coefficient, pool positions and totals,
// and the run sizes of the variables.
#include "tables_test_support.h"

#include "tables/coefficient_tables.h"
#include "tables/mapping_tables.h"
#include "tables/pool_positions.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/sizes.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"
#include "support/release_lane.h"

namespace {

// Builds small models straight in the module tables for the size routines. model must run before
// variables, because variables stores set numbers only and relies on the sets that model
// allocated.
class Sizes : public TablesTest {
 protected:
  // Sets of the given sizes; coefficient c ranges over the sets in args[c-1].
  void model(const std::vector<std::int32_t>& setsizes,
             const std::vector<std::vector<std::int32_t>>& args) {
    std::string e;
    dvinc5::allst("p", static_cast<std::int32_t>(setsizes.size()), e);
    dvinc5::NUMST = static_cast<std::int32_t>(setsizes.size());
    for (std::size_t k = 0; k < setsizes.size(); ++k) dvinc5::SSZ(static_cast<std::int64_t>(k + 1)) = setsizes[k];
    dvinc5::allss("p", 1, e);
    const auto n = static_cast<std::int32_t>(args.size());
    dvinc1::allcs(n, e);
    dvinc1::NUMCS = n;
    std::int32_t total = 0;
    for (const auto& a : args) total += static_cast<std::int32_t>(a.size());
    // At least one place is asked for, even when no coefficient has an argument.
    dvinc1::allcss(std::max(total, 1), e);
    std::int32_t p = 1;
    for (std::int32_t c = 1; c <= n; ++c) {
      dvinc1::CSNAM(c) = pad("C" + std::to_string(c), 12);
      dvinc1::CSNIND(c) = static_cast<std::int32_t>(args[static_cast<std::size_t>(c - 1)].size());
      // Start of this coefficient's sets in the shared list CSSTN, counted from 1. Arguments {1,
      // 2}, {}, {2} give starts 1, 3 and 3: a coefficient without arguments has the same start as
      // the next one.
      dvinc1::CSSTNP(c) = p;
      for (std::int32_t s : args[static_cast<std::size_t>(c - 1)]) dvinc1::CSSTN(p++) = s;
      dvinc1::CSTP(c) = "r";
      dvinc1::CSRAVERAZ(c) = "n";
    }
    ASSERT_EQ(e, "");
  }
  // The same layout for variables, with the status letter given by the caller. VCPGCH is "y"
  // throughout; a test that needs another letter changes it afterwards.
  void variables(const std::vector<std::string>& status, const std::vector<std::vector<std::int32_t>>& args) {
    std::string e;
    const auto n = static_cast<std::int32_t>(args.size());
    dvinc1::allvc(n, e);
    dvinc1::NUMVC = n;
    std::int32_t total = 0;
    for (const auto& a : args) total += static_cast<std::int32_t>(a.size());
    dvinc1::allvcs(std::max(total, 1), e);
    std::int32_t p = 1;
    for (std::int32_t v = 1; v <= n; ++v) {
      dvinc1::VCNAM(v) = pad("v" + std::to_string(v), 15);
      dvinc1::VCSTAT(v) = status[static_cast<std::size_t>(v - 1)];
      dvinc1::VCPGCH(v) = "y";
      dvinc1::VCNIND(v) = static_cast<std::int32_t>(args[static_cast<std::size_t>(v - 1)].size());
      dvinc1::VCSTNP(v) = p;
      for (std::int32_t s : args[static_cast<std::size_t>(v - 1)]) dvinc1::VCSTN(p++) = s;
    }
  }
};

// The sizes stand around the limit of 2147483647. Coefficient 4 has 65536 x 32768 = 2147483648
// values, one too many, while coefficient 5 has 65535 x 32768 = 2147450880 and fits. Coefficient 7
// reaches the limit exactly, and coefficient 8 multiplies that by 4. No arguments give size 1, and
// an empty set gives 0.
TEST_F(Sizes, ProductsAndTheLargestInteger) {
  model({4, 0, 9, 2000, 65536, 32768, 65535, 2147483647},
        {{}, {1, 2, 3}, {4, 4, 4}, {5, 6}, {7, 6}, {1, 3}, {8}, {8, 1}});
  struct Case {
    std::int32_t cs;
    std::int32_t size;
    std::string err;
  };
  for (const Case& c : {Case{1, 1, ""}, Case{2, 0, ""}, Case{3, 0, "E-One array too large"},
                        Case{4, 0, "E-One array too large"}, Case{5, 2147450880, ""},
                        Case{6, 36, ""}, Case{7, 2147483647, ""}, Case{8, 0, "E-One array too large"}}) {
    std::string e;
    // A value that no case expects, so a size left unwritten shows up.
    std::int32_t size = -5;
    start();
    kgcvsiz("cs", c.cs, size, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.err) << c.cs;
    // The size is compared only when no error is expected; the 0 in the failing rows is a filler.
    if (c.err.empty()) {
      EXPECT_EQ(size, c.size) << c.cs;
    }
    if (!c.err.empty()) {
      EXPECT_TRUE(has_line(lines, " %% It seems that the array for Coefficient C" + std::to_string(c.cs)));
      EXPECT_TRUE(has_line(lines, "   larger than 2147483647. At present ORVANTA does not allow such arrays."));
      EXPECT_EQ(ovbas1::ovinternalerroroccurred, 0);  // the user's data, not the program's
    }
  }
  std::string e;
  std::int32_t size = 0;
  start();
  // A kind that is neither "cs" nor "vc" is a mistake of the calling program, so here the
  // internal-error mark is set, unlike for the arrays that are too large.
  kgcvsiz("cv", 1, size, e);
  stop();
  EXPECT_EQ(e, "E-bad csvctp (cs/vc)");
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
}

// Only the variables of the condensed system (status c, b, B) get the largest-integer check;
// an omitted or substituted one over the same sets is sized without it.
TEST_F(Sizes, VariablesAreCheckedByStatus) {
  // Three arguments over this set give 2000 x 2000 x 2000 = 8000000000 values. Statuses c, b and B
  // refuse that, while o and s get 2147483647, the largest integer, in place of the true product.
  // Variable 6, with one argument, gets its plain 2000.
  model({2000}, {{1}});
  variables({"c", "b", "B", "o", "s", "s"}, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1}});
  struct Case {
    std::int32_t vc;
    std::int32_t size;
    std::string err;
  };
  for (const Case& c : {Case{1, 0, "E-One array too large"}, Case{2, 0, "E-One array too large"},
                        Case{3, 0, "E-One array too large"}, Case{4, 2147483647, ""},
                        Case{5, 2147483647, ""}, Case{6, 2000, ""}}) {
    std::string e;
    std::int32_t size = -5;
    start();
    kgcvsiz("vc", c.vc, size, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.err) << c.vc;
    if (c.err.empty()) {
      EXPECT_EQ(size, c.size) << c.vc;
    } else {
      EXPECT_TRUE(has_line(lines, " %% It seems that the array for Variable v" + std::to_string(c.vc))) << c.vc;
    }
  }
}

TEST_F(Sizes, RecordsOfACoefficient) {
  // The counts agree with one record more than the values need. The 10 x 18 values of coefficient
  // 2 fit one record, giving 2; at 18 slices of 10 a record, the 100 slices of coefficient 1 need
  // 6, giving 7. A coefficient without arguments still counts 2.
  model({10, 100, 18}, {{1, 2}, {1, 3}, {}, {2, 1}});
  std::string e;
  EXPECT_EQ(kgcsmr(1, e), 7);
  EXPECT_EQ(kgcsmr(2, e), 2);
  EXPECT_EQ(kgcsmr(3, e), 2);
  // 100 values fit one record, 100 x 10 do not: one slice of the second argument a record.
  EXPECT_EQ(kgcsmr(4, e), 11);
  EXPECT_EQ(e, "");
}

// Real and integer coefficients are placed in separate pools, each counted from 1. Coefficient 1
// takes real places 1 to 20 and coefficient 2 place 21; coefficient 4 is of type "i" and takes
// integer places 1 to 4. The totals are therefore 21 and 4.
TEST_F(Sizes, PoolPositionsAndTotals) {
  ORVANTA_NEWER_RELEASE_ONLY("no mapping-value store");
  model({4, 5}, {{1, 2}, {}, {2}, {1}});
  dvinc1::CSTP(4) = "i";
  dvinc1::CSWKST.fill(0);
  dvinc1::CSWKST(3) = -1;  // no pool storage
  std::string e;
  klkgcom1::kgallmf("p", 1, e);
  klkgcom1::kgallmfval("p", 1, e);
  kgprei(2) = 1;
  std::int32_t tpr = 0, tpi = 0;
  // sr and si start at 9 so that the totals must be written over them, not added to them.
  double sr = 9, si = 9, srp = 0, sip = 0;
  kgapr1("kg", tpr, tpi, sr, si, srp, sip, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc1::CSWKST(1), 1);
  EXPECT_EQ(dvinc1::CSWKST(2), 21);
  // The -1 set above has become 0, so a coefficient without storage has no position in a pool.
  EXPECT_EQ(dvinc1::CSWKST(3), 0);
  EXPECT_EQ(dvinc1::CSWKST(4), 1);
  EXPECT_EQ(kgtpri(1), 21);
  EXPECT_EQ(kgtpri(2), 4);
  EXPECT_EQ(sr, 21.0);
  EXPECT_EQ(si, 4.0);
  for (int j = 1; j <= 7; ++j) EXPECT_EQ(dvinc1::CSDIM(1, j), j == 1 ? 4 : j == 2 ? 5 : 1);
  for (int j = 1; j <= 7; ++j) EXPECT_EQ(dvinc1::CSDIM(2, j), 1);
  EXPECT_EQ(dvinc5::SSMPST(1), 1);  // end marker of the (no) subset maps
  EXPECT_EQ(kgprei(3), 1);
  EXPECT_TRUE(klkgcom1::MFALLDONEFSTPAS);
  EXPECT_EQ(klkgcom1::MFVALUESARRAY.size(), 1);
}

// Two coefficients of 2^30 values each: the pool would need 2^31 places.
TEST_F(Sizes, PoolTotalAboveTheLargestIntegerIsRefused) {
  model({32768}, {{1, 1}, {1, 1}});
  std::string e;
  klkgcom1::kgallmf("p", 1, e);
  klkgcom1::kgallmfval("p", 1, e);
  kgprei(2) = 1;
  std::int32_t tpr = 0, tpi = 0;
  double sr = 0, si = 0, srp = 0, sip = 0;
  start();
  kgapr1("kg", tpr, tpi, sr, si, srp, sip, e);
  const auto lines = stop();
  // Either coefficient alone would fit. The error text is the one for a single large array, and
  // only the message tells that the pool is meant.
  EXPECT_EQ(e, "E-One array too large");
  EXPECT_TRUE(has_line(lines, "the array for the real value pool RCMEM"));
}

// Variable 1 has 3 x 4 = 12 components. Variable 2 has VCPGCH "n" and counts 0, but its three set
// numbers must still be stepped over to reach the set of variable 3.
TEST_F(Sizes, ComponentsAndLevels) {
  model({3, 4}, {{}});
  variables({"c", "b", "o"}, {{1, 2}, {2, 2, 1}, {1}});
  dvinc1::VCPGCH(2) = "n";
  std::string e;
  kgobsz(3, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc1::NCP(1), 12);
  EXPECT_EQ(dvinc1::NCP(2), 0);
  EXPECT_EQ(dvinc1::NCP(3), 3);  // three set numbers were skipped for the second
  dvinc1::allbvc(2, e);
  // Only variable 1 gets a VCLEV above 0, and the total of levels is its 12 components.
  dvinc1::VCLEV(1) = 5;
  std::int32_t tlval = -1;
  kglevc(3, 2, tlval, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(tlval, 12);
  EXPECT_EQ(dvinc1::VCLVC1(1), "y");
  EXPECT_EQ(dvinc1::VCLVC1(2), "n");
  start();
  // The second argument has to agree with the table: 2 passed above, 1 is refused.
  kglevc(3, 1, tlval, e);
  stop();
  EXPECT_EQ(e, "E-Unexpected KBVC");
  dvinc1::VCPGCH(3) = "x";
  // e still holds the error of kglevc and is emptied so that the next check sees what kgobsz
  // itself reports.
  e.clear();
  start();
  kgobsz(3, e);
  stop();
  EXPECT_EQ(e, "E-Unexpected OBINCH");
}

}  // namespace
