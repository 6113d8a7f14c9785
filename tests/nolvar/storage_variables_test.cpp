// Variable and update arrays: allocation of the missing arrays, the lookups and their handle
// sets, release, and allocation failing part-way.
#include <functional>

#include "storage_fixture.h"

namespace nolvar_test {
namespace {

// Both helpers hand the allocator a 70-blank error text and return it trimmed, so an empty result
// means success. Storage and set sizes are shared state that the tests change between calls: an
// array takes its bounds from the sizes in force when it is allocated, not when it is looked up.
class Variables : public NolvarStorage {
 protected:
  std::string alloc_vars() {
    std::string e(70, ' ');
    nolvar_v3::ssalvc(dvinc5::MMNST, dvinc5::SSZ, e);
    return trim(e);
  }
  std::string alloc_updates() {
    std::string e(70, ' ');
    nolvar_u3::ssaluc(dvinc5::MMNST, dvinc5::SSZ, e);
    return trim(e);
  }
  // A gate that lets through only the first n allocations.
  void refuse_after(std::int32_t n) {
    // The counter is on the heap because the gate outlives this call, and copies of the lambda
    // must count down together. With n = 2 the gate sees 2, 1, 0 and answers yes, yes, no. It
    // stays installed until another gate replaces it.
    auto left = std::make_shared<std::int32_t>(n);
    ovtables::set_allocation_gate([left](std::int64_t) { return (*left)-- > 0; });
  }
};

TEST_F(Variables, ShapesFromTheSetSizesAndASecondCallChangesNothing) {
  ASSERT_EQ(alloc_vars(), "");
  // Taken before set_size changes set 1, since size(1) would give 7 afterwards and the check of
  // the kept bounds needs the old value.
  const std::int32_t s1 = size(1), s2 = size(2), s3 = size(3), s7 = size(7), s14 = size(14);
  // Each case pairs a variable number with its expected upper bounds, one per dimension, so the
  // length of the list is also the rank.
  const std::pair<std::int32_t, std::vector<std::int64_t>> cases[] = {
      {73, {4, s1}}, {129, {s1, s14}}, {105, {1, s1}}, {56, {1}}, {30, {s2, s1, s1}},
      {114, {s3, s2, s1, s1}}, {88, {4, s7, s1}}, {265, {s1}}};
  for (const auto& [v, upper] : cases) EXPECT_EQ(bounds(nolvar_storage::variable(v)), upper) << v;
  float* a = nolvar_storage::variable(30).real;
  a[3] = 2.5f;
  // Growing the set between the two calls makes a reallocation visible: the address, the stored
  // 2.5 and the old bounds must all survive.
  set_size(1, 7);
  ASSERT_EQ(alloc_vars(), "");
  EXPECT_EQ(nolvar_storage::variable(30).real, a);
  EXPECT_EQ(a[3], 2.5f);
  EXPECT_EQ(bounds(nolvar_storage::variable(30)), (std::vector<std::int64_t>{s2, s1, s1}));
  // Released and allocated again: the sizes of that moment.
  std::string e(70, ' ');
  nolvar_v4::ssdavc(e);
  // The second release meets arrays that are already null and must leave the error text blank.
  nolvar_v4::ssdavc(e);
  EXPECT_EQ(e, std::string(70, ' '));
  for (std::int32_t v = 1; v <= 265; ++v) EXPECT_TRUE(is_null(nolvar_storage::variable(v))) << v;
  ASSERT_EQ(alloc_vars(), "");
  EXPECT_EQ(bounds(nolvar_storage::variable(30)), (std::vector<std::int64_t>{s2, 7, 7}));
}

TEST_F(Variables, LookupWritesOnlyTheHandleOfItsRank) {
  RealHandles h = real_handles();
  std::string e;
  nolvar_v5::ssvtp(114, h, e);  // before any allocation: zero fields
  EXPECT_EQ(e, "");
  // Variable 114 has rank 4, so its descriptor goes to h[3]. The sentinel there is overwritten
  // even though nothing is allocated yet.
  EXPECT_TRUE(is_null(h[3]));
  EXPECT_EQ(h[3].rank, 0);
  ASSERT_EQ(alloc_vars(), "");
  for (const auto& [v, rank] : {std::pair{1, 1}, std::pair{56, 1}, std::pair{129, 2}, std::pair{88, 3},
                                std::pair{114, 4}, std::pair{265, 1}}) {
    // Fresh sentinels for each variable; otherwise a handle filled by an earlier case could pass
    // for one written by this lookup.
    h = real_handles();
    nolvar_v5::ssvtp(v, h, e);
    EXPECT_EQ(e, "");
    for (std::int32_t k = 1; k <= 7; ++k) {
      const StorageDescriptor& d = h[static_cast<std::size_t>(k - 1)];
      if (k == rank)
        EXPECT_EQ(d.real, nolvar_storage::variable(v).real) << v;
      else
        EXPECT_EQ(d.real, sentinel().real) << v << " handle " << k;  // left as the caller had it
    }
  }
  nolvar_v4::ssdavc(e);
  nolvar_v5::ssvtp(114, h, e);
  EXPECT_TRUE(is_null(h[3]));
  // Release clears the data pointer but keeps the bounds, unlike a variable never allocated, whose
  // rank is 0. Bounds alone therefore don't show that an array exists.
  EXPECT_EQ(bounds(h[3]), (std::vector<std::int64_t>{size(3), size(2), size(1), size(1)}));
}

TEST_F(Variables, LookupFailures) {
  // The valid numbers run from 1 to 265, so these are the two neighbours of that range and a
  // negative number.
  for (std::int32_t v : {0, -1, 266}) {
    RealHandles h = real_handles();
    std::string e(70, ' ');
    start();
    nolvar_v5::ssvtp(v, h, e);
    const auto lines = stop();
    EXPECT_EQ(e, pad("E-Unexpected VCNO", 70));
    EXPECT_EQ(lines, (std::vector<std::string>{"  ", trace("SSVTP     "), "   (E-Unexpected VCNO)"}));
    for (const StorageDescriptor& d : h) EXPECT_EQ(d.real, sentinel().real);
  }
  RealHandles h = real_handles();
  // An error already present on entry is kept, and only the traceback line is printed, without a
  // second message.
  std::string e = "E-earlier";
  start();
  nolvar_v5::ssvtp(1, h, e);
  EXPECT_EQ(stop(), (std::vector<std::string>{trace("SSVTP     ")}));
  EXPECT_EQ(e, "E-earlier");
}

TEST_F(Variables, AllocationFailingPartWayLeavesTheRestForALaterCall) {
  // Arrays are allocated in variable order with one request each, so 40 permitted requests reach
  // variable 40 and stop at 41. Those already made are not rolled back.
  refuse_after(40);
  start();
  EXPECT_EQ(alloc_vars(), "E-Insufficient memory");
  const auto lines = stop();
  EXPECT_TRUE(has_text(lines, "(IOSTAT value is 5014.)"));
  EXPECT_TRUE(has_line(lines, trace("SSALVC    ")));
  EXPECT_FALSE(is_null(nolvar_storage::variable(40)));
  EXPECT_TRUE(is_null(nolvar_storage::variable(41)));
  EXPECT_TRUE(is_null(nolvar_storage::variable(265)));
  ovtables::set_allocation_gate({});
  // The address is noted before the retry to show that the later call fills only the gaps.
  float* first = nolvar_storage::variable(1).real;
  ASSERT_EQ(alloc_vars(), "");
  EXPECT_EQ(nolvar_storage::variable(1).real, first);
  EXPECT_FALSE(is_null(nolvar_storage::variable(265)));
  // The size checks run even when every array exists: fewer variables in the tables fail there.
  dvinc1::NUMVC = 264;
  start();
  EXPECT_EQ(alloc_vars(), "E - vcno out of range");
  EXPECT_TRUE(has_line(stop(), trace("SSALVC    ")));
}

TEST_F(Variables, AnEmptySetGivesArraysOfNoElement) {
  set_size(1, 0);
  ASSERT_EQ(alloc_vars(), "");
  ASSERT_EQ(alloc_updates(), "");
  // An array of no element still has a non-null pointer; null is reserved for arrays that are not
  // allocated.
  EXPECT_FALSE(is_null(nolvar_storage::variable(1)));
  EXPECT_EQ(bounds(nolvar_storage::variable(73)), (std::vector<std::int64_t>{4, 0}));
  EXPECT_EQ(bounds(nolvar_storage::update(209)), (std::vector<std::int64_t>{size(3), size(2), 0, 0}));
  EXPECT_FALSE(is_null(nolvar_storage::update(209)));
}

// The size check passes omitted variables by; one whose array 4-byte positions cannot address
// is refused as too large before any allocation is asked for.
TEST_F(Variables, OmittedVariableBeyondTheLargestIntegerIsRefused) {
  for (std::int32_t v = 1; v <= dvinc1::NUMVC; ++v) dvinc1::VCSTAT(v) = "o";
  // Variable 30 is shaped {set 2, set 1, set 1}, so it would need 2000 * 2000 * 2000 =
  // 8,000,000,000 elements, beyond what a 32-bit integer can count.
  set_size(1, 2000);
  set_size(2, 2000);
  std::int64_t largest = 0;
  // The gate records the largest request and refuses those of 2^30 or more, so the test never
  // really reserves such an array. A refusal here would give "E-Insufficient memory", which tells
  // it apart from the size check's own message.
  ovtables::set_allocation_gate([&largest](std::int64_t b) {
    largest = std::max(largest, b);
    return b < (std::int64_t{1} << 30);
  });
  EXPECT_EQ(alloc_vars(), "E-One array too large");
  // The gate holds a reference to the local variable largest, so it must be removed before this
  // test returns.
  ovtables::set_allocation_gate({});
  EXPECT_LT(largest, std::int64_t{1} << 30);
}

TEST_F(Variables, UpdateLookupRoutesByPieceAndFailsForCoefficientsWithoutOne) {
  ASSERT_EQ(alloc_updates(), "");
  struct Case {
    std::int32_t csno;
    // Zero-based: handle 3 receives an array of rank 4.
    std::size_t handle;
    std::vector<std::int64_t> upper;
  };
  for (const Case& c : {Case{1, 0, {1}}, Case{209, 3, {size(3), size(2), size(1), size(1)}},
                        Case{32, 2, {size(2), size(1), size(1)}}, Case{232, 0, {size(19)}},
                        Case{289, 0, {size(1)}}}) {
    RealHandles h = real_handles();
    std::string e;
    nolvar_u2::ssutp(c.csno, h, e);
    EXPECT_EQ(e, "");
    // Unlike ssvtp, which leaves the other handles as the caller had them, this lookup nulls them.
    for (std::size_t k = 0; k < 7; ++k) EXPECT_EQ(is_null(h[k]), k != c.handle) << c.csno;
    EXPECT_EQ(bounds(h[c.handle]), c.upper) << c.csno;
    // The update array is not the coefficient's own.
    EXPECT_EQ(h[c.handle].real, nolvar_storage::update(c.csno).real);
    EXPECT_NE(h[c.handle].real, nolvar_storage::coefficient(c.csno).real);
  }
  struct Failure {
    std::int32_t csno;
    std::vector<std::string> names;  // traceback names, innermost first
    bool nulled;
  };
  // Numbers inside 1 to 427 reach a piece, SSUTP1 up to 300 and SSUTP2 from 301, and the handles
  // are nulled even when it fails. Numbers outside are refused by SSUTP itself, with one traceback
  // line and the handles untouched.
  for (const Failure& f : {Failure{2, {"SSUTP1    ", "SSUTP     "}, true}, Failure{300, {"SSUTP1    ", "SSUTP     "}, true},
                           Failure{301, {"SSUTP2    ", "SSUTP     "}, true}, Failure{427, {"SSUTP2    ", "SSUTP     "}, true},
                           Failure{0, {"SSUTP     "}, false}, Failure{-1, {"SSUTP     "}, false},
                           Failure{428, {"SSUTP     "}, false}}) {
    RealHandles h = real_handles();
    std::string e;
    start();
    nolvar_u2::ssutp(f.csno, h, e);
    const auto lines = stop();
    EXPECT_EQ(e, "E-Unexpected CSNO") << f.csno;
    std::vector<std::string> traces;
    // Only the traceback lines are compared, so that the order of the nested returns is checked
    // apart from the message text.
    for (const std::string& l : lines)
      if (l.find("ERROR RETURN") != std::string::npos) traces.push_back(l);
    std::vector<std::string> want;
    for (const std::string& n : f.names) want.push_back(trace(n));
    EXPECT_EQ(traces, want) << f.csno;
    for (const StorageDescriptor& d : h) EXPECT_EQ(is_null(d), f.nulled) << f.csno;
  }
}

TEST_F(Variables, UpdateArraysAllocatedOnceReleasedAndAllocatedAgain) {
  RealHandles h = real_handles();
  std::string e;
  nolvar_u2::ssutp(209, h, e);  // before allocation: zero fields
  EXPECT_TRUE(is_null(h[3]));
  EXPECT_EQ(h[3].rank, 0);
  refuse_after(10);
  start();
  EXPECT_EQ(alloc_updates(), "E-Insufficient memory");
  const auto lines = stop();
  EXPECT_TRUE(has_line(lines, trace("SSALUC1   ")));
  EXPECT_TRUE(has_line(lines, trace("SSALUC    ")));
  // The tenth updated coefficient is 17, the eleventh 18.
  EXPECT_FALSE(is_null(nolvar_storage::update(17)));
  EXPECT_TRUE(is_null(nolvar_storage::update(18)));
  ovtables::set_allocation_gate({});
  float* kept = nolvar_storage::update(17).real;
  kept[0] = 1.25f;
  // Set 2 changes between the failed call and the retry: update 17 keeps its old array, while 18,
  // allocated only now, takes 6 as its first bound.
  set_size(2, 6);
  ASSERT_EQ(alloc_updates(), "");
  EXPECT_EQ(nolvar_storage::update(17).real, kept);
  EXPECT_EQ(kept[0], 1.25f);
  EXPECT_EQ(bounds(nolvar_storage::update(18)), (std::vector<std::int64_t>{6, size(1)}));
  // Releases: twice, and with an error text on entry, which gives the 6-character name.
  e.assign(70, ' ');
  nolvar_u4::ssdauc(e);
  nolvar_u4::ssdauc(e);
  EXPECT_EQ(e, std::string(70, ' '));
  for (std::int32_t c : nolvar_catalogue::catalogue.updated) EXPECT_TRUE(is_null(nolvar_storage::update(c)));
  // As with the variables, the bounds outlive the release.
  EXPECT_EQ(bounds(nolvar_storage::update(18)), (std::vector<std::int64_t>{6, size(1)}));
  e = "E-earlier";
  start();
  nolvar_u4::ssdauc(e);
  EXPECT_EQ(stop(), (std::vector<std::string>{trace("SSDAUC")}));
}

}  // namespace
// The failure texts of the lookups and of the allocation take the length of the caller's error
// text: cut when it is shorter ("E-Unexpect" in ten characters), whole in an empty one.
TEST_F(Variables, FailureTextsTakeTheLengthOfTheCallersText) {
  using Call = std::function<void(std::string&)>;
  // Each call is given a number that its routine rejects, and builds its own handles, so the
  // length of the error text is the only thing that varies.
  const std::vector<std::pair<const char*, Call>> calls = {
      {"ssctp", [](std::string& e) { CoefficientHandles h{}; nolvar_c3::ssctp(428, h, e); }},
      {"ssvtp", [](std::string& e) { RealHandles h{}; nolvar_v5::ssvtp(266, h, e); }},
      {"ssutp", [](std::string& e) { RealHandles h{}; nolvar_u2::ssutp(0, h, e); }},
      {"ssal1c", [](std::string& e) { nolvar_c5::ssal1c(1, 1, -1, dvinc5::MMNST, dvinc5::SSZ, e); }},
  };
  for (const auto& [name, call] : calls) {
    const std::string whole = std::string(name) == "ssvtp" ? "E-Unexpected VCNO" : "E-Unexpected CSNO";
    // The full message has 17 characters: length 20 pads it with three blanks, 10 and 1 cut it,
    // and 0 makes the string grow to the whole text.
    for (const auto& [length, expected] : {std::pair<std::size_t, std::string>{10, whole.substr(0, 10)},
                                           {1, "E"},
                                           {0, whole},
                                           {20, whole + "   "}}) {
      std::string e(length, ' ');
      start();
      call(e);
      const auto lines = stop();
      EXPECT_EQ(e, expected) << name << " " << length;
      // The printed line carries the text after cutting, so a short error text also shortens what
      // is reported.
      EXPECT_TRUE(has_line(lines, "   (" + trim(expected) + ")")) << name << " " << length;
    }
  }
}

}  // namespace nolvar_test
