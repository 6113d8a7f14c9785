// Damaged files: each damage gives a clear "E" text, with no read or write outside an array.
#include <cstring>
#include <functional>

#include "ha_test_support.h"
#include "messages/release.h"

using namespace hatest;

namespace {

// A coded check ("E 1 220") as the check routines set it, in either of their forms.
bool matches(const std::string& got, const std::string& want) {
  if (got == want) return true;
  // Only a code with a blank after the E has the second form: "E 1 220" also matches "E--TYPE: 1
  // POSITION: 220". A text that starts with "E-" must match exactly.
  if (want.size() > 3 && want[0] == 'E' && want[1] == ' ') {
    const std::string coded = "E--TYPE:" + want.substr(1, 2) + "  POSITION:" + want.substr(3);
    if (got == coded) return true;
  }
  return false;
}

const Sizes7 kOnes{1, 1, 1, 1, 1, 1, 1};
// This shape and k6 both hold six values, so one target array of six serves the full and the
// sparse readers.
const Sizes7 k23{2, 3, 1, 1, 1, 1, 1};
const Sizes7 k6{6, 1, 1, 1, 1, 1, 1};

// Builds the description record: data type, storage form, a title of 70 characters, the number of
// dimensions and the sizes. All seven sizes are written, those not in use as 1.
Body desc(const std::string& dt, const std::string& st, const Sizes7& s) {
  Body b;
  b.blank().t(dt).t(st).t("damaged", 70).i(7);
  for (auto v : s) b.i(v);
  return b;
}

// A FULL "RL" 2 x 3 array in one block, with the block's position list given.
Fixture full_rl(std::int32_t hi1 = 2, std::int32_t hi2 = 3) {
  Fixture fx;
  fx.header("DATA").rec(desc("RL", "FULL", k23));
  // The 3 counts the data records left: this one with the sizes, then the positions with 2 and the
  // values with 1.
  fx.rec(Body().blank().i(3).i(7).i(2).i(3).i(1).i(1).i(1).i(1).i(1));
  Body pos;
  pos.blank().i(2).i(1).i(hi1).i(1).i(hi2);
  // Dimensions 3 to 7 have size 1, so the block covers index 1 to 1 in each.
  for (int k = 0; k < 5; ++k) pos.i(1).i(1);
  fx.rec(pos);
  Body val;
  val.blank().i(1);
  // The number of values follows the block and not the array: full_rl(2, 5) carries 10 values for
  // an array of 6. The record agrees with its own positions, and only the comparison with the
  // sizes can refuse it.
  for (int k = 0; k < hi1 * hi2; ++k) val.f(static_cast<float>(k + 1));
  fx.rec(val);
  return fx;
}

// The same array with a block claiming every index from -2147483647 to 2147483647 in each of
// the seven dimensions.
Fixture huge_block() {
  Fixture fx;
  fx.header("DATA").rec(desc("RL", "FULL", k23));
  fx.rec(Body().blank().i(3).i(7).i(2).i(3).i(1).i(1).i(1).i(1).i(1));
  Body pos;
  pos.blank().i(2);
  // Each range has 4294967295 indices, and the product of three such extents no longer fits in 64
  // bits. The bounds must be compared with the sizes before extents are multiplied.
  for (int k = 0; k < 7; ++k) pos.i(-2147483647).i(2147483647);
  fx.rec(pos);
  Body val;
  val.blank().i(1);
  // Six values, as many as the real array has, so the value record gives no sign of the false
  // positions.
  for (int k = 0; k < 6; ++k) val.f(1.0f);
  fx.rec(val);
  return fx;
}

// A sparse "RL" array of 6 values: NNZ in the description, chunks as given (total, positions).
Fixture sparse_rl(std::int32_t nnz, std::int32_t total, const std::vector<std::int32_t>& pos,
                  std::int32_t nrec = 1) {
  Fixture fx;
  fx.header("DATA").rec(desc("RL", "SPSE", k6));
  // This is the count for the whole array, given apart from the chunk's total, so the two can be
  // made to disagree.
  fx.rec(Body().blank().i(nnz).i(4).i(4).t("", 80));
  Body ch;
  // The chunk holds the records left, the total and its own count, then all positions and after
  // them all values. Its own count is taken from pos; only nrec and total can be false.
  ch.blank().i(nrec).i(total).i(static_cast<std::int32_t>(pos.size()));
  for (auto p : pos) ch.i(p);
  for (std::size_t k = 0; k < pos.size(); ++k) ch.f(1.0f);
  fx.rec(ch);
  return fx;
}

Fixture strings_1c(std::int32_t total, std::int32_t k, std::int32_t r2) {
  Fixture fx;
  fx.header("DATA").rec(Body().blank().t("1C").t("FULL").t("s", 70).i(2).i(total).i(4));
  Body b;
  // The first of two records, with k strings against the stated total. The second holds no strings
  // and states r2 records left. A sound run has k equal to total and r2 equal to 1.
  b.blank().i(2).i(total).i(k);
  for (int q = 0; q < k; ++q) b.t("abcd");
  fx.rec(b);
  fx.rec(Body().blank().i(r2).i(total).i(0));
  return fx;
}

// The ways of reading an array that the cases choose between; read turns each into a call with
// small buffers. The first three are also used on sparse arrays by read_sparse.
enum class Reader { exact, work, maps, strings, matrix, labels };

std::string read(Reader how, const std::string& name, const SubsetMaps& maps = SubsetMaps{}) {
  std::int32_t u = open_unit(name, false);
  std::string e, ln(70, ' ');
  // The target holds exactly the six values of the array and the work vector eight, so a reader
  // that trusted false counts or positions would go beyond them.
  std::vector<float> arr(6, 0.0f), work(8, 0.0f);
  SetEltBlock blk;
  switch (how) {
    case Reader::exact:
      fgr7ce(u, "DATA", arr, k23, kOnes, k23, 0, ln, 0, blk, 8, work, 1, e);
      break;
    case Reader::work: {
      // Asks for 2 by 1 by 3 where the file says 2 by 3. The six values are the same but the
      // shapes differ, and they go by way of the work vector.
      const Sizes7 n{2, 1, 3, 1, 1, 1, 1}, d{2, 1, 3, 1, 1, 1, 1};
      fgr7ce(u, "DATA", arr, d, kOnes, n, 0, ln, 0, blk, 8, work, 1, e);
      break;
    }
    case Reader::maps:
      fgr7cess(u, "DATA", arr, k23, kOnes, k23, maps, 0, ln, 0, blk, e);
      break;
    case Reader::strings: {
      std::vector<std::string> s(3, std::string(4, ' '));
      getcvc(u, "DATA", StrArrayOut{s, 4}, 3, 1, 2, 4, ln, e);
      break;
    }
    case Reader::matrix: {
      std::vector<float> m(6);
      getrmc(u, "DATA", m, 2, 3, 2, 3, ln, e);
      break;
    }
    case Reader::labels:
      // Room for ten element names is given only here, where the labels are asked for as well.
      blk.eltcap = 10;
      fgr7ce(u, "DATA", arr, k23, kOnes, k23, 0, ln, 1, blk, 8, work, 1, e);
      break;
  }
  close_unit(u);
  return e;
}

// The sparse readers want the 6 values as 6 x 1.
std::string read_sparse(Reader how, const std::string& name) {
  std::int32_t u = open_unit(name, false);
  std::string e, ln(70, ' ');
  std::vector<float> arr(6, 0.0f), work(8, 0.0f);
  SetEltBlock blk;
  if (how == Reader::exact) {
    fgr7ce(u, "DATA", arr, k6, kOnes, k6, 0, ln, 0, blk, 8, work, 1, e);
  } else if (how == Reader::work) {
    // Again the six values in another shape, 1 by 6, to go by way of the work vector.
    const Sizes7 n{1, 6, 1, 1, 1, 1, 1};
    fgr7ce(u, "DATA", arr, n, kOnes, n, 0, ln, 0, blk, 8, work, 1, e);
  } else {
    fgr7cess(u, "DATA", arr, k6, kOnes, k6, SubsetMaps{}, 0, ln, 0, blk, e);
  }
  close_unit(u);
  return e;
}

void set_int(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
  // Stores the number with its lowest byte first. It is made unsigned before the shift, so a
  // negative length such as -5 gives its plain bit pattern.
  for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k));
}

}  // namespace

