// The test model's program on damaged files it reads and on sizes no machine can give: each run
// ends with a clear error, exit 1, naming the file or the statement, never an abort or an
// internal error.
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "headerarray/finding.h"
#include "headerarray/real_writing.h"
#include "platform/system.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"
#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

const std::string kJohansen =
    "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
    "exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nverbal description = simtoy test ;\n"
    "method = johansen ;\n";

void write_bytes(const fs::path& p, const std::string& b) { std::ofstream(p, std::ios::binary) << b; }

// The byte offset of the body of the first record after the header record `header`.
std::size_t body_after(const std::string& b, const std::string& header) {
  bool next = false;
  for (std::size_t at = 0; at + 4 <= b.size();) {
    std::int32_t n = 0;
    std::memcpy(&n, b.data() + at, 4);
    if (n < 0 || at + 8 + static_cast<std::size_t>(n) > b.size()) break;
    if (next) return at + 4;
    next = n == 4 && b.compare(at + 4, 4, header) == 0;
    at += 8 + static_cast<std::size_t>(n);
  }
  ADD_FAILURE() << "no header " << header;
  return 0;
}

void set_int(std::string& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); }

bool internal(const Outcome& o) { return o.rc == 4 || o.out.find("internal program error") != std::string::npos; }

class SimtoyDamaged : public SimtoyProgram {};

// An Equations file whose count of variable names is far beyond what the file holds: the count
// is refused before anything is sized by it (before, a vector of names of about 50 GB was asked
// for and the run aborted with an uncaught std::bad_alloc).
TEST_F(SimtoyDamaged, AnEquationsFileWithAHugeCountIsRefusedBeforeAllocating) {
  const Outcome made = run_in("run", kJohansen + "solution file = sim ;\nequations file = eqf ;\n", {"-cmf", "s.cmf"});
  ASSERT_EQ(made.rc, 0) << made.out;
  std::string eq = text_of("run/eqf.eq4");
  // The description of the names: 4 blanks, type, storage, long name, then the dimensions.
  const std::size_t d = body_after(eq, "VARS");
  ASSERT_GT(d, 0u);
  ASSERT_EQ(eq.compare(d + 4, 2, "1C"), 0);
  set_int(eq, d + 84, 2147483647);
  write_bytes("run/eqf.eq4", eq);
  const Outcome o = run_in("run", kJohansen + "solution file = sim2 ;\nuse equations file eqf ;\nuse slc file sim ;\n",
                           {"-cmf", "s.cmf"});
  EXPECT_EQ(o.rc, 1) << o.out;
  EXPECT_NE(o.out.find("(E-Array sizes larger than the file can hold)"), std::string::npos) << o.out;
  EXPECT_FALSE(internal(o)) << o.out;
}

// The body offset of record k after the header record `header` (k = 0: the description).
std::size_t record_after(const std::string& b, const std::string& header, int k) {
  int seen = -1;
  for (std::size_t at = 0; at + 4 <= b.size();) {
    std::int32_t n = 0;
    std::memcpy(&n, b.data() + at, 4);
    if (n < 0 || at + 8 + static_cast<std::size_t>(n) > b.size()) break;
    if (seen >= 0 && ++seen - 1 == k) return at + 4;
    if (n == 4) seen = b.compare(at + 4, 4, header) == 0 ? 0 : -1;
    at += 8 + static_cast<std::size_t>(n);
  }
  ADD_FAILURE() << "no record " << k << " after header " << header;
  return 0;
}

