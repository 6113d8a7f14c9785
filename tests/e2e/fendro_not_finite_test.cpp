#if defined(ORVANTA_FENDRO)  // built only together with the program

// fendro on its sample data with one real of a data file made NaN or infinite: a formula that only
// adds or copies such a value raises no arithmetic problem, so the run would end without error
// and with results that are not numbers. The READ of the header refuses it instead, naming the
// header and the file, as an ordinary error.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fendro_support.h"

namespace {

using namespace fendro_e2e;

class FendroNotFinite : public FendroRun {};

// The lines of a text, each without its end.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    out.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

// The offset of the last real of header X001 (the first header read) on the framed file.
std::size_t last_value_of_x001(const std::string& bytes) {
  std::string header;
  std::size_t last = 0;
  for (std::size_t at = 0; at + 4 <= bytes.size();) {
    std::int32_t n = 0;
    std::memcpy(&n, bytes.data() + at, 4);
    if (n < 0 || at + 8 + static_cast<std::size_t>(n) > bytes.size()) break;
    if (n == 4) header = bytes.substr(at + 4, 4);
    else if (header == "X001") last = at + 4 + static_cast<std::size_t>(n) - 4;
    at += 8 + static_cast<std::size_t>(n);
  }
  return last;
}

// The header names of a header-array file, in order.
std::vector<std::string> headers_of(const std::string& bytes) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at + 4 <= bytes.size();) {
    std::int32_t n = 0;
    std::memcpy(&n, bytes.data() + at, 4);
    if (n < 0 || at + 8 + static_cast<std::size_t>(n) > bytes.size()) break;
    if (n == 4) out.push_back(bytes.substr(at + 4, 4));
    at += 8 + static_cast<std::size_t>(n);
  }
  return out;
}

TEST_F(FendroNotFinite, ANaNOrAnInfinityOnADataFileEndsTheRunNamingTheHeaderAndFile) {
  const std::string good = text_of(fs::path(kDataDir) / "fendro_pre.har");
  const std::size_t at = last_value_of_x001(good);
  ASSERT_GT(at, 0u);
  float was = 0.0f;
  std::memcpy(&was, good.data() + at, 4);
  ASSERT_TRUE(std::isfinite(was));
  const struct {
    std::uint32_t bits;
    const char* word;
  } cases[] = {{0x7fc00000u, "NaN"}, {0x7f800000u, "Infinity"}, {0xff800000u, "-Infinity"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    for (const char* f : {"fendro.cmf", "fendro_post.har"}) fs::copy_file(fs::path(kDataDir) / f, f);
    std::string bad = good;
    std::memcpy(bad.data() + at, &c.bits, 4);
    write_text("fendro_pre.har", bad);

    const Outcome o = run({"-cmf", "fendro.cmf"});
    EXPECT_EQ(o.rc, 1);
    EXPECT_EQ(o.out.find("internal program error"), std::string::npos) << o.out;
    const std::vector<std::string> want = {
        " Reading 'X001'",
        " (Read real array, size 3x3, header \"X001\".)",
        "  ",
        std::string("  %% The value ") + c.word + " on header \"X001\" is not a finite number.",
        "     It is on file 'fendro_pre.har'.",
        "  ",
        "   (ERROR RETURN FROM ROUTINE: KGGR7C)",
        "   (E-Value on file not a finite number)",
        "   (ERROR RETURN FROM ROUTINE: KGSCRS)",
    };
    const std::vector<std::string> got = lines_of(o.out);
    const auto first = std::find(got.begin(), got.end(), want.front());
    ASSERT_NE(first, got.end()) << o.out;
    ASSERT_GE(static_cast<std::size_t>(got.end() - first), want.size()) << o.out;
    EXPECT_EQ(std::vector<std::string>(first, first + static_cast<std::ptrdiff_t>(want.size())), want) << o.out;
    // The input is unchanged, and the output file holds no result.
    EXPECT_EQ(text_of("fendro_pre.har"), bad);
    for (const std::string& h : headers_of(text_of("fendro_out.har")))
      EXPECT_EQ(h.substr(0, 2), "XX") << "result header " << h << " left in fendro_out.har";
  }
}

}  // namespace

#endif
