// nolvar's backsolve and update groups run whole on random data of test shapes, over the
// backsolve and update phases of its own Statement file: where each group leaves the file, the
// backsolves' linearity in the variables, a failing member and its traceback, the guarded
// division of "pgov", the rounding of the sum form, range checks that end the updates of a pass
// ("VDEP"'s opening the second update group), "VFM" over empty sets, the updated values written
// on the final pass, and the names of set 16 written with the updated data.
#include <cmath>
#include <limits>

#include "cmdfile/solution_method.h"
#include "formulas_frame_fixture.h"
#include "headerarray/finding.h"
#include "headerarray/matrix_reading.h"
#include "headerarray/matrix_writing.h"
#include "multistep/multistep_state.h"
#include "pass_common.h"
#include "program/library_hooks.h"
#include "results/run_state.h"
#include "run_state.h"
#include "statements/action_records.h"
#include "tables/statement_tables.h"

namespace nolvar_test {
namespace {

class BacksolveUpdateChecks : public FormulasFrame {
 protected:
  void SetUp() override {
    FormulasFrame::SetUp();
    // Maps 36, 37 and 53 lead the backsolves into sets 22, 39 and 50.
    maps(11, {{36, 36, 22}, {37, 2, 39}, {53, 8, 50}});
    std::string e;
    nolvar_v3::ssalvc(dvinc5::MMNST, dvinc5::SSZ, e);
    ASSERT_EQ(e, "");
    nolvar_u3::ssaluc(dvinc5::MMNST, dvinc5::SSZ, e);
    ASSERT_EQ(e, "");
    test_support::fill(dvinc1::DWKPOS, std::vector<std::int32_t>(static_cast<std::size_t>(dvinc1::NUMCS), 0));
    program_library_hooks();
    dvinc5::NUMIG = 3000;  // the description numbers the statements of these phases beyond 2000
    // Every real coefficient random and nonzero, the regions spread over the blocs.
    std::mt19937 g(17);
    std::uniform_real_distribution<float> d(0.25f, 4.0f);
    for (std::int32_t c = 1; c <= dvinc1::NUMCS; ++c) {
      const StorageDescriptor& s = nolvar_storage::coefficient(c);
      if (s.real == nullptr) continue;
      for (std::size_t k = 0; k < elements(s); ++k) s.real[k] = d(g) * ((g() & 1) ? 1.0f : -1.0f);
    }
    for (std::int32_t r = 1; r <= size(1); ++r) I("REGTOBLOC")[r - 1] = 1 + (r * 7) % size(19);
    backsolved_ = backsolved_variables();
    ASSERT_EQ(backsolved_.size(), 55u);
  }

  // Sets 22, 39 and 50 large enough for the subsets mapped into them.
  std::array<std::int32_t, kSets + 1> test_sizes() const override {
    auto s = frame_sizes();
    s[22] = std::max(s[22], 10);
    s[39] = std::max(s[39], 6);
    s[50] = std::max(s[50], 9);
    return s;
  }

  static std::size_t elements(const StorageDescriptor& s) {
    std::size_t c = 1;
    for (std::int32_t k = 0; k < s.rank; ++k) c *= static_cast<std::size_t>(std::max<std::int64_t>(s.upper[static_cast<std::size_t>(k)], 0));
    return c;
  }
  static std::span<float> var(std::int32_t v) {
    const StorageDescriptor& s = nolvar_storage::variable(v);
    return {s.real, elements(s)};
  }

  // The variables the description gives status b, by number.
  static std::vector<std::int32_t> backsolved_variables() {
    std::ifstream in(NOLVAR_MODEL);
    std::vector<std::int32_t> out;
    for (std::string l; std::getline(in, l);)
      if (l.rfind("variable ", 0) == 0 && l.find(" status=b") != std::string::npos) {
        std::istringstream w(l.substr(9));
        std::string name;
        w >> name;
        out.push_back(vnumber(name));
      }
    return out;
  }
  bool is_backsolved(std::int32_t v) const {
    return std::find(backsolved_.begin(), backsolved_.end(), v) != backsolved_.end();
  }
  // Every variable the solve gives values to at random in [-3, 3] (times sign), the backsolved ones
  // at a value no backsolve gives.
  void variables(std::uint32_t seed, float sign = 1.0f) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<float> d(-3.0f, 3.0f);
    for (std::int32_t v = 1; v <= dvinc1::NUMVC; ++v) {
      if (nolvar_storage::variable(v).real == nullptr) continue;
      for (float& x : var(v)) x = is_backsolved(v) ? 1234.5f : sign * d(g);
    }
  }
  std::vector<std::vector<float>> backsolved_values() const {
    std::vector<std::vector<float>> out;
    for (std::int32_t v : backsolved_) {
      const auto s = var(v);
      out.emplace_back(s.begin(), s.end());
    }
    return out;
  }

