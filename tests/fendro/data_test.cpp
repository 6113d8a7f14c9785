// fendro's sample data: the committed files are what modelgen writes from the description, every
// division of the model meets a nonzero divisor on them, and the generated code computes on them
// what the oracle computes.
#include <cmath>
#include <filesystem>

#include "fendro_fixture.h"
#include "headerarray/finding.h"
#include "headerarray/real_reading.h"
#include "platform/process.h"

namespace fendro_test {
namespace {

// Checks the committed sample data in two ways: one test regenerates the files in the current
// directory and compares bytes, the other runs the model's formulas on them. For the second, the
// same values go into the generated storage and the oracle's state, so any later difference comes
// from the computing. The order matters: set sizes and maps come first, then allocation, which
// fixes the extents that reading relies on, then the formulas.
const std::string kModelgen = std::string(ORVANTA_BINARY_DIR) + "/tools/modelgen";
const std::string kSource = std::string(FENDRO_MODEL_DIR);

std::vector<std::uint8_t> bytes_of(const std::string& name) {
  const std::string s = read_bytes(name);
  return std::vector<std::uint8_t>(s.begin(), s.end());
}

class FendroData : public FendroTables {
 protected:
  // The sets at the sizes of the sample data and its subset maps, by element names.
  void sample_tables() {
    // Entry n is the size of set n; entry 0 is only a placeholder, as sets count from 1.
    tables({0, 3, 4, 1, 3, 1, 3, 1, 5, 7, 8, 7, 2, 8, 4, 3, 2, 3, 4, 2, 2, 3, 1, 8}, 1);
    const std::vector<std::vector<std::int32_t>> maps = {
        {4}, {1, 2, 3}, {1, 2, 3, 4}, {5}, {1, 2, 3}, {4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7},
        {8}, {4, 5, 6, 7, 8}, {1}, {1, 2}, {1, 2, 3, 4, 5, 6, 7}, {8}};
    // Replaces the random maps made by tables(); the oracle's map lookup reads these same members,
    // so it follows the change.
    maps_.clear();
    for (std::size_t n = 0; n < maps.size(); ++n) {
      // Starts are 1-based positions in the joined list: the first three maps, of 1, 3 and 4
      // elements, start at 1, 2 and 5.
      starts_[n] = static_cast<std::int32_t>(maps_.size() + 1);
      maps_.insert(maps_.end(), maps[n].begin(), maps[n].end());
    }
    test_support::fill(dvinc5::SSMPST, starts_);
    dvinc6::DSSMP = static_cast<std::int32_t>(maps_.size());
    test_support::fill(dvinc6::SSMP, maps_);
  }
  // Each coefficient no formula computes, read from the database that holds its header.
  void read_sample() {
    const std::string dir = kSource + "/data/";
    for (const char* file : {"fendro_pre.har", "fendro_post.har"}) {
      const std::int32_t u = test_support::open_binary_unit(dir + file, false);
      for (std::int32_t c = 1; c <= 134; ++c) {
        char header[8];
        std::snprintf(header, sizeof header, "X%03d", c);
        std::string e;
        std::int32_t found = 0;
        ps4bfs(u, header, found, e);
        ASSERT_EQ(e, "");
        if (!found) continue;
        // Dimensions beyond the coefficient's rank keep size 1.
        Sizes7 n{1, 1, 1, 1, 1, 1, 1};
        for (std::size_t k = 0; k < oracle::dims(c).size(); ++k)
          n[k] = static_cast<std::int32_t>(state_.ext[static_cast<std::size_t>(c)][k]);
        // A reference, so the read fills the oracle's values directly; the generated storage gets
        // its copy below.
        auto& v = state_.c[static_cast<std::size_t>(c)];
        std::vector<float> work(8, 0.0f);
        std::string ln(70, ' ');
        fgtr7c(u, header, v, n, Sizes7{1, 1, 1, 1, 1, 1, 1}, n, 0, ln, 8, work, 1, e);
        ASSERT_EQ(e, "") << header;
        fendro_storage::arrays[c - 1]->values = v;
        ++read_;
      }
      std::string iomsg;
      platform::unit_close(u, false, iomsg);
    }
  }
  std::int32_t read_ = 0;
};

TEST_F(FendroData, SampleFilesAreTheToolsOutput) {
  const std::filesystem::path dir = std::filesystem::current_path();
  int status = -1;
  std::string message;
  // The clock text is fixed so that the comparison does not depend on when the test runs.
  ASSERT_EQ(platform::spawn_program({kModelgen, kSource + "/fendro.model", "--data-dir", dir.string(), "--clock",
                                     "at 10:41:04 on 23-JUL-2018"},
                                    true, status, message),
            0)
      << message;
  ASSERT_EQ(status, 0);
  for (const char* f : {"fendro_pre.har", "fendro_post.har"})
    EXPECT_EQ(bytes_of((dir / f).string()), bytes_of(kSource + "/data/" + f)) << f;
}

TEST_F(FendroData, EveryDivisorIsNonzeroAndTheGeneratedCodeAgrees) {
  sample_tables();
  allocate(0.0f);
  read_sample();
  EXPECT_EQ(read_, 98);  // every coefficient that no formula computes
  std::int32_t u = formula_records();
  for (std::int32_t k = 1; k <= 105; ++k) {
    // Resetting the program's value is enough, since both() hands it to the oracle after the
    // generated step.
    if (oracle::reset_before(k)) dvinc1::ndzval = 0.0f;
    std::string e;
    both(k, u, e);
    ASSERT_EQ(e, "") << k;
    EXPECT_EQ(state_.zero_by_zero[static_cast<std::size_t>(k)], 0) << k;
    EXPECT_EQ(state_.nonzero_by_zero[static_cast<std::size_t>(k)], 0) << k;
  }
  EXPECT_EQ(differing(), std::vector<std::int32_t>{});
  // Bitwise agreement would also accept a NaN or infinity present on both sides, so finiteness is
  // checked separately.
  for (std::int32_t c = 1; c <= 134; ++c)
    for (float v : state_.c[static_cast<std::size_t>(c)]) ASSERT_TRUE(std::isfinite(v)) << c;
}

}  // namespace
}  // namespace fendro_test
