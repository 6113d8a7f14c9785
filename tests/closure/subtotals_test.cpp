// Subtotal statements counted, definitions written to the SBT file with the approximate run
// first or last, and read back.
#include "closure/subtotals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "cmdfile/cmfile_memory.h"
#include "messages/terminal_capture.h"
#include "utilities/fixed_text.h"

namespace {

// Fills the statement store directly, without a Command file being read. The text goes end to end
// into cmch, while cmst and cmen hold the 1-based first and last position of each statement.
// Loading "ab" and "cd" gives cmch "ab cd ", cmst {1, 4} and cmen {2, 5}.
void load(const std::vector<std::string>& statements) {
  ovcm::cmch.clear();
  ovcm::cmst.clear();
  ovcm::cmen.clear();
  for (const auto& s : statements) {
    ovcm::cmst.push_back(static_cast<std::int32_t>(ovcm::cmch.size()) + 1);
    ovcm::cmch += s;
    ovcm::cmen.push_back(static_cast<std::int32_t>(ovcm::cmch.size()));
    // The blank lies outside both neighbouring ranges, because cmen was taken before it was added.
    // It still counts in the total length put into mmcmch.
    ovcm::cmch += ' ';
  }
  ovcm::ncm = ovcm::mmcm = static_cast<std::int32_t>(statements.size());
  ovcm::mmcmch = static_cast<std::int32_t>(ovcm::cmch.size());
}

// The error string e is shared by the calls of a test and carries over from one to the next, so a
// test that provokes an error inside a loop has to clear it.
class SubtotalTest : public MessageTest {
 protected:
  std::vector<std::int32_t> debg = std::vector<std::int32_t>(400, 0);
  std::string e;
  // Reserves a unit and connects run.sbt to it, replacing the file when fresh is true and
  // requiring an existing one otherwise. The unit comes back connected, so closing it is left to
  // the caller. The check on the open is an EXPECT because an ASSERT cannot be used in a function
  // that returns a value.
  std::int32_t open_sbt(bool fresh) {
    std::int32_t u = 0;
    ovunit("new", u, e);
    platform::OpenRequest rq;
    rq.name = "run.sbt";
    rq.status = fresh ? platform::FileStatus::replace : platform::FileStatus::old_file;
    rq.form = platform::FileForm::unformatted;
    std::string iomsg;
    EXPECT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
    return u;
  }
};

TEST_F(SubtotalTest, StatementsCounted) {
  // Two of the four statements count. The keyword must be exactly "subtotal": "subtotals" is
  // passed over, as is the shock.
  load({"subtotal x = first ;", "subtotals y = no ;", "shock x = 1 ;", "subtotal y = second ;"});
  // Starting from -1 shows that the routine sets n itself, even where the right count is 0.
  std::int32_t n = -1;
  kgcsbt(1, 1, n, debg, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(n, 2);
  // With either of the first two arguments 0 the count is 0, although the same four statements are
  // still loaded.
  kgcsbt(1, 0, n, debg, e);
  EXPECT_EQ(n, 0);
  kgcsbt(0, 1, n, debg, e);
  EXPECT_EQ(n, 0);
}

TEST_F(SubtotalTest, DefinitionsNumberedFirstOrLast) {
  // Variable a (3 components, 1 and 3 shocked), b (2 components, none shocked).
  std::vector<std::int32_t> ncp{3, 2}, shcomp{2, 0}, shlst{1, 3};
  // The statement sums over components 1 and 2 of a and all of b; only 1 stays.
  SubtotalParser parse = [](std::int32_t, std::vector<std::int32_t>& sbcomp, std::int32_t& tsubli,
                            std::vector<std::int32_t>& sblist, std::string& desc,
                            std::int32_t& nchosen, std::string&) {
    // Two components of a and both of b make the 4 in nchosen. Only the partly chosen a needs
    // entries in sblist, so tsubli is 2; a count equal to the variable's size stands for all of
    // it.
    sbcomp = {2, 2};
    sblist = {1, 2};
    tsubli = 2;
    desc = "Part of a";
    nchosen = 4;
  };
  // The same statement is run with the approximate definition first and then last, so only the
  // numbering may differ between the passes.
  for (char approx : {'f', 'l'}) {
    load({"subtotal a 1 2 b = Part of a ;"});
    // The file is already open here, and sbtopen = 1 tells pnuist so. The test further down that
    // passes 0 has pnuist make the file itself.
    std::int32_t u = open_sbt(true), nsub = 0, sbtopen = 1;
    start();
    pnuist("kg", 1, sbtopen, u, "run.sl4", nsub, 2, ncp, 10, shcomp, 2, shlst, approx, parse, e);
    stop();
    ASSERT_EQ(e, "");
    // One definition comes from the statement and one from the approximate run.
    EXPECT_EQ(nsub, 2);
    std::string iomsg;
    // The file must outlive this close, since the next open asks for an existing one. Reading
    // through a new connection also starts at the first definition.
    platform::unit_close(u, false, iomsg);
    ovunit("end", u, e);
    u = open_sbt(false);
    // With 'f' the approximate run takes number 1 and pushes the statement to 2; with 'l' the
    // statement keeps number 1.
    const std::int32_t statement_no = approx == 'f' ? 2 : 1;
    std::string desc;
    std::vector<std::int32_t> sbcomp(2), sblist(10);
    std::int32_t tsubli = 0;
    for (std::int32_t j = 1; j <= 2; ++j) {
      sbtrdd(u, j, desc, 2, sbcomp, tsubli, sblist, e);
      ASSERT_EQ(e, "") << approx << j;
      if (j == statement_no) {
        EXPECT_EQ(trim(desc), "Part of a");
        // What is stored is the statement's choice cut down to the shocked components. For a, {1,
        // 2} against the shocked {1, 3} leaves 1; b has nothing shocked, so its 2 becomes 0. The
        // list shrinks from two entries to one.
        EXPECT_EQ(sbcomp, (std::vector<std::int32_t>{1, 0}));
        EXPECT_EQ(tsubli, 1);
        EXPECT_EQ(sblist[0], 1);
      } else {
        EXPECT_EQ(trim(desc), "Cumulative solution from approximate run");
        // The approximate definition covers exactly what is shocked: 2 components of a, none of b,
        // and both list entries.
        EXPECT_EQ(sbcomp, shcomp);
        EXPECT_EQ(tsubli, 2);
      }
    }
    platform::unit_close(u, true, iomsg);
    ovunit("end", u, e);
  }
}

TEST_F(SubtotalTest, NothingChosenRefused) {
  load({"subtotal b = nothing ;"});
  std::vector<std::int32_t> ncp{3}, shcomp{3}, shlst{0};
  SubtotalParser parse = [](std::int32_t, std::vector<std::int32_t>& sbcomp, std::int32_t& tsubli,
                            std::vector<std::int32_t>&, std::string&, std::int32_t& nchosen,
                            std::string&) {
    sbcomp = {0};
    tsubli = 0;
    // The parser reports no error of its own, so the refusal has to come from pnuist finding
    // nchosen at 0.
    nchosen = 0;
  };
  std::int32_t u = open_sbt(true), nsub = 0, sbtopen = 1;
  start();
  pnuist("kg", 1, sbtopen, u, "run.sl4", nsub, 1, ncp, 10, shcomp, 0, shlst, ' ', parse, e);
  auto lines = stop();
  EXPECT_EQ(e, "E-Nothing summed over");
  std::string iomsg;
  platform::unit_close(u, true, iomsg);
}

// The SBT file is made, named after the Solution file, when there is a definition to write: a
// subtotal statement or the approximate run's solution. Without either no file is made.
TEST_F(SubtotalTest, FileMadeWhenThereIsADefinition) {
  std::vector<std::int32_t> ncp{3}, shcomp{3}, shlst{0};
  SubtotalParser parse = [](std::int32_t, std::vector<std::int32_t>& sbcomp, std::int32_t& tsubli,
                            std::vector<std::int32_t>&, std::string& desc, std::int32_t& nchosen,
                            std::string&) {
    // All 3 components are chosen and all 3 are shocked, so the definition needs no list and
    // tsubli stays 0.
    sbcomp = {3};
    tsubli = 0;
    desc = "All of a";
    nchosen = 3;
  };
  struct Case {
    std::vector<std::string> statements;
    char approx;
    std::int32_t definitions;  // 0: no file
    const char* first;         // the description of definition 1
  };
  // The cases are a statement alone, the approximate run alone, and neither. The last uses
  // "subtotals", which does not count as a subtotal statement.
  const Case cases[] = {
      {{"shock a = uniform 1 ;", "subtotal a = All of a ;"}, ' ', 1, "All of a"},
      {{"shock a = uniform 1 ;"}, 'l', 1, "Cumulative solution from approximate run"},
      {{"shock a = uniform 1 ;", "subtotals a = not one ;"}, ' ', 0, ""},
  };
  for (const Case& c : cases) {
    // A file left by the case before would satisfy the existence check below, and would spoil the
    // case that expects no file.
    std::filesystem::remove("case.sbt");
    load(c.statements);
    // The unit is reserved but not connected, and sbtopen = 0 says so. pnuist derives case.sbt
    // from the Solution file name, opens it on u and sets sbtopen to 1.
    std::int32_t u = 0, nsub = -1, sbtopen = 0;
    ovunit("new", u, e);
    start();
    pnuist("kg", 1, sbtopen, u, "case.sl4", nsub, 1, ncp, 10, shcomp, 0, shlst, c.approx, parse, e);
    stop();
    ASSERT_EQ(e, "") << c.statements.back();
    EXPECT_EQ(nsub, c.definitions) << c.statements.back();
    EXPECT_EQ(sbtopen, c.definitions > 0 ? 1 : 0) << c.statements.back();
    EXPECT_EQ(std::filesystem::exists("case.sbt"), c.definitions > 0) << c.statements.back();
    // Nothing was connected to the unit in this case, so it is given back without a close.
    if (c.definitions == 0) {
      ovunit("end", u, e);
      continue;
    }
    std::string iomsg, desc;
    // The unit is still open and stands after the record just written, so it must go back to the
    // start before definition 1 can be read.
    ASSERT_EQ(platform::unit_rewind(u, iomsg), 0) << iomsg;
    std::vector<std::int32_t> sbcomp(1), sblist(10);
    std::int32_t tsubli = -1;
    sbtrdd(u, 1, desc, 1, sbcomp, tsubli, sblist, e);
    ASSERT_EQ(e, "") << c.statements.back();
    EXPECT_EQ(trim(desc), c.first);
    // Both sources give the same numbers, because the shocked components are also all 3 of a.
    EXPECT_EQ(sbcomp[0], 3);
    EXPECT_EQ(tsubli, 0);
    platform::unit_close(u, true, iomsg);
    ovunit("end", u, e);
  }
}

}  // namespace

namespace {

// The subtotal file that cannot be made: PNUIST once in the traceback, with the error.
TEST_F(SubtotalTest, FileThatCannotBeMadeNamesTheRoutineOnce) {
  std::vector<std::int32_t> ncp{3}, shcomp{3}, shlst{0};
  SubtotalParser parse = [](std::int32_t, std::vector<std::int32_t>&, std::int32_t&, std::vector<std::int32_t>&,
                            std::string&, std::int32_t&, std::string&) {};
  load({"shock a = uniform 1 ;", "subtotal a = All of a ;"});
  std::int32_t u = 0, nsub = -1, sbtopen = 0;
  ovunit("new", u, e);
  start();
  // Opening a file does not create its folder, so the .sbt file cannot be made beside this
  // Solution file name.
  pnuist("kg", 1, sbtopen, u, "no-such-folder/case.sl4", nsub, 1, ncp, 10, shcomp, 0, shlst, ' ', parse, e);
  const auto lines = stop();
  EXPECT_TRUE(failed(e)) << e;
  EXPECT_EQ(sbtopen, 0);
  EXPECT_EQ(e, "E--could not open .sbt file.");
  const std::vector<std::string> tail = {"  ", "   (ERROR RETURN FROM ROUTINE: PNUIST)",
                                         "   (E--could not open .sbt file.)"};
  ASSERT_GE(lines.size(), tail.size());
  // The tail begins with a blank line, so a second PNUIST line just ahead of this one would break
  // the match.
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(tail.size()), lines.end()), tail);
  ovunit("end", u, e);
}

}  // namespace