TEST(DamagedInput, FramingDamageIsAReadError) {
  struct Case {
    std::string what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
  };
  // The last record has 32 bytes, the leading field, the count-down and six values of 4 bytes,
  // between two length words of 4 bytes. Its trailing length therefore starts 4 bytes before the
  // end of the file and its leading length 40 bytes before it.
  const std::vector<Case> cases = {
      {"truncated last record", [](std::vector<std::uint8_t>& b) { b.resize(b.size() - 10); }},
      {"trailing length differs", [](std::vector<std::uint8_t>& b) { set_int(b, b.size() - 4, 3); }},
      {"negative length", [](std::vector<std::uint8_t>& b) { set_int(b, b.size() - 8 - 32, -5); }},
      {"length beyond the file", [](std::vector<std::uint8_t>& b) { set_int(b, b.size() - 8 - 32, 1 << 30); }},
  };
  TempDir dir;
  for (const auto& c : cases) {
    for (Reader how : {Reader::exact, Reader::work, Reader::maps}) {
      SCOPED_TRACE(c.what + " reader " + std::to_string(static_cast<int>(how)));
      // The bytes are built anew for each reader, because the damage changes them in place.
      auto bytes = full_rl().bytes;
      c.damage(bytes);
      const std::string name = dir.file("f.har");
      write_bytes(name, bytes);
      std::string e = read(how, name);
      EXPECT_TRUE(failed(e)) << e;
      EXPECT_EQ(e.substr(0, 2), "E-") << e;
    }
  }
}

