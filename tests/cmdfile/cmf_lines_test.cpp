/*
 * Checks how a Command file's lines are brought into memory and how names are derived from the
 * Command file's own name. The file tests write a small file, set any parameters in kgbas1 and
 * call kgrwcmf, then compare the stored lines, the new file name, the error and the terminal
 * output. Parameters and the new file name must be set before that call, since it reads them from
 * shared state. The last tests call kgcmrt2 and kgecmf directly; kgecmf takes the current Command
 * file from ovbas1::cmdfil.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cmdfile/cmf_lines.h"
#include "cmdfile/statement_values.h"
#include "cmdfile_fixture.h"

namespace {

// Marks parameter k as given and stores its value padded to 512 characters, with the true length
// kept apart. The flag is what tells an empty value, which makes the placeholder vanish, from a
// parameter that was not given.
void set_param(int k, const std::string& v) {
  kgbas1::cmfparamset[static_cast<std::size_t>(k)] = 1;
  kgbas1::cmfparam[static_cast<std::size_t>(k)] = pad(v, 512);
  kgbas1::lencmfparam[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(v.size());
}

// k counts from 1, and the trailing blanks of the stored line are dropped.
std::string line(int k) { return trim(ovcm::cmflines[static_cast<std::size_t>(k - 1)]); }

// Compares whole lines, so leading blanks have to be given exactly.
bool has(const Lines& out, const std::string& l) {
  return std::find(out.begin(), out.end(), l) != out.end();
}

}  // namespace

TEST_F(CmdfileTest, ParametersAreTranslatedRightToLeft) {
  set_param(1, "base");
  set_param(2, "<p2>x");  // a value holding its own placeholder is put in once
  set_param(3, "");
  std::ofstream("t.cmf") << "file in = <p1>.har ;\n"
                            "file a = <p1><p2>.har ;\n"
                            "file b = <p3>.har ; ! <p4> <p1>\n"
                            "file c = <p1>.har ; ! <px>\n"
                            "exogenous a ;\n";
  std::string e, newname;
  start();
  kgrwcmf("t.cmf", newname, e);
  const Lines out = stop();
  ASSERT_EQ(e, "");
  EXPECT_EQ(ovcm::numcmflines, 5);
  EXPECT_EQ(line(1), "file in = base.har ;");
  // <p2> is replaced first and the search then moves left to <p1>. The "<p2>" inside the inserted
  // value is already behind it and stays, so the replacement cannot run on without end.
  EXPECT_EQ(line(2), "file a = base<p2>x.har ;");
  // A placeholder in a comment is translated too.
  EXPECT_EQ(line(3), "file b = .har ; !  base");
  // The literal <px> in the comment leaves the whole line as it was, even the <p1> ahead of it,
  // and no translation is reported for it.
  EXPECT_EQ(line(4), "file c = <p1>.har ; ! <px>");
  EXPECT_EQ(line(5), "exogenous a ;");
  EXPECT_EQ(trim(newname), "");
  EXPECT_EQ(out, (Lines{R"( KGRWCMF. Translated line="file in = base.har ;")",
                        R"( KGRWCMF. Translated line="file a = base<p2>x.har ;")",
                        R"( KGRWCMF. Translated line="file b = .har ; !  base")",
                        "  ", "  [Have translated parameters <px> occurring in the original Command file",
                        R"( "t.cmf".])", "  "}));
  // No new file name was set, so the translation stays in memory.
  EXPECT_EQ(kgbas1::newcmffilewritten, 0);
}

TEST_F(CmdfileTest, PlaceholdersOnlyInCommentsAreNoted) {
  std::ofstream("t.cmf") << "exogenous a ; ! <p5>\n";
  std::string e, newname;
  start();
  kgrwcmf("t.cmf", newname, e);
  const Lines out = stop();
  ASSERT_EQ(e, "");
  // Parameter 5 was not given. In a comment its placeholder is simply removed and raises no error.
  EXPECT_EQ(line(1), "exogenous a ; !");
  EXPECT_TRUE(has(out, "  [No such parameters were found in non-comment parts of the file.]"));
}

TEST_F(CmdfileTest, NewCommandFileIsWritten) {
  set_param(0, "run");
  kgbas1::newcmfsetcommandline = 1;
  kgbas1::newcmfnamecommandline = pad("run2", 512);
  std::ofstream("t.cmf") << "solution file = <p0>   \nexogenous a ;\n";
  std::string e, newname;
  start();
  kgrwcmf("t.cmf", newname, e);
  const Lines out = stop();
  ASSERT_EQ(e, "");
  EXPECT_EQ(trim(newname), "run2.cmf");
  EXPECT_EQ(kgbas1::newcmffilewritten, 1);
  // "run2" was given without a suffix and became run2.cmf. The blanks after <p0> in the original
  // are not carried into the new file.
  EXPECT_EQ(read_bytes("run2.cmf"), "solution file = run\nexogenous a ;\n");
  EXPECT_EQ(Lines(out.end() - 2, out.end()),
            (Lines{" New Command file (contains translated parameters passed in) is:    run2.cmf",
                   "  [Will now proceed as if this were the original CMF file.]"}));
}

TEST_F(CmdfileTest, NewCommandFileWithoutParameters) {
  // A name with ".cmf" in any case is taken as it is; no parameters found is noted.
  std::string e, newname;
  kgbas1::newcmfsetcommandline = 1;
  kgbas1::newcmfnamecommandline = pad("RUN3.CMF", 512);
  std::ofstream("u.cmf") << "exogenous a ;\n";
  start();
  kgrwcmf("u.cmf", newname, e);
  const Lines out2 = stop();
  ASSERT_EQ(e, "");
  EXPECT_EQ(trim(newname), "RUN3.CMF");
  EXPECT_EQ(read_bytes("RUN3.CMF"), "exogenous a ;\n");
  EXPECT_EQ(Lines(out2.end() - 3, out2.end()),
            (Lines{"  [Will now proceed as if this were the original CMF file.]",
                   "  %%INFORMATION. Did not find any parameters <px> in",
                   R"(      the original Command file "u.cmf".)"}));
}

TEST_F(CmdfileTest, OverlongLinesAreRefused) {
  struct C {
    std::string text;
    std::string error;
  };
  const std::string t501 = "exogenous " + std::string(487, 'a') + " b ;";  // 501 characters
  set_param(1, std::string(30, 'v'));
  // 487 characters as typed, within the limit of 500. Replacing the 4 of <p1> by 30 makes 513, so
  // only the check after substitution can catch it.
  const std::string t480 = "exogenous " + std::string(470, 'a') + " <p1> ;";
  // 516 characters, 504 without the doubled "!": cut at 512 it would pass with its end lost.
  std::string pairs;
  for (int k = 0; k < 12; ++k) pairs += "!!";
  const std::string past512 = "exogenous " + pairs + std::string(478, 'a') + " b ;";
  // In the last case the 600 characters belong to a comment, which does not count towards the
  // limit, so the line is accepted.
  const C cases[] = {{t501, "E-Line too long"},
                     {t480, "E-New Line too long after command-line parameter substitution"},
                     {past512, "E-Line too long"},
                     {"exogenous a ; ! " + std::string(600, 'c'), ""}};
  for (const C& c : cases) {
    std::ofstream("t.cmf") << c.text << "\n";
    std::string e, newname;
    start();
    kgrwcmf("t.cmf", newname, e);
    const Lines out = stop();
    EXPECT_EQ(e, c.error) << c.text.size();
    if (c.error.empty()) continue;
    ASSERT_GE(out.size(), 6u);
    EXPECT_EQ(Lines(out.begin(), out.begin() + 5),
              (Lines{"  ", "  %% This line of the new Command file is too long.",
                     "   At most 500 characters are allowed in each line.",
                     "  The line in question begins with:", "  "}));
    // The line is shown without its comment, "!!" standing for "!".
    const std::string shown = c.text[10] == '!' ? " exogenous !!!!!!!!!!!!aaa" : " exogenous aaa";
    // Only the beginning is compared. The character at index 10, just after "exogenous ", tells
    // the case with the doubled "!" from the others.
    EXPECT_EQ(out[5].substr(0, shown.size()), shown);
    EXPECT_EQ(out.back(), "   (" + c.error + ")");
  }
}

TEST_F(CmdfileTest, RootNames) {
  struct C {
    const char* name;
    std::int32_t iscmf;
    const char* root;
  };
  // The suffix is recognised in any case and a folder stays part of the root. ".cmf" alone would
  // leave an empty root and is not accepted; a trailing blank is ignored.
  const C cases[] = {{"sim1.CMF", 1, "sim1"}, {"dir/sim1.cmf", 1, "dir/sim1"}, {".cmf", 0, ""},
                     {"sim1.txt", 0, ""}, {"a.cmf ", 1, "a"}};
  for (const C& c : cases) {
    std::string e, root(512, ' ');
    std::int32_t iscmf = -1, len = -1;
    kgcmrt2(c.name, iscmf, root, len, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(iscmf, c.iscmf) << c.name;
    EXPECT_EQ(trim(root), c.root) << c.name;
    EXPECT_EQ(len, static_cast<std::int32_t>(std::string(c.root).size()));
  }
  // The size of the string passed in is the room for the root, and two characters cannot hold
  // "sim1".
  std::string e, shortroot(2, ' ');
  std::int32_t iscmf = 0, len = 0;
  kgcmrt2("sim1.cmf", iscmf, shortroot, len, e);
  EXPECT_EQ(e, "E-CMROOT not long enough");
}

TEST_F(CmdfileTest, CmfPlaceholderInNames) {
  ovbas1::cmdfil = pad("sim1.cmf", 512);
  std::string e;
  // The placeholder is accepted in either case, and quotes around the name are removed.
  for (const char* t : {"<CMF>.sl4", "<cmf>.sl4", "\"<cmf>.sl4\""}) {
    std::string name = pad(t, 512);
    kgecmf(name, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(trim(name), "sim1.sl4");
  }
  std::string plain = pad("\"my file.har\"", 512);
  kgecmf(plain, e);
  EXPECT_EQ(trim(plain), "my file.har");
  // Only the exact "<cmf>" is replaced; similar text in angle brackets stays as it is.
  std::string other = pad("<cm>x<cmfx>", 512);
  kgecmf(other, e);
  EXPECT_EQ(trim(other), "<cm>x<cmfx>");

  // Without a ".cmf" ending there is no root to put in, so the same placeholder that worked above
  // is now refused.
  ovbas1::cmdfil = pad("sim1.txt", 512);
  std::string refused = pad("<cmf>.sl4", 512);
  start();
  kgecmf(refused, e);
  const Lines out = stop();
  EXPECT_EQ(e, "E-<cmf> replacement not allowed here");
  EXPECT_TRUE(has(out, R"(  %% You are not allowed to use "<cmf>" as a replacement string in your)"));
  EXPECT_TRUE(has(out, R"(   Command file since its name does not end with ".cmf")"));
}
