// Sections of arrays gathered into and scattered from a work vector, with subset chains, fixed
// elements and intertemporal offsets, and every refused section leaving the array untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "statements/array_sections.h"
#include "../messages/terminal_capture.h"

namespace {

class SectionTest : public MessageTest {};

// Element (j1, j2, j3) of a 4 x 3 x 5 array holds 100 j1 + 10 j2 + j3, so every gathered value
// names its own position.
std::vector<float> coded_array() {
  std::vector<float> a(60);
  for (int j3 = 1; j3 <= 5; ++j3)
    for (int j2 = 1; j2 <= 3; ++j2)
      for (int j1 = 1; j1 <= 4; ++j1) a[(j1 - 1) + 4 * ((j2 - 1) + 3 * (j3 - 1))] = 100 * j1 + 10 * j2 + j3;
  return a;
}

const SectionIndex ones{1, 1, 1, 1, 1, 1, 1};
const SectionIndex zeros{0, 0, 0, 0, 0, 0, 0};

TEST_F(SectionTest, WholeArrayInStorageOrderBothWays) {
  std::vector<float> a = coded_array(), v(60, 0.0f);
  SectionIndex n{4, 3, 5, 1, 1, 1, 1};
  std::vector<std::int32_t> none(1, 0);
  std::string e;
  kgtrss("f", 60, "DWA", v, n, n, a, ones, 1, none, zeros, 60, none, 1, none, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(v, coded_array());
  std::vector<float> b(60, -1.0f);
  kgtrss("t", 60, "DWA", v, n, n, b, ones, 1, none, zeros, 60, none, 1, none, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(b, coded_array());
}

// Position 1 through a two-level chain: A = {2nd, 3rd of B}, B = {1st, 3rd, 4th} of the
// declared set, so A's elements are declared positions 3 and 4. Position 2 fixed at element 2.
// Position 3 an intertemporal subset with offset 2: index i is position i + 2.
struct Chains {
  std::vector<std::int32_t> ssmp{9, 9, 1, 3, 4, 2, 3};  // B's map at 3..5, A's map at 6..7
  std::vector<std::int32_t> maps{5, 2, 1};              // A in B (start 6 - 1), B in D (3 - 1)
  std::vector<std::int32_t> ssios{2};
  SectionIndex n{2, 1, 3, 1, 1, 1, 1}, d{4, 3, 5, 1, 1, 1, 1}, s{1, 2, 1, 1, 1, 1, 1};
  SectionIndex c{2, 0, -1, 0, 0, 0, 0};
};

TEST_F(SectionTest, ChainsFixedElementsAndOffsetsRealAndInteger) {
  Chains x;
  std::vector<float> a = coded_array(), v(6, 0.0f);
  std::string e;
  kgtrss("f", 6, "DWA", v, x.n, x.d, a, x.s, 7, x.ssmp, x.c, 60, x.maps, 1, x.ssios, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(v, (std::vector<float>{323, 423, 324, 424, 325, 425}));

  std::vector<std::int32_t> ia(60, 0), iv{1, 2, 3, 4, 5, 6};
  kgtiss("t", 6, "DIWA", iv, x.n, x.d, ia, x.s, 7, x.ssmp, x.c, 60, x.maps, 1, x.ssios, e);
  ASSERT_EQ(e, "");
  std::vector<std::int32_t> want(60, 0);
  auto at = [](int j1, int j2, int j3) { return (j1 - 1) + 4 * ((j2 - 1) + 3 * (j3 - 1)); };
  want[at(3, 2, 3)] = 1, want[at(4, 2, 3)] = 2, want[at(3, 2, 4)] = 3;
  want[at(4, 2, 4)] = 4, want[at(3, 2, 5)] = 5, want[at(4, 2, 5)] = 6;
  EXPECT_EQ(ia, want);
}

TEST_F(SectionTest, RefusedSectionsCopyNothing) {
  struct Case {
    const char* what;
    std::string dir;
    std::int32_t cap;
    const char* capname;
    std::vector<std::int32_t> ssmp, maps, ssios;
    SectionIndex n, s, c;
    const char* err;
    const char* line;  // a line the refusal must print, or ""
  };
  const SectionIndex n0{2, 1, 3, 1, 1, 1, 1}, s0{1, 2, 1, 1, 1, 1, 1}, c0{2, 0, -1, 0, 0, 0, 0};
  const std::vector<std::int32_t> pool{9, 9, 1, 3, 4, 2, 3}, maps{5, 2, 1}, off{2};
  const std::vector<Case> cases = {
      {"gather one short, named", "f", 5, "DWA", pool, maps, off, n0, s0, c0,
       "E-Parameter value problem", "  (Current value is 5 but should be at least 6.)"},
      {"gather one short, unnamed", "f", 5, "?", pool, maps, off, n0, s0, c0, "E-DSVECT problem", ""},
      {"scatter one short", "t", 5, "DWA", pool, maps, off, n0, s0, c0, "E-DSVECT problem", ""},
      {"start past the end", "t", 6, "DWA", pool, maps, off, n0, {1, 3, 4, 1, 1, 1, 1}, c0,
       "E-BS,N,BD problem", ""},
      {"start and extent both above 1", "t", 6, "DWA", pool, maps, off, {2, 2, 1, 1, 1, 1, 1},
       {2, 2, 1, 1, 1, 1, 1}, c0, "E-BS,N problem", ""},
      {"unknown direction", "x", 6, "DWA", pool, maps, off, n0, s0, c0, "E-ACT problem", ""},
      {"chain leads past the declared set", "t", 6, "DWA", {9, 9, 1, 3, 5, 2, 3}, maps, off, n0,
       s0, c0, "E-Section position outside the declared set", ""},
      {"chain reads outside its pool", "t", 6, "DWA", pool, {6, 2, 1}, off, n0, s0, c0,
       "E-Subset map entry outside its pool", ""},
      {"offset leads past the declared set", "t", 6, "DWA", pool, maps, {3}, n0, s0, c0,
       "E-Section position outside the declared set", ""},
      {"offset of an unknown subset", "t", 6, "DWA", pool, {5, 2, 2}, off, n0, s0, c0,
       "E-Subset number of an offset out of range", ""},
  };
  const SectionIndex d{4, 3, 5, 1, 1, 1, 1};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<float> a = coded_array(), v{1, 2, 3, 4, 5, 6};
    std::string e;
    start();
    kgtrss(k.dir, k.cap, k.capname, v, k.n, d, a, k.s, static_cast<std::int32_t>(k.ssmp.size()),
           k.ssmp, k.c, 60, k.maps, static_cast<std::int32_t>(k.ssios.size()), k.ssios, e);
    auto lines = stop();
    EXPECT_EQ(e, k.err);
    EXPECT_EQ(a, coded_array());
    if (*k.line) {
      bool seen = false;
      for (const auto& l : lines) seen = seen || l == k.line;
      EXPECT_TRUE(seen);
    }
  }
}

TEST_F(SectionTest, ZeroExtentCopiesNothing) {
  std::vector<float> a = coded_array(), v{7};
  SectionIndex n{4, 0, 5, 1, 1, 1, 1}, d{4, 3, 5, 1, 1, 1, 1};
  std::vector<std::int32_t> none(1, 0);
  std::string e;
  kgtrss("t", 1, "DWA", v, n, d, a, ones, 1, none, zeros, 60, none, 1, none, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(a, coded_array());
}

}  // namespace
