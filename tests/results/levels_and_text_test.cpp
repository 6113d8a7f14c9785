// Levels results and accuracy summaries at the end of the Solution file, and the text copies
// between text files and binary files.
#include "results_test_support.h"

#include <fstream>

#include "platform/records.h"
#include "results/cnd_workfile.h"
#include "results/component_lists_writing.h"
#include "results/levels_results.h"
#include "parser/token_records.h"
#include "results/text_copies.h"
#include "tables/simulation_modules.h"

namespace {

// The framed records of a binary file, in order.
std::vector<std::vector<std::uint8_t>> records(const std::string& name) {
  // Reads the file as raw bytes, without the program's own record reader, so the tests check the
  // layout on disk.
  std::ifstream in(name, std::ios::binary);
  std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::vector<std::uint8_t>> out;
  std::size_t p = 0;
  auto i32 = [&](std::size_t at) {
    // Bytes are stored lowest first. The top byte is made unsigned before its shift, because
    // shifting it as a signed int could run into the sign bit.
    return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24));
  };
  // Stops when fewer than four bytes are left for a length, so an empty file gives no records.
  while (p + 4 <= b.size()) {
    const auto len = static_cast<std::size_t>(i32(p));
    out.emplace_back(b.begin() + static_cast<std::ptrdiff_t>(p + 4), b.begin() + static_cast<std::ptrdiff_t>(p + 4 + len));
    // Each record has a four-byte length before it and another after it: a 10-byte body takes 18
    // bytes in the file.
    p += len + 8;
  }
  return out;
}
std::int32_t int_at(const std::vector<std::uint8_t>& r, std::size_t at) {
  // Offsets count from the start of the record's body. The caller must make sure that at + 3 lies
  // within it, as nothing is checked here.
  return static_cast<std::int32_t>(r[at] | (r[at + 1] << 8) | (r[at + 2] << 16) | (static_cast<std::uint32_t>(r[at + 3]) << 24));
}
float real_at(const std::vector<std::uint8_t>& r, std::size_t at) {
  const std::int32_t v = int_at(r, at);
  float f;
  // Copies the bit pattern; a cast would convert the integer's value instead.
  std::memcpy(&f, &v, 4);
  return f;
}

// Fixture for the levels headers, the accuracy summaries and the text copies made by ovdt4b. The
// levels tests share the three variables below, while the copy tests use text_in to get an open
// text file. Results are checked through LayoutReader for the "ha" form and through records for
// the "4b" form.
class LevelsAndText : public ResultsTest {
 protected:
  // Three variables: a (2 components, levels), b (1, no levels), c (3, levels).
  const std::vector<std::string> ok = {"y", "n", "y"};
  const std::vector<std::int32_t> ncp = {2, 1, 3};
  // Only variables with levels have values here: two for a, then three for c, 5 in all. endsol
  // covers every component, 2 + 1 + 3 = 6.
  const std::vector<float> pre = {1, 2, 10, 20, 30}, post = {1.5f, 2, 11, 22, 33};
  const std::vector<float> endsol = {0, 0, 0, 0, 0, 0};
  std::int32_t text_in(const std::string& name, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is complete on disk
    // before the unit opens it. Binary mode keeps the line ends as given.
    std::ofstream(name, std::ios::binary) << text;
    std::string e;
    std::int32_t u = 0;
    ovunit("new", u, e);
    platform::OpenRequest rq;
    rq.name = name;
    rq.status = platform::FileStatus::old_file;
    std::string iomsg;
    EXPECT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
    return u;
  }
};