TEST(DamagedInput, CountsAndPositionsThatDisagree) {
  struct Case {
    std::string what;
    Fixture fx;
    Reader how;
    // Chooses read_sparse, whose shapes fit the six values in one dimension, in place of read.
    bool sparse;
    std::string want;
  };
  // In strings_1c(2, 3, 1) a record has 3 strings of a total of 2; in (2, 2, 2) the second record
  // repeats the count 2; in (2, 1, 1) only 1 string of 2 arrives. The sparse cases set positions
  // outside 1 to 6 or falling ones, and the texts differ with the way of reading, so one kind of
  // damage is listed once for each reader.
  const std::vector<Case> cases = {
      {"K above the total", strings_1c(2, 3, 1), Reader::strings, false, "E 1 220"},
      {"records not counting down", strings_1c(2, 2, 2), Reader::strings, false, "E 2 230"},
      {"entries short of the total", strings_1c(2, 1, 1), Reader::strings, false, "E 4 260"},
      {"more entries than NNZ", sparse_rl(1, 2, {1, 2}), Reader::exact, true, "E 3 240"},
      {"more entries than NNZ, maps", sparse_rl(1, 2, {1, 2}), Reader::maps, true, "E-NTOT/NumNZThisHA problem"},
      {"sparse position beyond the array", sparse_rl(2, 2, {2, 9}), Reader::exact, true, "E-Have not used all NumNZThisHA values"},
      {"sparse position beyond, work vector", sparse_rl(2, 2, {2, 9}), Reader::work, true, "E-Sparse position outside the array"},
      {"sparse position beyond, maps", sparse_rl(2, 2, {2, 9}), Reader::maps, true, "E-k_NZ/NumNZThisHA problem - sparse case"},
      {"sparse position zero, work vector", sparse_rl(1, 1, {0}), Reader::work, true, "E-Sparse position outside the array"},
      {"positions not rising", sparse_rl(2, 2, {3, 2}), Reader::exact, true, "E-Have not used all NumNZThisHA values"},
      {"positions not rising, maps", sparse_rl(2, 2, {3, 2}), Reader::maps, true, "E-k_NZ/NumNZThisHA problem - sparse case"},
      {"chunk total the file cannot hold", sparse_rl(100000000, 100000000, {1}), Reader::exact, true,
       "E-Sparse entry count larger than the file can hold"},
      {"record number 2147483647, maps", sparse_rl(2, 2, {2, 5}, 2147483647), Reader::maps, true,
       "E-Record count larger than the file can hold"},
      {"record number beyond the file, maps", sparse_rl(2, 2, {2, 5}, 3), Reader::maps, true,
       "E-Record count larger than the file can hold"},
      {"block beyond the sizes", full_rl(2, 5), Reader::exact, false, "E-Block position outside the array"},
      {"block beyond the sizes, work vector", full_rl(2, 5), Reader::work, false, "E-Block position outside the array"},
      {"block beyond the sizes, maps", full_rl(2, 5), Reader::maps, false, "E-Block position outside the array"},
      {"block extents whose product overflows, maps", huge_block(), Reader::maps, false, "E-Block position outside the array"},
      {"block extents whose product overflows", huge_block(), Reader::exact, false, "E-Block position outside the array"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = dir.file("c.har");
    write_bytes(name, c.fx.bytes);
    std::string e = c.sparse ? read_sparse(c.how, name) : read(c.how, name);
    EXPECT_TRUE(matches(e, c.want)) << e;
  }
}

TEST(DamagedInput, DescriptionsAndLabelsOutOfRange) {
  struct Case {
    std::string what;
    Fixture fx;
    Reader how;
    std::string want;
  };
  std::vector<Case> cases;
  {
    Fixture fx;
    // The record gives a million dimensions but only seven sizes follow, so the number must be
    // refused before it is used to read them.
    fx.header("DATA").rec(Body().blank().t("RL").t("FULL").t("d", 70).i(1000000).i(2).i(3).i(1).i(1).i(1).i(1).i(1));
    cases.push_back({"NDIM above the capacity", fx, Reader::exact, "E 3 110"});
  }
  {
    Fixture fx;
    fx.header("DATA").rec(Body().blank().t("02").t("FULL").t("d", 70).i(1).i(2));
    // The 41 announces the length of the set names. The label record below does hold a name field
    // of 41 characters, so the file agrees with itself and the length alone is the reason to
    // refuse it.
    fx.rec(Body().blank().i(5).i(4).i(1).i(41).i(12).i(12));
    fx.rec(Body().blank().i(1).i(2).i(0).i(0));
    fx.rec(Body().blank().i(0).i(1));
    fx.rec(Body().blank().t("DATA"));
    fx.rec(Body().blank().t("RE").t("FULL").i(7).i(2).i(3).i(1).i(1).i(1).i(1).i(1));
    fx.rec(Body().blank().t("d"));
    fx.rec(Body().blank().i(4));
    Body se;
    se.blank().i(0).i(1).i(1).t("C", 12).i(0).t("", 41).t("u").i(0).i(0);
    fx.rec(se);
    // The older release knows version 1 only and refuses the data type "02" first.
    cases.push_back({"version-2 set-name length above 40", fx, Reader::labels,
                     ovrelease::older_release ? "E-UNEXPECTED DATA TYPE: 02"
                                              : "E-Name length on file above what this reader holds"});
  }
  {
    Fixture fx;
    fx.header("DATA").rec(desc("RE", "FULL", k23));
    // The 9 is the number of arguments, two more than an array can have.
    fx.rec(Body().blank().i(0).i(1).i(9).t("C", 12).i(0));
    cases.push_back({"more than 7 arguments", fx, Reader::labels, "E-ACDIM problem"});
  }
  {
    Fixture fx;
    fx.header("DATA").rec(Body().blank().t("2R").t("FULL").t("m", 70).i(2).i(2).i(3));
    // The rectangle covers rows 1 to 3 and columns 1 to 3 and brings nine values, but the
    // description gives the matrix 2 rows.
    fx.rec(Body().blank().i(1).i(2).i(3).i(1).i(3).i(1).i(3).f(1).f(2).f(3).f(4).f(5).f(6).f(7).f(8).f(9));
    cases.push_back({"rectangle beyond the rows", fx, Reader::matrix, "E 2 260"});
  }
  {
    // The file is sound here; the fault lies in the index maps passed to the reader below.
    Fixture fx = full_rl();
    cases.push_back({"mapped index beyond the declared size", fx, Reader::maps, "E-Mapped index outside the array"});
  }
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = dir.file("d.har");
    write_bytes(name, c.fx.bytes);
    SubsetMaps maps;
    // The pool sends the two indices of dimension 1 to 1 and 9, and 9 is beyond the declared size
    // of 2.
    std::vector<std::int32_t> list = {1}, pool = {1, 9}, starts = {1}, offsets = {0};
    // Only the case whose name starts with "mapped" gets maps; the others read with empty ones, so
    // a case added for maps needs that start to its name.
    if (c.what.rfind("mapped", 0) == 0) {
      maps.counts = {1, 0, 0, 0, 0, 0, 0};
      maps.list = list;
      maps.pool = pool;
      maps.starts = starts;
      maps.offsets = offsets;
    }
    std::string e = read(c.how, name, maps);
    EXPECT_TRUE(matches(e, c.want)) << e;
  }
}