// Damage in the Equations and SLC files a run reads back ("use equations file", "use slc file"),
// found by the checks of their readers: the user's file, an ordinary error naming it, exit 1
// (before, each was an internal error, exit 4; the most negative count broke the check's own
// message).
TEST_F(SimtoyDamaged, DamageInTheEquationsAndSlcFilesReadBackIsTheUsersError) {
  const Outcome made = run_in("made", kJohansen + "solution file = sim ;\nequations file = eqf ;\n", {"-cmf", "s.cmf"});
  ASSERT_EQ(made.rc, 0) << made.out;
  struct Case {
    const char* file;
    const char* header;
    int record;        // after the header record
    std::size_t at;    // in the record's body
    std::int32_t value;
    const char* error;
  };
  const Case cases[] = {
      // The model's version, the second string of MODL, not a number.
      {"eqf.eq4", "MODL", 1, 16 + 60, 0x20202058, "(E-Problem getting model version number)"},
      // A variable's count of components beyond the model's columns.
      {"eqf.eq4", "VNCP", 1, 36, 9, "(E-MMTCOL too small)"},
      // An array of the SLC file: its number of dimensions, a block's record number.
      {"sim.slc", "0004", 3, 8, 2, "(E-Unexpected value of DIM)"},
      {"sim.slc", "0004", 5, 4, 2, "(E-NREC not as expected)"},
      // The second set's mark of fixed elements, "k", damaged: the file holds more element names
      // than the room the marks leave (the 4 bytes end at the record's last mark).
      {"sim.slc", "ELST", 1, 14, 0x766B0000, "(E-MMEL not large enough)"},
      // The entries of a creation record's block: the most negative integer.
      {"sim.slc", "XXCP", 1, 12, INT32_MIN, "should not have been greater than -2147483648."},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.header);
    const std::string dir = "run" + std::to_string(++n);
    fs::create_directories(dir);
    for (const char* f : {"eqf.eq4", "sim.slc"}) fs::copy_file(fs::path("made") / f, fs::path(dir) / f);
    std::string b = text_of(fs::path(dir) / c.file);
    const std::size_t body = record_after(b, c.header, c.record);
    ASSERT_GT(body, 0u);
    set_int(b, body + c.at, c.value);
    write_bytes(fs::path(dir) / c.file, b);
    const Outcome o = run_in(dir, kJohansen + "solution file = sim2 ;\nuse equations file eqf ;\nuse slc file sim ;\n",
                             {"-cmf", "s.cmf"});
    EXPECT_EQ(o.rc, 1) << o.out;
    EXPECT_NE(o.out.find(c.error), std::string::npos) << o.out;
    EXPECT_NE(o.out.find(std::string("File is: ") + c.file), std::string::npos) << o.out;
    EXPECT_FALSE(internal(o)) << o.out;
  }
}