  // nolvar's Statement file from the marker on, open on the Statement file's unit and positioned
  // after the marker as the main program leaves it.
  void statement_file(const std::string& marker) {
    recs_ = hatest::records_of(hatest::file_bytes(std::string(NOLVAR_AUX_DIR) + "/nolvar.axs"));
    std::size_t k = 0;
    while (k < recs_.size() && !(recs_[k].size() == 4 && std::memcmp(recs_[k].data(), marker.data(), 4) == 0)) ++k;
    ASSERT_LT(k, recs_.size()) << marker;
    recs_.erase(recs_.begin(), recs_.begin() + static_cast<std::ptrdiff_t>(k));
    std::string iomsg, e;
    if (axsun_ != 0) platform::unit_close(axsun_, true, iomsg);
    axsun_ = test_support::open_binary_unit("checks.axs", true);
    for (const auto& r : recs_) ASSERT_EQ(platform::unit_write_record(axsun_, r, iomsg), 0);
    platform::unit_rewind(axsun_, iomsg);
    kgun1[7] = axsun_;
    posfil(axsun_, marker, ovbas1::tfilpb, e);
    ASSERT_EQ(e, "");
  }
  // Index in recs_ of the n-th (from 1) kind record of the kind, or of the record after the
  // last one's array when n is one more than their number.
  std::size_t kind_record(const char* kind, std::size_t n) const {
    std::size_t seen = 0, last = 0;
    for (std::size_t k = 0; k < recs_.size(); ++k)
      if (recs_[k].size() == 10 && std::memcmp(recs_[k].data() + 4, kind, 2) == 0) {
        if (++seen == n) return k;
        last = k;
      }
    EXPECT_EQ(n, seen + 1);
    return last + 1 + static_cast<std::size_t>(hatest::int_at(recs_[last + 1], 4));
  }
  // The next record of the Statement file, read without moving on.
  std::vector<std::uint8_t> next_record() {
    std::string iomsg;
    std::int64_t at = 0;
    platform::unit_tell(axsun_, at, iomsg);
    std::vector<std::uint8_t> r;
    platform::unit_read_record(axsun_, r, iomsg);
    platform::unit_seek(axsun_, at, iomsg);
    return r;
  }

  void backsolve(void (*group)(std::int32_t, std::string&)) {
    e_.clear();
    group(1, e_);
  }