// A read error in the middle of an array's data names the unit's file, whichever reader met it:
// the strings of GETCVC and the integer matrices of GETISC and GETIMC (through XR2I2B).
TEST(DamagedInput, AReadErrorNamesTheFile) {
  TempDir dir;
  const std::string name = dir.file("cut.har");
  {
    std::int32_t u = open_unit(name, true);
    std::string e;
    std::vector<std::string> s(3, "twelve chars");
    std::vector<std::int32_t> iv(12, 7);
    // The matrix and the strings go into one sound file, so each case can damage its own array and
    // leave the other alone.
    putim(u, "INTS", iv, 3, 4, 3, 4, "i", e);
    putcv(u, "STRS", StrArrayIn{s, 12}, 3, 1, 3, 12, "s", e);
    ASSERT_EQ(e, "");
    close_unit(u);
  }
  struct Case {
    std::string what;
    std::string header;
    std::function<void(std::int32_t, std::string&)> read;
  };
  std::string ln(70, ' ');
  std::vector<std::string> s(3, std::string(12, ' '));
  std::vector<std::int32_t> m(12);
  const std::vector<Case> cases = {
      {"getcvc", "STRS", [&](std::int32_t u, std::string& e) { getcvc(u, "STRS", StrArrayOut{s, 12}, 3, 1, 3, 12, ln, e); }},
      {"getisc", "INTS", [&](std::int32_t u, std::string& e) { getisc(u, "INTS", m, 3, 4, 1, 1, 3, 4, ln, e); }},
      {"getimc", "INTS", [&](std::int32_t u, std::string& e) { getimc(u, "INTS", m, 3, 4, 3, 4, ln, e); }},
  };
  // The sound bytes are kept apart, since each case writes its damaged copy over the same file.
  const std::vector<std::uint8_t> whole = file_bytes(name);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The array's data record: its length word says 12 bytes more than the record holds.
    std::vector<std::uint8_t> b = whole;
    const auto records = records_of(b);
    std::size_t at = 0, data = 0;
    bool inheader = false;
    for (const auto& r : records) {
      // In this file a record of 4 bytes is a header name. It switches the search on for the
      // wanted array and off at the next one, so data stays at the last record in between.
      if (r.size() == 4) inheader = std::string(r.begin(), r.end()) == c.header;
      else if (inheader) data = at;  // the last record of the header is its data
      // A record takes its own bytes and two length words of 4 bytes, so at is the offset of the
      // next record's leading length.
      at += 8 + r.size();
    }
    // Offset 0 is the header name of the first array, so 0 here means that no data record was
    // found.
    ASSERT_GT(data, 0u);
    std::int32_t len = 0;
    std::memcpy(&len, b.data() + data, 4);
    // Only the leading length is changed. The reader then looks for the trailing length 12 bytes
    // too far on, and the two cannot be matched.
    set_int(b, data, len + 12);
    write_bytes(name, b);
    std::int32_t u = open_unit(name, false);
    std::string e;
    // The name of the file is in the printed lines and not in the status, so the output has to be
    // caught around the read.
    testing::internal::CaptureStdout();
    c.read(u, e);
    const std::string out = testing::internal::GetCapturedStdout();
    close_unit(u);
    EXPECT_EQ(e.substr(0, 2), "E-") << e;
    EXPECT_NE(out.find("**STOP since error during read from unit number"), std::string::npos) << out;
    EXPECT_NE(out.find("File is: " + name), std::string::npos) << out;
  }
}

