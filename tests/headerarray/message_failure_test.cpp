// A reader whose message cannot be written returns with that failure, not with the error the
// message was about (nor, for check-on-read, with a warning or success).
#include <unistd.h>

#include <cstdio>

#include "support/full_device.h"
#include "ha_test_support.h"

using namespace hatest;

namespace {

// Passed as the starting position of the box, so it begins at element 1 in each of the seven
// dimensions.
const Sizes7 kOnes{1, 1, 1, 1, 1, 1, 1};

// Standard output on the full device while the call runs, so that every terminal line fails;
// the status the call leaves.
template <class Call>
std::string with_terminal_full(Call&& call) {
  // Sends earlier output to the real terminal first; left in the buffer, it would go to the full
  // device.
  std::fflush(stdout);
  // Keeps a second descriptor for the real output, since freopen closes the one that stdout uses.
  const int saved = ::dup(1);
  // An EXPECT, as a fatal assertion cannot be used in a function returning a value.
  EXPECT_NE(std::freopen(test_support::kFullDevice.c_str(), "w", stdout), nullptr);
  std::string e;
  call(e);
  // Pushes out what is left while the full device is still connected, so that no remains of the
  // call turn up on the restored output.
  std::fflush(stdout);
  // The failed writes leave the stream's error flag set, and restoring the descriptor alone would
  // not reset it.
  std::clearerr(stdout);
  ::dup2(saved, 1);
  ::close(saved);
  return e;
}

}  // namespace