TEST_F(LevelsAndText, LevelsHeadersSkipVariablesWithoutLevels) {
  std::int32_t u = open_binary("l.sl4", true);
  std::string e;
  // The two calls, "A" and then "L", write to the same unit, and the header list below is what
  // both leave together.
  wrlsl4(u, "ha", "A", 3, ok, 6, 6, endsol, 5, 5, pre, post, ncp, 0, 3, e);
  ASSERT_EQ(e, "");
  wrlsl4(u, "ha", "L", 3, ok, 6, 6, endsol, 5, 5, pre, post, ncp, 0, 3, e);
  ASSERT_EQ(e, "");
  close_unit(u);
  LayoutReader r("l.sl4");
  ASSERT_EQ(r.headers(), (std::vector<std::string>{"LV61", "LVOK", "LEVB", "LEVA"}));
  EXPECT_EQ(r.find("LV61")->longname, pad("No data here. Just a marker on the file.", 70));
  EXPECT_EQ(r.find("LVOK")->strings, ok);
  // Five values, with no gap or filler for b; the "4b" form in the next test does hold a place for
  // it.
  EXPECT_EQ(r.find("LEVB")->reals, pre);
  EXPECT_EQ(r.find("LEVA")->reals, post);
  // Cut at 70 characters, which loses the closing bracket.
  EXPECT_EQ(r.find("LEVA")->longname, "Post-sim levels results for all levels variables (cond+backs, inc exog");
  e.clear();
  wrlsl4(u, "ha", "x", 3, ok, 6, 6, endsol, 5, 5, pre, post, ncp, 0, 3, e);
  EXPECT_EQ(e, "E-Unexpected WhichToWrite:x");
}

TEST_F(LevelsAndText, The4bFormCarriesTheRetainedLevels) {
  // Retained: all of a, b, and component 3 of c.
  kgmemwf::cndwkfil = pad("cnd.wk", 512);
  {
    std::int32_t w = open_binary("cnd.wk", true);
    std::string e;
    // a and b keep all their components, so they need no list. c keeps one of three, and list says
    // it is number 3.
    const std::vector<std::int32_t> counts = {2, 1, 1}, list = {3};
    wrptr(w, "CMND", "ha", " ", 3, 3, counts, 1, 1, list, e);
    ASSERT_EQ(e, "");
    // Closed before wrlsl4 runs, which is given only the name in cndwkfil and not this unit.
    close_unit(w);
  }
  std::int32_t u = open_binary("l4.sl4", true, false);
  std::string e;
  wrlsl4(u, "4b", "A", 3, ok, 6, 6, endsol, 5, 5, pre, post, ncp, 1, 3, e);
  ASSERT_EQ(e, "");
  close_unit(u);
  const auto recs = records("l4.sl4");
  std::size_t at = 0;
  while (at < recs.size() && !(recs[at].size() == 4 && std::string(recs[at].begin(), recs[at].end()) == "STLV")) ++at;
  // If STLV was not found, at equals the number of records, so this stops the test before the
  // indexing below goes out of range.
  ASSERT_LT(at + 2, recs.size());
  EXPECT_EQ(int_at(recs[at + 1], 4), 3);
  EXPECT_EQ(int_at(recs[at + 2], 4), 4);  // a's two, b's one and one of c
  // The third part of the file, the changes: the last record of the file holds its K values after the run counts.
  const auto& last = recs.back();
  // Four lead bytes, three run counts of four bytes each, and four values of four bytes each, so
  // the values start at byte 16.
  ASSERT_EQ(last.size(), 4u + 12u + 16u);
  // Changes are post minus pre: 1.5 - 1 = 0.5 and 2 - 2 = 0 for a, and 33 - 30 = 3 for the
  // retained component of c. b has no levels, so its place holds 1.0e10.
  EXPECT_EQ(real_at(last, 16), 0.5f);
  EXPECT_EQ(real_at(last, 20), 0.0f);
  EXPECT_EQ(real_at(last, 24), 1.0e10f);
  EXPECT_EQ(real_at(last, 28), 3.0f);
  // The title of part 2.
  bool title = false;
  for (const auto& r : recs)
    title = title || std::string(r.begin(), r.end()).find("Final (that is, post-simulation) levels values") != std::string::npos;
  EXPECT_TRUE(title);
}