// Sizes in a description that the file cannot hold are refused before anything is allocated.
TEST(DamagedInput, HugeSizesAreRefusedBeforeAllocating) {
  TempDir dir;
  const std::string src = dir.file("s.har"), tgt = dir.file("t.har");
  Fixture fx;
  // The matrix claims 10000000000 values while its one rectangle brings a single value.
  fx.header("HUGE").rec(Body().blank().t("2R").t("FULL").t("m", 70).i(2).i(100000).i(100000));
  fx.rec(Body().blank().i(1).i(100000).i(100000).i(1).i(1).i(1).i(1).f(1.0f));
  fx.header("BIGC").rec(Body().blank().t("1C").t("FULL").t("c", 70).i(2).i(2000000000).i(1000));
  // The run states 2000000000 strings but its only record holds none, so nothing but the length of
  // the file shows the claim to be false.
  fx.rec(Body().blank().i(1).i(2000000000).i(0));
  write_bytes(src, fx.bytes);
  std::int32_t u = open_unit(src, false), t = open_unit(tgt, true);
  // Both arrays are tried on the same open units, so the refusal of the first must leave the
  // source fit to be searched for the second.
  for (const char* h : {"HUGE", "BIGC"}) {
    std::string e;
    ovtrhd(h, u, t, e);
    EXPECT_EQ(e, "E-Array sizes larger than the file can hold") << h;
  }
  close_unit(u);
  close_unit(t);
}