  std::vector<std::int32_t> backsolved_;
  std::vector<std::vector<std::uint8_t>> recs_;
  std::string e_;
};

TEST_F(BacksolveUpdateChecks, EachBacksolveGroupLeavesTheFileAtTheNextGroupsFirstArray) {
  variables(3);
  statement_file("BBSL");
  // 25, 50 and all 55 arrays passed.
  const std::pair<void (*)(std::int32_t, std::string&), std::size_t> groups[] = {
      {&m00036, 26}, {&m00037, 51}, {&m00038, 56}};
  for (const auto& [group, next] : groups) {
    backsolve(group);
    ASSERT_EQ(e_, "");
    EXPECT_EQ(next_record(), recs_[kind_record("bs", next)]) << next;
  }
  // Every element of every backsolved variable is written.
  for (std::int32_t v : backsolved_)
    for (float x : var(v)) ASSERT_NE(x, 1234.5f) << nolvar_catalogue::catalogue.variables[static_cast<std::size_t>(v - 1)].name;
  // A second pass over the same inputs gives the same values, bit for bit: nothing accumulates.
  const auto first = backsolved_values();
  for (std::int32_t v : backsolved_) std::fill(var(v).begin(), var(v).end(), -7.0f);
  statement_file("BBSL");
  for (const auto& [group, next] : groups) backsolve(group);
  ASSERT_EQ(e_, "");
  const auto again = backsolved_values();
  for (std::size_t k = 0; k < first.size(); ++k)
    for (std::size_t j = 0; j < first[k].size(); ++j) ASSERT_EQ(bits(again[k][j]), bits(first[k][j])) << k << " " << j;
}

TEST_F(BacksolveUpdateChecks, BacksolvesAreLinearInTheVariables) {
  // All variables zero give zero everywhere; the variables negated give every value negated.
  const std::pair<std::uint32_t, float> runs[] = {{5, 0.0f}, {5, 1.0f}, {5, -1.0f}};
  std::vector<std::vector<std::vector<float>>> got;
  for (const auto& [seed, sign] : runs) {
    variables(seed, sign);
    statement_file("BBSL");
    for (auto* g : {&m00036, &m00037, &m00038}) {
      backsolve(g);
      ASSERT_EQ(e_, "");
    }
    got.push_back(backsolved_values());
  }
  for (std::size_t k = 0; k < backsolved_.size(); ++k) {
    const std::string& name = nolvar_catalogue::catalogue.variables[static_cast<std::size_t>(backsolved_[k] - 1)].name;
    for (std::size_t j = 0; j < got[0][k].size(); ++j) {
      ASSERT_EQ(got[0][k][j], 0.0f) << name << " " << j;
      ASSERT_EQ(got[2][k][j], -got[1][k][j]) << name << " " << j;
    }
  }
}

TEST_F(BacksolveUpdateChecks, AFailingMemberStopsItsGroupWithTheTraceback) {
  // The first member of the first group overflows; arithmetic problems are fatal here.
  variables(7);
  std::fill_n(R("VIMS"), count("VIMS"), 3.0e38f);
  for (float& x : var(87)) x = 3.0e38f;
  statement_file("BBSL");
  start();
  backsolve(&m00036);
  const auto out = stop();
  EXPECT_EQ(e_.substr(0, 1), "E");
  // The routine's traceback line comes before its group's, and no later member ran.
  const auto at = [&](const std::string& l) { return std::find(out.begin(), out.end(), l) - out.begin(); };
  ASSERT_TRUE(has_line(out, trace("M00036")));
  EXPECT_LT(at(trace("S01491")), at(trace("M00036")));
  // Its arithmetic-error records name the statement of its equation.
  EXPECT_EQ(aritherror::currentigno, 1452);
  EXPECT_EQ(aritherror::currentigtp, "bs");
  for (float x : var(vnumber("CNTtech_afmfdsd"))) EXPECT_EQ(x, 1234.5f);
  // An echo announces each member before it runs, the failing one included, and no later one.
  dvinc1::ECHO1 = 1;
  statement_file("BBSL");
  start();
  backsolve(&m00036);
  const auto echoed = stop();
  EXPECT_TRUE(has_text(echoed, "Backsolving for variable 'CNTtech_amsirs'"));
  EXPECT_FALSE(has_text(echoed, "Backsolving for variable 'CNTtech_afmfdsd'"));
}


// pgov(r) = sum(i, S36, VGA(p36(i), r) / GOVEXP(r) * pg(p36(i), r)), run after the first group.
// A zero divisor of either sign takes the quotient 1 and the first is recorded, to be reported
// once the loops are done; a divisor that is not a number divides; an empty set 36 divides
// nothing. recorded: the region of the recorded zero, 0 for none.
struct DivisionCase {
  const char* what;
  std::vector<std::pair<std::int32_t, float>> divisors;  // region, GOVEXP
  bool empty36;
  std::int32_t recorded;
};

class PgovDivision : public BacksolveUpdateChecks {
 protected:
  void check(const DivisionCase& c) {
    SCOPED_TRACE(c.what);
    const std::int32_t pgov = vnumber("pgov"), pg = vnumber("pg");
    variables(9);
    dvinc5::SSZ(36) = c.empty36 ? 0 : size(36);
    float* govexp = R("GOVEXP");
    for (const auto& [r, v] : c.divisors) govexp[r - 1] = v;
    statement_file("BBSL");
    backsolve(&m00036);
    ASSERT_EQ(e_, "");
    // The values of the statement's arrays that the report writes are not looked at here.
    kgierio::write_values = [](std::string_view, std::string_view, std::int32_t, std::int32_t, std::string_view,
                               std::string_view, std::string&) {};
    start();
    backsolve(&m00037);
    const auto out = stop();
    const float* vga = R("VGA");
    const std::int32_t n22 = size(22), n36 = c.empty36 ? 0 : size(36);
    // Every region is written, those of the zero divisors with quotient 1.
    for (std::int32_t r = 1; r <= size(1); ++r) {
      float want = 0.0f;
      for (std::int32_t i = 1; i <= n36; ++i) {
        const std::size_t at = static_cast<std::size_t>(M(36, i) - 1 + (r - 1) * n22);
        const float q = govexp[r - 1] == 0.0f ? 1.0f : vga[at] / govexp[r - 1];
        want = want + q * var(pg)[at];
      }
      const float got = var(pgov)[static_cast<std::size_t>(r - 1)];
      if (std::isnan(want))
        EXPECT_TRUE(std::isnan(got)) << r;
      else
        EXPECT_EQ(bits(got), bits(want)) << r;
    }
    if (c.recorded == 0) {
      EXPECT_EQ(e_, "");
      return;
    }
    EXPECT_EQ(trim(e_), "E-Division by zero");
    EXPECT_TRUE(has_line(out, trace("S01540")));
    EXPECT_TRUE(has_line(out, trace("M00037")));
    EXPECT_TRUE(has_text(out, "Division by zero when this is not allowed."));
    // The region and the element of set 36 (not its place in set 22) where it first happened.
    EXPECT_EQ(aritherror::numactiveind, 2);
    EXPECT_EQ(aritherror::errorindname[0], pad("r", 12));
    EXPECT_EQ(aritherror::errorindsetno[0], 1);
    EXPECT_EQ(aritherror::errorindval[0], c.recorded);
    EXPECT_EQ(aritherror::errorindname[1], pad("i", 12));
    EXPECT_EQ(aritherror::errorindsetno[1], 36);
    EXPECT_EQ(aritherror::errorindval[1], 1);
    EXPECT_EQ(aritherror::errordivno, 1);
    EXPECT_EQ(bits(aritherror::errorrval1), bits(vga[static_cast<std::size_t>(M(36, 1) - 1 + (c.recorded - 1) * n22)]));
    EXPECT_EQ(bits(aritherror::errorrval2), bits(govexp[c.recorded - 1]));
  }
};

TEST_F(PgovDivision, DivisorsThatAreNoFailure) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const DivisionCase cases[] = {
      {"not a number", {{2, nan}}, false, 0},
      {"set 36 empty, every divisor zero", {{1, 0.0f}, {2, 0.0f}, {3, 0.0f}}, true, 0},
  };
  for (const DivisionCase& c : cases) check(c);
}

