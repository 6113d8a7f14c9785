// The files a run reads, kept from being replaced: found under the name kept, another spelling
// of it or a link to it; released by the logical name they were kept under, in any case.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "opening_test_support.h"
#include "utilities/run_inputs.h"

namespace {

class RunInputs : public TempDirTest {};

TEST_F(RunInputs, KeptNamesAndTheirRelease) {
  write_text("base.har", "data");
  write_text("other.har", "data");
  std::filesystem::create_symlink("base.har", "link.har");
  ovinputs::clear();
  ovinputs::keep("base.har", "a data file", "Base");
  ovinputs::keep("run.cmf", "the Command file");
  ovinputs::keep("   ", "nothing");
  struct Case {
    std::string name, role;
  };
  const Case kept[] = {{"base.har", "a data file"}, {"./base.har", "a data file"}, {"link.har", "a data file"},
                       {"run.cmf", "the Command file"},  // kept before it exists
                       {"other.har", ""}, {" ", ""}};
  for (const Case& c : kept) EXPECT_EQ(ovinputs::role_of(c.name), c.role) << c.name;
  ovinputs::release("BASE");
  EXPECT_EQ(ovinputs::role_of("base.har"), "");
  EXPECT_EQ(ovinputs::role_of("run.cmf"), "the Command file");
  ovinputs::release("");  // no tag releases nothing
  EXPECT_EQ(ovinputs::role_of("run.cmf"), "the Command file");
}

}  // namespace
