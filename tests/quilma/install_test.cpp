// cmake --install of the older release's tree: quilma with its Auxiliary files in bin. The
// installed program, run from a folder of its own, reads the Auxiliary files beside it and
// writes the committed results. The 32-bit quilma is the program, so only its lane installs it.
#if ORVANTA_OLDER_RELEASE

#include <stdlib.h>

#include <set>

#include "quilma_run.h"

namespace quilma_test {
namespace {

TEST_F(QuilmaRun, InstalledIntoBinAndRunFromAnotherFolder) {
  // A short prefix, so that the terminal names the installed files on one line.
  std::string tmpl = (fs::temp_directory_path() / "quilmaXXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  const fs::path prefix = tmpl;
  int status = -1;
  std::string message;
  ASSERT_EQ(platform::spawn_program({ORVANTA_CMAKE, "--install", ORVANTA_BINARY_DIR, "--prefix", prefix.string()},
                                    true, status, message),
            0)
      << message;
  ASSERT_EQ(status, 0);
  std::set<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(prefix))
    if (!e.is_directory()) found.insert(fs::relative(e.path(), prefix).string());
  EXPECT_EQ(found, (std::set<std::string>{"bin/quilma", "bin/quilma.axs", "bin/quilma.axt"}));
  for (const char* f : {"quilma.axs", "quilma.axt"})
    EXPECT_EQ(text_of(prefix / "bin" / f), text_of(fs::path(QUILMA_AUX_DIR) / f)) << f;

  fs::create_directories("work");
  fs::current_path("work");
  for (const char* f : {"quilma.cmf", "quilma_data.har"}) fs::copy_file(fs::path(QUILMA_DATA_DIR) / f, f);
  const std::string installed = (prefix / "bin" / "quilma").string();
  const Outcome o = run_program(installed, {"-cmf", "quilma.cmf"});
  ASSERT_EQ(o.rc, 0) << o.out;
  EXPECT_NE(o.out.find("existing file '" + installed + ".axs'"), std::string::npos) << o.out.substr(0, 3000);
  EXPECT_NE(o.out.find("existing file '" + installed + ".axt'"), std::string::npos);
  EXPECT_EQ(results("quilma_out.har"), results(fs::path(QUILMA_EXPECTED_DIR) / "quilma_out.har"));
  fs::remove_all(prefix);
}

}  // namespace
}  // namespace quilma_test

#endif
