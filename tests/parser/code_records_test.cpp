// Code records of sets, subsets and transfers on the extra-statement file, read back with the
// readers of the statement file's action records.
#include <algorithm>
#include <functional>

#include "../statements/sets_test_support.h"

#include "messages/release.h"
#include "parser/code_records.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "tables/aux_records.h"

namespace {

// Each test fills the statement tables by hand, has the writers put code records on one binary
// unit, rewinds that unit and reads the records back. Reading must follow the order of writing,
// because the unit is read sequentially: a kind record comes first, then the records that belong
// to that kind. Where a record is compared whole, the test builds the expected bytes with a
// RecordWriter. The last test writes to a formatted file instead, to see how a failed write is
// reported.
class CodeRecords : public SetsTest {
 protected:
  void SetUp() override {
    SetsTest::SetUp();
    tables(6);
    std::string e;
    dvinc5::alltr(3, e);
    ASSERT_EQ(e, "");
    // Gives the six sets the same plain starting state, so a test sets only the fields its own
    // records depend on.
    for (std::int32_t s = 1; s <= 6; ++s) {
      dvinc5::STISCN(s) = dvinc5::STIECN(s) = dvinc5::STISIN(s) = dvinc5::STIEIN(s) = 0;
      dvinc5::STELFN(s) = 0;
      dvinc5::STELHD(s) = "    ";
      dvinc5::STISTM(s) = "      ";
      dvinc5::SZUB(s) = 3;
    }
    unit_ = open_binary("x.exs", true, false);
  }
  // Back to the start, to read what was written.
  void rewind() {
    // A fatal assertion leaves only this helper, so the calling test goes on to its reads even
    // when the rewind fails.
    std::string iomsg;
    ASSERT_EQ(platform::unit_rewind(unit_, iomsg), 0) << iomsg;
  }
  // Takes one whole record whatever its length, either to compare its bytes or to step over it.
  std::vector<std::uint8_t> next_record() {
    std::vector<std::uint8_t> r;
    std::string iomsg;
    EXPECT_EQ(platform::unit_read_record(unit_, r, iomsg), 0) << iomsg;
    return r;
  }
  // Consumes the kind record, so it is called once per group and before the reader of the records
  // that follow.
  std::string kind() {
    axsrec::KindRecord k;
    std::string e;
    axsrec::read_kind(unit_, k, e);
    EXPECT_EQ(e, "");
    return k.kind;
  }
  static std::vector<std::uint8_t> bytes(const platform::RecordWriter& w) { return w.bytes(); }
  std::int32_t unit_ = 0;
};

TEST_F(CodeRecords, SetsByDefinition) {
  using namespace dvinc5;
  // The first seven fields go into the row of set 4; kind, op1 and op2 are what the record must
  // then hold. With -140 in both codes, sets 1 and 2 come back as operands of 'p'. With -210 the 1
  // stays in isin, but both operands are 0.
  struct Case {
    std::int32_t iscn, iecn, isin, iein;
    const char *type, *elst, *stem;
    char kind;
    std::int32_t op1, op2;
  } cases[] = {
      {0, 0, 0, 0, "n", "k", "", ' ', 0, 0},          // an element list
      {0, 0, 1, 10, "i", "i", "p", ' ', 0, 0},        // intertemporal: its ends and stem
      {-140, -140, 1, 2, "n", "p", "", 'p', 1, 2},    // a product
      {-130, -130, 2, 0, "n", "=", "", '=', 2, 0},    // equal to another set
      {-210, -210, 1, 0, "n", "R", "", 'r', 0, 0},    // ranked
      {-150, -150, 0, 0, "n", "E", "", 'e', 0, 0},    // a set expression
      {-100, -100, 1, 2, "n", "u", "", 'e', 0, 0},    // a simple complement
      {-140, -130, 1, 2, "n", "u", "", ' ', 0, 0},    // codes that differ count for nothing
  };
  for (const auto& c : cases) {
    // Every case reuses set 4, which works because its record is written before the next case
    // overwrites the row. The read loop therefore compares with the cases, not with the tables.
    STISCN(4) = c.iscn, STIECN(4) = c.iecn, STISIN(4) = c.isin, STIEIN(4) = c.iein;
    STTP(4) = c.type, STELST(4) = c.elst, STISTM(4) = pad(c.stem, 6);
    std::string e;
    klcdst(unit_, 4, "y", e);
    ASSERT_EQ(e, "") << c.iscn;
  }
  // The accepted case with -100 had the element status "u"; here it is "f", and the writer refuses
  // it. Operands 1 and 2 are still there from the last case.
  STISCN(4) = STIECN(4) = -100;
  STELST(4) = "f";
  std::string e;
  klcdst(unit_, 4, "n", e);
  EXPECT_EQ(e, "E-Expected simple KU set complement");
  // The message just checked has to go, or the assertion after the end record would fail on it.
  e.clear();
  exs_end_record("KGPEND", unit_, e);
  ASSERT_EQ(e, "");
  rewind();
  for (const auto& c : cases) {
    ASSERT_EQ(kind(), "st");
    axsrec::SetRecord r;
    axsrec::read_set(unit_, r, e);
    ASSERT_EQ(e, "") << c.iscn;
    EXPECT_EQ(r.setno, 4);
    EXPECT_EQ(r.name, pad("S4", 12));
    EXPECT_EQ(r.szub0, 3);
    EXPECT_EQ(r.type, c.type[0]);
    EXPECT_EQ(r.szst, 'f');
    EXPECT_EQ(r.elst, c.elst[0]);
    EXPECT_EQ(r.isin, c.isin);
    EXPECT_EQ(r.iein, c.iein);
    EXPECT_EQ(r.szcn, 0);
    EXPECT_EQ(r.iscn, c.iscn);
    EXPECT_EQ(r.iecn, c.iecn);
    EXPECT_EQ(r.istem, pad(c.stem, 6));
    EXPECT_EQ(r.setcnd, c.kind) << c.iscn;
    EXPECT_EQ(r.setno1, c.op1);
    EXPECT_EQ(r.setno2, c.op2);
    EXPECT_FALSE(r.iscomp);
    // This is the "y" passed to klcdst.
    EXPECT_EQ(r.raveraz, 'y');
  }
  // The failed complement wrote its kind record only; then the end.
  EXPECT_EQ(kind(), "st");
  EXPECT_EQ(kind(), "dn");
}

TEST_F(CodeRecords, SubsetsOfEachForm) {
  using namespace dvinc5;
  // 1 < 2 by numbers, 3 < 2 by elements, 5 < 6 intertemporal; 4 = 2 minus 1.
  NUMSS = 4;
  SSLTSN(1) = 1, SSBGSN(1) = 2;
  SSLTSN(2) = 3, SSBGSN(2) = 2;
  SSLTSN(3) = 5, SSBGSN(3) = 6;
  SSLTSN(4) = 4, SSBGSN(4) = 2;
  for (std::int32_t k = 1; k <= 4; ++k) SSRAVERAZ(k) = "n";
  // The intertemporal form needs the same element status in both sets, so sets 5 and 6 are changed
  // together.
  STTP(5) = STTP(6) = "i";
  STELST(5) = STELST(6) = "i";
  STELST(4) = "u";
  STISCN(4) = STIECN(4) = -100, STISIN(4) = 2, STIEIN(4) = 1;
  std::string e;
  // Relations 1 and 2 get the same file and header, but only the "n" form keeps them: the "e" form
  // reads back as file 0 and a blank header. The "y" given for relation 2 reaches its record
  // although its table row says "n".
  klcdss(unit_, 1, "n", "n", 1, "ELNM", e);
  klcdss(unit_, 2, "y", "e", 1, "ELNM", e);
  klcdss(unit_, 3, "n", "e", 0, " ", e);
  klcdss(unit_, 4, "n", "C", 0, " ", e);
  ASSERT_EQ(e, "");
  // Breaks the equality relation 3 relies on. Whatever this call writes lies after the four good
  // groups, and the reads below stop before it.
  STELST(6) = "f";
  klcdss(unit_, 3, "n", "e", 0, " ", e);
  EXPECT_EQ(e, "E-Expected ELST equal");
  e.clear();
  rewind();
  // Checks the two records that open a group: the kind, then four blanks, the relation number, the
  // type, the smaller set and the form. The caller then reads the record special to that form.
  auto head = [&](std::int32_t ssno, char type, std::int32_t lit, char sstp) {
    EXPECT_EQ(kind(), "ss");
    platform::RecordWriter w;
    w.put_text("    ");
    w.put_i32(ssno);
    w.put_text(std::string(1, type));
    w.put_i32(lit);
    w.put_text(std::string(1, sstp));
    EXPECT_EQ(next_record(), bytes(w)) << ssno;
  };
  head(1, 'n', 1, 'n');
  axsrec::SubsetRecord s;
  axsrec::read_subset(unit_, s, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(std::make_tuple(s.ssno, s.small, s.big, s.sstp, s.file, s.header, s.raveraz),
            std::make_tuple(1, 1, 2, 'n', 1, std::string("ELNM"), 'n'));
  EXPECT_EQ(s.small_name, pad("S1", 12));
  EXPECT_EQ(s.big_name, pad("S2", 12));
  head(2, 'n', 3, 'e');
  axsrec::read_subset(unit_, s, e);
  EXPECT_EQ(std::make_tuple(s.ssno, s.small, s.big, s.sstp, s.file, s.header, s.raveraz),
            std::make_tuple(2, 3, 2, 'e', 0, std::string("    "), 'y'));
  head(3, 'i', 5, 'e');
  axsrec::IntertemporalSubsetRecord it;
  axsrec::read_intertemporal_subset(unit_, it, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(std::make_tuple(it.ssno, it.small, it.big, it.elst, it.small_name, it.raveraz),
            std::make_tuple(3, 5, 6, 'i', pad("S5", 12), 'n'));
  head(4, 'n', 4, 'C');
  axsrec::SetDifferenceRecord d;
  axsrec::read_set_difference(unit_, d, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(d.superset, 2);
  EXPECT_EQ(d.removed, 1);
  // The chain lists relation numbers, not sets. Relation 1 is 1 < 2, which leads from the removed
  // set straight to the superset.
  EXPECT_EQ(d.chain, std::vector<std::int32_t>{1});
  EXPECT_EQ(d.small_name, pad("S4", 12));
}

TEST_F(CodeRecords, ComplementTwoStepsBelowAndMixedTypes) {
  using namespace dvinc5;
  // 1 < 3 < 2; set 4 is 2 minus 1; set 5 is intertemporal.
  NUMSS = 4;
  // The upper step is stored before the lower one, so a chain in table order would differ from one
  // in walking order.
  SSLTSN(1) = 3, SSBGSN(1) = 2;
  SSLTSN(2) = 1, SSBGSN(2) = 3;
  SSLTSN(3) = 4, SSBGSN(3) = 2;
  SSLTSN(4) = 5, SSBGSN(4) = 2;
  for (std::int32_t k = 1; k <= 4; ++k) SSRAVERAZ(k) = "n";
  STELST(4) = "u";
  STISCN(4) = STIECN(4) = -100, STISIN(4) = 2, STIEIN(4) = 1;
  STTP(5) = "i";
  std::string e;
  klcdss(unit_, 3, "n", "C", 0, " ", e);
  klcdss(unit_, 4, "n", "e", 0, " ", e);
  // The end record lets the test show that nothing follows the head record of the mixed relation.
  exs_end_record("KGPEND", unit_, e);
  ASSERT_EQ(e, "");
  rewind();
  EXPECT_EQ(kind(), "ss");
  next_record();
  axsrec::SetDifferenceRecord d;
  axsrec::read_set_difference(unit_, d, e);
  ASSERT_EQ(e, "");
  // From the removed set 1, relation 2 leads to set 3 and relation 1 leads on to set 2, hence 2
  // then 1. Set numbers would have given 1 and 3.
  EXPECT_EQ(d.chain, (std::vector<std::int32_t>{2, 1}));
  // Mixed types: the head record and no subset record.
  EXPECT_EQ(kind(), "ss");
  next_record();
  EXPECT_EQ(kind(), "dn");
}

TEST_F(CodeRecords, Transfers) {
  using namespace dvinc5;
  NUMTR = 2;
  // The negative file number and the header with a leading blank and a percent sign must both come
  // back unchanged.
  TRHD(1) = "XYZ ", TRFLN1(1) = 2, TRFLN2(1) = -2, TRIFHEADEREXISTS(1) = "y";
  TRHD(2) = " % r", TRFLN1(2) = 1, TRFLN2(2) = 3, TRIFHEADEREXISTS(2) = "n";
  std::string e;
  klcdtr(unit_, 1, e);
  klcdtr(unit_, 2, e);
  ASSERT_EQ(e, "");
  rewind();
  for (const auto& [hd, f1, f2, yn] :
       {std::make_tuple("XYZ ", 2, -2, "y"), std::make_tuple(" % r", 1, 3, "n")}) {
    EXPECT_EQ(kind(), "tr");
    platform::RecordWriter w;
    w.put_text("    ");
    w.put_text(hd);
    w.put_i32(f1);
    w.put_i32(f2);
    // The older release's record ends after the target file.
    if (!ovrelease::older_release) w.put_text(yn);
    EXPECT_EQ(next_record(), bytes(w));
  }
}

// A record the file does not take fails the writer with its own name once in the traceback,
// the kind record as much as the records after it.
TEST_F(CodeRecords, FailedWriteNamesTheWriterOnce) {
  using namespace dvinc5;
  NUMTR = 1;
  TRHD(1) = "XYZ ", TRFLN1(1) = 1, TRFLN2(1) = 2, TRIFHEADEREXISTS(1) = "n";
  std::string e;
  std::int32_t u = 0;
  ovunit("new", u, e);
  ASSERT_EQ(e, "");
  // A unit opened as formatted does not take these unformatted records, so each writer fails on
  // it.
  platform::OpenRequest rq;
  rq.name = "formatted.txt";
  rq.status = platform::FileStatus::replace;
  rq.form = platform::FileForm::formatted;
  std::string iomsg;
  ASSERT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
  // Each name is the routine expected in the traceback. Set 1 and transfer 1 have filled rows,
  // which leaves the write itself as the cause of failure.
  const std::pair<const char*, std::function<void(std::string&)>> cases[] = {
      {"KLCDST", [&](std::string& err) { klcdst(u, 1, "n", err); }},
      {"KLCDTR", [&](std::string& err) { klcdtr(u, 1, err); }},
      {"KGPEND", [&](std::string& err) { exs_end_record("KGPEND", u, err); }}};
  for (const auto& [name, write] : cases) {
    std::string err;
    start();
    write(err);
    const auto lines = stop();
    EXPECT_EQ(err, "E-WRITE ERROR") << name;
    std::int32_t tracebacks = 0;
    // Counts traceback lines for any routine, so a second one from a helper would raise the count
    // to 2. The search below then checks that the single line names the right writer.
    for (const auto& l : lines)
      if (l.find("(ERROR RETURN FROM ROUTINE:") != std::string::npos) ++tracebacks;
    EXPECT_EQ(tracebacks, 1) << name << ::testing::PrintToString(lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        std::string("   (ERROR RETURN FROM ROUTINE: ") + name + ")"),
              lines.end())
        << name << ::testing::PrintToString(lines);
  }
}

}  // namespace
