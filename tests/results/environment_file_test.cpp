// The Environment file and the LU file's head saved and read back, the refusals of the save,
// and the pivoting parameter's clamp.
#include "results_test_support.h"

#include <cmath>
#include <limits>

#include "results/environment_file.h"
#include "messages/run.h"
#include "platform/records.h"
#include "platform/system.h"
#include "results/write_types.h"
#include "utilities/closing.h"

namespace {

// Holds the tables of a small two-variable model and a wrapper round pnesv, the routine under test
// for saving. Tests that act as a command file call ovscmf(1, e) first; the terminal test feeds
// console lines instead. What is saved is then checked twice, header by header with LayoutReader
// and through rden4. The last two tests use pnusp and need none of the model tables.
class EnvironmentFile : public ResultsTest {
 protected:
  // One variable of 4 components with components 2 and 4 exogenous, one of 2 all endogenous.
  const std::vector<std::string> names = {"p", "q"};
  // For each variable exc plus enc equals ncp: 2 + 2 = 4 for p, 0 + 2 = 2 for q. Only p's
  // components are listed, because q is endogenous throughout, so enl has two numbers although enc
  // adds up to four.
  const std::vector<std::int32_t> ncp = {4, 2}, exc = {2, 0}, enc = {2, 2}, exl = {2, 4}, enl = {1, 3};
  void save(bool luinuse, const SaveStatements& cmd, std::string_view oldname, bool modify,
            std::int32_t& u, bool& open, std::string& e) {
    // The literal 2 before exl and before enl is the length of that list, so a longer list needs a
    // new number here too.
    pnesv(luinuse, true, u, false, "TESTPROG", "toy", 7, "toy id", 2, names, ncp, exc, enc, 10, 2, exl, 2, enl, open,
          oldname, modify, cmd, e);
  }
  // Matches part of a line, so tests need not give leading blanks or the rest of a message.
  static bool has(const std::vector<std::string>& lines, const std::string& t) {
    for (const auto& l : lines)
      if (l.find(t) != std::string::npos) return true;
    return false;
  }
};

TEST_F(EnvironmentFile, BothSavedAtTheTerminalTheLuFileLeftOpen) {
  // One console line answers each prompt in turn: the choice, then a name for each of the two
  // files. The names carry no suffix, yet saved.en4 and saved.lu4 are expected.
  platform::console_set_input("b\nsaved\nsaved\n");
  std::int32_t u = 0;
  bool open = false;
  std::string e;
  start();
  save(false, {}, "", false, u, open, e);
  const auto out = stop();
  ASSERT_EQ(e, "");
  EXPECT_TRUE(open);
  EXPECT_TRUE(has(out, "Saved Environment file"));
  EXPECT_TRUE(has(out, "NAME OF LU FILE TO BE SAVED"));
  // pnesv hands back the LU unit still open, so it is closed here before LayoutReader opens the
  // file by name.
  clfile(u, "keep", e);
  ASSERT_TRUE(std::filesystem::exists("saved.en4"));
  ASSERT_TRUE(std::filesystem::exists("saved.lu4"));
  // Both files must begin with the same twelve headers; of those checked, only the long name of
  // XXVN differs.
  for (const char* f : {"saved.en4", "saved.lu4"}) {
    SCOPED_TRACE(f);
    LayoutReader r(f);
    EXPECT_EQ(r.headers(), (std::vector<std::string>{"XXCR", "XXCD", "XXCP", "XXWT", "XXVN", "MODL", "VARS", "VNCP",
                                                     "OREX", "OREL", "ORND", "ORNL"}));
    EXPECT_EQ(r.find("XXVN")->longname,
              pad(std::string(f) == "saved.en4" ? "Environment file Version number" : "LU file Version number", 70));
    EXPECT_EQ(r.find("OREX")->ints, (std::vector<std::int32_t>{2, 0}));
    EXPECT_EQ(r.find("OREL")->ints, (std::vector<std::int32_t>{2, 4}));
    EXPECT_EQ(r.find("ORND")->ints, (std::vector<std::int32_t>{2, 2}));
    EXPECT_EQ(r.find("ORNL")->ints, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(r.find("OREX")->longname, pad("Exogenous components", 70));
  }
  // Read back as the closure set-up reads an old file.
  std::int32_t v = open_binary("saved.en4", false);
  std::string model(8, ' '), modid(60, ' ');
  std::int32_t vers = 0, n = 0, maxn = 0, tex = 0, tnd = 0;
  // The limits 3 and 10 given to rden4 are the sizes of these vectors and must change with them.
  std::vector<std::string> rn(3);
  std::vector<std::int32_t> rc(3), rex(3), rend(3), rexl(10), rendl(10);
  rden4(v, model, vers, modid, 3, "MMNCVC", n, rn, rc, maxn, rex, rend, 10, "MMLIST", tex, rexl, tnd, rendl, false, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(trim(model), "toy");
  EXPECT_EQ(vers, 7);
  EXPECT_EQ(n, 2);
  // The larger of the component counts 4 and 2.
  EXPECT_EQ(maxn, 4);
  EXPECT_EQ(tex, 2);
  EXPECT_EQ(rexl[1], 4);
  EXPECT_EQ(tnd, 2);
  EXPECT_EQ(rendl[0], 1);
}

TEST_F(EnvironmentFile, CommandFileRefusals) {
  std::string e;
  ovscmf(1, e);
  struct C {
    const char* what;
    bool luinuse;
    SaveStatements cmd;
    const char* old;
    bool modify;
    const char* expect;
  };
  // The first row differs from the old name in quotes, case and suffix and must still count as the
  // same name. The second has no old file, so only the LU request can be refused.
  const std::vector<C> cases = {
      {"same name other case and suffix", false, {true, "\"OLD.EN4\"", false, ""}, "old", true,
       "E-Modify/Save Environment file must not have same name"},
      {"LU file while using one", true, {true, "new", true, "lu"}, "", false, "E-Cannot save LU file if using one"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::int32_t u = 0;
    // Starts as true so that the false expected below must have been set by the refused save.
    bool open = true;
    e.clear();
    save(c.luinuse, c.cmd, c.old, c.modify, u, open, e);
    EXPECT_EQ(e, c.expect);
    EXPECT_FALSE(open);
  }
  // The refused LU request must also stop the Environment file that the same statements ask for.
  EXPECT_FALSE(std::filesystem::exists("new.en4"));
}

TEST_F(EnvironmentFile, CommandFileLuNameTakesTheCommandFileStem) {
  std::string e;
  ovscmf(1, e);
  // With this name <cmf> becomes sim1, so "<cmf>-x.lu4" gives sim1-x.lu4.
  ovbas1::cmdfil = pad("sim1.CMF", 512);
  std::int32_t u = 0;
  bool open = false;
  save(false, {false, "", true, "<cmf>-x.lu4"}, "", false, u, open, e);
  ASSERT_EQ(e, "");
  EXPECT_TRUE(open);
  clfile(u, "keep", e);
  EXPECT_TRUE(std::filesystem::exists("sim1-x.lu4"));
}

TEST_F(EnvironmentFile, PivotingParameterTable) {
  std::string e;
  ovscmf(1, e);
  // A NaN compares false with both bounds, so it can't be clamped to either one; the table expects
  // an error for it.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct C {
    HarwellStatement cmd;
    float u;
    const char* status;
  };
  // The value u is what pnusp should return. In the NaN row it is just the starting -1, which is
  // not compared after a failure.
  const std::vector<C> cases = {
      {{true, 0.001f}, 0.01f, "W-U must be between 0.01 and one"},
      {{true, 5.0f}, 1.0f, "W-U must be between 0.01 and one"},
      {{true, 0.5f}, 0.5f, ""},
      {{false, 0.0f}, 0.1f, ""},
      {{true, nan}, -1.0f, "E-U must be between 0.01 and one"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmd.value);
    float u = -1.0f;
    e.clear();
    start();
    pnusp(false, 0, u, c.cmd, e);
    const auto out = stop();
    EXPECT_EQ(e, c.status);
    if (!failed(e)) {
      EXPECT_EQ(u, c.u);
    }
    // For an empty status, index 0 is the terminating null character, so the comparison is valid
    // and no warning is expected.
    EXPECT_EQ(has(out, "WARNING:  value of U must be between 0.01 and one."), c.status[0] == 'W');
  }
}

TEST_F(EnvironmentFile, UFromAnOldLuFilePrintedAsReadThenClamped) {
  for (std::string wt : {"ha", "4b"}) {
    SCOPED_TRACE(wt);
    std::string e;
    const std::string name = "old" + wt + ".lu4";
    std::int32_t u = open_binary(name, true, wt == "ha");
    ovflwt("wr", u, wt, e);
    if (wt == "ha") {
      const float two[1] = {2.0f};
      putrv(u, "UVAL", two, 1, 1, 1, 1, pad("Value of Harwell U parameter", 70), e);
    } else {
      // The 4b form is built by hand: one record with the header name alone, then one with four
      // blanks ahead of the value.
      platform::RecordWriter h, r;
      h.put_text("UVAL");
      r.put_text("    ");
      r.put_f32(2.0f);
      std::string iomsg;
      platform::unit_write_record(u, h.bytes(), iomsg);
      platform::unit_write_record(u, r.bytes(), iomsg);
    }
    ASSERT_EQ(e, "");
    // Reopening puts the unit back at the start, so pnusp has to find UVAL itself.
    reopen(u, name, wt == "ha");
    float uval = 0.0f;
    start();
    // The statement is left empty, so the value can come only from the file: 2 is printed as read,
    // then brought down to 1.
    pnusp(true, u, uval, {}, e);
    const auto out = stop();
    EXPECT_EQ(e, "W-U must be between 0.01 and one");
    EXPECT_EQ(uval, 1.0f);
    ASSERT_GE(out.size(), 4u);
    EXPECT_TRUE(has(out, "Value of U from old LU file is 2"));
    EXPECT_TRUE(has(out, "Value of Harwell parameter U to be used is  1"));
    close_unit(u);
  }
}

}  // namespace
