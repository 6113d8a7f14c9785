// Check-on-read of the labels of an array against small model set tables made here.
#include "ha_test_support.h"

using namespace hatest;

namespace {

// Model: sets COM (3, known), REG (2, known), ONE (1, known), IND (4, unknown).
struct Model {
  std::vector<std::string> stnm = {"COM", "REG", "ONE", "IND"};
  std::vector<std::int32_t> ssz = {3, 2, 1, 4};
  // One letter for each set, in the order of stnm: k when its elements are known, u when they are
  // not.
  std::string stelst = "kkku";
  // The position in stel, counted from 1, of each set's first element: COM has 1 to 3, REG 4 and
  // 5, ONE 6. IND has no names, so its entry is 0.
  std::vector<std::int32_t> elad = {1, 4, 6, 0};
  std::vector<std::string> stel = {"food", "mnfcs", "svces", "usa", "row", "all"};
};

// The information read from a file: arguments over the named sets, element names from the model
// except where `elts` replaces them.
SetEltBlock file_info(const std::vector<std::string>& sets, const std::string& letters, const std::vector<std::string>& elts,
                      const std::string& coef) {
  SetEltBlock b;
  b.acdmkn = true;
  b.eltnames = true;
  b.nargs = static_cast<std::int32_t>(sets.size());
  b.coefname = pad(coef, 12);
  // Seven slots, one for each possible dimension; those past nargs stay blank or zero.
  b.setnames.assign(7, std::string(12, ' '));
  b.letters.assign(7, ' ');
  b.argints.assign(7, 0);
  b.samesets.assign(7, 0);
  b.firstpos.assign(7, 0);
  std::int32_t p = 1;
  for (std::size_t j = 0; j < sets.size(); ++j) {
    b.setnames[j] = pad(sets[j], 12);
    b.letters[j] = letters[j];
    // Each argument refers to itself, which says that no two arguments share a set.
    b.samesets[j] = static_cast<std::int32_t>(j + 1);
    b.firstpos[j] = p;
  }
  b.eltlist = elts;
  b.nnames = static_cast<std::int32_t>(elts.size());
  // Each known set's names follow one another.
  p = 1;
  for (std::size_t j = 0; j < sets.size(); ++j) {
    // Positions count from 1 and pass over unknown sets: COM, XYZ, REG with letters "kuk" give 1,
    // 0 and 4. The names in elts must therefore stand in the order of the known sets.
    b.firstpos[j] = letters[j] == 'k' ? p : 0;
    std::string up = sets[j];
    // Upper case is used for the count only, so that "com" also takes three names; the name kept
    // in the block stays as given. The cast keeps toupper within its allowed range for characters
    // above 127.
    for (auto& ch : up) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (letters[j] == 'k') p += up == "COM" ? 3 : up == "REG" ? 2 : 1;
  }
  return b;
}

}  // namespace

