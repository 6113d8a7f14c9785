// The Auxiliary files: the hand-assembled pair read into the tables and checked value by value,
// and a table of damaged variants, each with its own error.
#include <filesystem>
#include <fstream>
#include <optional>
#include <tuple>

#include "aux_fixture.h"
#include "tables_test_support.h"

#include "cmdfile/cmf_lines.h"
#include "cmdfile/cmfile_memory.h"
#include "cmdfile/reader.h"
#include "messages/run.h"
#include "tables/aux_files.h"
#include "messages/aux_identity.h"
#include "tables/aux_records.h"
#include "tables/aux_statement_file.h"
#include "tables/coefficient_tables.h"
#include "tables/set_expressions.h"
#include "tables/set_tables.h"
#include "tables/simulation_modules.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"
#include "support/release_lane.h"

namespace {

// Writes Auxiliary Statement (AXS) and Auxiliary Table (AXT) files byte by byte into the test's
// directory and runs the library's readers and checks on them. The default options give a matching
// pair; a test damages one by changing an option before the bytes are made. Header reading with
// kgraxs comes before the body records, as it sets the counts that describe them, and the identity
// checks take the creation time, the generation and the version text from the table file. Messages
// are captured between start and stop, and units are closed between cases because the same file
// names are written again.
class AuxFiles : public TablesTest {
 protected:
  // Replaces the named file and returns the unit it is connected to. A caller that goes round in a
  // loop must close that unit before writing the file again.
  std::int32_t file_unit(const std::string& name, const std::vector<std::uint8_t>& bytes, bool ha) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream is closed first so that the whole content is on disk when the unit is opened.
    out.close();
    return open_binary(name, false, ha);
  }
  std::int32_t axs(const auxfix::AxsOptions& o = {}) { return file_unit("m.axs", auxfix::axs_bytes(o), false); }
  std::int32_t axt(const auxfix::AxtOptions& o = {}) { return file_unit("m.axt", auxfix::axt_bytes(o), true); }
};

