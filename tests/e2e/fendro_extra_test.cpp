#if defined(ORVANTA_FENDRO)  // built only together with the program

// The extra statements of a Command file, carried out by fendro on its sample data after the
// model's own statements: a new file, transfers and a write of a computed coefficient.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "fendro_support.h"
#include "platform/system.h"

namespace {

using namespace fendro_e2e;

using Record = std::vector<std::uint8_t>;

// The records of a header-array file by header: each header's own record and the records that
// follow it up to the next header, exactly as framed on the file.
std::map<std::string, std::vector<Record>> records_by_header(const fs::path& p) {
  const std::string bytes = text_of(p);
  std::map<std::string, std::vector<Record>> out;
  std::string current;
  std::size_t at = 0;
  while (at + 4 <= bytes.size()) {
    std::int32_t n = 0;
    std::memcpy(&n, bytes.data() + at, 4);
    if (n < 0 || at + 8 + static_cast<std::size_t>(n) > bytes.size()) {
      ADD_FAILURE() << p << ": bad framing at byte " << at;
      break;
    }
    Record r(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
             bytes.begin() + static_cast<std::ptrdiff_t>(at + 4 + static_cast<std::size_t>(n)));
    if (n == 4) current.assign(r.begin(), r.end());
    out[current].push_back(std::move(r));
    at += 8 + static_cast<std::size_t>(n);
  }
  return out;
}

void copy_sample_data() {
  for (const auto& e : fs::directory_iterator(kDataDir)) fs::copy_file(e.path(), e.path().filename());
}

const char* const kFiles =
    "file pre = fendro_pre.har ;\n"
    "file post = fendro_post.har ;\n"
    "file out = fendro_out.har ;\n";

TEST_F(FendroRun, ExtraTransfersAndWritesFillANewFile) {
  copy_sample_data();
  write_text("x.cmf", std::string(kFiles) +
                          "xfile (new) copy ;\n"
                          "file copy = copy.har ;\n"
                          "xtransfer \"X017\" from file pre to file copy ;\n"
                          "xtransfer \"X015\" from file pre to file copy ;\n"
                          "xtransfer \"X049\" from file post to file copy ;\n"
                          "xwrite TOT to file copy header \"XTOT\" ;\n");
  const Outcome o = run({"-cmf", "x.cmf"});
  ASSERT_EQ(o.rc, 0) << o.out;
  // The counts of actions include the extra statements: the model's 23 writes and one more.
  EXPECT_NE(o.out.find("      o can carry out 24 WRITEs\n      o can carry out 3 TRANSFERs\n"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("Transferring \"X049\" from file 'post' to file 'copy'"), std::string::npos);
  // The model's own results are written as without the extra statements.
  EXPECT_TRUE(fs::exists("fendro_out.har"));

  const auto pre = records_by_header("fendro_pre.har");
  const auto post = records_by_header("fendro_post.har");
  const auto copy = records_by_header("copy.har");
  std::vector<std::string> data;
  for (const auto& [h, recs] : copy)
    if (h.rfind("XX", 0) != 0) data.push_back(h);
  EXPECT_EQ(data, (std::vector<std::string>{"X015", "X017", "X049", "XTOT"}));
  for (const char* h : {"X015", "X017"}) {
    ASSERT_TRUE(pre.count(h) && copy.count(h)) << h;
    EXPECT_EQ(copy.at(h), pre.at(h)) << h;
  }
  ASSERT_TRUE(post.count("X049") && copy.count("X049"));
  EXPECT_EQ(copy.at("X049"), post.at("X049"));
  // The extra write of a computed coefficient holds what the model's own write of it holds,
  // under its own header.
  const auto out = records_by_header("fendro_out.har");
  ASSERT_TRUE(out.count("TOT ") && copy.count("XTOT"));
  ASSERT_EQ(copy.at("XTOT").size(), out.at("TOT ").size());
  EXPECT_TRUE(std::equal(copy.at("XTOT").begin() + 1, copy.at("XTOT").end(), out.at("TOT ").begin() + 1));
  // Some of TOT's values are assigned by formulas of single elements: a warning, not a stop.
  EXPECT_NE(o.out.find("  %%WARNING.  Only some values have been assigned to coefficient\n"
                       "  'TOT' which is being written or displayed in an \"extra\" statement.\n"),
            std::string::npos);
}

// Sets defined from other sets: worked out while the statements are checked when their elements
// are fixed (AG2, PX), during the run otherwise (RX from the regions read, RK ranked by the
// values read, RP a product of the regions), each written to the new file.
TEST_F(FendroRun, ExtraSetsDefinedFromOtherSets) {
  copy_sample_data();
  write_text("x.cmf", std::string(kFiles) +
                          "xfile (new) copy ;\n"
                          "file copy = copy.har ;\n"
                          "xset AG2 = AGNT - \"a2\" union \"a9\" ;\n"
                          "xset PX = TAXP x AGNT ;\n"
                          "xset RX = REG union \"zz\" ;\n"
                          "xset RK = REG ranked up by X006 ;\n"
                          "xset RP = REG x TAXP ;\n"
                          "xwrite (set) AG2 to file copy header \"XS01\" ;\n"
                          "xwrite (set) PX to file copy header \"XS02\" ;\n"
                          "xwrite (set) RX to file copy header \"XS03\" ;\n"
                          "xwrite (set) RK to file copy header \"XS04\" ;\n"
                          "xwrite (set) RP to file copy header \"XS05\" ;\n"
                          "xwrite X006 to file copy header \"X006\" ;\n");
  const Outcome o = run({"-cmf", "x.cmf"});
  ASSERT_EQ(o.rc, 0) << o.out;
  EXPECT_NE(o.out.find(" Set 'RX'\n   [Set has size 4.]\n 'REG' as a subset of 'RX'\n"),
            std::string::npos)
      << o.out;
  const auto copy = records_by_header("copy.har");
  const auto names = [](std::initializer_list<const char*> list) {
    std::string out;
    for (const char* n : list) out += std::string(n) + std::string(12 - std::strlen(n), ' ');
    return out;
  };
  const struct {
    const char* header;
    std::string names;
  } sets[] = {
      {"XS01", names({"a1", "a3", "a9"})},
      {"XS02", names({"p1_a1", "p2_a1", "p1_a2", "p2_a2", "p1_a3", "p2_a3"})},
      {"XS03", names({"usa", "eu", "row", "zz"})},
      // X006 holds 2.25, 1.0 and 1.875 for usa, eu and row.
      {"XS04", names({"eu", "row", "usa"})},
      {"XS05", names({"usa_p1", "eu_p1", "row_p1", "usa_p2", "eu_p2", "row_p2"})},
  };
  for (const auto& s : sets) {
    ASSERT_TRUE(copy.count(s.header)) << s.header;
    const Record& last = copy.at(s.header).back();
    ASSERT_GE(last.size(), s.names.size()) << s.header;
    EXPECT_EQ(std::string(last.end() - static_cast<std::ptrdiff_t>(s.names.size()), last.end()),
              s.names)
        << s.header;
  }
  // The values the ranking used, as the file holds them.
  ASSERT_TRUE(copy.count("X006"));
  const Record& values = copy.at("X006").back();
  float v[3];
  ASSERT_GE(values.size(), sizeof v);
  std::memcpy(v, values.data() + values.size() - sizeof v, sizeof v);
  EXPECT_EQ(v[0], 2.25f);
  EXPECT_EQ(v[1], 1.0f);
  EXPECT_EQ(v[2], 1.875f);
}

// A set whose range of elements the memory cannot hold is refused as too large, and the run
// ends with exit 1; it used to allocate until the run aborted.
TEST_F(FendroRun, AnExtraSetTooLargeToHoldIsRefused) {
  constexpr std::int64_t kNeeded = std::int64_t{2000000000} * 2 * static_cast<std::int64_t>(sizeof(std::string));
  if (platform::available_memory_bytes() > kNeeded)
    GTEST_SKIP() << "this machine could hold the two thousand million names";
  copy_sample_data();
  write_text("x.cmf", std::string(kFiles) + "xset ZZ (a1-a2000000000) ;\n");
  const Outcome o = run({"-cmf", "x.cmf"});
  EXPECT_EQ(o.rc, 1) << o.out;
  EXPECT_NE(o.out.find("  The element range \"a1 - a2000000000\" is too large.\n"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find(R"(   (E-Errors found in "extra" statements on Command file))"), std::string::npos) << o.out;
}

// A transfer of an empty or blank header is the user's mistake, refused like a header that is
// too long; it used to reach the duplicate-write check as an internal error (exit 4).
TEST_F(FendroRun, AnEmptyTransferHeaderIsRefused) {
  copy_sample_data();
  for (const char* header : {"\"\"", "\"  \""}) {
    SCOPED_TRACE(header);
    write_text("x.cmf", std::string(kFiles) + "xfile (new) copy ;\nfile copy = copy.har ;\n" +
                            "xtransfer " + header + " from file pre to file copy ;\n");
    const Outcome o = run({"-cmf", "x.cmf"});
    EXPECT_EQ(o.rc, 1) << o.out;
    EXPECT_NE(o.out.find("  Headers must have 1 to 4 characters.\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find(R"(   (E-Errors found in "extra" statements on Command file))"), std::string::npos);
    EXPECT_EQ(o.out.find("internal program error"), std::string::npos);
    EXPECT_FALSE(fs::exists("copy.har"));
  }
}

}  // namespace

#endif