// NNZ above the chunk totals: the totals' entries are read, wherever the array stands in the file.
TEST(DamagedInput, SparseCountAboveTheTotalsReadsTheTotals) {
  TempDir dir;
  for (bool at_end : {true, false}) {
    SCOPED_TRACE(at_end ? "near the end" : "in the middle");
    Fixture fx = sparse_rl(100000000, 2, {2, 5});
    if (!at_end) {
      // A million characters after the array put many bytes behind it; the result must be the same
      // as when the file ends there.
      Body pad;
      pad.blank().t("", 1000000);
      fx.header("PADS").rec(pad);
    }
    const std::string name = dir.file("n.har");
    write_bytes(name, fx.bytes);
    for (Reader how : {Reader::exact, Reader::work}) {
      std::int32_t u = open_unit(name, false);
      std::string e, ln(70, ' ');
      // The target starts at -1, so the zeros expected below show that positions without an entry
      // are cleared and not merely left alone.
      std::vector<float> arr(6, -1.0f), work(8, -1.0f);
      const Sizes7 n = how == Reader::exact ? k6 : Sizes7{1, 6, 1, 1, 1, 1, 1};
      fgtr7c(u, "DATA", arr, n, kOnes, n, 0, ln, 8, work, 1, e);
      close_unit(u);
      EXPECT_EQ(e, "");
      // The entries at positions 2 and 5 have the value 1, and the count of 100000000 in the
      // description has no effect.
      EXPECT_EQ(arr, (std::vector<float>{0, 1, 0, 0, 1, 0}));
    }
  }
}