TEST(CheckOnRead, ChoicesDecideBetweenWarningAndStop) {
  struct Case {
    // In choices the first letter governs the sets, the second the elements and the third the
    // coefficient name: w warns, f stops and n leaves the point unchecked.
    std::string what, choices;
    std::vector<std::string> sets;
    std::string letters;
    std::vector<std::string> elts;
    std::string coef;
    Sizes7 sizes;
    std::string want;
    // The verdict is separate from the status: a set unknown to the model under w gives an empty
    // status but still 0.
    std::int32_t ok;
  };
  // The names of COM followed by those of REG, as the model lists them, so a case that uses them
  // differs from the model in something other than its elements.
  const std::vector<std::string> good = {"food", "mnfcs", "svces", "usa", "row"};
  const std::vector<Case> cases = {
      {"all agree", "wfnn", {"COM", "REG"}, "kk", good, "VAL", {3, 2, 1, 1, 1, 1, 1}, "", 1},
      {"other set of the model: warning", "wfnn", {"REG", "COM"}, "kk", {"usa", "row", "food", "mnfcs", "svces"}, "VAL",
       {2, 3, 1, 1, 1, 1, 1}, "W-Check-on-read warning", 0},
      {"differing element: fatal", "wfnn", {"COM", "REG"}, "kk", {"food", "MANU", "svces", "usa", "row"}, "VAL",
       {3, 2, 1, 1, 1, 1, 1}, "E:Check-on-read fatal error", 0},
      {"element case ignored", "wfnn", {"com", "REG"}, "kk", {"FOOD", "mnfcs", "svces", "USA", "row"}, "VAL",
       {3, 2, 1, 1, 1, 1, 1}, "", 1},
      {"coefficient checked", "wfwn", {"COM", "REG"}, "kk", good, "OTHER", {3, 2, 1, 1, 1, 1, 1}, "W-Check-on-read warning", 0},
      {"coefficient not checked", "wfnn", {"COM", "REG"}, "kk", good, "OTHER", {3, 2, 1, 1, 1, 1, 1}, "", 1},
      {"size-1 set left out", "wfnn", {"COM", "ONE", "REG"}, "kkk", {"food", "mnfcs", "svces", "all", "usa", "row"}, "VAL",
       {3, 1, 2, 1, 1, 1, 1}, "", 1},
      {"set not in the model, fatal", "ffnn", {"COM", "XYZ", "REG"}, "kuk", good, "VAL", {3, 1, 2, 1, 1, 1, 1},
       "E:Check-on-read fatal error", 0},
      {"set not in the model, silent", "wfnn", {"COM", "XYZ", "REG"}, "kuk", good, "VAL", {3, 1, 2, 1, 1, 1, 1}, "", 0},
      {"nothing checked", "nnnn", {"REG", "COM"}, "kk", good, "X", {2, 3, 1, 1, 1, 1, 1}, "", 1},
  };
  Model m;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetEltBlock info = file_info(c.sets, c.letters, c.elts, c.coef);
    // The array is expected over sets 1 and 2 of the model, COM by REG. A file with COM, ONE, REG
    // and sizes 3, 1, 2 still agrees once the dimension of size 1 is left out.
    std::vector<std::int32_t> expsets = {1, 2}, exppos = {0, 0};
    // Starts at a value that no case expects, so a check that leaves the verdict unset fails the
    // test.
    std::int32_t ok = -1;
    std::string e;
    kgcse(c.choices, "HEAD", "VAL", 2, expsets, exppos, 4, 4, m.stnm, m.ssz, m.stelst, m.elad, 6, m.stel, info, c.sizes,
          ok, e);
    EXPECT_EQ(e, c.want);
    EXPECT_EQ(ok, c.ok);
  }
  // The file's sets are looked up among the model's within the capacity of its set tables: more
  // sets in use than the tables hold is the lookup's own internal error, before any verdict.
  SetEltBlock info = file_info({"COM", "XYZ", "REG"}, "kuk", good, "VAL");
  std::vector<std::int32_t> expsets = {1, 2}, exppos = {0, 0};
  std::int32_t ok = -1;
  std::string e;
  // The capacity is 3 here while the model has 4 sets in use; the calls above passed 4 for both.
  kgcse("ffnn", "HEAD", "VAL", 2, expsets, exppos, 3, 4, m.stnm, m.ssz, m.stelst, m.elad, 6, m.stel, info,
        {3, 1, 2, 1, 1, 1, 1}, ok, e);
  EXPECT_EQ(e, "E--TYPE: 1  POSITION: 120");
}

