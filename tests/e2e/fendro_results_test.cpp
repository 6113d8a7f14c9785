#if defined(ORVANTA_FENDRO)  // built only together with the program

// fendro's results on its sample data against the second transcription of its formulas: every
// header the run writes holds, bit for bit, what the plain loops compute from the same inputs.
#include <cstring>
#include <map>
#include <sstream>

#include "fendro_support.h"
#include "headerarray/finding.h"
#include "headerarray/ha_test_support.h"
#include "headerarray/real_reading.h"
#include "oracle.h"
#include "support/ordinary_run.h"

namespace {

using namespace fendro_e2e;

// Set sizes by set number and the subset maps (positions in the superset) of the sample data,
// as its element lists give them.
const std::array<std::int32_t, 24> kSizes = {0, 3, 4, 1, 3, 1, 3, 1, 5, 7, 8, 7, 2,
                                             8, 4, 3, 2, 3, 4, 2, 2, 3, 1, 8};
const std::vector<std::vector<std::int32_t>> kMaps = {
    {4}, {1, 2, 3}, {1, 2, 3, 4}, {5}, {1, 2, 3}, {4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7},
    {8}, {4, 5, 6, 7, 8}, {1}, {1, 2}, {1, 2, 3, 4, 5, 6, 7}, {8}};

// The results fendro writes: header on its output file and coefficient number, from the
// description's coefficient order and WRITE statements.
std::map<std::string, std::int32_t> written_headers(const std::string& model) {
  std::map<std::string, std::int32_t> number, out;
  std::istringstream in(model);
  std::string line;
  std::int32_t n = 0;
  while (std::getline(in, line)) {
    std::istringstream w(line);
    std::string kw, name;
    w >> kw >> name;
    if (kw == "coefficient") number[name] = ++n;
    if (kw != "write" || line.find(" file=out ") == std::string::npos) continue;
    const auto at = line.find("header=");
    if (at == std::string::npos) continue;
    out[line.substr(at + 7, 4)] = number.at(name);
  }
  return out;
}

// Reads a real array of the given extents at header; found false when the file lacks it.
bool read_array(std::int32_t u, const std::string& header, const std::array<std::int64_t, 7>& ext,
                std::size_t rank, std::vector<float>& v) {
  std::string e;
  std::int32_t found = 0;
  ps4bfs(u, header, found, e);
  EXPECT_EQ(e, "") << header;
  if (found == 0) return false;
  Sizes7 n{1, 1, 1, 1, 1, 1, 1};
  std::size_t count = 1;
  for (std::size_t k = 0; k < rank; ++k) {
    n[k] = static_cast<std::int32_t>(ext[k]);
    count *= static_cast<std::size_t>(ext[k]);
  }
  v.assign(count, 0.0f);
  std::vector<float> work(8, 0.0f);
  std::string ln(70, ' ');
  fgtr7c(u, header, v, n, Sizes7{1, 1, 1, 1, 1, 1, 1}, n, 0, ln, 8, work, 1, e);
  EXPECT_EQ(e, "") << header;
  return true;
}

void close(std::int32_t u) {
  std::string iomsg;
  platform::unit_close(u, false, iomsg);
}

TEST_F(FendroRun, SampleResultsAreThoseOfTheSecondTranscription) {
  for (const auto& e : fs::directory_iterator(kDataDir)) fs::copy_file(e.path(), e.path().filename());
  const Outcome o = run({"-cmf", "fendro.cmf"});
  ASSERT_EQ(o.rc, 0) << o.out;

  oracle::State s;
  s.ssz = kSizes;
  s.map = [](std::int32_t n, std::int32_t j) { return kMaps.at(static_cast<std::size_t>(n - 1)).at(static_cast<std::size_t>(j - 1)); };
  s.allocate(0.0f);
  test_support::ordinary_run_settings();
  std::int32_t inputs = 0;
  for (const char* file : {"fendro_pre.har", "fendro_post.har"}) {
    const std::int32_t u = test_support::open_binary_unit(file, false);
    for (std::int32_t c = 1; c <= 134; ++c) {
      char header[8];
      std::snprintf(header, sizeof header, "X%03d", c);
      if (read_array(u, header, s.ext[static_cast<std::size_t>(c)], oracle::dims(c).size(),
                     s.c[static_cast<std::size_t>(c)]))
        ++inputs;
    }
    close(u);
  }
  ASSERT_EQ(inputs, 98);
  for (std::int32_t k = 1; k <= 105; ++k) {
    if (oracle::reset_before(k)) s.ndzval = 0.0f;
    oracle::formula(s, k);
  }

  const auto headers = written_headers(text_of(FENDRO_MODEL));
  ASSERT_EQ(headers.size(), 23u);
  const std::int32_t u = test_support::open_binary_unit("fendro_out.har", false);
  std::size_t nonzero = 0;
  for (const auto& [header, csno] : headers) {
    std::vector<float> got;
    ASSERT_TRUE(read_array(u, header, s.ext[static_cast<std::size_t>(csno)], oracle::dims(csno).size(), got))
        << header;
    const std::vector<float>& want = s.c[static_cast<std::size_t>(csno)];
    ASSERT_EQ(got.size(), want.size()) << header;
    EXPECT_EQ(std::memcmp(got.data(), want.data(), got.size() * sizeof(float)), 0) << header;
    for (float v : got) nonzero += v != 0.0f ? 1 : 0;
  }
  close(u);
  EXPECT_GT(nonzero, 100u);  // the comparison is not one of empty results
}

}  // namespace

#endif