// Sizes whose product wraps in 64 bits (65536 to the fourth power is 2 to the 64th), or that the
// file cannot hold, are refused by every reader before anything is placed or allocated.
TEST(DamagedInput, SizeProductsThatOverflowOrExceedTheFile) {
  const Sizes7 wrap{65536, 65536, 65536, 65536, 1, 1, 1};
  // This product, 10000000000, fits in 64 bits, so it passes the overflow check and is refused
  // only by comparison with the length of the file.
  const Sizes7 big{100000, 100000, 1, 1, 1, 1, 1};
  // A FULL array whose description and size record both hold `s`, with one block of one value.
  auto full_of = [](const std::string& st, const Sizes7& s) {
    Fixture fx;
    fx.header("DATA").rec(desc("RL", st, s));
    if (st == "SPSE") {
      // One entry at position 1, with a count, total and chunk that agree; the sizes in the
      // description are the only fault.
      fx.rec(Body().blank().i(1).i(4).i(4).t("", 80));
      fx.rec(Body().blank().i(1).i(1).i(1).i(1).f(1.0f));
      return fx;
    }
    Body sz;
    sz.blank().i(3).i(7);
    for (auto v : s) sz.i(v);
    fx.rec(sz);
    Body pos;
    pos.blank().i(2);
    for (int k = 0; k < 7; ++k) pos.i(1).i(1);
    fx.rec(pos);
    fx.rec(Body().blank().i(1).f(1.0f));
    return fx;
  };
  // The data records alone, for the readers that start at them.
  auto data_of = [&](const Sizes7& s) {
    Fixture fx = full_of("FULL", s);
    // Two records are cut off: the header name with 8 bytes of length words and 4 of text, and the
    // description with 8 bytes and its own body. The description's length does not depend on the
    // sizes, as each takes one integer.
    const std::size_t head = 8 + 4 + 8 + desc("RL", "FULL", s).v.size();
    fx.bytes.erase(fx.bytes.begin(), fx.bytes.begin() + static_cast<std::ptrdiff_t>(head));
    return fx;
  };
  using Call = std::function<std::string(std::int32_t, const Sizes7&)>;
  // The buffers hold 6 and 8 values against sizes in the billions, so the refusal has to come
  // before a value is placed.
  std::vector<float> arr(6), work(8);
  std::string ln(70, ' ');
  const Call exact = [&](std::int32_t u, const Sizes7& s) {
    std::string e;
    SetEltBlock blk;
    fgr7ce(u, "DATA", arr, s, kOnes, s, 0, ln, 0, blk, 8, work, 1, e);
    return e;
  };
  // This call takes no sizes from the caller: the reader has only those on the file to go by, so
  // the second argument is not used.
  const Call vector = [&](std::int32_t u, const Sizes7&) {
    std::string e;
    Sizes7 got{};
    gtrvad(u, "DATA", work, 8, "v", 1, got, 7, ln, 0, e);
    return e;
  };
  const Call maps = [&](std::int32_t u, const Sizes7& s) {
    std::string e;
    SetEltBlock blk;
    fgr7cess(u, "DATA", arr, s, kOnes, s, SubsetMaps{}, 0, ln, 0, blk, e);
    return e;
  };
  const Call amount = [&](std::int32_t u, const Sizes7&) {
    std::string e;
    std::int64_t total = -5;
    hahmd1(u, "DATA", total, e);
    return e;
  };
  const Call copy = [&](std::int32_t u, const Sizes7&) {
    // The copy gets a directory of its own for its target, which must last until the unit is
    // closed below.
    TempDir out;
    std::int32_t t = open_unit(out.file("t.har"), true);
    std::string e;
    ovtrhd("DATA", u, t, e);
    close_unit(t);
    return e;
  };
  // This reader and the next two start at the data records, so the sizes come from the size record
  // and not from a description; data_of prepares their files.
  const Call blocks = [&](std::int32_t u, const Sizes7&) {
    std::string e;
    Sizes7 got{};
    rd7rb1(u, "    ", 8, work, 1, got, e);
    return e;
  };
  const Call workfile = [&](std::int32_t u, const Sizes7& s) {
    std::string e;
    Sizes7 got{};
    rd7rm(u, "seq", "    ", 0, s, arr, kOnes, got, e);
    return e;
  };
  const Call subset = [&](std::int32_t u, const Sizes7& s) {
    std::string e;
    rd7rbss(u, "seq", s, arr, kOnes, s, s, 0, 0, SubsetMaps{}, e);
    return e;
  };
  struct Case {
    std::string what;
    Fixture fx;
    Call call;
    std::string want;
  };
  // The first text is for a product that does not fit in 64 bits, the second for one that fits but
  // needs more than the file holds.
  const std::string over = "E-Array sizes too large", file = "E-Array sizes larger than the file can hold";
  const std::vector<Case> cases = {
      {"fgr7ce", full_of("FULL", wrap), exact, over},
      {"fgr7ce, sparse", full_of("SPSE", wrap), exact, over},
      {"fgr7ce, beyond the file", full_of("FULL", big), exact, file},
      {"gtrvad", full_of("FULL", wrap), vector, over},
      {"gtrvad, beyond the file", full_of("FULL", big), vector, file},
      {"fgr7cess", full_of("FULL", wrap), maps, over},
      {"hahmd1", full_of("FULL", wrap), amount, over},
      {"hahmd1, beyond the file", full_of("FULL", big), amount, file},
      {"hahmd1, a size below zero", full_of("FULL", Sizes7{2, -3, 1, 1, 1, 1, 1}), amount, "E-UNEXPECTED SIZE OF DATA"},
      {"hahmd1, a size below zero, sparse", full_of("SPSE", Sizes7{-6, 1, 1, 1, 1, 1, 1}), amount,
       "E-UNEXPECTED SIZE OF DATA"},
      {"ovtrhd", full_of("FULL", wrap), copy, over},
      {"ovtrhd, sparse", full_of("SPSE", wrap), copy, over},
      {"rd7rb1", data_of(wrap), blocks, over},
      {"rd7rb1, beyond the file", data_of(big), blocks, file},
      {"rd7rm", data_of(wrap), workfile, over},
      {"rd7rbss", data_of(wrap), subset, over},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = dir.file("z.har");
    write_bytes(name, c.fx.bytes);
    std::int32_t u = open_unit(name, false);
    // The caller's sizes must be those on the file for the readers that take them, so a case is
    // matched to its sizes by the word "beyond" in its name. The cases with a size below zero call
    // hahmd1, which takes none.
    const Sizes7& s = c.what.find("beyond") != std::string::npos ? big : wrap;
    EXPECT_EQ(c.call(u, s), c.want);
    close_unit(u);
  }
}