TEST_F(AuxFiles, HeaderRecordsFillTheCounts) {
  const std::int32_t u = axs();
  AxsHeader h;
  // Starts at 1 so that the 0 expected below has to come from the reader.
  std::int32_t cprun = 1;
  std::string e;
  kgraxs(u, 62, h, cprun, e);
  ASSERT_EQ(e, "");
  // The counts are compared as one list in a fixed order, so a reader that swaps two records or
  // shifts by one field fails here.
  EXPECT_EQ((std::vector<std::int32_t>{h.numcvc, h.ncvcstn, h.numbvc, h.nbvcstn, h.numig, h.ncsrig,
                                       h.ncsmvc, h.numin, h.numfm, h.topeqoccinfo, h.topvcoccinfo}),
            (std::vector<std::int32_t>{2, 2, 3, 4, 2, 3, 5, 4, 1, 6, 7}));
  EXPECT_EQ(h.interpreter, (std::array<std::int32_t, 8>{11, 12, 13, 14, 15, 16, 17, 18}));
  const std::array<bool, 17> flags = {true,  true,  false, true,  true,  false, false, true, false,
                                      true,  false, false, false, false, false, true,  true};
  EXPECT_EQ(h.flags, flags);
  EXPECT_EQ((std::vector<std::int32_t>{h.numcs, h.numvc, h.numeq, h.numfl, h.numst, h.numss, h.numrd,
                                       h.numwr, h.numds, h.nvcstn, h.neqstn, h.ncsstn, h.numas,
                                       h.numtr, h.numcp}),
            (std::vector<std::int32_t>{2, 3, 2, 1, 2, 1, 1, 0, 0, 4, 3, 3, 1, 0, 0}));
  EXPECT_EQ((std::vector<std::int32_t>{h.eqfile_count, h.ds_to_produce, h.wr_to_do,
                                       h.eqfile_equations, h.unused14}),
            (std::vector<std::int32_t>{1, 0, 0, 2, 9}));
  EXPECT_EQ(h.infofile, pad(auxfix::kInfoFile, 512));
  EXPECT_EQ(h.created, pad(auxfix::kNolvarTime, 40));
  EXPECT_EQ(cprun, 0);  // no complementarities
  EXPECT_EQ(h.numas_before_extra, 1);
  EXPECT_EQ(h.numas_to_check, 1);
  // Agrees with the sixteenth entry of the flags above, which is true.
  EXPECT_TRUE(h.flag16_copy);
  // The counts of the tables' own modules.
  EXPECT_EQ(dvinc1::NUMCS, 2);
  // The reader also stores counts in the table modules, so later code can use them without the
  // header structure.
  EXPECT_EQ(dvinc1::NUMCVC, 2);
  EXPECT_EQ(dvinc1::PGDSIM, 1);
  EXPECT_EQ(dvinc5::NUMST, 2);
  EXPECT_EQ(dvinc5::NUMIG, 2);
  EXPECT_EQ(dvcomp::NUMCP, 0);

  // The body: the pass marker, then the group of the READ.
  std::string buf(4, ' ');
  // The body starts behind the marker "BCBC"; the unit has to be placed there before the first
  // kind record can be read.
  posfil(u, "BCBC", buf, e);
  axsrec::KindRecord k;
  axsrec::read_kind(u, k, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(k.kind, "rd");
  EXPECT_EQ(k.statement, 1);
  axsrec::ActionRecord a;
  // The action record is read with the kind just found, so read_kind must come first.
  axsrec::read_action(u, k.kind, a, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(a.actp, 's');
  EXPECT_EQ(a.csno, 1);
  EXPECT_EQ(a.nargs, 2);
  // With two arguments, the first two of the seven places hold set numbers and the rest are 0.
  EXPECT_EQ(a.sets, (std::array<std::int32_t, 7>{1, 2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(a.flno, 1);
  EXPECT_EQ(a.nwflno, 0);
  EXPECT_EQ(a.flform, 'h');
  EXPECT_EQ(a.header, "ABCD");
  EXPECT_EQ(a.header2, "    ");
  EXPECT_EQ(a.lnlen, 0);
  EXPECT_EQ(a.cstp, 'r');
  EXPECT_FALSE(a.csow);
  // Texts come back at their full fixed width, blanks included, so the expected values are padded:
  // 15 characters for the name, 80 for the label.
  EXPECT_EQ(a.cvname, pad("COEF1", 15));
  EXPECT_FALSE(a.updmod);
  EXPECT_EQ(a.prelim, 'y');
  EXPECT_EQ(a.txoo, "row");
  EXPECT_EQ(a.separator, ' ');
  EXPECT_EQ(a.readno, 1);
  EXPECT_EQ(a.updated, 'n');
  EXPECT_EQ(a.label, pad("Base data", 80));
  EXPECT_FALSE(a.isvar);
  EXPECT_EQ(a.ifexists, 'n');
  // The file is at its end now.
  axsrec::read_kind(u, k, e);
  // End of file here shows that the kind and action readers together consumed the group exactly; a
  // field left unread would have been taken for another kind record.
  EXPECT_EQ(e, "E--END OF FILE DURING READ");
}

TEST_F(AuxFiles, VersionRefusals) {
  struct Case {
    bool marker;
    std::int32_t found, required;
    std::string line;
  };
  // The version must match exactly: an older file (61 for 62) and a newer one (62 for 61) are both
  // refused. Without its marker the file counts as version 0, even though the option still says
  // 62.
  for (const Case& c : {Case{true, 61, 62, " [RQVNO=62 but version number on AXS/DVS file is 61.]"},
                        Case{true, 62, 61, " [RQVNO=61 but version number on AXS/DVS file is 62.]"},
                        Case{false, 62, 62, " [RQVNO=62 but version number on AXS/DVS file is 0.]"}}) {
    auxfix::AxsOptions o;
    o.version_marker = c.marker;
    o.version = c.found;
    const std::int32_t u = axs(o);
    AxsHeader h;
    std::int32_t cprun = 0;
    std::string e;
    start();
    kgraxs(u, c.required, h, cprun, e);
    const auto lines = stop();
    EXPECT_EQ(e, "E-Incompatible Auxiliary files");
    EXPECT_TRUE(has_line(lines, c.line)) << c.line;
    EXPECT_TRUE(has_line(lines, " %% This AXS/DVS file must have been written by a different version of KALTOR."));
    EXPECT_TRUE(has_line(lines, "(ERROR RETURN FROM ROUTINE: KGRAXS)"));
    std::string iomsg;
    platform::unit_close(u, false, iomsg);
  }
  // quilma's version is accepted by quilma.
  auxfix::AxsOptions o;
  // The required version is an argument of kgraxs, so a file that carries quilma's number passes
  // when quilma's number is asked for.
  o.version = auxid::axs_version_quilma;
  const std::int32_t u = axs(o);
  AxsHeader h;
  std::int32_t cprun = 0;
  std::string e;
  kgraxs(u, auxid::quilma.axs_version, h, cprun, e);
  EXPECT_EQ(e, "");
}

// Damaged fields of the action record and its kind record never reach a table; the reader
// raises the internal-error banner and leaves the traceback to its caller.
TEST_F(AuxFiles, DamagedBodyFieldsAreInternalErrors) {
  struct Case {
    auxfix::AxsOptions o;
    std::string err;
  };
  // Applies one change to a fresh set of options, so each case differs from the good file in a
  // single field.
  auto with = [](auto f) {
    auxfix::AxsOptions o;
    f(o);
    return o;
  };
  // The limits come from the tables: sets has 7 places, so 8 arguments or -1 are refused; the
  // header counts 2 sets, so set 3 does not exist; it counts one READ, so READ number 2 does not
  // either.
  const std::vector<Case> cases = {
      {with([](auto& o) { o.nargs = 8; }), "E-Unexpected N in action record"},
      {with([](auto& o) { o.nargs = -1; }), "E-Unexpected N in action record"},
      {with([](auto& o) { o.set2 = 3; }), "E-Unexpected argument set in action record"},
      {with([](auto& o) { o.lnlen = 71; }), "E-Unexpected long-name length in action record"},
      {with([](auto& o) { o.readno = 2; }), "E-Unexpected READNO in action record"},
      {with([](auto& o) { o.statement = 9; }), "E-Unexpected statement number in kind record"},
  };
  for (const auto& c : cases) {
    const std::int32_t u = axs(c.o);
    AxsHeader h;
    std::int32_t cprun = 0;
    std::string e;
    // The header is undamaged in all cases and must be read without error, as it sets the counts
    // that the body's numbers are measured against.
    kgraxs(u, 62, h, cprun, e);
    ASSERT_EQ(e, "");
    std::string buf(4, ' ');
    posfil(u, "BCBC", buf, e);
    axsrec::KindRecord k;
    axsrec::ActionRecord a;
    // The indicator is global and stays set once raised; without this reset an earlier case would
    // satisfy the check below.
    ovbas1::ovinternalerroroccurred = 0;
    start();
    axsrec::read_kind(u, k, e);
    // The bad statement number already fails in the kind record, so the action record is not read
    // in that case; the other cases fail here.
    if (!failed(e)) axsrec::read_action(u, k.kind, a, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.err);
    EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1) << c.err;
    // The banner only: the routine that reads the record names itself in the traceback.
    EXPECT_TRUE(has_line(lines, "A fatal error has occurred while running this program."));
    EXPECT_FALSE(has_line(lines, "(ERROR RETURN FROM ROUTINE: "));
    std::string iomsg;
    platform::unit_close(u, false, iomsg);
  }
}

TEST_F(AuxFiles, IdentityChecksPass) {
  ORVANTA_NEWER_RELEASE_ONLY("the fixture names the newer release and the 64-bit compiler");
  const std::int32_t t = axt();
  // The table's creation time is returned in this text, which is prepared at its fixed width of
  // 40.
  std::string e, axttime(40, ' ');
  start();
  // Three times have to agree: the one passed as the AXS file's, the one stored in the table file,
  // and the one built into the program.
  kgcaxd("kg", pad(auxfix::kNolvarTime, 40), axttime, t, auxid::nolvar.generated, e);
  kgcgrn(t, e);
  std::string pnv(70, ' ');
  kgipnv("kg", pad(auxid::nolvar.identification, 70), t, pnv, e);
  const auto lines = stop();
  ASSERT_EQ(e, "");
  EXPECT_EQ(axttime, pad(auxfix::kNolvarTime, 40));
  EXPECT_TRUE(has_line(lines, "[This KG-program was created by KALTOR at 10:45:37 on 22-SEP-2017.]"));
  EXPECT_TRUE(has_line(lines, "[KALTOR file used here is \"/models/nolvar.kal\".]"));
  EXPECT_TRUE(has_line(lines, "[No KALTOR STI file used when KALTOR was run.]"));
  // The text joins the program's name and date with the model file's name, from which the
  // directory /models/ has been dropped.
  EXPECT_EQ(pnv, pad("<nolvar 22-SEP-2017> [nolvar.kal]", 70));
  EXPECT_EQ(kgbas1::KALFILENAME, pad(auxfix::kModelFile, 512));
  // When no STI file was used, the name is all blanks rather than left at an earlier value.
  EXPECT_EQ(kgbas1::KALTORSTIFILENAME, std::string(512, ' '));
}

// Each damaged Auxiliary Table file, or a program of another time, gives its own error.
TEST_F(AuxFiles, IdentityMutations) {
  ORVANTA_NEWER_RELEASE_ONLY("the fixture names the newer release and the 64-bit compiler");
  // The field internal says whether the case must also raise the internal-error indicator. A
  // mismatch the user can cure by rebuilding does not; a generation letter that is not recognised
  // does.
  struct Case {
    std::string what;
    auxfix::AxtOptions o;
    std::string pgtime;
    std::string err;
    bool internal;
  };
  auto with = [](auto f) {
    auxfix::AxtOptions o;
    f(o);
    return o;
  };
  const std::string ok = auxfix::kNolvarTime;
  // The first two cases change opposite sides of the comparison: first the table file's time is
  // one second off, then the files agree and the program's time differs.
  const std::vector<Case> cases = {
      {"axt time", with([](auto& o) { o.created = "at 10:45:38 on 22-SEP-2017"; }), ok,
       "E-AX date problem", false},
      {"program time", {}, "at 09:00:00 on 22-SEP-2017", "E-PG date problem", false},
      {"90CD n", with([](auto& o) { o.generation = "n"; }), ok,
       "E-KG-program and libraries from different generations", false},
      {"90CD x", with([](auto& o) { o.generation = "x"; }), ok, "E-Unexpected CH90CD", true},
      {"release", with([](auto& o) { o.release = 114002; }), ok,
       "E-KALTOR and libraries from different ORVANTA releases", false},
      {"compiler", with([](auto& o) { o.compiler = "IF64"; }), ok,
       "E-KALTOR and EXE built with different compilers", false},
      {"time width", with([](auto& o) { o.dtxt_width = 41; }), ok,
       "E-UNEXPECTED LENGTH OF STRINGS", false},
      {"XXPR shape", with([](auto& o) { o.xxpr_as_row = true; }), ok, "E-SIZES DO NOT MATCH", false},
  };
  for (const auto& c : cases) {
    const std::int32_t t = axt(c.o);
    std::string e, axttime(40, ' ');
    ovbas1::ovinternalerroroccurred = 0;
    start();
    kgcaxd("kg", pad(ok, 40), axttime, t, c.pgtime, e);
    // The generation check runs only when the dates agree, so a date error is not overwritten by a
    // later one.
    if (!failed(e)) kgcgrn(t, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.err) << c.what;
    EXPECT_EQ(ovbas1::ovinternalerroroccurred != 0, c.internal) << c.what;
    std::string iomsg;
    platform::unit_close(t, false, iomsg);
  }
  // Without "TSFN" the name-and-version text cannot be made.
  auxfix::AxtOptions o;
  o.tsfn = false;
  const std::int32_t t = axt(o);
  std::string e, pnv(70, ' ');
  start();
  // Called on its own, without the date and generation checks, so that the missing header is the
  // first thing to fail.
  kgipnv("kg", auxid::nolvar.identification, t, pnv, e);
  const auto lines = stop();
  EXPECT_TRUE(failed(e));
  EXPECT_TRUE(has_line(lines, "unable to find header 'TSFN'."));
}

// What the identity checks write when the files, the program and the library do not belong
// together: each report is one message, without blank lines inside it.
TEST_F(AuxFiles, IdentityMismatchReports) {
  ORVANTA_NEWER_RELEASE_ONLY("the fixture names the newer release and the 64-bit compiler");
  // kgprog selects the wording for a generated program or for the interpreter DRAVIK, and old
  // selects the check by release number in place of the one that reads a file.
  struct Case {
    const char* what;
    auxfix::AxtOptions o;
    bool kgprog, old;
    std::vector<std::string> lines;
  };
  auto with = [](auto f) {
    auxfix::AxtOptions o;
    f(o);
    return o;
  };
  // Printed by the date check once the times of the program and the files have been looked at, so
  // it heads the reports except the one for a program that is too old, where that check is not
  // called.
  const std::string made = " [This KG-program was created by KALTOR at 10:45:37 on 22-SEP-2017.]";
  const std::vector<std::string> advice = {
      "  Please run KALTOR and then Compile and Link (LKG) again,",
      "   ensuring that you use the same release of ORVANTA for each of these steps.", "  "};
  // The first list is taken by value and extended, so the shared texts made, advice and compiler
  // stay unchanged for the other cases.
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<std::string> compiler = {
      made, "  ", "  %%", "  The KALTOR which wrote this KALTOR-generated program was built with compiler",
      " IF64,", "   but this executable version of the KG-program was built with compiler GF64."};
  const std::vector<Case> cases = {
      {"times", with([](auto& o) { o.created = "at 10:45:38 on 22-SEP-2017"; }), true, false,
       {made, "  ", "  %% Auxiliary files were created at different times.",
        "  AXS file was created at 10:45:37 on 22-SEP-2017 while", "  AXT was created at 10:45:38 on 22-SEP-2017."}},
      {"too old", {}, true, true,
       join({"  ", "  %% Sorry, this KG-program (.FOR file) is too old.", "  "}, advice)},
      {"release", with([](auto& o) { o.release = 114002; }), true, false,
       join({made, "  ", "  %% The KALTOR which wrote this KALTOR-generated program (the FOR file)",
             "   was from a different ORVANTA release than", "    the ORVANTA libraries used to make this executable",
             "     version (.EXE file) of the KG-program.  [Kaltor Release number=114002,",
             " KG-program Library Release number=114003.]", "  "},
            advice)},
      {"release, interpreter", with([](auto& o) { o.release = 114002; }), false, false,
       {made, "  ", "  %% The KALTOR which wrote these Auxiliary files",
        "   was from a different ORVANTA release than the ORVANTA libraries used by",
        " DRAVIK.  [Kaltor Release number=114002, DRAVIK Library Release number=114003.]",
        "  Please run KALTOR and then DRAVIK again."}},
      {"compiler", with([](auto& o) { o.compiler = "IF64"; }), true, false,
       join(compiler, {"  Please run KALTOR and then Compile and Link (LKG) again,",
                       "   ensuring that you use the same compiler for each of these steps.", "  "})},
      {"compiler, interpreter", with([](auto& o) { o.compiler = "IF64"; }), false, false,
       join(compiler, {"  Please run KALTOR and then DRAVIK again,",
                       "   ensuring that you use the same compiler for each of these steps.", "  "})},
  };
  for (const auto& c : cases) {
    const std::int32_t t = axt(c.o);
    // Must be set before the checks: they are called with "kg" in all cases, and it is this
    // indicator that changes the advice from Compile and Link to DRAVIK.
    kgbas1::ISKGPROG = c.kgprog ? 1 : 0;
    std::string e, axttime(40, ' ');
    start();
    if (c.old) {
      // This form of kgcgrn is given a number, 99000, directly instead of a unit to read from;
      // that number is refused as too old.
      kgcgrn(99000, e);
    } else {
      kgcaxd("kg", pad(auxfix::kNolvarTime, 40), axttime, t, auxid::nolvar.generated, e);
      if (!failed(e)) kgcgrn(t, e);
    }
    const auto lines = stop();
    EXPECT_TRUE(failed(e)) << c.what;
    // The report, then the traceback of the failure.
    ASSERT_GE(lines.size(), c.lines.size() + 2) << c.what;
    // The report must match from the first captured line to the last, so an extra blank line
    // within it fails the test. The three closing lines are left out of the comparison.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 3), c.lines) << c.what;
    std::string iomsg;
    platform::unit_close(t, false, iomsg);
  }
}

// The stem is the program's full path: the files beside the binary are opened.
TEST_F(AuxFiles, OpenedBesideTheProgram) {
  std::ofstream(std::string("nolvar.axs"), std::ios::binary)
      .write(reinterpret_cast<const char*>(auxfix::axs_bytes().data()), 0);
  {
    // The inner block ends the life of both streams, which puts the bytes on disk before kgoaxf
    // opens the files.
    const auto b = auxfix::axs_bytes();
    std::ofstream out("nolvar.axs", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    const auto c = auxfix::axt_bytes();
    std::ofstream out2("nolvar.axt", std::ios::binary | std::ios::trunc);
    out2.write(reinterpret_cast<const char*>(c.data()), static_cast<std::streamsize>(c.size()));
  }
  ovbas1::programfullpathnameknown = 1;
  // The path is stored without an extension and padded to 512; the opening routine adds .axs and
  // .axt to this stem.
  ovbas1::programfullpathname = pad((dir_ / "nolvar").string(), 512);
  // Stems that fit no file are passed in, so success proves that the program's path took their
  // place.
  std::string xs = "other", xt = "other", e;
  std::int32_t xsun = 0, xtun = 0, xsop = 0, xtop = 0;
  start();
  kgoaxf("kg", xs, xt, xsun, xtun, xsop, xtop, 0, e);
  const auto lines = stop();
  ASSERT_EQ(e, "");
  EXPECT_EQ(xsop, 1);
  EXPECT_EQ(xtop, 1);
  EXPECT_EQ(xs, (dir_ / "nolvar").string());
  EXPECT_TRUE(has_line(lines, "[Auxiliary Table File was created by KALTOR at 10:45:37 on 22-SEP-2017.]"));
  // Captures the unit numbers by reference, so it closes whichever pair the latest call of kgoaxf
  // opened.
  auto close_both = [&]() {
    std::string iomsg;
    platform::unit_close(xsun, false, iomsg);
    platform::unit_close(xtun, false, iomsg);
  };
  close_both();
  // Missing files are refused.
  ovbas1::programfullpathname = pad((dir_ / "absent").string(), 512);
  e.clear();
  start();
  kgoaxf("kg", xs, xt, xsun, xtun, xsop, xtop, 0, e);
  stop();
  // Both files are absent, and the error names the statement file.
  EXPECT_EQ(e, "E-Unable to open Auxiliary Statement file");
  // Without a known path: the Command file's statement, else the default stems. The pair is
  // also there as sim1.axs and sim1.axt.
  std::filesystem::copy_file("nolvar.axs", "sim1.axs");
  std::filesystem::copy_file("nolvar.axt", "sim1.axt");
  ovbas1::programfullpathnameknown = 0;
  // <cmf> stands for the Command file's own stem, here sim1. The statement counts only if the
  // Command file is in use: with cmfinuse 0, or with no such statement, the default nolvar
  // remains. In the last case the log file line is statement 1, so the repeated command is
  // reported as number 3.
  const struct {
    std::int32_t cmfinuse;
    const char* statements;
    const char* stem;
    const char* error;
    std::vector<std::string> lines;  // the lines before the traceback of a failure
  } cases[] = {
      {1, "auxiliary files = <cmf> ;\n", "sim1", "", {}},
      {0, "auxiliary files = <cmf> ;\n", "nolvar", "", {}},
      {1, "", "nolvar", "", {}},
      {1, "auxiliary files = <cmf> ;\nauxiliary files = other ;\n", "nolvar",
       "E-Repeated command not allowed here",
       {"  Auxiliary files = other ;", "  ?", "  %% Semantic error in Command file statement number 3 near",
        "       character number 1.", " %% Found more than one command beginning with", "  'auxiliary files'",
        "  This should not happen."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statements);
    // The Command file in memory, read as a run reads it.
    std::ofstream("sim1.cmf") << "log file = sim1.log ;\n" << c.statements;
    ovbas1::cmdfil = pad("sim1.cmf", 512);
    std::string newname;
    e.clear();
    kgrwcmf("sim1.cmf", newname, e);
    // The Command file is read twice. Storage of size 1 is enough for the first pass, kgrcmf(1),
    // which finds the sizes; ovalcm then allocates ncm statements and cmst[0] characters, and
    // kgrcmf(0) fills them. The action is "d" from the second case on, because the storage of the
    // case before is still allocated.
    ovcm::ovalcm(ovcm::cmallocated ? "d" : "p", 1, 1, e);
    if (!failed(e)) kgrcmf(1, e);
    if (!failed(e)) ovcm::ovalcm("d", ovcm::ncm, ovcm::cmst[0], e);
    if (!failed(e)) kgrcmf(0, e);
    ASSERT_EQ(e, "");
    // Set again for each case, since the first one leaves sim1 in both stems.
    xs = xt = "nolvar";
    start();
    kgoaxf("kg", xs, xt, xsun, xtun, xsop, xtop, c.cmfinuse, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.error);
    // When the command is repeated, the stem keeps its default, so a refused statement changes
    // nothing.
    EXPECT_EQ(xs, c.stem);
    if (failed(e)) {
      EXPECT_EQ(xsop, 0);
      std::vector<std::string> before;
      for (const auto& l : lines) {
        // Keeps the lines up to the traceback, so the comparison covers the report itself and not
        // the chain of routine names.
        if (l.find("ERROR RETURN FROM ROUTINE") != std::string::npos) break;
        before.push_back(l);
      }
      // Blank lines aside, the report of the repeated statement.
      std::erase_if(before, [](const std::string& l) { return trim(l).empty(); });
      EXPECT_EQ(before, c.lines) << ::testing::PrintToString(lines);
      // No file was opened in this case, so the closing below must be skipped.
      continue;
    }
    EXPECT_EQ(xsop, 1);
    // The next case may open the same pair again, so both units are released here.
    close_both();
  }
}

TEST_F(AuxFiles, NameAndVersionText) {
  std::string r, e;
  abtpnv("kg", auxid::fendro.identification, r, e);
  // The result comes back padded with blanks, so it is trimmed before the comparison.
  EXPECT_EQ(trim(r), "<fendro 23-JUL-2018>");
  std::int32_t found = 0;
  std::string m;
  // Upper and lower case do not matter, and the full month name is accepted; the result is the
  // three-letter form "Sep". An unknown month is no error: found is simply 0.
  ssmnth("SEPtember", found, m, e);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(m, "Sep");
  ssmnth("xyz", found, m, e);
  EXPECT_EQ(found, 0);
  abtpnv("zz", "x", r, e);
  EXPECT_EQ(e, "E-Unexpected CALLER: zz");
}

}  // namespace
