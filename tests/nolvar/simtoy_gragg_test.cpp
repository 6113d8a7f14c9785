// Gragg and midpoint runs of the test model, whose flows are updated: from pass 2 on, each pass's
// update starts from the values the pass before last started from, which the Data Work file
// keeps, one coefficient after the other at records of its own.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "headerarray/workfile_arrays.h"
#include "platform/fileio.h"
#include "simtoy_run.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

namespace {

using namespace simtoy_run;

class SimtoyGragg : public SimtoyProgram {};

std::string command_file(const std::string& method, const std::string& more = "") {
  return "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
         "exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = " + method +
         " ;\nsteps = 2 4 6 ;\n" + more + "solution file = sim ;\n"
         "verbal description = simtoy test ;\ncumulatively-retained endogenous y z ;\n";
}

// The system of the test model (see its description): a pass of length h solves y = SH h and
// z = 50 h, and its update changes the flows by u = V h / 2, so the flows keep their proportions
// and SH = SH0 g^2 when they have grown by the factor g. Worked by hand, as fractions, with
// V(0) = V0, V(1) = V0 + u(V0), V(k) = V(k-2) + 2 u(V(k-1)) up to V(n), the y of each pass
// leapfrogging alike, and Gragg's last pass (V(n-1) + V(n) + u(V(n))) / 2; the 2, 4 and 6-step
// results extrapolated in the squares of the step counts:
// - Gragg 2-4-6: y / SH0 = 17731891769/10319560704 and g = 1823353/1105920, so y =
//   3.22177445538, 2.36263460061 and the flows times 1.64872052228;
// - midpoint 2-4-6 (no last pass): y / SH0 = 123136781/71663616, g = 75973/46080: y =
//   3.22173896967, 2.36260857776, flows times 1.64871961806;
// - Gragg 2-4-6 in two subintervals of length 1/2: each gives y / SH = r = 0.648721258330 and g =
//   F = 181763761/141557760; the second starts from SH0 F^2, so y = SH0 r (1 + F^2) =
//   3.22177834995, 2.36263745663 and the flows times F^2 = 1.64872125674.
// The exact answers are SH0 (e - 1) = 3.22177842836, 2.36263751413 and e^(1/2) = 1.64872127070:
// a run that took its previous values from anywhere else would miss these by far more than the
// single-precision rounding allowed here. The backsolved z adds up to 50 in every run.
TEST_F(SimtoyGragg, TwoStepMethodsWithAnUpdate) {
  struct Case {
    const char* dir;
    std::string cmf;
    const char* passes;  // the heading of the last calculation's first pass
    double y1, y2, vfactor;
  };
  const Case cases[] = {
      {"gragg", command_file("gragg"), "--->  Beginning pass number 1 of 7-pass calculation.",
       3.22177445538, 2.36263460061, 1.64872052228},
      {"midpoint", command_file("midpoint"), "--->  Beginning pass number 1 of 6-pass calculation.",
       3.22173896967, 2.36260857776, 1.64871961806},
      {"subintervals", command_file("gragg", "subintervals = 2 ;\n"),
       "--->  Beginning pass number 1 of 7-pass calculation, subinterval 2.", 3.22177834995,
       2.36263745663, 1.64872125674},
  };
  const float v0[] = {1.0f, 3.0f, 2.0f, 2.0f, 5.0f, 3.0f};
  for (const Case& c : cases) {
    // Debug option 191: the face numbers would ask for more figures than these few steps give.
    const Outcome o = run_in(c.dir, c.cmf, {"-cmf", "s.cmf", "-deb=191"});
    ASSERT_EQ(o.rc, 0) << c.dir << "\n" << o.out;
    EXPECT_NE(o.out.find(c.passes), std::string::npos) << c.dir;
    EXPECT_FALSE(fs::exists(fs::path(c.dir) / "sim.dwk")) << c.dir;
    const std::vector<float> cums = header_values(fs::path(c.dir) / "sim.sl4", "CUMS", 4);
    ASSERT_EQ(cums.size(), 4u) << c.dir;
    EXPECT_NEAR(cums[0], c.y1, 1e-6 * c.y1) << c.dir;
    EXPECT_NEAR(cums[1], c.y2, 1e-6 * c.y2) << c.dir;
    EXPECT_NEAR(cums[2], 50.0, 1e-4) << c.dir;
    EXPECT_NEAR(cums[3], 50.0, 1e-4) << c.dir;
    const std::vector<float> v = header_values(fs::path(c.dir) / "simupd.har", "VVAL", 6);
    ASSERT_EQ(v.size(), 6u) << c.dir;
    for (std::size_t k = 0; k < 6; ++k)
      EXPECT_NEAR(v[k], v0[k] * c.vfactor, 1e-6 * v0[k] * c.vfactor) << c.dir << " " << k;
  }
}

// Gragg's method with one step is a calculation of two passes, the second updating from the
// data the first wrote: no extrapolation, but intermediate data all the same. Worked by hand as
// above with n = 1: V(1) = V0 + u(V0) = 1.5 V0, the last pass (V0 + V(1) + u(V(1))) / 2 =
// 1.625 V0, and y = (SH0 + SH0 1.5^2) / 2 = 1.625 SH0 (SH0 3.22177842836 / (e - 1) = 1.875, and
// 1.375 for the second), z = 50.
TEST_F(SimtoyGragg, OneStepIsTwoPassesWithIntermediateData) {
  std::string cmf = command_file("gragg");
  cmf.replace(cmf.find("steps = 2 4 6 ;"), 15, "steps = 1 ;");
  const Outcome o = run_in("one", cmf, {"-cmf", "s.cmf", "-deb=191"});
  ASSERT_EQ(o.rc, 0) << o.out;
  EXPECT_NE(o.out.find(" (Doing a single 1-step gragg solution.)"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("--->  Beginning pass number 2 of 2-pass calculation."), std::string::npos);
  const std::vector<float> cums = header_values(fs::path("one") / "sim.sl4", "CUMS", 4);
  ASSERT_EQ(cums.size(), 4u);
  EXPECT_NEAR(cums[0], 1.625 * 1.875, 1e-6 * 3.05);
  EXPECT_NEAR(cums[1], 1.625 * 1.375, 1e-6 * 2.24);
  EXPECT_NEAR(cums[2], 50.0, 1e-4);
  EXPECT_NEAR(cums[3], 50.0, 1e-4);
  const float v0[] = {1.0f, 3.0f, 2.0f, 2.0f, 5.0f, 3.0f};
  const std::vector<float> v = header_values(fs::path("one") / "simupd.har", "VVAL", 6);
  ASSERT_EQ(v.size(), 6u);
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(v[k], v0[k] * 1.625, 1e-6 * v0[k] * 1.625) << k;
  // Its intermediate files are work of the run, gone at its end.
  for (const auto& e : fs::directory_iterator("one"))
    EXPECT_EQ(e.path().extension().string().find("ud"), std::string::npos) << e.path();
}

// The updated data carries its history, after the creation record, whether or not the results
// are extrapolated: the line that names the method tells the runs apart.
TEST_F(SimtoyGragg, UpdatedDataCarriesItsHistory) {
  struct Case {
    const char* dir;
    std::string cmf;
    const char* method_line;
  };
  const std::string plain = "file data = simtoy.har ;\nfile out = simout.har ;\n"
                            "updated file data = simupd.har ;\nexogenous p ;\nrest endogenous ;\n"
                            "shock p = uniform 1 ;\nsolution file = sim ;\nverbal description = simtoy test ;\n";
  const Case cases[] = {
      {"euler2", plain + "method = euler ;\nsteps = 2 ;\n", "A 2-step simulation using Euler's method."},
      {"johansen", plain + "method = johansen ;\n", "Simulation used Johansen's method."},
      {"gragg246", command_file("gragg"), "A 2,4,6-step simulation using Gragg's method."},
  };
  for (const Case& c : cases) {
    const Outcome o = run_in(c.dir, c.cmf, {"-cmf", "s.cmf", "-deb=191"});
    ASSERT_EQ(o.rc, 0) << c.dir << "\n" << o.out;
    const fs::path upd = fs::path(c.dir) / "simupd.har";
    EXPECT_EQ(header_count(upd, "XXCR"), 1) << c.dir;
    EXPECT_EQ(header_count(upd, "XXHS"), 1) << c.dir;
    std::vector<std::string> order;
    const Record* history = nullptr;
    const std::vector<Record> records = records_of(upd);
    for (const Record& r : records) {
      if (r.bytes == r.header && (order.empty() || order.back() != r.header)) order.push_back(r.header);
      if (r.header == "XXHS" && r.bytes != "XXHS") history = &r;
    }
    const auto at = [&](const std::string& h) { return std::find(order.begin(), order.end(), h) - order.begin(); };
    EXPECT_LT(at("XXCR"), at("XXHS")) << c.dir;
    EXPECT_LT(at("XXHS"), at("VVAL")) << c.dir;
    ASSERT_NE(history, nullptr) << c.dir;
    EXPECT_NE(history->bytes.find(c.method_line), std::string::npos) << c.dir;
    EXPECT_NE(history->bytes.find("This updated data file was created"), std::string::npos) << c.dir;
  }
}

// Servants keep Data Work files of their own: a Gragg run with two servants gives the files of
// the run without, record for record.
TEST_F(SimtoyGragg, ServantsGiveTheResultsOfTheRunWithout) {
  const Outcome plain = run_in("plain", command_file("gragg"), {"-cmf", "s.cmf", "-deb=191"});
  ASSERT_EQ(plain.rc, 0) << plain.out;
  const Outcome two = run_in("two", command_file("gragg"), {"-cmf", "s.cmf", "-deb=191", "-serv2"});
  ASSERT_EQ(two.rc, 0) << two.out;
  EXPECT_NE(two.out.find("[Servant to do multi-step calculation 3 started"), std::string::npos);
  for (const char* f : {"sim.sl4", "sim.slc", "simout.har", "simupd.har"})
    expect_same_results(fs::path("plain") / f, fs::path("two") / f, f);
}

// The records an array takes on a direct-access file, as the positions of the Data Work file
// count them, against what the writer puts there (record length 8000 words, 7980 values a block).
TEST_F(SimtoyGragg, RecordsOfAnArrayOnADirectAccessFile) {
  struct Case {
    Sizes7 s;
    std::int64_t records;
  };
  const Case cases[] = {
      {{2, 3, 1, 1, 1, 1, 1}, 2},       {{0, 5, 1, 1, 1, 1, 1}, 2},
      {{7980, 1, 1, 1, 1, 1, 1}, 2},    {{7981, 1, 1, 1, 1, 1, 1}, 3},
      {{10, 1000, 1, 1, 1, 1, 1}, 3},   {{100, 100, 3, 1, 1, 1, 1}, 7},
      {{4000, 1, 1, 1, 1, 1, 3}, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(direct_record_count(c.s, 8000), c.records);
    std::int64_t n = 1;
    for (std::int32_t k : c.s) n *= k;
    std::string e;
    std::int32_t u = 0, opened = 0;
    ovunit("new", u, e);
    opdir(u, "a.dwk", "new", "unformatted", 0, 0, 8000, opened, e);
    ASSERT_EQ(opened, 1) << e;
    wr7rm(u, "dir", " ", 1, c.s, std::vector<float>(static_cast<std::size_t>(n), 1.5f),
          {1, 1, 1, 1, 1, 1, 1}, c.s, 8000, e);
    EXPECT_EQ(e, "");
    std::string iomsg;
    platform::unit_close(u, false, iomsg);
    EXPECT_EQ(static_cast<std::int64_t>(fs::file_size("a.dwk")), c.records * 32000) << c.records;
    fs::remove("a.dwk");
  }
}

}  // namespace
