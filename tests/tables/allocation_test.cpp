// Table allocators: sizes 0 and 1, a second allocation, the "p", "d" and "?" actions, start
// contents, and growth of the named pools with the old contents kept.
#include "tables_test_support.h"

#include "tables/coefficient_tables.h"
#include "tables/mapping_tables.h"
#include "tables/pool_growth.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/simulation_modules.h"
#include "tables/simulation_arrays.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"
#include "support/release_lane.h"

namespace {

// Exercises the allocators and growth routines on the global arrays of the table modules, and
// checks capacity variables, array sizes and contents after each step. A typical test allocates
// with "p", plants a marker value, then reallocates with "d" or "?" or grows the pool through
// kgincp, and looks whether the marker survived. Shortage of memory is simulated by a gate that
// refuses requests by their size in bytes, so the failure paths run without using up memory. The
// arrays, the capacities and the gate are global state, which makes the order of calls within a
// test matter.
class Allocation : public TablesTest {};

TEST_F(Allocation, SizesZeroAndOneAndTheSetTableAtLeastOne) {
  std::string e;
  dvinc1::allcs(0, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc1::MMNCS, 0);
  EXPECT_TRUE(dvinc1::CSNAM.allocated());
  // An array of size 0 still counts as allocated, which is a different state from one never
  // allocated or released.
  EXPECT_EQ(dvinc1::CSNAM.size(), 0);
  EXPECT_EQ(dvinc1::UCWKST.size(), 1);  // one beyond the capacity
  dvinc1::allvc(1, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc1::VCNIND.size(), 2);
  EXPECT_EQ(dvinc1::VCNAM(1), std::string(15, ' '));
  EXPECT_EQ(dvinc1::VCDIM.extent(2), 7);
  dvinc5::allst("p", 0, e);
  ASSERT_EQ(e, "");
  // The request for 0 sets is raised to 1, so element 1 exists and can be read below.
  EXPECT_EQ(dvinc5::MMNST, 1);
  EXPECT_EQ(dvinc5::SSZ(1), -1);
  EXPECT_EQ(dvinc5::STNM(1), std::string(12, ' '));
}

TEST_F(Allocation, SecondAllocationFailsAndKeepsTheArrays) {
  std::string e;
  dvinc1::allrd(3, e);
  ASSERT_EQ(e, "");
  dvinc1::RDFLN(2) = 7;
  start();
  // The refusal comes from RDFLN being allocated already, not from a lack of memory, though the
  // error text is the same. Afterwards MMNRD is 5 while the array still ends at 3, so the capacity
  // is no bound for the array after this failure.
  dvinc1::allrd(5, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-Insufficient memory");
  EXPECT_EQ(dvinc1::MMNRD, 5);  // the capacity already holds the new size
  EXPECT_EQ(dvinc1::RDFLN.size(), 3);
  EXPECT_EQ(dvinc1::RDFLN(2), 7);
  EXPECT_TRUE(has_line(lines, "Unable to allocate sufficient memory."));
  EXPECT_TRUE(has_line(lines, "(ERROR RETURN FROM ROUTINE: ALLRD )"));
}

TEST_F(Allocation, QueryActionKeepsOrRegrows) {
  std::string e;
  dvinc4::allrcm("p", 1000, e);
  ASSERT_EQ(e, "");
  // The marker sits in the last element, which exists at size 1000 and at size 1200, so its value
  // tells a kept array from a new one.
  dvinc4::RCMEM(1000) = 4.5f;
  dvinc4::allrcm("?", 800, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(dvinc4::DRCMEM, 1000);
  EXPECT_EQ(dvinc4::RCMEM(1000), 4.5f);
  // With "?" the new size is exactly the one asked for, 1200, without the reserve that kgincp
  // adds.
  dvinc4::allrcm("?", 1200, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(dvinc4::DRCMEM, 1200);
  EXPECT_EQ(dvinc4::RCMEM.size(), 1200);
  EXPECT_EQ(dvinc4::RCMEM(1000), 0.0f);  // contents are not kept
}

TEST_F(Allocation, InitialValueOfNewPools) {
  kgincf::init_flag = 1;
  kgincf::init_value = 2.7f;
  std::string e;
  dvinc4::allicm("p", 3, e);
  psimmod2::allrcmps("p", 2, e);
  ASSERT_EQ(e, "");
  // The integer pool takes the real start value cut towards zero: 2.7 gives 2 and, below, -2.7
  // gives -2 rather than -3.
  EXPECT_EQ(dvinc4::ICMEM(3), 2);
  EXPECT_EQ(psimmod2::RCMEMPS(2), 2.7f);
  kgincf::init_value = -2.7f;
  dvinc4::allicm("d", 2, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc4::ICMEM(1), -2);
}

TEST_F(Allocation, ReleaseStopsAtAMissingArray) {
  std::string e;
  dvinc5::allss("p", 4, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc5::SSIOS(4), -9653);
  EXPECT_EQ(dvinc5::SSMPST(4), -9653);
  // Capacity 4 gives five elements here; the extra one starts at 0, not at the -9653 of the
  // others.
  EXPECT_EQ(dvinc5::SSMPST(5), 0);
  // A hole is made in the middle of the set of arrays. The release then frees SSIOS and SSENFN,
  // fails at SSENHD and never reaches SSRAVERAZ, so the group is left half released.
  dvinc5::SSENHD.release();
  start();
  dvinc5::allss("d", 6, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-Trying to deallocate something not allocated");
  EXPECT_FALSE(dvinc5::SSIOS.allocated());
  EXPECT_FALSE(dvinc5::SSENFN.allocated());
  EXPECT_TRUE(dvinc5::SSRAVERAZ.allocated());
  EXPECT_TRUE(has_line(lines, "(ERROR RETURN FROM ROUTINE: ALLSS )"));
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
}

TEST_F(Allocation, UnexpectedActionChangesNothing) {
  std::string e;
  dvinc6::allssm("p", 5, e);
  dvinc6::SSMP(5) = 3;
  start();
  dvinc6::allssm("x", 9, e);
  stop();
  EXPECT_EQ(e, "E-Unexpected ACTION");
  EXPECT_EQ(dvinc6::DSSMP, 5);
  EXPECT_EQ(dvinc6::SSMP(5), 3);
  // The refusal is still in e; emptying it lets the next check judge the "d" call alone.
  e.clear();
  dvinc6::allssm("d", 7, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc6::SSMP(5), 0);  // "d" loses the contents
}

TEST_F(Allocation, ColumnArraysFollowTheSubtotals) {
  std::string e;
  // MMSBT has to be set before allmnc, because the second extent of SHENV is taken from it: 2
  // subtotals give 3 columns.
  dvinc5::MMSBT = 2;
  dvinc5::allmnc(101, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc5::SHENV.extent(1), 101);
  EXPECT_EQ(dvinc5::SHENV.extent(2), 3);
  EXPECT_EQ(dvinc5::COLPTR.size(), 102);
  EXPECT_EQ(dvinc5::CPXNAP(101), " ");
  dvinc5::dallbnc(e);  // never allocated: nothing happens
  EXPECT_EQ(e, "");
  dvinc5::allbnc(4, e);
  dvinc5::PNDSOL.release();
  start();
  dvinc5::dallbnc(e);
  stop();
  EXPECT_EQ(e, "E-Trying to deallocate something not allocated");
}

// The growth table of kgincp: new capacity and kept contents.
TEST_F(Allocation, PoolGrowthSizes) {
  struct Case {
    std::int32_t cap, required, expected;
  };
  // The expected size is the larger of the requirement and one and a half times the old capacity:
  // 10 grows to 15 when 12 are needed, but to 40 when 40 are. From 1 or 0 the half adds too
  // little, so the requirement decides.
  for (const Case c : {Case{10, 12, 15}, Case{10, 40, 40}, Case{1, 2, 2}, Case{0, 5, 5}}) {
    std::string e;
    // The pool of the previous round has to go first, since "p" expects an array that is not
    // allocated.
    if (dvinc6::SSMP.allocated()) dvinc6::SSMP.release();
    dvinc6::allssm("p", c.cap, e);
    for (std::int32_t i = 1; i <= c.cap; ++i) dvinc6::SSMP(i) = 100 + i;
    kgincp(c.required, dvinc6::DSSMP, "DSSMP", e);
    ASSERT_EQ(e, "") << c.cap;
    EXPECT_EQ(dvinc6::DSSMP, c.expected);
    ASSERT_EQ(dvinc6::SSMP.size(), c.expected);
    for (std::int32_t i = 1; i <= c.cap; ++i) EXPECT_EQ(dvinc6::SSMP(i), 100 + i);
    for (std::int32_t i = c.cap + 1; i <= c.expected; ++i) EXPECT_EQ(dvinc6::SSMP(i), 0);
  }
  std::string e;
  // The current size is the 150 passed in, which covers 100, so the call returns before it
  // compares anything with the module. DSSMP keeps the 5 of the last case.
  kgincp(100, 150, "DSSMP", e);  // large enough already
  EXPECT_EQ(e, "");
  EXPECT_EQ(dvinc6::DSSMP, 5);
}

TEST_F(Allocation, PoolGrowthRefusals) {
  std::string e;
  dvinc4::allrcm("p", 4, e);
  start();
  // Growth is needed here, and the current size passed, 3, disagrees with the real DRCMEM of 4, so
  // the call is refused.
  kgincp(9, 3, "DRCMEM", e);
  EXPECT_EQ(e, "E-curval/DRCMEM problem");
  e.clear();
  kgincp(9, 4, "DRCM", e);
  EXPECT_EQ(e, "E-Unexpected DNAME 'DRCM'");
  e.clear();
  dvinc3::kgaiinsvsk("p", 1, 1, e);
  // The same name is accepted without the quilma_build argument; with it the index stack counts as
  // unknown.
  kgincp(3, 1, "Dim_IINS_Values_Stack", e, /*quilma_build=*/true);
  stop();
  EXPECT_EQ(e, "E-Unexpected DNAME 'Dim_IINS_Values_Stack'");
}

TEST_F(Allocation, ElementNamesGrowWithBlanks) {
  std::string e;
  dvinc3::allel("p", 4, e);
  // Names are stored blank-padded to 12 characters, and the elements added by growth must be blank
  // text too, not zeros.
  for (int i = 1; i <= 4; ++i) dvinc3::STEL(i) = pad("e" + std::to_string(i), 12);
  kgincp(6, dvinc3::MMEL, "MMEL", e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc3::MMEL, 6);
  EXPECT_EQ(dvinc3::STEL(4), pad("e4", 12));
  EXPECT_EQ(dvinc3::STEL(6), std::string(12, ' '));
}

TEST_F(Allocation, IndexStackGrowthFallsBackToTheSecondSize) {
  ORVANTA_NEWER_RELEASE_ONLY("no index-value stack");
  std::string e;
  dvinc3::kgaiinsvsk("p", 1, 1, e);
  dvinc3::IINS_VALUES_STACK(1) = 42;
  kgincp(3, 1, "Dim_IINS_Values_Stack", e);
  ASSERT_EQ(e, "");
  // This stack grows to twice the requirement, 2 * 3 = 6, not to one and a half times the old
  // size.
  EXPECT_EQ(dvinc3::DIM_IINS_VALUES_STACK, 6);
  EXPECT_EQ(dvinc3::IINS_VALUES_STACK(1), 42);
  // At 4 bytes an element, the doubled size needs 14 * 4 = 56 bytes and the bare requirement 7 * 4
  // = 28. Both are over this limit of 24, so the first call fails; the later gate refuses just the
  // 56, and the second attempt at 28 succeeds.
  refuse_from(6 * 4);
  kgincp(7, 6, "Dim_IINS_Values_Stack", e);  // 14 refused, 7 not: 7 is taken
  EXPECT_EQ(e, "E-Insufficient memory");
  e.clear();
  ovtables::set_allocation_gate([](std::int64_t b) { return b != 14 * 4; });
  kgincp(7, 6, "Dim_IINS_Values_Stack", e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc3::DIM_IINS_VALUES_STACK, 7);
  EXPECT_EQ(dvinc3::IINS_VALUES_STACK(1), 42);
}

// A growth that cannot get its memory leaves the pool and its contents intact.
TEST_F(Allocation, FailedGrowthKeepsThePool) {
  std::string e;
  dvinc4::allrcm("p", 10, e);
  for (int i = 1; i <= 10; ++i) dvinc4::RCMEM(i) = static_cast<float>(i);
  refuse_from(15 * 4);
  start();
  kgincp(12, 10, "DRCMEM", e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-Insufficient memory");
  EXPECT_TRUE(has_line(lines, "(ERROR RETURN FROM ROUTINE: KGINCP)"));
  // Unlike the allocator ALLRD, a failed growth leaves the capacity at its old value, so it still
  // matches the array.
  EXPECT_EQ(dvinc4::DRCMEM, 10);
  ASSERT_EQ(dvinc4::RCMEM.size(), 10);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(dvinc4::RCMEM(i), static_cast<float>(i));
}

TEST_F(Allocation, MappingTableGrowthAndLookup) {
  std::string e;
  klkgcom1::kgallmf("p", 0, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(klkgcom1::MMNMF, 1);
  // Both results start at 9, so the zeros below must have been written by the lookup.
  std::int32_t found = 9, number = 9;
  klkgcom1::findmfnumber(1, 2, "k", found, number, e);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(number, 0);
  klkgcom1::klalmf("d", 3, 0, e);
  ASSERT_EQ(klkgcom1::MMNMF, 3);
  for (int i = 1; i <= 3; ++i) {
    klkgcom1::MFDOMAIN(i) = 1;
    klkgcom1::MFCODOMAIN(i) = 2;
    // The three entries share domain 1 and codomain 2; the letter alone tells them apart, so the
    // lookup with "d" must return entry 3.
    klkgcom1::MFNEEDEDFORKGORDV(i) = i == 3 ? "d" : "k";
  }
  klkgcom1::NUMMF = 3;
  klkgcom1::findmfnumber(1, 2, "d", found, number, e);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(number, 3);
  klkgcom1::klalmf("d", 2, 0, e);  // large enough: nothing changes
  EXPECT_EQ(klkgcom1::MMNMF, 3);
  refuse_from(7 * 4);
  klkgcom1::klalmf("d", 7, 0, e);
  EXPECT_EQ(e, "E-Insufficient memory");
  EXPECT_EQ(klkgcom1::MMNMF, 3);
  EXPECT_EQ(klkgcom1::MFNEEDEDFORKGORDV(3), "d");
  e.clear();
  ovtables::set_allocation_gate({});
  klkgcom1::klalmf("d", 7, 0, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(klkgcom1::MMNMF, 7);
  EXPECT_EQ(klkgcom1::MFCODOMAIN(3), 2);
  klkgcom1::MFSKIPPOS(1) = 5;
  // Asking kgallmf for 2 keeps the larger capacity of 7 but resets the contents to -1, whereas
  // klalmf keeps them.
  klkgcom1::kgallmf("d", 2, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(klkgcom1::MFSKIPPOS.size(), 7);
  EXPECT_EQ(klkgcom1::MFSKIPPOS(1), -1);
  klkgcom1::kgallmfval("p", 20, e);
  for (int i = 1; i <= 12; ++i) klkgcom1::MFVALUESARRAY(i) = i;
  // The used length limits what growth copies: elements 1 to 12 are kept, and from 13 on the new
  // array holds -1.
  klkgcom1::TOPMFVALUESARRAY = 12;
  klkgcom1::kgallmfval("d", 50, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(klkgcom1::MFVALUESARRAY(12), 12);
  EXPECT_EQ(klkgcom1::MFVALUESARRAY(13), -1);
  EXPECT_EQ(klkgcom1::MFVALUESARRAY(50), -1);
}

}  // namespace

namespace {

TEST_F(Allocation, SimulationSideModules) {
  std::string e;
  dvinc7::allucm("p", 10, e);
  dvinc7::UCMEM(3) = 1.5f;
  dvinc7::allucm("?", 5, e);  // large enough: untouched
  EXPECT_EQ(dvinc7::DUCMEM, 10);
  EXPECT_EQ(dvinc7::UCMEM(3), 1.5f);
  dvinc7::allucm("?", 11, e);
  EXPECT_EQ(dvinc7::DUCMEM, 11);
  EXPECT_EQ(dvinc7::UCMEM(3), 0.0f);
  kgsmvl::allsmv("p", 4, e);
  for (int i = 1; i <= 4; ++i) kgsmvl::STMVAL(i) = i;
  // Three of the four values count as used, so the growth to 9 copies three, and element 4 changes
  // from 4 to 0.
  kgsmvl::TPSMVL = 3;
  kgsmvl::allsmv("d", 4, e);  // not larger: nothing changes
  EXPECT_EQ(kgsmvl::STMVAL(4), 4);
  refuse_from(9 * 4);
  kgsmvl::allsmv("d", 9, e);
  EXPECT_EQ(e, "E-Insufficient memory");
  EXPECT_EQ(kgsmvl::DSMVAL, 4);
  EXPECT_EQ(kgsmvl::STMVAL(3), 3);
  e.clear();
  ovtables::set_allocation_gate({});
  kgsmvl::allsmv("d", 9, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(kgsmvl::STMVAL(3), 3);
  EXPECT_EQ(kgsmvl::STMVAL(4), 0);  // beyond the used length
  smvlst0::all_smvlst(3, e);
  EXPECT_EQ(smvlst0::SMVLST(3), -1);
  ovaccsum::kgacsall("v", 0, e);
  EXPECT_EQ(ovaccsum::VARACCSUMSTRINGS.size(), 0);
  EXPECT_EQ(ovaccsum::NUMVARSUMSTRINGS, 0);
  start();
  ovaccsum::kgacsall("x", 1, e);
  stop();
  EXPECT_EQ(e, "E-Unexpected SumType");
}

}  // namespace
