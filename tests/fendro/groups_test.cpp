// The six groups and the Auxiliary Statement file in step: the records of the body, in order,
// against the group structure of the model written out here again, and against the calls the
// generated group routines make, in order.
#include <fstream>
#include <sstream>

#include "fendro_fixture.h"

namespace fendro_test {
namespace {

// One step of a group: "st" set statements, "ss" a subset statement with its map number, "lib"
// library statements (reads, writes, displays), "fm" formulas, "cv" the range check.
struct Step {
  const char* kind;
  std::int32_t count;  // statements of the step; the subset's number for "ss"
};

// The groups as the model lays them out.
const std::vector<std::vector<Step>> kGroups = {
    {{"st", 3}, {"ss", 1}, {"st", 1}, {"ss", 2}, {"st", 4}, {"ss", 3}, {"ss", 4}, {"st", 1}, {"ss", 5},
     {"ss", 6}, {"st", 1}, {"ss", 7}, {"ss", 8}, {"ss", 9}, {"ss", 10}, {"st", 2}, {"ss", 11}, {"st", 9},
     {"lib", 4}, {"fm", 2}, {"lib", 8}, {"fm", 4}},
    {{"fm", 4}, {"lib", 2}, {"fm", 1}, {"lib", 5}, {"fm", 1}, {"lib", 2}, {"fm", 1}, {"lib", 2}, {"fm", 1},
     {"lib", 2}, {"fm", 7}, {"lib", 12}, {"fm", 1}, {"lib", 2}, {"fm", 1}, {"lib", 1}, {"fm", 4}, {"lib", 1}},
    {{"fm", 1}, {"lib", 1}, {"fm", 1}, {"lib", 3}, {"fm", 6}, {"fm", 5}, {"lib", 7}, {"fm", 6}, {"lib", 3},
     {"fm", 2}, {"lib", 5}, {"fm", 7}, {"lib", 3}},
    {{"lib", 6}, {"fm", 7}, {"lib", 9}, {"fm", 7}, {"lib", 3}, {"fm", 2}, {"lib", 3}, {"fm", 1}, {"lib", 1},
     {"fm", 1}, {"lib", 2}, {"fm", 1}, {"lib", 1}, {"fm", 1}, {"lib", 1}, {"fm", 4}},
    {{"fm", 4}, {"lib", 4}, {"fm", 2}, {"lib", 1}, {"fm", 4}, {"lib", 2}, {"fm", 1}, {"lib", 7}, {"fm", 4},
     {"lib", 3}, {"st", 2}, {"ss", 12}, {"ss", 13}, {"lib", 9}, {"fm", 5}},
    {{"fm", 1}, {"lib", 3}, {"fm", 2}, {"lib", 2}, {"fm", 3}, {"lib", 1}, {"cv", 1}},
};

// The expected sequence of (kind, statement number or subset number); library statements and
// set statements without their numbers, formulas with theirs.
std::vector<std::string> expected() {
  std::vector<std::string> out;
  std::size_t fm = 0;
  for (std::size_t g = 0; g < kGroups.size(); ++g) {
    out.push_back("group " + std::to_string(g + 1));
    for (const Step& s : kGroups[g]) {
      const std::string k = s.kind;
      if (k == "ss") {
        out.push_back("ss " + std::to_string(s.count));
      } else if (k == "cv") {
        out.push_back("cv");
      } else {
        for (std::int32_t n = 0; n < s.count; ++n)
          out.push_back(k == "fm" ? "fm " + std::to_string(kFormulas[fm++][0]) : k);
      }
    }
  }
  return out;
}

std::string text_of(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(FendroGroups, StatementFileRecordsFollowTheGroupsOfTheModel) {
  // The body's kinds in order, from the listing modelgen writes beside the files.
  std::istringstream in(text_of(std::string(FENDRO_AUX_DIR) + "/fendro.lst"));
  std::vector<std::string> got;
  std::string line;
  std::getline(in, line);
  ASSERT_EQ(line, "BCBC");
  std::int32_t counts[4] = {};
  while (std::getline(in, line) && line != "BEQS") {
    std::istringstream w(line);
    std::string kind;
    std::int32_t no = 0;
    w >> kind >> no;
    if (kind == "rd" || kind == "wr" || kind == "ds") {
      got.push_back("lib");
      ++counts[kind == "rd" ? 0 : kind == "wr" ? 1 : 2];
    } else if (kind == "fm") {
      got.push_back("fm " + std::to_string(no));
    } else {
      got.push_back(kind);
    }
    if (kind == "st") ++counts[3];
  }
  std::vector<std::string> want;
  for (const std::string& s : expected())
    if (s.rfind("group", 0) != 0) want.push_back(s.rfind("ss", 0) == 0 ? "ss" : s);
  EXPECT_EQ(got, want);
  EXPECT_EQ(counts[0] + counts[1] + counts[2], 121);
  EXPECT_EQ(counts[0], 98);  // a READ of every coefficient no formula computes
  EXPECT_EQ(counts[3], 23);
}

TEST(FendroGroups, GeneratedCallsFollowTheGroupsOfTheModel) {
  const std::string code = text_of(std::string(FENDRO_AUX_DIR) + "/generated/fendro_groups.cpp");
  ASSERT_FALSE(code.empty());
  // Every call of a group routine that takes a record, in the order written.
  std::vector<std::string> got;
  std::istringstream in(code);
  std::string line;
  bool in_group = false;
  auto number_after = [](const std::string& l, const std::string& lead) {
    return std::stoi(l.substr(l.find(lead) + lead.size()));
  };
  while (std::getline(in, line)) {
    const std::size_t text = line.find_first_not_of(' ');
    const std::string call = text == std::string::npos ? "" : line.substr(text);
    if (line.rfind("namespace fendro_model", 0) == 0) in_group = false;
    if (line.rfind("void m0000", 0) == 0) {
      in_group = true;
      got.push_back("group " + line.substr(10, 1));
    } else if (!in_group || text == 0) {
      continue;
    } else if (call.rfind("fendro_model::formula_step(", 0) == 0) {
      const std::int32_t k = number_after(call, "formula_step(");
      got.push_back("fm " + std::to_string(kFormulas[static_cast<std::size_t>(k - 1)][0]));
    } else if (call.rfind("kgst(", 0) == 0) {
      got.push_back("st");
    } else if (call.rfind("kgniss(", 0) == 0) {
      got.push_back("ss " + std::to_string(number_after(call, "axsun, ")));
    } else if (call.rfind("kgscrs(", 0) == 0) {
      got.push_back("lib");
    } else if (call.rfind("kgpcuv(", 0) == 0) {
      got.push_back("cv");
    }
  }
  EXPECT_EQ(got, expected());
}

}  // namespace
}  // namespace fendro_test
