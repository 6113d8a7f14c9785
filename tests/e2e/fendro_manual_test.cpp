// The manual index as fendro finds it when run from the build tree: the copy the build writes,
// found from the program's own path, unless OVDIR names a directory that holds an index of its
// own. A refused extra statement ends with a reference into the manual.
#if defined(ORVANTA_FENDRO)  // built only together with the program

#include <cstdlib>

#include "fendro_support.h"

namespace {

using namespace fendro_e2e;

TEST_F(FendroRun, TheManualIndexOfTheBuildTreeUnlessOvdirHasOne) {
  for (const char* f : {"fendro_pre.har", "fendro_post.har"}) fs::copy_file(fs::path(kDataDir) / f, f);
  write_text("x.cmf", text_of(fs::path(kDataDir) / "fendro.cmf") + "xset (intertemporal) T size 10 ;\n");
  // OVDIR's index, of a later date than the build's: named in the notes after the reference.
  fs::create_directories("pkg");
  write_text("pkg/ovmanual.htm",
             "<html><pre>\n<!-- BeginHelpIDs -->\n   1  20200101  20  12  70\n"
             "ovd2.3.1            10.9        SET statements\n"
             "<!-- EndHelpIDs -->\n</pre></html>\n");
  fs::create_directories("empty");
  const std::string reference = R"(   [See Section 10.1 of the ORVANTA Manual, "SET".][TopicID:ovd2.3.1])";
  const struct {
    const char* ovdir;  // nullptr: unset
    std::string after;  // what follows the reference
  } cases[] = {
      {nullptr, "\n  \n"},
      {"empty", "\n  \n"},
      {"pkg", "\n   The reference given above is for the version of OVMANUAL.HTM dated\n"
              "   31 January 2016. The local file\n"},
  };
  for (const auto& c : cases) {
    if (c.ovdir == nullptr) {
      ::unsetenv("OVDIR");
    } else {
      ::setenv("OVDIR", (dir_ / c.ovdir).c_str(), 1);
    }
    const Outcome o = run({"-cmf", "x.cmf"});
    const char* what = c.ovdir == nullptr ? "OVDIR unset" : c.ovdir;
    EXPECT_EQ(o.rc, 1) << what;
    EXPECT_NE(o.out.find(reference + c.after), std::string::npos) << what << "\n" << o.out;
    if (c.ovdir != nullptr && std::string(c.ovdir) == "pkg") {
      EXPECT_NE(o.out.find("   is dated 01 January 2020 and may be significantly different at the\n"), std::string::npos);
    }
    EXPECT_EQ(o.out.find("A local copy of OVMANUAL.HTM was not found"), std::string::npos) << what;
  }
}

}  // namespace

#endif
