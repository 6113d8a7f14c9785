// nolvar's first three generated groups run on nolvar's own Auxiliary files and a small data
// set written here: the sets, subsets and mapping worked out by the library, the allocations of
// the preliminary pass, the formulas' values, the echo, and the Statement file left exactly at
// the end of the third group's records.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>

#include "sampledata_run.h"
#include "../statements/data_test_support.h"

#include "headerarray/finding.h"
#include "headerarray/matrix_writing.h"
#include "headerarray/real_writing.h"
#include "nolvar_groups.h"
#include "statement_list.h"
#include "nolvar_storage.h"
#include "platform/fileio.h"
#include "program/library_hooks.h"
#include "statements/sets.h"
#include "statements/element_file.h"
#include "statements/file_opening.h"
#include "support/table_values.h"
#include "statements/arith_report.h"
#include "tables/aux_files.h"
#include "messages/aux_identity.h"
#include "tables/aux_records.h"
#include "tables/aux_statement_file.h"
#include "tables/aux_table_file.h"
#include "tables/coefficient_tables.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/simulation_modules.h"
#include "tables/statement_tables.h"
#include "tables/table_alloc.h"
#include "tables/variable_tables.h"

namespace {

bool has_text(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

std::uint32_t bits_of(float v) {
  std::uint32_t b = 0;
  std::memcpy(&b, &v, 4);
  return b;
}

const std::string kStem = std::string(NOLVAR_AUX_DIR) + "/nolvar";

// The element names of the sets read from the set file, by header.
const std::vector<std::pair<std::string, std::vector<std::string>>> kSetNamesOfTheData = {
    {"H001", {"r1", "r2", "r3"}},
    {"H002", {"e1", "e2", "e3", "e4"}},
    {"H003", {"e4"}},
    {"H004", {"e1", "e2", "e3"}},
    {"H005", {"cgds"}},
    {"H006", {"w1", "w2", "w3"}},
    {"H007", {"e1", "e2", "e3", "e4", "cgds"}},
    {"H008", {"w1", "w2", "w3", "e1", "e2", "e3", "e4"}},
    {"H009", {"w1", "w2", "w3", "e1", "e2", "e3", "e4", "cgds"}},
    {"H011", {"w1", "w3"}},
    {"H012", {"w1", "w2"}},
    {"H013", {"w2", "e3"}},
    {"H014", {"e2", "e4"}},
    {"H016", {"e4", "e3"}},
    {"H017", {"w3", "e4"}},
    {"H018", {"e3"}},
    {"H019", {"b1", "b2"}},
    {"H022", {"e1", "e2", "e3", "e4", "e5", "e6", "e7", "EBL", "x1", "x2"}},
};

class FrameGroups : public sampledata_run::SampleDataRun {
 protected:
  // The four data files of the first three groups.
  void write_data(std::uint32_t seed) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<float> d(0.5f, 4.0f);
    auto open = [](const std::string& name) {
      std::string e;
      std::int32_t u = 0, opened = 0;
      ovunit("new", u, e);
      opflpn(u, name, "new", "header", opened, e);
      EXPECT_EQ(opened, 1) << e;
      return u;
    };
    auto close = [](std::int32_t u) {
      std::string e;
      clnwhf(u, "keep", e);
      EXPECT_EQ(e, "");
      ovunit("end", u, e);
    };
    std::string e;
    std::int32_t u = open("nolvar_sets.har");
    for (const auto& [h, names] : set_names_) {
      std::vector<std::string> p;
      for (const std::string& n : names) p.push_back(pad(n, 12));
      const auto n = static_cast<std::int32_t>(p.size());
      putcv(u, h, StrArrayIn{p, 12}, n, 1, n, 12, "Set " + h, e);
      ASSERT_EQ(e, "");
    }
    close(u);
    u = open("nolvar_par.har");
    real(u, "VERN", {1.0f}, {1});
    putiv(u, "SLUG", slug_, 3, 1, 3, 1, "Sluggish endowments", e);
    ASSERT_EQ(e, "");
    close(u);
    u = open("nolvar_map.har");
    std::vector<std::string> blocs;
    for (const std::string& b : blocs_) blocs.push_back(pad(b, 12));
    putcv(u, "MAPB", StrArrayIn{blocs, 12}, 3, 1, 3, 12, "Bloc of each region", e);
    ASSERT_EQ(e, "");
    close(u);
    u = open("nolvar_data.har");
    // Header, dimensions (sizes of the test sets) of the base data the groups read.
    const std::vector<std::pair<std::string, std::vector<std::int32_t>>> arrays = {
        {"SAVE", {3}},       {"VDGA", {4, 3}},    {"VDGM", {4, 3}},    {"D011", {4, 3}},    {"D013", {4, 3}},
        {"D014", {4, 3}},    {"D015", {4, 3}},    {"D016", {4, 3}},    {"D017", {4, 3}},    {"D018", {4, 3}},
        {"D019", {4, 3}},    {"D020", {4, 3}},    {"D021", {4, 3}},    {"D022", {3, 3}},    {"D023", {3, 5, 3}},
        {"D024", {4, 5, 3}}, {"D025", {4, 5, 3}}, {"D026", {4, 5, 3}}, {"D027", {4, 5, 3}}, {"D028", {3, 5, 3}},
        {"D029", {4, 5, 3}}, {"D030", {4, 5, 3}}, {"D031", {3}},       {"D032", {4, 3, 3}}, {"D033", {4, 3, 3}},
        {"D034", {4, 3, 3}}, {"D035", {4, 3, 3}}, {"D036", {1, 3}},    {"D037", {4, 5, 3}}, {"D038", {4, 5, 3}},
        {"D039", {4, 3}},    {"D040", {4, 3}},    {"D041", {4, 3}},    {"D042", {4, 3}},    {"D043", {3}},
        {"D076", {4}},       {"D087", {2, 3}},    {"D088", {2, 3}}};
    for (const auto& [h, dims] : arrays) {
      std::size_t n = 1;
      for (std::int32_t x : dims) n *= static_cast<std::size_t>(x);
      std::vector<float> v(n);
      for (float& x : v) x = d(g);
      // VDGA, VDGANC and CO2DG zero at their first element: zero by zero in two ratios.
      if (h == "VDGA" || h == "D011" || h == "D039") v[0] = 0.0f;
      data_[h] = v;
      real(u, h, v, dims);
    }
    close(u);
  }
  void real(std::int32_t u, const std::string& h, const std::vector<float>& v, const std::vector<std::int32_t>& dims) {
    Sizes7 sz{1, 1, 1, 1, 1, 1, 1}, st{1, 1, 1, 1, 1, 1, 1};
    for (std::size_t k = 0; k < dims.size(); ++k) sz[k] = dims[k];
    std::string e;
    put7r(u, h, v, sz, st, sz, "Values at " + h, 0, 0, e);
    ASSERT_EQ(e, "");
  }

  // A pass of the first three groups from the phase marker of the Statement file.
  void pass(std::int32_t prelim, std::int32_t fstpas, std::string& e) {
    kgprei(2) = prelim;
    std::string buf(4, ' ');
    posfil(xs_, "BCBC", buf, e);
    ASSERT_EQ(e, "");
    for (std::size_t g = 0; g < 3 && e.empty(); ++g) run_group(g, fstpas, e);
  }

  // The tables, the storage, the library's hooks, the data files and the run's switches of a
  // preliminary pass with the echo on.
  void prepare() {
    read_tables();
    nolvar_storage::install(nolvar_catalogue::catalogue);
    program_library_hooks();
    kgsetio::open_element_file = open_element_file_for_reading;
    write_data(11);
    const char* files[] = {"nolvar_sets.har", "nolvar_par.har", "nolvar_map.har", "nolvar_data.har"};
    for (int f = 1; f <= 4; ++f) dvinc5::AFN(f, 1) = pad(files[f - 1], 512);
    test_support::fill(dvinc5::DOIG, std::vector<std::string>(static_cast<std::size_t>(dvinc5::NUMIG), "y"));
    std::string e;
    smvlst0::all_smvlst(dvinc1::MMNCS, e);
    ASSERT_EQ(e, "");
    // Subset maps are placed during the run.
    kgtpsi(2) = 1;
    dvinc1::ECHO1 = 1;
  }
  // The Statement file's next record is the first of the fourth group: the third group's
  // statement 380's, as the listing places it.
  bool at_group4() {
    using namespace nolvar_axs;
    const auto& all = nolvar_statements();
    const auto it = std::find_if(all.begin(), all.end(), [](const Statement& s) { return s.number > 379; });
    if (it == all.end()) return false;
    const auto recs = hatest::records_of(hatest::file_bytes(kStem + ".axs"));
    std::vector<std::uint8_t> r;
    std::string iomsg;
    return platform::unit_read_record(xs_, r, iomsg) == 0 && r == recs[it->first_record];
  }

  float* R(std::int32_t c) { return nolvar_storage::coefficient(c).real; }

  std::vector<std::int32_t> slug_ = {2, 0, 5};
  std::vector<std::pair<std::string, std::vector<std::string>>> set_names_ = kSetNamesOfTheData;
  std::vector<std::string> blocs_ = {"b2", "b2", "b1"};
  void return_to_the_data() {
    set_names_ = kSetNamesOfTheData;
    blocs_ = {"b2", "b2", "b1"};
  }
  std::map<std::string, std::vector<float>> data_;
};

TEST_F(FrameGroups, PreliminaryPassOfTheFirstThreeGroups) {
  prepare();
  std::string e;
  start();
  pass(1, 0, e);
  const auto lines = stop();
  if (!trim(e).empty())
    for (const auto& l : lines) std::cerr << l << "\n";
  ASSERT_EQ(trim(e), "") << lines.size();
  // The sets as the data give them, ENDWS_COMM the endowments with a positive condition.
  const std::int32_t want[] = {3, 4, 1, 3, 1, 3, 5, 7, 8, 2, 2, 2, 2, 2, 4, 2, 2, 1, 2, 2, 4, 10, 7, 1};
  for (std::int32_t k = 1; k <= 24; ++k) EXPECT_EQ(dvinc5::SSZ(k), want[k - 1]) << k;
  EXPECT_EQ(dvinc6::SSMP(dvinc5::SSMPST(10)), 1);
  EXPECT_EQ(dvinc6::SSMP(dvinc5::SSMPST(10) + 1), 3);
  // The sizes, the mapping, and a formula of each later group.
  EXPECT_EQ(R(2)[0], 4.0f);
  EXPECT_EQ(R(6)[0], 5.0f);
  const std::int32_t* map = nolvar_storage::coefficient(8).ints;
  EXPECT_EQ((std::vector<std::int32_t>{map[0], map[1], map[2]}), (std::vector<std::int32_t>{2, 2, 1}));
  const auto& vdga = data_["VDGA"];
  const auto& viga = data_["D013"];
  // The zero-by-zero defaults the group sets before the ratios: 1 for SHVDGANC, 0 for CO2DGVDGA,
  // 0 left in force after the group.
  EXPECT_EQ(R(91)[0], 1.0f);
  EXPECT_EQ(bits_of(R(92)[0]), bits_of(0.0f));
  EXPECT_EQ(R(91)[1], data_["D011"][1] / vdga[1]);
  EXPECT_EQ(dvinc1::zdzval, 0.0f);
  EXPECT_TRUE(has_text(lines, "(Number of ZERO DIVIDED BY ZERO operations was 1.)"));
  for (std::size_t k = 0; k < 12; ++k) {
    EXPECT_EQ(R(48)[k], vdga[k] + viga[k]) << "VGAT " << k;
    EXPECT_EQ(R(95)[k], viga[k] / (vdga[k] + viga[k])) << "GMSHR " << k;
  }
  EXPECT_TRUE(has_text(lines, "Formula for 'SIZE_TRAD'"));
  EXPECT_TRUE(has_text(lines, "Assertion at line number 271"));
  EXPECT_TRUE(has_text(lines, "Formula for set 'ENDWS_COMM'"));
  EXPECT_TRUE(has_text(lines, "Formula for 'VGSHEBL'"));
  // CO2TB through the mapping: bloc 1 holds region 3, bloc 2 regions 1 and 2.
  const float* co2t = R(82);
  EXPECT_EQ(R(83)[0], 0.0f + co2t[2]);
  EXPECT_EQ(R(83)[1], (0.0f + co2t[0]) + co2t[1]);
  EXPECT_EQ(kgsmvl::TPSMVL, 3);
  EXPECT_EQ(smvlst0::SMVLST(8), 1);
  // VGA at the position of S24's one element (EBL, position 8 of S22) holds the total of S23.
  for (std::int32_t r = 1; r <= 3; ++r) EXPECT_EQ(R(84)[static_cast<std::size_t>((r - 1) * 10 + 7)], R(86)[static_cast<std::size_t>((r - 1) * 4)]);
  // Exactly the three groups' records were read: the fourth group's follow.
  EXPECT_TRUE(at_group4());
}

// The first pass after the preliminary pass reads the mapping again and checks the
// assertions; a later pass does neither, echoes no assertion, and skips a formula whose do flag
// is "n" without its echo; in the post-simulation job's third pass the zero-by-zero default is
// the one the pass began with. Every pass reads exactly the three groups' records.
TEST_F(FrameGroups, LaterPassesReadTheirRecordsAndSkipWhatTheyDoNot) {
  prepare();
  std::string e;
  pass(1, 0, e);
  ASSERT_EQ(trim(e), "");
  ASSERT_TRUE(at_group4());
  kgprei(3) = 1;  // the memory plan after the preliminary pass has placed the pools
  nolvar_u3::ssaluc(dvinc5::MMNST, dvinc5::SSZ, e);  // and allocated the update arrays
  ASSERT_EQ(trim(e), "");
  struct Case {
    std::int32_t fstpas;
    bool checks;        // assertions and the mapping
    std::int32_t psim3;  // the post-simulation job's third pass: the group sets no default
  };
  for (const Case c : {Case{1, true, 0}, Case{0, false, 0}, Case{0, false, 1}}) {
    dvinc5::DOIG(361) = "n";
    R(95)[0] = -7.0f;
    kgsmvl::TPSMVL = 0;
    kgraveraz1(4) = c.psim3;
    dvinc1::zdzval = 0.25f;
    start();
    pass(0, c.fstpas, e);
    const auto lines = stop();
    ASSERT_EQ(trim(e), "") << c.fstpas;
    EXPECT_EQ(dvinc1::zdzval, c.psim3 ? 0.25f : 0.0f);
    EXPECT_EQ(R(91)[0], c.psim3 ? 0.25f : 1.0f);
    EXPECT_EQ(has_text(lines, "Assertion at line number 271"), c.checks);
    EXPECT_EQ(has_text(lines, "Reading the values of set mapping 'REGTOBLOC'"), c.checks);
    EXPECT_EQ(kgsmvl::TPSMVL, c.checks ? 3 : 0);
    EXPECT_TRUE(has_text(lines, "Formula for 'SHVIGANC'"));
    EXPECT_FALSE(has_text(lines, "Formula for 'GMSHR'"));
    EXPECT_EQ(R(95)[0], -7.0f);
    EXPECT_TRUE(at_group4()) << c.fstpas;
  }
}

// Faults of the data stop the preliminary pass in the group that meets them: an ENDW_COMM of
// two elements in a DEMD_COMM of seven fails the assertion at line 271, a bloc name that BLOC
// does not hold stops the mapping's read.
TEST_F(FrameGroups, FaultsOfTheDataStopTheFirstGroup) {
  struct Case {
    const char* what;
    std::string error;  // the error text's start
    std::string line;   // a line of the report
  };
  const Case cases[] = {
      {"ENDW_COMM of 2", "E-Assertion does not hold", "Assertion at line number 271 does not hold."},
      {"bloc b9", "E-Element not in codomain", "b9"},
  };
  for (const Case& c : cases) {
    // Each case in a process of its own: the preliminary pass allocates once.
    EXPECT_EXIT(
        {
          if (c.what[0] == 'E')
            for (auto& [h, names] : set_names_)
              if (h == "H006") names.pop_back();
          if (c.what[0] == 'b') blocs_[1] = "b9";
          prepare();
          // The file that a failed assertion's values go to.
          kgbas1::assertfailunit = test_support::open_binary_unit("assertion-failure.har", true);
          std::string e;
          start();
          pass(1, 0, e);
          const auto lines = stop();
          const bool ok = trim(e).rfind(c.error, 0) == 0 && has_text(lines, c.line) &&
                          has_text(lines, "(ERROR RETURN FROM ROUTINE: M00001)");
          if (!ok) {
            std::cerr << e << "\n";
            for (const auto& l : lines) std::cerr << l << "\n";
          }
          std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << c.what;
  }
}

// A mapping value outside BLOC is listed with its position and stops the third group.
TEST_F(FrameGroups, MappingValueOutOfRangeStopsTheThirdGroup) {
  prepare();
  std::string e;
  kgprei(2) = 1;
  std::string buf(4, ' ');
  posfil(xs_, "BCBC", buf, e);
  run_group(0, 0, e);
  ASSERT_EQ(trim(e), "");
  nolvar_storage::coefficient(8).ints[1] = 3;
  start();
  run_group(1, 0, e);
  run_group(2, 0, e);
  const auto lines = stop();
  EXPECT_EQ(trim(e).rfind("E-Set mapping goes out of range", 0), 0u) << e;
  EXPECT_TRUE(has_text(lines, "The value 3 in position 2 of set mapping 'REGTOBLOC'"));
  EXPECT_TRUE(has_text(lines, "(This value should be between 1 and 2.)"));
  EXPECT_TRUE(has_text(lines, "(ERROR RETURN FROM ROUTINE: M00003)"));
}

}  // namespace