// The same damage in a file the user named (a data, Solution, SLC, Equations or shock file) is
// the user's to mend: each check's own text, without the internal-error banner, and the file
// named, as a read error names it. In the library's own work files it stays an internal error.
TEST(DamagedInput, DamageInAFileTheUserNamedIsAnOrdinaryErrorNamingIt) {
  struct Case {
    std::string what;
    Fixture fx;
    Reader how;
    bool sparse;
    std::string want;
  };
  Fixture negative;
  // The number of dimensions is -5 while the sizes after it are ordinary, so the number itself has
  // to be tested.
  negative.header("DATA").rec(Body().blank().t("RL").t("FULL").t("d", 70).i(-5).i(2).i(3).i(1).i(1).i(1).i(1).i(1));
  const std::vector<Case> cases = {
      {"more entries than NNZ, maps", sparse_rl(1, 2, {1, 2}), Reader::maps, true, "E-NTOT/NumNZThisHA problem"},
      {"a negative number of dimensions", negative, Reader::exact, false, "E 3 105"},
      {"a negative number of dimensions, maps", negative, Reader::maps, false, "E 3 105"},
  };
  TempDir dir;
  int n = 0;
  for (const auto& c : cases) {
    for (const bool users : {true, false}) {
      SCOPED_TRACE(c.what + (users ? ", the user's file" : ", a work file"));
      // A name of its own for each: the files the user names are known by name.
      const std::string name = dir.file("f" + std::to_string(++n) + ".har");
      write_bytes(name, c.fx.bytes);
      if (users) {
        std::int32_t u = open_unit(name, false);
        // The mark is made on a unit that is closed again before the read. It holds for the later
        // unit because it goes by the file's name.
        ovuserfiles::mark(u);
        close_unit(u);
      }
      // The flag is global and the work-file turn before may have set it, so it is cleared before
      // each read.
      ovbas1::ovinternalerroroccurred = 0;
      testing::internal::CaptureStdout();
      const std::string e = c.sparse ? read_sparse(c.how, name) : read(c.how, name);
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_TRUE(matches(e, c.want)) << e << "\n" << out;
      // The comparison with users checks both directions at once: the banner must be missing for
      // the user's file and present for a work file. The next line does the same for the name of
      // the file, the other way round.
      EXPECT_EQ(out.find("internal program error") == std::string::npos, users) << out;
      EXPECT_EQ(out.find("File is: " + name) != std::string::npos, users) << out;
      EXPECT_EQ(ovbas1::ovinternalerroroccurred, users ? 0 : 1);
    }
  }
}