TEST(MessageFailure, AReaderPassesUpTheFailedWriteOfItsMessage) {
  ASSERT_FULL_DEVICE();
  TempDir dir;
  const std::string name = dir.file("m.har");
  {
    // The input file is made while standard output still works, so only the readers meet the full
    // device.
    std::int32_t u = open_unit(name, true);
    std::string e;
    std::vector<std::int32_t> m{1, 2};
    putiv(u, "INTS", m, 2, 1, 2, 1, "two integers", e);
    std::vector<float> v{1.0f, 2.0f};
    const Sizes7 s{2, 1, 1, 1, 1, 1, 1};
    put7r(u, "REAL", v, s, kOnes, s, "two reals", 0, 0, e);
    // One nonzero among six values, so the array is stored sparse and the SPRS cases below go
    // through the sparse reader.
    std::vector<float> few{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    const Sizes7 s6{6, 1, 1, 1, 1, 1, 1};
    put7r(u, "SPRS", few, s6, kOnes, s6, "one nonzero of six, stored sparse", 0, 0, e);
    close_unit(u);
    ASSERT_EQ(e, "");
  }
  // The write error and the traceback up to the reader.
  const std::string kWrite = "E-WRITE ERROR in OVTOW";
  struct Case {
    const char* what;
    std::function<void(std::int32_t, std::string&)> read;
  };
  // Each request is wrong in its own way, so the reader has something to report. The report cannot
  // be written, and that failure is what must come back.
  const std::vector<Case> cases = {
      {"reals asked of an integer header", [](std::int32_t u, std::string& e) {
         std::vector<float> arr(2, 0.0f), work(2, 0.0f);
         std::string ln(70, ' ');
         SetEltBlock blk;
         const Sizes7 s{2, 1, 1, 1, 1, 1, 1};
         // INTS holds integers while this call reads reals, so the type is what is wrong; the
         // sizes agree with the file.
         fgr7ce(u, "INTS", arr, s, kOnes, s, 0, ln, 0, blk, 2, work, 1, e);
       }},
      {"a vector of reals asked of an integer header", [](std::int32_t u, std::string& e) {
         std::vector<float> v(2, 0.0f);
         std::string ln(70, ' ');
         Sizes7 sizes{};
         gtrvad(u, "INTS", v, 2, "V", 1, sizes, 7, ln, 0, e);
       }},
      {"strings asked of a real header", [](std::int32_t u, std::string& e) {
         std::vector<std::string> s(2, std::string(4, ' '));
         std::string ln(70, ' ');
         getcvc(u, "REAL", StrArrayOut{s, 4}, 2, 1, 2, 4, ln, e);
       }},
      {"reals of another amount", [](std::int32_t u, std::string& e) {
         std::vector<float> arr(3, 0.0f), work(3, 0.0f);
         std::string ln(70, ' ');
         SetEltBlock blk;
         // Three values are asked for and the file holds two. The array and the work vector have
         // room for three, so neither is the cause.
         const Sizes7 s{3, 1, 1, 1, 1, 1, 1};
         fgr7ce(u, "REAL", arr, s, kOnes, s, 0, ln, 0, blk, 3, work, 1, e);
       }},
      {"reals into a box beyond the array", [](std::int32_t u, std::string& e) {
         std::vector<float> arr(2, 0.0f), work(2, 0.0f);
         std::string ln(70, ' ');
         SetEltBlock blk;
         // The array is declared with one element and the box asks for two, although the vector
         // behind it does hold two.
         const Sizes7 d{1, 1, 1, 1, 1, 1, 1}, n{2, 1, 1, 1, 1, 1, 1};
         fgr7ce(u, "REAL", arr, d, kOnes, n, 0, ln, 0, blk, 2, work, 1, e);
       }},
      {"reals through a work vector too short", [](std::int32_t u, std::string& e) {
         std::vector<float> arr(2, 0.0f), work(1, 0.0f);
         std::string ln(70, ' ');
         SetEltBlock blk;
         // One row of two columns is the same amount as the stored two rows of one, but another
         // shape. The values then pass through the work vector, which has room for one.
         const Sizes7 n{1, 2, 1, 1, 1, 1, 1};
         fgr7ce(u, "REAL", arr, n, kOnes, n, 0, ln, 0, blk, 1, work, 1, e);
       }},
      {"sparse reals through a work vector too short", [](std::int32_t u, std::string& e) {
         std::vector<float> arr(6, 0.0f), work(5, 0.0f);
         std::string ln(70, ' ');
         SetEltBlock blk;
         // Again the right amount in another shape: six values, with room for five in the work
         // vector.
         const Sizes7 n{1, 6, 1, 1, 1, 1, 1};
         fgr7ce(u, "SPRS", arr, n, kOnes, n, 0, ln, 0, blk, 5, work, 1, e);
       }},
      {"sparse reals into an array shorter than its sizes", [](std::int32_t u, std::string& e) {
         std::vector<float> arr(5, 0.0f), work(1, 0.0f);
         std::string ln(70, ' ');
         SetEltBlock blk;
         // The shape matches the file, but the sizes promise six elements and the vector passed
         // has five.
         const Sizes7 n{6, 1, 1, 1, 1, 1, 1};
         fgr7ce(u, "SPRS", arr, n, kOnes, n, 0, ln, 0, blk, 1, work, 1, e);
       }},
      {"an integer matrix of other sizes", [](std::int32_t u, std::string& e) {
         std::vector<std::int32_t> m(2, 0);
         std::string ln(70, ' ');
         // The matrix is stored as 2 x 1 and asked for as 1 x 2, so the number of values agrees
         // and the shape does not.
         getimc(u, "INTS", m, 1, 2, 1, 2, ln, e);
       }},
      {"an integer matrix beyond its box", [](std::int32_t u, std::string& e) {
         std::vector<std::int32_t> m(2, 0);
         std::string ln(70, ' ');
         getisc(u, "INTS", m, 2, 1, 2, 1, 2, 1, ln, e);
       }},
      {"an integer vector too short", [](std::int32_t u, std::string& e) {
         std::vector<std::int32_t> v(1, 0);
         std::string ln(70, ' ');
         std::int32_t rows = 0, cols = 0;
         // Room is given for one value, while INTS holds two.
         getivn(u, "INTS", v, 1, 1, rows, cols, ln, e);
       }},
      {"integers asked of a real header", [](std::int32_t u, std::string& e) {
         std::vector<std::int32_t> m(2, 0);
         std::string ln(70, ' ');
         getimc(u, "REAL", m, 2, 1, 2, 1, ln, e);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Opened anew for each case, so no reader starts from where a failed one stopped, and opened
    // before the output is switched, so that only the read runs without a terminal.
    const std::int32_t u = open_unit(name, false);
    const std::string e = with_terminal_full([&](std::string& st) { c.read(u, st); });
    close_unit(u);
    // The same text for all the cases: the reader's own error must not replace the failure of the
    // message.
    EXPECT_EQ(e, kWrite);
  }
}

TEST(MessageFailure, CheckOnReadPassesUpTheFailedWriteOfItsEnding) {
  ASSERT_FULL_DEVICE();
  // Model sets COM (3) and REG (2); the file's array over REG x COM where COM x REG is expected.
  const std::vector<std::string> stnm = {"COM", "REG"}, stel = {"food", "mnfcs", "svces", "usa", "row"};
  // COM has elements 1 to 3 of the model's list and REG has 4 and 5. The expected sets 1 and 2 are
  // therefore COM, then REG.
  const std::vector<std::int32_t> ssz = {3, 2}, elad = {1, 4}, expsets = {1, 2}, exppos = {0, 0};
  SetEltBlock b;
  b.acdmkn = true;
  b.eltnames = true;
  b.nargs = 2;
  b.coefname = pad("VAL", 12);
  // The reverse of the expected order. The other fields agree with this one: REG's two names come
  // first, so COM's start at position 3, and the sizes are 2 x 3.
  b.setnames = {pad("REG", 12), pad("COM", 12)};
  b.letters = {'k', 'k'};
  b.argints = {0, 0};
  b.samesets = {1, 2};
  b.firstpos = {1, 3};
  b.eltlist = {"usa", "row", "food", "mnfcs", "svces"};
  b.nnames = 5;
  const Sizes7 sizes{2, 3, 1, 1, 1, 1, 1};
  // A set mismatch checked as a fatal error ("f") and as a warning ("w").
  for (const char* choices : {"fnnn", "wnnn"}) {
    SCOPED_TRACE(choices);
    // Starts at -1, so the 0 checked below must have been set by the call.
    std::int32_t ok = -1;
    const std::string e = with_terminal_full([&](std::string& st) {
      kgcse(choices, "HEAD", "VAL", 2, expsets, exppos, 2, 2, stnm, ssz, "kk", elad, 5, stel, b, sizes, ok, st);
    });
    EXPECT_EQ(e, "E-WRITE ERROR in OVTOW");
    // Zero for "wnnn" as well: a mismatch that would only bring a warning may not pass as success
    // once the warning cannot be written.
    EXPECT_EQ(ok, 0);
  }
}

// The lines about a damaged record (sparse sizes other than 4 bytes, a blocks record of fewer
// than seven dimensions) that cannot be written: the read ends with that failure.
TEST(MessageFailure, ADamagedRecordWhoseLinesFailPassesUpTheFailure) {
  ASSERT_FULL_DEVICE();
  TempDir dir;
  const Sizes7 k6{6, 1, 1, 1, 1, 1, 1};
  // Builds a sparse array of six elements with a single nonzero, where only the two stated byte
  // sizes vary. The values themselves are always written with 4 bytes, so the stated sizes are the
  // damage.
  auto sparse = [&](std::int32_t isz, std::int32_t rsz) {
    Fixture fx;
    Body d;
    // Type "RL" carries no set information, so the sparse records follow the description directly.
    d.blank().t("RL").t("SPSE").t("damaged", 70).i(7);
    for (auto v : k6) d.i(v);
    fx.header("DATA").rec(d);
    fx.rec(Body().blank().i(1).i(isz).i(rsz).t("", 80));
    // One value in total, one in this record, at position 1, equal to 1.0.
    fx.rec(Body().blank().i(1).i(1).i(1).i(1).f(1.0f));
    return fx;
  };
  struct Case {
    const char* what;
    Fixture fx;
    std::function<void(std::int32_t, std::string&)> read;
  };
  // Asks for exactly the sizes in the description, with full room in both vectors, so the damaged
  // record is the only thing to report.
  const auto sparse_read = [&](std::int32_t u, std::string& e) {
    std::vector<float> arr(6, 0.0f), work(6, 0.0f);
    std::string ln(70, ' ');
    SetEltBlock blk;
    fgr7ce(u, "DATA", arr, k6, kOnes, k6, 0, ln, 0, blk, 6, work, 1, e);
  };
  Fixture blocks;
  // A lone record without a header, since rd7rb1 is called directly on it: the dimension count 3
  // stands where a full record has 7, followed by the sizes 2, 3 and 1.
  blocks.rec(Body().blank().i(1).i(3).i(2).i(3).i(1));
  const std::vector<Case> cases = {
      {"integer size 5", sparse(5, 4), sparse_read},
      {"real size 0", sparse(4, 0), sparse_read},
      {"three dimensions", blocks, [](std::int32_t u, std::string& e) {
         // Room for 8 is more than the 2 x 3 x 1 = 6 values the sizes announce, so the space is
         // not what gets refused.
         std::vector<float> work(8, 0.0f);
         Sizes7 got{};
         rd7rb1(u, "    ", 8, work, 1, got, e);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = dir.file("d.har");
    // The name is shared by the cases; writing truncates, so nothing of the previous fixture
    // remains.
    write_bytes(name, c.fx.bytes);
    const std::int32_t u = open_unit(name, false);
    const std::string e = with_terminal_full([&](std::string& st) { c.read(u, st); });
    close_unit(u);
    EXPECT_EQ(e, "E-WRITE ERROR in OVTOW");
  }
}