// The report ends the run, so each failing case has a test of its own.
TEST_F(PgovDivision, ZeroDivisorsAtTwoRegionsRecordTheFirst) { check({"zero", {{2, 0.0f}, {3, 0.0f}}, false, 2}); }

TEST_F(PgovDivision, ANegativeZeroDivisor) { check({"negative zero", {{1, -0.0f}}, false, 1}); }


// The update groups as the main program runs them, on the update phase of the Statement file:
// Euler's first pass of two, so that no updated values are written; the updated values are
// tested against their ranges, a failure redoing the subinterval.
class UpdateChecks : public BacksolveUpdateChecks {
 protected:
  void SetUp() override {
    BacksolveUpdateChecks::SetUp();
    // Current values positive, the variables' percentage changes within 3 %.
    for (std::int32_t c = 1; c <= dvinc1::NUMCS; ++c) {
      const StorageDescriptor& d = nolvar_storage::coefficient(c);
      if (d.real != nullptr)
        for (std::size_t k = 0; k < elements(d); ++k) d.real[k] = std::fabs(d.real[k]);
    }
    variables(21);
    std::mt19937 g(23);
    std::uniform_real_distribution<float> d(-3.0f, 3.0f);
    for (std::int32_t v : backsolved_)
      for (float& x : var(v)) x = d(g);
    for (std::int32_t c : nolvar_catalogue::catalogue.updated) {
      const StorageDescriptor& d = nolvar_storage::update(c);
      std::fill_n(d.real, elements(d), -99.0f);
    }
    dvinc1::METHOD = "euler ";
    kgpf1(3) = 1;
    kgpf1(4) = 2;
    kgrcw2 = "uu";
    kgrcw1[0] = 1;
    AUTAC0() = 1;  // automatic accuracy: a value out of range redoes the subinterval
    s.KPASS = 1;
    s.LASTPASS = 2;
    dvinc5::MMNFL = dvinc5::NUMFL = 4;  // the description's logical files
    test_support::fill(dvinc5::STLB, std::vector<std::string>(kSets, pad("Food", 80)));
    s.CONTSI = true;
    s.RTSIOK = true;
    statement_file("BUPD");
  }
  // Runs the groups from the first given on, while the continue flag stays set.
  void updates(std::size_t first) {
    for (std::size_t g = first; g < nolvar_model::update_groups.size(); ++g) {
      nolvar_program::run_update_group(nolvar_model::update_groups[g], s);
      if (failed(ovmain1::errmes) || !s.RTSIOK) return;
    }
  }
  void out_of_range(const char* negative, const char* not_done);
  void vfm_over_empty(std::int32_t empty, const char* code);
  nolvar_program::RunState s;
};