TEST_F(LevelsAndText, AccuracySummariesWrittenAtTheirLengthAndCopied) {
  std::string e;
  // Makes room for two lines, and has to come before the assignments to elements 1 and 2.
  ovaccsum::kgacsall("v", 2, e);
  ovaccsum::VARACCSUMSTRINGS(1) = pad("line one", 132);
  ovaccsum::VARACCSUMSTRINGS(2) = pad("the longest line", 132);
  ovaccsum::NUMVARSUMSTRINGS = 2;
  ovaccsum::VARACCSUMTYPE = 'o';
  // With no data summary lines, ACSV is the only header expected.
  ovaccsum::NUMDATASUMSTRINGS = 0;
  ASSERT_EQ(e, "");
  std::int32_t u = open_binary("a.sl4", true);
  ovwiacs("w", u, 0, e);
  ASSERT_EQ(e, "");
  close_unit(u);
  LayoutReader r("a.sl4");
  ASSERT_EQ(r.headers(), (std::vector<std::string>{"ACSV"}));
  // The lines are held 132 wide but written at the longest trimmed length, the 16 characters of
  // "the longest line".
  EXPECT_EQ(r.find("ACSV")->dims[1], 16);
  EXPECT_EQ(r.find("ACSV")->longname, pad("Overall Variable Accuracy Summary", 70));

  u = open_binary("a.sl4", false);
  std::int32_t w = open_binary("b.sl4", true);
  // For "rw" the unit to write comes first and the unit to read second.
  ovwiacs("rw", w, u, e);
  ASSERT_EQ(e, "");
  close_unit(w);
  EXPECT_EQ(LayoutReader("b.sl4").headers(), (std::vector<std::string>{"ACSV"}));

  // "i" clears the counts, so the "w" after it has nothing to write and c.sl4 stays at zero bytes.
  ovwiacs("i", 0, 0, e);
  EXPECT_EQ(ovaccsum::NUMVARSUMSTRINGS, 0);
  w = open_binary("c.sl4", true);
  ovwiacs("w", w, 0, e);
  close_unit(w);
  EXPECT_EQ(std::filesystem::file_size("c.sl4"), 0u);
}

TEST_F(LevelsAndText, TextLinesThroughAHeaderAndBack) {
  // The empty second line must count as a line, and the blanks that end the third must not count
  // towards the width.
  std::int32_t t = text_in("cmd.cmf", "method = euler ;\n\nsteps = 2 4 6 ;   \n");
  std::int32_t u = open_binary("h.sl4", true);
  bool found = false;
  std::int32_t n = 0;
  std::string e;
  ovdt4b("ttoha", t, u, 0, "CMDF", found, n, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(n, 3);
  close_unit(u);
  LayoutReader r("h.sl4");
  const HaArray* h = r.find("CMDF");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->longname, pad("Lines of the Command file", 70));
  // "method = euler ;" has 16 characters. The third line has 15 once trimmed and is padded with
  // one blank; untrimmed it would have made the width 18.
  EXPECT_EQ(h->dims[1], 16);
  EXPECT_EQ(h->strings, (std::vector<std::string>{"method = euler ;", pad("", 16), "steps = 2 4 6 ; "}));

  u = open_binary("h.sl4", false);
  std::int32_t back = open_text_unit("back.txt");
  ovdt4b("hatot", back, u, 0, "CMDF", found, n, e);
  ASSERT_EQ(e, "");
  EXPECT_TRUE(found);
  close_unit(back);
  // The padding is removed again on the way back, so the empty line returns as empty and the
  // original trailing blanks are gone.
  EXPECT_EQ(read_bytes("back.txt"), "method = euler ;\n\nsteps = 2 4 6 ;\n");
  // A missing header is not an error: found is false and the status stays empty. The text unit is
  // already closed, so nothing may be written to it.
  ovdt4b("hatot", back, u, 0, "KLFL", found, n, e);
  EXPECT_EQ(e, "");
  EXPECT_FALSE(found);
}