// The labels written with an array are read into the form the check takes.
TEST(CheckOnRead, LabelsReadFromAFileMatchTheModel) {
  TempDir dir;
  const std::string name = dir.file("l.har");
  // 3 by 3 by 2 gives the 18 values written and read back below.
  const Sizes7 s{3, 3, 2, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
  std::vector<std::string> sets = {"COM", "com", "REG"};
  std::vector<std::string> elts = {"food", "mnfcs", "svces", "usa", "row"};
  // Both COM arguments start at name 1 and REG at name 4, so five names serve three arguments.
  std::vector<std::int32_t> ints = {0, 0, 0}, elad = {1, 1, 4};
  const SetEltInfo info = labelled_info("VAL", sets, "kkk", ints, elad, elts, true);
  std::vector<float> v(18, 1.0f);
  std::int32_t u = open_unit(name, true);
  std::string e;
  put7re(u, "LABL", v, s, ones, s, info, "labelled", 0, 0, e);
  ASSERT_EQ(e, "");
  close_unit(u);
  // Two arguments over one set: one run of element names.
  auto recs = records_of(file_bytes(name));
  // The first integer of the label record counts 2 sets for the 3 arguments, because "COM" and
  // "com" are taken as one set.
  EXPECT_EQ(int_at(recs[2], 4), 2);
  u = open_unit(name, false);
  std::vector<float> got(18), work(1);
  std::string ln(70, ' ');
  SetEltBlock blk;
  // Just enough room for the names on the file, 3 of COM and 2 of REG; the second read below has
  // room for 4.
  blk.eltcap = 5;
  blk.eltcapname = "MMRDEL declared in KGSCRS";
  fgr7ce(u, "LABL", got, s, ones, s, 0, ln, 1, blk, 1, work, 1, e);
  ASSERT_EQ(e, "");
  // Arguments count from 1, so the second argument points back to the first and shares its run of
  // names.
  EXPECT_EQ(blk.samesets[1], 1);
  EXPECT_EQ(blk.firstpos[1], blk.firstpos[0]);
  EXPECT_EQ(blk.nknown, 2);
  Model m;
  // The model is asked for COM twice and then REG, the shape that was written.
  std::vector<std::int32_t> expsets = {1, 1, 2}, exppos = {0, 0, 0};
  std::int32_t ok = 0;
  kgcse("wfnn", "LABL", "VAL", 3, expsets, exppos, 4, 4, m.stnm, m.ssz, m.stelst, m.elad, 6, m.stel, blk, s, ok, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(ok, 1);
  // One name less than needed is refused.
  SetEltBlock small;
  small.eltcap = 4;
  small.eltcapname = "MMEL";
  fgr7ce(u, "LABL", got, s, ones, s, 0, ln, 1, small, 1, work, 1, e);
  EXPECT_TRUE(failed(e));
  close_unit(u);
}

TEST(CheckOnRead, WriterRefusesInconsistentLabelsBeforeWriting) {
  struct Case {
    Sizes7 sizes;
    std::vector<std::string> elts;
    std::string want;
  };
  const std::vector<Case> cases = {
      {{3, 2, 1, 1, 1, 1, 1}, {"a", "b", "c"}, "E-Size mismatch for arguments over same set"},
      {{3, 3, 1, 1, 1, 1, 1}, {"a", "b", "c", "a", "x", "c"}, "E-Set has different elements in 2 places"},
  };
  TempDir dir;
  const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
  for (const auto& c : cases) {
    const std::string name = dir.file("w.har");
    std::vector<std::string> sets = {"COM", "COM"};
    // With six names the second argument has its own run from position 4, where "a", "x", "c"
    // disagrees with "a", "b", "c". With three names both use one run, and only the sizes 3 and 2
    // clash.
    std::vector<std::int32_t> ints = {0, 0}, elad = {1, c.elts.size() == 6 ? 4 : 1};
    const SetEltInfo info = labelled_info("V", sets, "kk", ints, elad, c.elts, false);
    std::vector<float> v(9, 1.0f);
    std::int32_t u = open_unit(name, true);
    std::string e;
    put7re(u, "BAD ", v, c.sizes, ones, c.sizes, info, "bad", 0, 0, e);
    EXPECT_EQ(e, c.want);
    close_unit(u);
    // The file must still be empty: a check made after the first record would leave half an array
    // behind.
    EXPECT_EQ(file_bytes(name).size(), 0u);
  }
}