TEST_F(UpdateChecks, TheSumFormRoundsEachQuotient) {
  // VIMS = (qxs/100 + pms/100) * VIMS; 2/100 + 3/100 is 0.049999997 in single precision, where
  // 5/100 is 0.050000001. A current value where the two factors give different updated values
  // shows which was used.
  volatile float two = 2.0f, three = 3.0f, hundred = 100.0f;
  const float factor = two / hundred + three / hundred;
  ASSERT_EQ(bits(factor), 0x3D4CCCCCu);
  const float five = 5.0f / 100.0f;
  float c = 1.0f;
  const auto updated = [](float f, float v) {
    volatile float change = f * v;
    return change + v;
  };
  while (bits(updated(factor, c)) == bits(updated(five, c))) c = std::nextafter(c, 2.0f);
  R("VIMS")[0] = c;
  V("qxs")[0] = 2.0f;
  V("pms")[0] = 3.0f;
  updates(0);
  ASSERT_EQ(trim(ovmain1::errmes), "");
  ASSERT_TRUE(s.RTSIOK);
  EXPECT_EQ(bits(U("VIMS")[0]), bits(updated(factor, c)));
  // The last update, of UTILELASEV, left the number of its statement.
  EXPECT_EQ(aritherror::currentigno, 1356);
  EXPECT_EQ(aritherror::currentigtp, "ud");
  // The last group leaves the update phase read to its end marker.
  const std::vector<std::uint8_t> end = {'B', 'U', 'D', 'X'};
  EXPECT_EQ(next_record(), end);
}

// A value out of its range with automatic accuracy clears the continue flag: the group ends
// quietly there, and neither its later updates nor the later groups are done. negative: the
// coefficient whose current values, and so its updated values, are made negative; done: its
// update; not_done: the update after its range check.
void UpdateChecks::out_of_range(const char* negative, const char* not_done) {
  std::fill_n(R(negative), count(negative), -1.0f);
  dvinc1::ECHO1 = 1;
  start();
  updates(0);
  const auto out = stop();
  EXPECT_EQ(trim(ovmain1::errmes), "");
  EXPECT_FALSE(s.RTSIOK);
  EXPECT_LT(U(negative)[0], 0.0f);
  EXPECT_EQ(U(not_done)[0], -99.0f);
  EXPECT_TRUE(has_text(out, std::string("Update of '") + negative + "'"));
  EXPECT_FALSE(has_text(out, std::string("Update of '") + not_done + "'"));
  EXPECT_EQ(U("UTILELASEV")[0], -99.0f);
}

TEST_F(UpdateChecks, TheRangeCheckAfterVdgaEndsTheFirstGroup) { out_of_range("VDGA", "VDGANC"); }