namespace {

// A subtotal file that refuses the write of a definition (here open for reading only): the write
// report, then PNUIST, which wrote the record, with the error and nothing more, whichever
// definition it was writing.
TEST_F(SubtotalTest, RefusedWriteEndsTheSetUpWithTheWriteError) {
  std::vector<std::int32_t> ncp{3}, shcomp{3}, shlst{0};
  SubtotalParser parse = [](std::int32_t, std::vector<std::int32_t>& sbcomp, std::int32_t& tsubli,
                            std::vector<std::int32_t>&, std::string& desc, std::int32_t& nchosen,
                            std::string&) {
    sbcomp = {3};
    tsubli = 0;
    desc = "All of a";
    nchosen = 3;
  };
  // With 'f' the first record written is the approximate definition, with ' ' it is the
  // statement's own, so the refusal is met at both places.
  for (char approx : {'f', ' '}) {
    SCOPED_TRACE(approx);
    load({"subtotal a = All of a ;"});
    // Opening for reading only needs a file that exists, so run.sbt is first created, closed and
    // then opened again with the read action.
    std::int32_t u = open_sbt(true), nsub = 0, sbtopen = 1;
    std::string iomsg;
    platform::unit_close(u, false, iomsg);
    platform::OpenRequest rq;
    rq.name = "run.sbt";
    rq.status = platform::FileStatus::old_file;
    rq.form = platform::FileForm::unformatted;
    rq.action = platform::FileAction::read;
    ASSERT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
    start();
    pnuist("kg", 1, sbtopen, u, "run.sl4", nsub, 1, ncp, 10, shcomp, 0, shlst, approx, parse, e);
    auto lines = stop();
    EXPECT_EQ(e, "E-WRITE ERROR");
    // The statement's own heading (three lines) comes before the write when there is no
    // approximate subtotal.
    if (approx == ' ') {
      ASSERT_GE(lines.size(), 3u);
      EXPECT_EQ(lines[1], "  SHOCKED VARIABLES DEFINING SUBTOTAL NUMBER 1");
      // Dropping the heading lets both passes be compared with the same expected lines.
      lines.erase(lines.begin(), lines.begin() + 3);
    }
    // The unit number is whatever ovunit handed out, so the expected text is built from u.
    const std::string un = std::to_string(u);
    const std::vector<std::string> want = {
        "  ",
        "   ** ERROR during write to unit number " + un + ".",
        "      (IOSTAT value is " + std::to_string(platform::iostat_not_allowed) + ".)",
        "  Is the disk full?",
        "  ",
        "  File is: run.sbt",
        "  ",
        "  ",
        " %% The following is the error message from the compiler's run-time:",
        " unit run.sbt is open for reading only",
        "  ",
        "  ",
        "   (ERROR RETURN FROM ROUTINE: PNUIST)",
        "   (E-WRITE ERROR)"};
    EXPECT_EQ(lines, want);
    platform::unit_close(u, true, iomsg);
    ovunit("end", u, e);
    // Without this the next pass would start with the write error still in e.
    e.clear();
  }
}

}  // namespace
