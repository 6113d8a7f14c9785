// The labels of the three programs' sets, coefficients and variables as modelgen writes them into
// the Auxiliary table file, from which they reach the Solution and SLC files: each says what the
// object is, none is empty or a numbered stand-in such as "Coefficient 76".
#include <gtest/gtest.h>

#include <regex>

#include "headerarray/ha_test_support.h"
#include "headerarray/matrix_reading.h"
#include "platform/process.h"

using namespace hatest;

namespace {

const std::string kModelgen = std::string(ORVANTA_BINARY_DIR) + "/tools/modelgen";
const std::string kModels = std::string(ORVANTA_FIXTURES) + "/../../models";

// The labels under a header of the table file, blanks trimmed.
std::vector<std::string> labels(const std::string& axt, const char* header) {
  const std::int32_t u = open_unit(axt, false);
  std::vector<std::string> v(4000, std::string(80, ' '));
  std::int32_t n = 0, l = 0;
  std::string ln, e;
  getcvn(u, header, StrArrayOut{v, 80}, static_cast<std::int32_t>(v.size()), 1, n, l, ln, e);
  close_unit(u);
  EXPECT_EQ(e, "") << axt << " " << header;
  EXPECT_EQ(l, 80) << header;
  v.resize(static_cast<std::size_t>(std::max(n, 0)));
  for (auto& s : v) s = trim(s);
  return v;
}

}  // namespace

TEST(ModelLabels, NoSetCoefficientOrVariableIsUnlabelledOrNumbered) {
  const std::regex numbered(R"((Set|Coefficient|Variable) [0-9]+)");
  // fendro and quilma have no variables, so their table files have no variable labels.
  const std::vector<std::pair<std::string, std::vector<const char*>>> cases = {
      {"nolvar", {"STLB", "CSLB", "VCLB"}}, {"fendro", {"STLB", "CSLB"}}, {"quilma", {"STLB", "CSLB"}}};
  for (const auto& [program, headers] : cases) {
    TempDir dir;
    const std::string axs = dir.file(program + ".axs"), axt = dir.file(program + ".axt");
    int status = -1;
    std::string message;
    ASSERT_EQ(platform::spawn_program({kModelgen, kModels + "/" + program + "/" + program + ".model", "--axs", axs,
                                       "--axt", axt},
                                      true, status, message),
              0)
        << message;
    ASSERT_EQ(status, 0) << program;
    for (const char* header : headers) {
      const auto v = labels(axt, header);
      EXPECT_FALSE(v.empty()) << program << " " << header;
      for (std::size_t k = 0; k < v.size(); ++k) {
        EXPECT_FALSE(v[k].empty()) << program << " " << header << " entry " << k + 1;
        EXPECT_FALSE(std::regex_match(v[k], numbered)) << program << " " << header << " entry " << k + 1 << ": " << v[k];
      }
    }
  }
}