// VDEP is the last update of the first group; its range check opens the second.
TEST_F(UpdateChecks, TheRangeCheckOfVdepOpensTheSecondGroup) { out_of_range("VDEP", "VIMS"); }

TEST_F(UpdateChecks, TheRangeCheckAfterCo2ipEndsTheSecondGroup) { out_of_range("CO2IP", "NCTAXLEV"); }

// VFM's two statements write parts of its changes, the rest kept at 0 by a fill of the whole
// array first; the fill needs an element of each of its sets, so an empty set 6, 7 or 1 stops
// the updates there, with the code of that dimension's count ("E 1 210" for the first), and
// nothing is written.
void UpdateChecks::vfm_over_empty(std::int32_t empty, const char* code) {
  dvinc5::SSZ(empty) = 0;
  if (empty == 6) dvinc5::SSZ(10) = dvinc5::SSZ(11) = dvinc5::SSZ(12) = 0;  // its subsets
  // Only the first group runs: the later ones hold coefficients over these sets with no part in this.
  start();
  nolvar_program::run_update_group(nolvar_model::update_groups[0], s);
  const auto lines = stop();
  EXPECT_EQ(trim(ovmain1::errmes), std::string("E--TYPE: 1  POSITION: ") + code) << ovmain1::errmes;
  for (const char* name : {"OVCVAR", "S01568", "M00039"}) EXPECT_TRUE(has_line(lines, trace(name))) << name;
  EXPECT_EQ(U("VFM")[0], -99.0f);
  EXPECT_EQ(aritherror::currentigno, 146);
}

TEST_F(UpdateChecks, VfmWithEndowmentsEmpty) { vfm_over_empty(6, "210"); }
TEST_F(UpdateChecks, VfmWithProducedCommoditiesEmpty) { vfm_over_empty(7, "220"); }
TEST_F(UpdateChecks, VfmWithRegionsEmpty) { vfm_over_empty(1, "230"); }


// The last group writes the names of set 16 under "ERG " with the updated data of versions 2
// and 5, into the file open for them or, when another is, into that version of the data file.
class UpdatedSetNames : public UpdateChecks {
 protected:
  void SetUp() override {
    UpdateChecks::SetUp();
    dvinc3::MMEL = 2;
    test_support::fill(dvinc3::STEL, std::vector<std::string>{pad("crops", 12), pad("meat", 12)});
    dvinc5::ELAD(16) = 1;
    dvinc5::SSZ(16) = 2;
    dvinc5::MMNFL = dvinc5::NUMFL = 4;
    dvinc5::AFN.adopt(std::vector<std::string>(4 * 9, std::string(512, ' ')), {4, 9});
    dvinc5::AFS.adopt(std::vector<std::string>(4 * 9, "n"), {4, 9});
    // The writes of the data file's parameters at the end of the last group reach an integer
    // coefficient's work position and owner tables.
    const auto ncs = static_cast<std::size_t>(dvinc1::NUMCS);
    test_support::fill(dvinc1::CSWKST, std::vector<std::int32_t>(ncs, 0));
    test_support::fill(dvinc1::CSOW, std::vector<std::int32_t>(ncs, 0));
  }
  // Runs the update groups with the given version, file 4 open for it on the write unit unless
  // another is; what the file then holds under "ERG ": its names and long name, none when absent.
  std::vector<std::string> run(std::int32_t version, bool file4_open, std::string& longname) {
    const std::string name = "updated" + std::to_string(version) + ".har";
    std::string iomsg, e;
    const std::vector<std::string> before = {"x"};
    kgun1[6] = test_support::open_binary_unit(name, true);
    if (!file4_open) {
      // This version of file 4 was made at start-up, with updated values written before; another
      // file is now open for the updated data.
      putcv(kgun1[6], "D289", StrArrayIn{before, 1}, 1, 1, 1, 1, pad("Updated", 70), e);
      platform::unit_close(kgun1[6], false, iomsg);
      dvinc5::AFN(4, version) = name;
      kgun1[6] = test_support::open_binary_unit("other.har", true);
      putcv(kgun1[6], "OTHR", StrArrayIn{before, 1}, 1, 1, 1, 1, pad("Other", 70), e);
      EXPECT_EQ(e, "");
    }
    s.WRFSNO = version;
    s.LFNOWR = file4_open ? 4 : 3;
    s.LFFOWR = "h";
    updates(0);
    EXPECT_EQ(trim(ovmain1::errmes), "");
    EXPECT_EQ(s.LFNOWR, file4_open || version == 2 || version == 5 ? 4 : 3);
    platform::unit_close(kgun1[6], false, iomsg);
    const std::int32_t u = test_support::open_binary_unit(name, false);
    std::string dtype(2, ' ');
    std::int32_t n1 = 0, n2 = 0, found = 0;
    std::vector<std::string> heads(200, std::string(40, ' '));
    std::int32_t listed = 0;
    lsthd2(u, 0, 200, "MX", StrArrayOut{heads, 40}, listed, e);
    heads.resize(static_cast<std::size_t>(std::max(listed, 0)));
    wrote_utilelasev_ = file4_open && std::find(heads.begin(), heads.end(), pad("D289", 40)) != heads.end();
    fndarr(u, "ERG ", dtype, n1, n2, longname, found, e);
    std::vector<std::string> names;
    if (found == 1) {
      names.assign(static_cast<std::size_t>(n1), std::string(12, ' '));
      getcvc(u, "ERG ", StrArrayOut{names, 12}, n1, 1, n1, 12, longname, e);
      for (auto& x : names) x = trim(x);
    }
    EXPECT_EQ(e, "");
    platform::unit_close(u, false, iomsg);
    return names;
  }
  bool wrote_utilelasev_ = false;  // the last run wrote the updated values of UTILELASEV
};