TEST_F(LevelsAndText, TextLinesInThe4bForm) {
  struct C {
    const char* text;
    std::int32_t n, l;
  };
  // n is the number of lines and l the longest trimmed length. l is never below 1 in these cases,
  // even with no lines or only blank ones.
  for (const C& c : {C{"", 0, 1}, C{"  \n \n", 2, 1}, C{"abc\nde\n", 2, 3}}) {
    SCOPED_TRACE(c.text);
    std::int32_t t = text_in("in.txt", c.text);
    std::int32_t u = open_binary("b4.bin", true, false);
    bool found = false;
    std::int32_t n = -1;
    std::string e;
    ovdt4b("tto4b", t, u, 0, "CMDF", found, n, e);
    ASSERT_EQ(e, "");
    close_unit(u);
    close_unit(t);
    const auto recs = records("b4.bin");
    // Two records lead the block, the header name and the sizes, followed by one record for each
    // line.
    ASSERT_EQ(recs.size(), 2u + static_cast<std::size_t>(c.n));
    EXPECT_EQ(int_at(recs[1], 4), c.n);
    EXPECT_EQ(int_at(recs[1], 8), c.l);
    // Four lead bytes and then the line, padded to the common length.
    for (std::size_t k = 2; k < recs.size(); ++k) EXPECT_EQ(recs[k].size(), 4u + static_cast<std::size_t>(c.l));
    // Only the last case is also copied back to text.
    if (c.n == 2 && c.l == 3) {
      u = open_binary("b4.bin", false, false);
      std::int32_t back = open_text_unit("b4.txt");
      ovdt4b("4btot", back, u, 0, "CMDF", found, n, e);
      ASSERT_EQ(e, "");
      close_unit(back);
      close_unit(u);
      EXPECT_EQ(read_bytes("b4.txt"), "abc\nde\n");
    }
  }
}

// Direct-access records through a header and a 4b block and back.
TEST_F(LevelsAndText, DirectAccessLinesThroughBothBinaryForms) {
  auto direct = [](const std::string& name) {
    std::string e;
    std::int32_t u = 0;
    ovunit("new", u, e);
    platform::OpenRequest rq;
    rq.name = name;
    rq.status = platform::FileStatus::replace;
    rq.access = platform::FileAccess::direct;
    rq.form = platform::FileForm::unformatted;
    // The same 10 is given to pad and, as the line length, to ovdt4b; the three have to agree.
    rq.recl = 10;
    std::string iomsg;
    EXPECT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
    return u;
  };
  std::int32_t d = direct("in.da");
  std::string e;
  klptrc(d, 1, pad("alpha", 10), e);
  klptrc(d, 2, pad("be ta", 10), e);
  ASSERT_EQ(e, "");
  bool found = false;
  // Goes in as 2, the number of records just written.
  std::int32_t n = 2;
  std::int32_t h = open_binary("d.har", true);
  ovdt4b("dtoha", d, h, 10, "KLFL", found, n, e);
  ASSERT_EQ(e, "");
  close_unit(h);
  LayoutReader r("d.har");
  // Both texts have five characters, so the padding to 10 is gone while the blank inside "be ta"
  // stays.
  EXPECT_EQ(r.find("KLFL")->strings, (std::vector<std::string>{"alpha", "be ta"}));
  EXPECT_EQ(r.find("KLFL")->longname, pad("Lines of the KALTOR Input file", 70));

  std::int32_t b = open_binary("d.4b", true, false);
  ovdt4b("dto4b", d, b, 10, "XXXX", found, n, e);
  ASSERT_EQ(e, "");
  close_unit(b);
  // A 4b block copied to another file, then into a new direct-access file.
  b = open_binary("d.4b", false, false);
  std::int32_t c = open_binary("c.4b", true, false);
  ovdt4b("4bto4b", b, c, 0, "XXXX", found, n, e);
  ASSERT_EQ(e, "");
  EXPECT_TRUE(found);
  close_unit(c);
  // Copying a block must not change a byte, the record framing included.
  EXPECT_EQ(read_bytes("c.4b"), read_bytes("d.4b"));
  c = open_binary("c.4b", false, false);
  std::int32_t out = direct("out.da");
  // Cleared so that the 2 expected below has to come from the block itself.
  n = 0;
  ovdt4b("4btod", out, c, 10, "XXXX", found, n, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(n, 2);
  std::string rec(10, ' ');
  klgtrc(out, 2, rec, e);
  EXPECT_EQ(rec, pad("be ta", 10));
  // Only the line length differs from the call that succeeded, so the refusal is due to 513.
  ovdt4b("4btod", out, c, 513, "XXXX", found, n, e);
  EXPECT_EQ(e, "E-MMLINE is too small");
}

}  // namespace