// A data file the user names with a negative number of dimensions: the check's own code, the
// file named, exit 1 (before, an internal error, exit 4).
TEST_F(SimtoyDamaged, ADamagedDataFileIsTheUsersErrorAndIsNamed) {
  std::string har = text_of(fs::path(SIMTOY_DIR) / "simtoy.har");
  const std::size_t d = body_after(har, "VVAL");
  ASSERT_GT(d, 0u);
  set_int(har, d + 80, -3);
  fs::create_directories("src");
  write_bytes("src/simtoy.har", har);
  const Outcome o = run_in("run", kJohansen + "solution file = sim ;\n", {"-cmf", "s.cmf"}, "simtoy.har", ORVANTA_SIMTOY,
                           (fs::current_path() / "src").string());
  EXPECT_EQ(o.rc, 1) << o.out;
  EXPECT_NE(o.out.find("POSITION: 105"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("File is: "), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("simtoy.har"), std::string::npos) << o.out;
  EXPECT_FALSE(internal(o)) << o.out;
}

// Table sizes on the Auxiliary Statement file that the Auxiliary Table file cannot hold (more
// entries than it has bytes / 4) make the file damaged before any table is allocated; before,
// tables of 4 GB were asked for.
TEST_F(SimtoyDamaged, TableSizesTheTableFileCannotHoldAreADamagedFile) {
  fs::create_directories("aux");
  const fs::path prog = fs::current_path() / "aux" / "simtoy";
  fs::copy_file(ORVANTA_SIMTOY, prog);
  fs::copy_file(fs::path(SIMTOY_DIR) / "simtoy.axt", "aux/simtoy.axt");
  const std::string good = text_of(fs::path(SIMTOY_DIR) / "simtoy.axs");
  // The counts' record: 15 integers after the 17 program flags.
  std::size_t counts = 0;
  bool flags = false;
  for (std::size_t at = 0; at + 4 <= good.size();) {
    std::int32_t n = 0;
    std::memcpy(&n, good.data() + at, 4);
    if (n < 0 || at + 8 + static_cast<std::size_t>(n) > good.size()) break;
    if (flags && n >= 60) {
      counts = at + 4 + static_cast<std::size_t>(n) - 60;
      break;
    }
    flags = n >= 68 && n < 80;
    at += 8 + static_cast<std::size_t>(n);
  }
  ASSERT_GT(counts, 0u);
  for (const int field : {1, 4}) {  // the variables, the sets
    SCOPED_TRACE(field);
    std::string bad = good;
    set_int(bad, counts + 4 * static_cast<std::size_t>(field), 1073741824);
    write_bytes("aux/simtoy.axs", bad);
    const Outcome o = run_in("aux/run" + std::to_string(field), kJohansen + "solution file = sim ;\n", {"-cmf", "s.cmf"},
                             "simtoy.har", prog.string());
    EXPECT_EQ(o.rc, 1) << o.out;
    EXPECT_NE(o.out.find("(E-Auxiliary Table file damaged)"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("simtoy.axt"), std::string::npos) << o.out;
    EXPECT_FALSE(internal(o)) << o.out;
  }
}

// Start sizes of the nonzero store beyond the machine's physical memory are refused where the
// store is allocated, with the statement, the bytes needed and the memory there is (before,
// the run was left to the allocator and, with overcommitted memory, to the kernel).
TEST_F(SimtoyDamaged, StartSizesBeyondPhysicalMemoryAreRefused) {
  // The largest sizes a statement can give: 3 arrays of 2147483647 4-byte entries.
  if (platform::physical_memory_bytes() > 25769803764LL) GTEST_SKIP() << "a machine that could hold them";
  const Outcome o = run_in("run", kJohansen + "start with MMNZ = 2147483647 ;\n", {"-cmf", "s.cmf"});
  EXPECT_EQ(o.rc, 1) << o.out;
  EXPECT_NE(o.out.find("The nonzero store would need 25769803764 bytes, more than the "), std::string::npos) << o.out;
  EXPECT_NE(o.out.find(" of physical memory of this machine."), std::string::npos) << o.out;
  // The statement's line is folded at the terminal's width.
  EXPECT_NE(o.out.find(R"((The sizes come from the statement "start with MMNZ = 2147483647)"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("(E-Insufficient memory)"), std::string::npos) << o.out;
  EXPECT_FALSE(internal(o)) << o.out;
}

// A shock file whose record of block positions is damaged so that the blocks leave elements out:
// the file is refused, naming it and the header (before, the elements left out read as zero
// shocks and the run ended with exit 0).
TEST_F(SimtoyDamaged, AShockFileWhoseBlocksLeaveElementsOutIsRefused) {
  {
    std::string e;
    std::int32_t u = 0, opened = 0;
    ovunit("new", u, e);
    opflpn(u, "shocks.har", "new", "header", opened, e);
    ASSERT_EQ(opened, 1) << e;
    const Sizes7 d{2, 1, 1, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
    put7r(u, "PSHK", std::vector<float>{1.5f, -2.0f}, d, ones, d, pad("shocks to p", 70), 0, 0, e);
    clnwhf(u, "keep", e);
    ovunit("end", u, e);
    ASSERT_EQ(e, "");
  }
  const std::string good = text_of("shocks.har");
  const std::string cmf = "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
                          "exogenous p ;\nrest endogenous ;\nshock p = file shocks.har header \"PSHK\" ;\n"
                          "verbal description = simtoy test ;\nmethod = johansen ;\nsolution file = sim ;\n";
  // The sound file is read as it stands.
  fs::create_directories("sound");
  write_bytes("sound/shocks.har", good);
  const Outcome sound = run_in("sound", cmf, {"-cmf", "s.cmf"});
  ASSERT_EQ(sound.rc, 0) << sound.out;
  // The position record of the one block: 4 blanks, its record number, then start and end of
  // each of the seven dimensions.
  const std::size_t pos = record_after(good, "PSHK", 2);
  ASSERT_GT(pos, 0u);
  ASSERT_EQ(std::string(good.data() + pos - 4, 4), std::string("\x40\0\0\0", 4));
  const struct {
    const char* what;
    int dim;
    bool end;
    std::int32_t value;
    const char* error;
  } cases[] = {
      {"dimension 1 ending at 0", 1, true, 0, "E-Expect some to be unused"},
      {"dimension 3 ending at the most negative integer", 3, true, INT32_MIN, "E-Expect some to be unused"},
      {"dimension 4 starting at the largest integer", 4, false, INT32_MAX, "E-Expect some to be unused"},
      {"dimension 7 starting at the largest integer", 7, false, INT32_MAX, "E-Expect some to be unused"},
      {"dimension 6 starting at 2", 6, false, 2, "E-Expect some to be unused"},
      {"dimension 1 starting at 2", 1, false, 2, "E-Start pos problem"},
      {"dimension 1 ending at 1, short of the array's end", 1, true, 1, "E-Start/end pos problem"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = "damaged" + std::to_string(++n);
    fs::create_directories(dir);
    std::string bad = good;
    set_int(bad, pos + 8 + 8 * static_cast<std::size_t>(c.dim - 1) + (c.end ? 4 : 0), c.value);
    write_bytes(fs::path(dir) / "shocks.har", bad);
    const Outcome o = run_in(dir, cmf, {"-cmf", "s.cmf"});
    EXPECT_EQ(o.rc, 1) << o.out;
    EXPECT_NE(o.out.find("\n  File is: shocks.har\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\n   (" + std::string(c.error) +
                         ")\n"
                         "   (ERROR RETURN FROM ROUTINE: GRVDEB)\n"
                         "   (ERROR RETURN FROM ROUTINE: GRVADE)\n"
                         "   (ERROR RETURN FROM ROUTINE: GTRVAD)\n"
                         "  Shocks at header \"PSHK\" not read from shock file\n"
                         "  \"shocks.har\"\n"
                         "   (ERROR RETURN FROM ROUTINE: CMCHSH)\n"),
              std::string::npos)
        << o.out;
    EXPECT_FALSE(internal(o)) << o.out;
    EXPECT_EQ(text_of(fs::path(dir) / "shocks.har"), bad);
    EXPECT_FALSE(fs::exists(fs::path(dir) / "sim.sl4"));
  }
}

// The data file with its array VVAL stored sparse, as its records: the 4-byte header, the
// description, the set record and the two records of element names, then the sparse description (4 blanks, NNZ,
// the integer and real sizes, an 80-character text) and one chunk of all six entries.
std::vector<std::string> sparse_data(std::int32_t intsize, std::int32_t realsize) {
  std::vector<std::string> recs;
  const std::string b = text_of(fs::path(SIMTOY_DIR) / "simtoy.har");
  for (std::size_t at = 0; at + 4 <= b.size();) {
    std::int32_t n = 0;
    std::memcpy(&n, b.data() + at, 4);
    recs.push_back(b.substr(at + 4, static_cast<std::size_t>(n)));
    at += 8 + static_cast<std::size_t>(n);
  }
  std::size_t h = 0;
  while (h < recs.size() && recs[h] != "VVAL") ++h;
  if (h + 7 >= recs.size() || recs[h + 1].compare(6, 4, "FULL") != 0) {
    ADD_FAILURE() << "VVAL not as expected";
    return recs;
  }
  recs[h + 1].replace(6, 4, "SPSE");
  auto i32 = [](std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  const std::string values = recs[h + 7].substr(8, 24);
  std::string head = "    " + i32(6) + i32(intsize) + i32(realsize) + std::string(80, ' ');
  std::string chunk = "    " + i32(1) + i32(6) + i32(6);
  for (std::int32_t k = 1; k <= 6; ++k) chunk += i32(k);
  chunk += values;
  recs.erase(recs.begin() + static_cast<std::ptrdiff_t>(h + 5), recs.begin() + static_cast<std::ptrdiff_t>(h + 8));
  recs.insert(recs.begin() + static_cast<std::ptrdiff_t>(h + 5), {head, chunk});
  return recs;
}

std::string framed(const std::vector<std::string>& recs) {
  std::string b;
  for (const auto& r : recs) {
    const std::int32_t n = static_cast<std::int32_t>(r.size());
    const std::string len(reinterpret_cast<const char*>(&n), 4);
    b += len + r + len;
  }
  return b;
}

// Integer and real sizes other than 4 in a sparse array of a data file the user names: the sizes
// read, the file named, an ordinary error (before, an internal error, and the most negative
// integer broke the message that shows it).
TEST_F(SimtoyDamaged, SparseSizesOtherThanFourInADataFileAreTheUsersError) {
  const std::string cmf = kJohansen + "solution file = sim ;\n";
  fs::create_directories("sound");
  write_bytes("sound/simtoy.har", framed(sparse_data(4, 4)));
  const Outcome sound = run_in("run0", cmf, {"-cmf", "s.cmf"}, "simtoy.har", ORVANTA_SIMTOY,
                               (fs::current_path() / "sound").string());
  ASSERT_EQ(sound.rc, 0) << sound.out;
  const struct {
    std::int32_t intsize, realsize;
    const char* lines;
    const char* error;
  } cases[] = {
      {5, 4, "\n  Wrong KIND_INT = 5 read from file.\n  \n  Integer KIND must equal 4.\n", "E - Wrong KIND_INT on file"},
      {INT32_MIN, 4, "\n  Wrong KIND_INT = -2147483648 read from file.\n  \n  Integer KIND must equal 4.\n",
       "E - Wrong KIND_INT on file"},
      {4, 0, "\n  Wrong KIND_REAL = 0 read from file.\n  \n  Real KIND should equal 4.\n", "E - Wrong KIND_REAL on file"},
      {4, INT32_MIN, "\n  Wrong KIND_REAL = -2147483648 read from file.\n  \n  Real KIND should equal 4.\n",
       "E - Wrong KIND_REAL on file"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    const std::string src = "src" + std::to_string(++n);
    fs::create_directories(src);
    const std::string bad = framed(sparse_data(c.intsize, c.realsize));
    write_bytes(fs::path(src) / "simtoy.har", bad);
    const std::string dir = "run" + std::to_string(n);
    const Outcome o = run_in(dir, cmf, {"-cmf", "s.cmf"}, "simtoy.har", ORVANTA_SIMTOY, (fs::current_path() / src).string());
    EXPECT_EQ(o.rc, 1) << o.out;
    EXPECT_NE(o.out.find(c.lines), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\n  File is: simtoy.har\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\n   (" + std::string(c.error) + ")\n"), std::string::npos) << o.out;
    EXPECT_FALSE(internal(o)) << o.out;
    EXPECT_EQ(text_of(fs::path(dir) / "simtoy.har"), bad);
    for (const char* f : {"sim.sl4", "sim.slc"}) EXPECT_FALSE(fs::exists(fs::path(dir) / f)) << f;
  }
}

}  // namespace