TEST_F(UpdatedSetNames, WrittenInVersionsTwoAndFive) {
  const std::vector<std::string> names = {"crops", "meat"};
  struct Case {
    std::int32_t version;
    bool file4_open;
    bool written;
  };
  const Case cases[] = {{2, true, true}, {5, true, true}, {3, true, false}, {4, true, false},
                        {6, true, false}, {7, true, false}, {2, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << (c.file4_open ? "" : ", another file open"));
    statement_file("BUPD");
    std::string longname;
    const auto got = run(c.version, c.file4_open, longname);
    EXPECT_EQ(got, c.written ? names : std::vector<std::string>{});
    if (c.written) {
      EXPECT_EQ(trim(longname), "Set S16 Food");
    }
  }
}

TEST_F(UpdatedSetNames, NotWhileTheApproximateRunGoesOnToAnAccurateOne) {
  CPAPPROX() = 1;
  for (const bool accurate_follows : {true, false}) {
    SCOPED_TRACE(accurate_follows);
    kgcplog::noaccurate = !accurate_follows;
    statement_file("BUPD");
    std::string longname;
    EXPECT_EQ(run(2, true, longname).empty(), accurate_follows);
  }
}


TEST_F(UpdatedSetNames, TheUpdatedValuesAreWrittenOnTheFinalPass) {
  // The last pass of the calculation, except in the approximate run of a complementarity
  // simulation, where it is the step that completes that run when no accurate run follows.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::int32_t pass;
    bool approximate, noaccurate;
    double done;  // the fraction of the approximate run done by the end of the step
    bool written;
  };
  const Case cases[] = {
      {"last pass", 2, false, false, 0.0, true},
      {"an earlier pass", 1, false, false, 0.0, false},
      {"approximate run, an accurate run follows", 2, true, false, 1.0, false},
      {"approximate run completed by this step", 1, true, true, 1.0, true},
      {"approximate run not yet complete", 2, true, true, 0.75, false},
      {"approximate run, fraction not a number", 2, true, true, nan, false},
  };
  // The long names the writes repeat from their reads.
  dvinc1::MMNRD = dvinc1::NUMRD = 3000;
  test_support::fill(dvinc1::RDLNM, std::vector<std::string>(3000, pad("Updated data", 70)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.KPASS = c.pass;
    CPAPPROX() = c.approximate ? 1 : 0;
    kgcplog::noaccurate = c.noaccurate;
    CPNEXT() = c.done;
    statement_file("BUPD");
    std::string longname;
    run(2, true, longname);
    EXPECT_EQ(wrote_utilelasev_, c.written);
  }
}

}  // namespace
}  // namespace nolvar_test