namespace {

// A "4b" block that ends early or holds a line record too short for its length, and a text file
// that refuses the lines: the report, then OVDT4B, which made the read or write, with the error;
// a failure of a routine it calls (the header record refused) keeps that routine's lines.
TEST_F(LevelsAndText, FailedCopyNamesTheRoutineThatFoundIt) {
  const auto rec = [](std::string_view lead, std::vector<std::int32_t> words) {
    // The body starts with the lead text, and each word follows as four bytes, lowest first, the
    // order int_at reads.
    std::vector<std::uint8_t> b(lead.begin(), lead.end());
    for (std::int32_t w : words)
      for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(w) >> (8 * k)));
    return b;
  };
  const auto readonly = [](const std::string& name, platform::FileForm form) {
    std::string e, iomsg;
    std::int32_t u = 0;
    ovunit("new", u, e);
    platform::OpenRequest rq;
    rq.name = name;
    rq.status = platform::FileStatus::old_file;
    rq.form = form;
    // Opened for reading only, so that the first write to the unit fails. The file must already
    // exist, because the status is old_file.
    rq.action = platform::FileAction::read;
    EXPECT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
    return u;
  };
  struct Case {
    const char* what;
    const char* action;
    std::vector<std::vector<std::uint8_t>> block;  // the records of the "4b" source
    std::string status;
    // Compared with the last lines shown, so earlier output doesn't matter.
    std::vector<std::string> tail;
  };
  const std::vector<std::uint8_t> head = {'C', 'M', 'D', 'F'};
  // In the second case the sizes promise one line of length 5, but its record holds only the four
  // lead bytes. In the third the block is sound, one line "ab" of length 2, so the failure has to
  // come from the text file. In the last, PUT4BHEAD reports first and OVDT4B is named after it.
  const Case cases[] = {
      {"block ends after its header", "4btot", {head}, "E--END OF FILE DURING READ",
       {"  ", "   (ERROR RETURN FROM ROUTINE: OVDT4B)", "   (E--END OF FILE DURING READ)"}},
      {"line record too short", "4btot", {head, rec("    ", {1, 5}), rec("    ", {})}, "E-Read error",
       {"  ", "   (ERROR RETURN FROM ROUTINE: OVDT4B)", "   (E-Read error)"}},
      {"text file refuses the line", "4btot", {head, rec("    ", {1, 2}), {' ', ' ', ' ', ' ', 'a', 'b'}},
       "E-WRITE ERROR", {"  ", "   (ERROR RETURN FROM ROUTINE: OVDT4B)", "   (E-WRITE ERROR)"}},
      {"target refuses the header record", "tto4b", {}, "E-WRITE ERROR",
       {"   (ERROR RETURN FROM ROUTINE: PUT4BHEAD)", "   (E-WRITE ERROR)", "   (ERROR RETURN FROM ROUTINE: OVDT4B)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string e, iomsg;
    std::int32_t text = 0, bin = 0;
    if (std::string(c.action) == "tto4b") {
      text = text_in("in.txt", "abc\n");
      // Creates the file and closes it at once, so that it exists for the read-only open.
      close_unit(open_binary("out.4b", true, false));
      bin = readonly("out.4b", platform::FileForm::unformatted);
    } else {
      bin = open_binary("in.4b", true, false);
      for (const auto& r : c.block) ASSERT_EQ(platform::unit_write_record(bin, r, iomsg), 0) << iomsg;
      // Back to the start, now for reading.
      reopen(bin, "in.4b", false);
      // An empty file is enough, since it only has to exist and refuse the write.
      std::ofstream("out.txt") << "";
      text = readonly("out.txt", platform::FileForm::formatted);
    }
    bool found = false;
    std::int32_t n = 0;
    start();
    ovdt4b(c.action, text, bin, 0, "CMDF", found, n, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.status);
    // Takes the smaller count so that lines.end() minus shown stays within the vector. With too
    // few lines the comparison then fails normally.
    const auto shown = lines.size() < c.tail.size() ? lines.size() : c.tail.size();
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(shown), lines.end()), c.tail);
    close_unit(text);
    close_unit(bin);
  }
}

}  // namespace
