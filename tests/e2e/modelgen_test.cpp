// modelgen on the toy model and on broken descriptions: the Auxiliary Statement file decoded
// record by record from its layout, the table file and the data file read back through the
// header-array readers, and every fault of a description reported with its line.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "headerarray/ha_test_support.h"
#include "parser/token_reading.h"
#include "platform/process.h"
#include "support/full_device.h"

using namespace hatest;

namespace {

// Runs modelgen as a child process on model descriptions, then checks its exit status, its
// messages and the files it leaves. The toy tests share one fixture that generates a full set of
// files; the others write a small description into a directory of their own. Statement files are
// split into records and read at fixed byte offsets, or turned back into token names, while table
// and data files are opened through the header-array readers. Since records lie in a fixed order
// and cells are counted, a test checks a record's size or a call's error text before it relies on
// what follows.
const std::string kModelgen = std::string(ORVANTA_BINARY_DIR) + "/tools/modelgen";
const std::string kToy = std::string(ORVANTA_FIXTURES) + "/toy/toy.model";

// Two results are kept apart here: whether the child could be started, checked on the spot, and
// its exit status, returned for the caller to compare with 0 or 1. The check is an EXPECT because
// a fatal assertion can only stand in a function returning void.
int run_modelgen(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {kModelgen};
  argv.insert(argv.end(), args.begin(), args.end());
  int status = -1;
  std::string message;
  EXPECT_EQ(platform::spawn_program(argv, true, status, message), 0) << message;
  return status;
}

// A file that cannot be opened gives an empty string, so a test that searches the messages for a
// fault also fails when no message file was written. Binary mode keeps the line ends as they are
// on disk.
std::string text_of(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The n bytes from offset at must lie inside the record, since iterator arithmetic checks nothing.
// Offsets count from 0 and include the four blanks that open a data record.
std::string str_at(const std::vector<std::uint8_t>& r, std::size_t at, std::size_t n) {
  return std::string(r.begin() + static_cast<std::ptrdiff_t>(at), r.begin() + static_cast<std::ptrdiff_t>(at + n));
}

// The token cells of every computed statement of a statement file, decoded token by token:
// operator names, constants' texts, and other tokens as type and number ("rv2"; "in3-1" for an
// offset).
std::vector<std::vector<std::string>> statement_tokens(const std::string& axs) {
  std::vector<std::vector<std::string>> out;
  const auto recs = records_of(file_bytes(axs));
  // Records 0 to 15 are the header block, so the body starts at 16. The bound k + 1 keeps the
  // record after a kind record in range. A kind record has 10 bytes: four blanks, two letters of
  // kind and a four-byte statement number; anything of another size is passed over.
  for (std::size_t k = 16; k + 1 < recs.size(); ++k) {
    const auto& r = recs[k];
    if (r.size() != 10) continue;
    const std::string kind = str_at(r, 4, 2);
    if (kind != "fm" && kind != "as" && kind != "ud" && kind != "bs") continue;
    const auto& c = recs[k + 1];
    // The cell count stands at byte 8 and the cells start at byte 16, four characters each, so
    // cell 0 is bytes 16 to 19 and cell 2 is bytes 24 to 27.
    const std::int32_t n = int_at(c, 8);
    std::vector<std::string> cells;
    for (std::int32_t i = 0; i < n; ++i) cells.push_back(str_at(c, 16 + 4 * static_cast<std::size_t>(i), 4));
    std::vector<std::string> seen;
    std::int32_t pos = 1;
    std::string e;
    // Positions are 1-based. Each call decodes the token at pos and gives in next the place where
    // the following one starts, as a token may take more than one cell. An error text ends the
    // loop, because next can then no longer be relied on to move forward.
    while (pos <= n && e.empty()) {
      std::string tp, tkcha(5, ' '), text(20, ' ');
      std::int32_t tkint = 0, off = 0, len = 0, next = 0;
      klnxpt2(0, n, cells, pos, n, next, tp, tkint, tkcha, off, text, len, e);
      // Operators and constants stand for themselves, functions get the prefix "fn:", and the rest
      // become type and number. The sign of an offset is added only when it is positive, since
      // to_string already writes the minus: index 1 with offset -1 gives "in1-1", with offset 1
      // "in1+1".
      std::string t = tp == "op" ? trim(tkcha) : tp == "rc" ? trim(text) : tp == "fn" ? "fn:" + trim(text) : tp + std::to_string(tkint);
      if (off != 0) t += (off > 0 ? "+" : "") + std::to_string(off);
      seen.push_back(t);
      pos = next;
    }
    EXPECT_EQ(e, "");
    out.push_back(seen);
  }
  return out;
}

// The toy model's files written into a fresh directory.
struct ToyFiles {
  // Members are initialised in the order they are declared, so the directory must come first, then
  // the paths made from it, and status last, because its initialiser runs modelgen with those
  // paths. Moving status up would pass strings not yet constructed.
  TempDir dir;
  std::string axs = dir.file("toy.axs"), axt = dir.file("toy.axt"), har = dir.file("toy.har"),
              lst = dir.file("toy.lst");
  // The clock is fixed so that two runs can be compared byte for byte. It ends up in the data
  // file's "XXCD" header; the creation time in the statement and table files is another one,
  // 10:45:37 on 22-SEP-2017.
  int status = run_modelgen({kToy, "--axs", axs, "--axt", axt, "--data", har, "--listing", lst,
                             "--clock", "at 01:02:03 on 04-JAN-2026", "--identification",
                             "<toy 22-SEP-2017>"});
};

TEST(Modelgen, ToyStatementFileHeaderRecords) {
  ToyFiles t;
  ASSERT_EQ(t.status, 0);
  const auto recs = records_of(file_bytes(t.axs));
  // Fatal, because the checks below index records up to 15 directly.
  ASSERT_GE(recs.size(), 16u);
  // Markers are their four characters alone; every data record begins with four blanks.
  const std::vector<std::pair<std::size_t, std::string>> markers = {{0, "XSVN"}, {2, "BENF"}, {8, "DVEN"}, {10, "BPNF"}};
  for (const auto& [k, name] : markers) EXPECT_EQ(str_at(recs[k], 0, recs[k].size()), name);
  for (std::size_t k : {1u, 3u, 4u, 5u, 6u, 7u, 9u, 11u, 12u, 13u, 14u, 15u}) EXPECT_EQ(str_at(recs[k], 0, 4), "    ") << k;
  // Reads a data record as a plain row of integers, starting after the four blanks. Comparing the
  // whole vector also checks the record's length, down to the last full group of four bytes.
  auto ints = [&](std::size_t k) {
    std::vector<std::int32_t> v;
    for (std::size_t at = 4; at + 4 <= recs[k].size(); at += 4) v.push_back(int_at(recs[k], at));
    return v;
  };
  EXPECT_EQ(ints(1), std::vector<std::int32_t>({62}));
  EXPECT_EQ(ints(3), std::vector<std::int32_t>({1, 1, 1, 1}));  // x is in the condensed system
  // The counts agree with the table file: 14 is the length of "IGTP", one entry for each listed
  // statement, and 11 the length of "CSRI", the coefficients those statements use.
  EXPECT_EQ(ints(4), std::vector<std::int32_t>({14, 11, 0}));  // statements, CSRIG, CSMVC
  EXPECT_EQ(ints(5), std::vector<std::int32_t>({3}));         // indices c, r, k
  EXPECT_EQ(ints(6), std::vector<std::int32_t>({2}));         // formulas
  EXPECT_EQ(ints(7), std::vector<std::int32_t>({0, 0}));
  EXPECT_EQ(ints(9), std::vector<std::int32_t>(8, 0));
  // Program flags are numbered from 1 and stored from 0, so flag 10 is entry 9 of the 17. Flag 1
  // has to be set here because the toy model has displays, and a description with displays but
  // without that flag is refused.
  std::vector<std::int32_t> flags(17, 0);
  for (int k : {1, 2, 3, 5, 8, 10}) flags[static_cast<std::size_t>(k - 1)] = 1;
  EXPECT_EQ(ints(11), flags);
  // The thirteenth of these values counts the assertions and is 0 because the toy model has none;
  // the assertion test further down reads the same place and finds 1.
  EXPECT_EQ(ints(12), std::vector<std::int32_t>({5, 1, 1, 3, 4, 1, 1, 2, 2, 1, 1, 5, 0, 0, 0}));
  EXPECT_EQ(ints(13), std::vector<std::int32_t>({0, 2, 2, 1, 0}));
  EXPECT_EQ(recs[14].size(), 4u + 512u);
  EXPECT_EQ(trim(str_at(recs[14], 4, 512)), "toy.inf");
  EXPECT_EQ(str_at(recs[15], 4, 40), pad("at 10:45:37 on 22-SEP-2017", 40));
}

// The body walked as its readers walk it: each group's kind record, then the records its kind
// has, up to the next group or marker; the order must be the listing's.
TEST(Modelgen, ToyStatementFileBodyGroups) {
  ToyFiles t;
  ASSERT_EQ(t.status, 0);
  const auto recs = records_of(file_bytes(t.axs));
  std::vector<std::string> walked;
  std::vector<std::vector<std::string>> tokens;
  std::size_t k = 16;
  bool budx = false;
  // Hands out the next record and moves the cursor. With at() a group that lacks one of its
  // records ends the test by an exception instead of reading past the end, and a group with one
  // too many shows up as a wrong kind record on the next turn.
  auto rec = [&]() -> const std::vector<std::uint8_t>& { return recs.at(k++); };
  while (k < recs.size()) {
    const auto& r = rec();
    // A record of four bytes is a phase marker. The last marker seen decides how the groups after
    // it are read, so budx is set again at each one.
    if (r.size() == 4) {
      walked.push_back(str_at(r, 0, 4));
      budx = walked.back() == "BUDX";
      continue;
    }
    ASSERT_EQ(r.size(), 10u) << "kind record " << k;  // tag, kind, statement number
    ASSERT_EQ(str_at(r, 0, 4), "    ");
    const std::string kind = str_at(r, 4, 2);
    const std::int32_t number = int_at(r, 6);
    walked.push_back(kind + " " + std::to_string(number));
    // The marker is tested before the kind, as sf and wr also occur in the other phases with
    // different records. Under BUDX a wr group has two records after its kind record, dn has none
    // and the others have one.
    if (budx) {
      // The update after the extrapolation: one field record, and the long name after "wr".
      if (kind != "dn") rec();
      if (kind == "wr") rec();
    } else if (kind == "rd" || kind == "wr" || kind == "wm" || kind == "ds") {
      if (kind == "wm") {
        // The mapping record: form, a spare integer, name, domain and codomain.
        const auto& mp = rec();
        // The 29 bytes are four blanks, the form at 4, the spare integer at 5, the name at 9, the
        // domain at 21 and the codomain at 25. The numbers are places in "STNM": MCT maps set 1,
        // COM, into set 4, TRAD, which "CSMC" repeats in the table file.
        ASSERT_EQ(mp.size(), 4u + 1 + 4 + 12 + 8);
        EXPECT_EQ(str_at(mp, 4, 1), "c");
        EXPECT_EQ(str_at(mp, 9, 12), pad("MCT", 12));
        EXPECT_EQ(int_at(mp, 21), 1);
        EXPECT_EQ(int_at(mp, 25), 4);
      }
      const auto& a = rec();
      // Statement 11 displays SHR with its first argument held at one element. That changes the
      // form letter from "s" to "c" and adds an argument record at the end of the group; statement
      // 8 displays all of TOT and has neither.
      const bool fixed = kind == "ds" && number == 11;
      EXPECT_EQ(str_at(a, 4, 1), fixed ? "c" : "s");
      // The record starts with a list of n set numbers from byte 13, so all later fields move with
      // n. For the read, n is 2 and after is 21, which puts the file number at byte 21, the header
      // at 30 and the name at 47.
      const std::int32_t n = int_at(a, 9);
      const std::size_t after = 13 + 4 * static_cast<std::size_t>(n);
      // file, second file, form, header, second header, long-name length, type, CSOW, name
      const std::int32_t file = int_at(a, after);
      const std::string header = str_at(a, after + 9, 4);
      const std::int32_t lnlen = int_at(a, after + 17);
      const std::string name = trim(str_at(a, after + 26, 15));
      if (kind == "rd") {
        EXPECT_EQ(int_at(a, 5), 1);
        EXPECT_EQ(n, 2);
        EXPECT_EQ(int_at(a, 13), 1);
        EXPECT_EQ(int_at(a, 17), 2);
        EXPECT_EQ(file, 1);
        EXPECT_EQ(header, "VVAL");
        EXPECT_EQ(name, "V");
        // READNO, after UPDMOD, the preliminary flag, text order and separator.
        EXPECT_EQ(int_at(a, after + 41 + 4 + 1 + 3 + 1), 1);
      }
      // The long name has a record of its own after the main one. Its length is given only in the
      // main record, so lnlen has to be read before the name can be cut out.
      if (kind == "wr" || kind == "wm") {
        EXPECT_EQ(file, 2);
        EXPECT_EQ(header, kind == "wr" ? "SHR " : "MCT ");
        EXPECT_EQ(lnlen, 70);
        const auto& ln = rec();
        EXPECT_EQ(trim(str_at(ln, 4, static_cast<std::size_t>(lnlen))), kind == "wr" ? "Regional shares" : "Commodity groups");
      }
      if (kind == "ds") {
        // A display goes to no file of the model, which the record shows as file number -1.
        EXPECT_EQ(file, -1);
        EXPECT_EQ(name, fixed ? "SHR" : "TOT");
      }
      // Beyond the set list the record has a fixed length of 141 bytes, the same for reads, writes
      // and displays. With the two sets of the read it comes to 21 + 141 = 162.
      EXPECT_EQ(a.size(), after + 26 + 15 + 4 + 1 + 3 + 1 + 4 + 1 + 80 + 1 + 4 + 1);
      if (fixed) {
        // The argument record: the first argument fixed to element 1, the second over its set.
        const auto& g = rec();
        // One integer for each of the two arguments: a number above 0 holds that argument at the
        // element of that number, and 0 lets it run over its set.
        ASSERT_EQ(g.size(), 4u + 8 + 4);
        EXPECT_EQ(int_at(g, 4), 1);
        EXPECT_EQ(int_at(g, 8), 0);
      }
    } else if (kind == "st") {
      const auto& s = rec();
      // Only REG and TIME have such a group, since the elements of COM and TRAD are fixed in the
      // description. The integer at byte 4 is the set's place in "STNM", not the statement number:
      // REG is set 2 and TIME set 3, though their statements are 1 and 2.
      ASSERT_EQ(s.size(), 4u + 4 + 12 + 4 + 3 + 4 + 4 + 4 * 5 + 6 + 1 + 8 + 4 + 1);
      const std::string name = trim(str_at(s, 8, 12));
      EXPECT_EQ(int_at(s, 4), name == "REG" ? 2 : 3);
      // For a set read at run time this is a limit and not the size: REG may have up to 5
      // elements, while the data file holds 3. For TIME, which runs from 0 to 2, the limit of 3 is
      // the size.
      EXPECT_EQ(int_at(s, 20), name == "REG" ? 5 : 3);  // the size limit, as SZUB
      EXPECT_EQ(str_at(s, 24, 3), name == "REG" ? "ner" : "ifi");
      if (name == "REG") {
        EXPECT_EQ(int_at(s, 27), 1);
        EXPECT_EQ(str_at(s, 31, 4), "REG ");
      } else {
        EXPECT_EQ(int_at(s, 35), 0);  // first
        EXPECT_EQ(int_at(s, 39), 2);  // last
        EXPECT_EQ(str_at(s, 55, 6), "t     ");
      }
    } else if (kind == "ss") {
      // Subset 1, TRAD in COM, mapped by matching element names.
      const auto& s = rec();
      // The subset number is followed by the numbers of the small and the large set, 4 for TRAD
      // and 1 for COM. The letter at 16 tells how elements are matched: "e" by name, with file 0
      // and a blank header, while "n" takes numbers from the file and header named there.
      ASSERT_EQ(s.size(), 50u);
      EXPECT_EQ(int_at(s, 4), 1);
      EXPECT_EQ(int_at(s, 8), 4);
      EXPECT_EQ(int_at(s, 12), 1);
      EXPECT_EQ(str_at(s, 16, 1), "e");
      EXPECT_EQ(int_at(s, 17), 0);
      EXPECT_EQ(str_at(s, 21, 29), "    " + pad("TRAD", 12) + pad("COM", 12) + "n");
    } else if (kind == "cv") {
      const auto& c = rec();
      EXPECT_EQ(str_at(c, 4, 23), "sGE" + pad("0", 20));
      EXPECT_EQ(int_at(c, 27), 2);
      EXPECT_EQ(int_at(c, 31), 2);
      EXPECT_EQ(str_at(c, 43, 12), pad("SHR", 12));
      EXPECT_EQ(c.size(), 59u);
    } else if (kind == "sf") {
      const auto& d = rec();
      EXPECT_EQ(str_at(d, 4, 3), "-ct");
      EXPECT_EQ(int_at(d, 7), 1);
      EXPECT_EQ(str_at(d, 11, 1), "1");
      EXPECT_EQ(int_at(d, 51), 1);  // NA
      EXPECT_EQ(int_at(d, 55), 0);  // NB
      EXPECT_EQ(int_at(d, 59), 1);  // NALL
      EXPECT_EQ(int_at(d, 63), 1);  // loop set
      EXPECT_EQ(int_at(d, 67), 1);  // variable
      EXPECT_EQ(d.size(), 71u + 15 + 4 + 4 + 4 + 4);
    } else if (kind == "fm" || kind == "ud" || kind == "bs") {
      // One counted run of 4-character cells.
      const auto& c = rec();
      EXPECT_EQ(str_at(c, 0, 4), "    ");
      EXPECT_EQ(int_at(c, 4), 1);
      const std::int32_t n = int_at(c, 8);
      // The cells are stored as one run, so the run's count at byte 12 equals the total at byte 8,
      // and the record is 16 bytes plus four for each cell.
      EXPECT_EQ(int_at(c, 12), n);
      ASSERT_EQ(c.size(), 16u + 4 * static_cast<std::size_t>(n));
      std::vector<std::string> cells;
      for (std::int32_t i = 0; i < n; ++i) cells.push_back(str_at(c, 16 + 4 * static_cast<std::size_t>(i), 4));
      std::vector<std::string> seen;
      std::int32_t pos = 1;
      std::string e;
      while (pos <= n) {
        std::string tp, tkcha(5, ' '), text(20, ' ');
        std::int32_t tkint = 0, off = 0, len = 0, next = 0;
        klnxpt2(0, n, cells, pos, n, next, tp, tkint, tkcha, off, text, len, e);
        // Fatal inside the loop, because after a failed decode next need not be past pos and the
        // walk might not end.
        ASSERT_EQ(e, "");
        seen.push_back(tp == "op" ? trim(tkcha) : tp == "rc" ? trim(text) : tp + std::to_string(tkint));
        pos = next;
      }
      tokens.push_back(seen);
    }
  }
  // Statement numbers run on through the phases: 1 to 11 in BCBC, 12 in BEQS, 13 in BBSL and 14 in
  // BUPD. The groups under BUDX belong to no listed statement and all have number 0.
  const std::vector<std::string> order = {
      "BCBC", "st 1", "st 2", "ss 3", "rd 4", "fm 5", "fm 6", "wr 7", "ds 8", "cv 9", "wm 10", "ds 11",
      "BEQS", "sf 12", "BBSL", "bs 13", "BUPD", "ud 14", "BUDX", "sf 0", "wr 0", "ef 0", "dn 0"};
  EXPECT_EQ(walked, order);
  // The listing names the same groups in the same order.
  std::vector<std::string> listed;
  // Only the first two words of a line are compared: a phase line has one word and a statement
  // line has kind and number. Whatever else the listing prints on a line is free to change.
  std::istringstream in(text_of(t.lst));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream w(line);
    std::string a, b;
    w >> a >> b;
    listed.push_back(b.empty() ? a : a + " " + b);
  }
  EXPECT_EQ(listed, order);
  // In file order these are the two formulas, 5 and 6, then backsolve 13 and update 14.
  ASSERT_EQ(tokens.size(), 4u);
  // These tokens are SHR(c,r) := V(c,r) / SUM(k,COM,V(k,r)). Coefficients, indices and sets appear
  // by their place in the tables, so rv2 is SHR, rv1 is V, and in3 st1 is the index k over COM.
  const std::vector<std::string> shares = {
      "BFM", "ALL", "in1", "st1", "ALL", "in2", "st2", "rv2", "in1", "in2", ":=", "rv1", "in1",
      "in2", "/", "RSUM", "in3", "st1", "rv1", "in3", "in2", "ESUM", "EALL", "EALL", "EFM"};
  EXPECT_EQ(tokens[0], shares);
  EXPECT_EQ(tokens[1], (std::vector<std::string>{"BFM", "rv4", ":=", "RSUM", "in1", "st1", "RSUM",
                                                 "in2", "st2", "rv1", "in1", "in2", "ESUM", "ESUM", "EFM"}));
  EXPECT_EQ(tokens[2].front(), "BEQ");
  EXPECT_EQ(tokens[2][4], "vv1");
  EXPECT_EQ(tokens[3], (std::vector<std::string>{"BUD", "ALL", "in1", "st1", "ALL", "in2", "st2", "rv1", "in1",
                                                 "in2", ":=", "vv1", "in1", "EALL", "EALL", "EUD"}));
}

TEST(Modelgen, ToyTableFileThroughTheReaders) {
  ToyFiles t;
  ASSERT_EQ(t.status, 0);
  std::int32_t u = open_unit(t.axt, false);
  std::string e, ln;
  // Reads a string header and trims its entries. Even for n = 0 the array has one cell, so that
  // the reader gets a real array and a capacity of at least 1; the resize to n then drops it and
  // gives an empty list.
  auto strings = [&](const char* h, std::int32_t n, std::int32_t len) {
    std::vector<std::string> v(static_cast<std::size_t>(std::max(n, 1)), std::string(static_cast<std::size_t>(len), ' '));
    getcvc(u, h, StrArrayOut{v, len}, std::max(n, 1), 1, n, len, ln, e);
    EXPECT_EQ(e, "") << h;
    for (auto& s : v) s = trim(s);
    v.resize(static_cast<std::size_t>(n));
    return v;
  };
  auto ints = [&](const char* h, std::int32_t n) {
    // The filler -99 stands in none of the expected lists, so an entry the reader leaves unset
    // cannot pass for a right one.
    std::vector<std::int32_t> v(static_cast<std::size_t>(std::max(n, 1)), -99);
    getimc(u, h, v, std::max(n, 1), 1, n, 1, ln, e);
    EXPECT_EQ(e, "") << h;
    v.resize(static_cast<std::size_t>(n));
    return v;
  };
  using S = std::vector<std::string>;
  using I = std::vector<std::int32_t>;
  EXPECT_EQ(strings("DTXT", 1, 40), S{"at 10:45:37 on 22-SEP-2017"});
  EXPECT_EQ(strings("TSFN", 2, 256), (S{"toy.tab", ""}));
  EXPECT_EQ(strings("90CD", 1, 1), S{"y"});
  EXPECT_EQ(ints("XXPR", 2), (I{41000, 114003}));
  EXPECT_EQ(strings("XXCP", 1, 6), S{"GF64"});
  EXPECT_EQ(strings("IGTP", 14, 2),
            (S{"st", "st", "ss", "rd", "fm", "fm", "wr", "ds", "cv", "wm", "ds", "sf", "bs", "ud"}));
  // For each statement, how many entries of "CSRI" belong to it, so the two lists only make sense
  // together. Statements 1 to 3 take none, read 4 takes the first, 1 for V, and formula 5 the next
  // two, 2 and 1 for SHR and V. The counts add up to 11, the length of "CSRI".
  EXPECT_EQ(ints("NCSR", 14), (I{0, 0, 0, 1, 2, 2, 1, 1, 0, 1, 1, 0, 1, 1}));
  EXPECT_EQ(ints("CSRI", 11), (I{1, 2, 1, 4, 1, 2, 4, 5, 2, 2, 1}));
  // Numbers each statement among those of its own kind: the formulas at 5 and 6 are 1 and 2, and
  // the displays at 8 and 11 are again 1 and 2.
  EXPECT_EQ(ints("IGTN", 14), (I{1, 2, 1, 1, 1, 2, 1, 1, 1, 1, 2, 1, 1, 1}));
  EXPECT_EQ(strings("INNM", 3, 12), (S{"c", "r", "k"}));
  EXPECT_EQ(strings("CSNM", 5, 12), (S{"V", "SHR", "NYEAR", "TOT", "MCT"}));
  EXPECT_EQ(ints("CNIN", 5), (I{2, 2, 0, 0, 1}));
  // In this model the numbers count coefficients with equally many indices, as "CNIN" gives them:
  // V and SHR are 1 and 2 with two indices, NYEAR and TOT are 1 and 2 with none, and MCT is 1 with
  // one.
  EXPECT_EQ(ints("CSTN", 5), (I{1, 2, 1, 2, 1}));
  EXPECT_EQ(strings("CSTP", 5, 1), (S{"r", "r", "i", "r", "i"}));
  EXPECT_EQ(ints("CSMD", 5), (I{0, 0, 0, 0, 1}));
  EXPECT_EQ(ints("CSMC", 5), (I{0, 0, 0, 0, 4}));
  EXPECT_EQ(ints("NUCS", 1), I{5});
  EXPECT_EQ(strings("STNM", 4, 12), (S{"COM", "REG", "TIME", "TRAD"}));
  EXPECT_EQ(ints("SZUB", 4), (I{3, 5, 3, 2}));
  // The 1-based place in "STEL" where a set's names begin, or 0 for a set without names there. COM
  // takes places 1 to 3, so TRAD starts at 4.
  EXPECT_EQ(ints("ELAD", 4), (I{1, 0, 0, 4}));  // only fixed sets have names in STEL
  EXPECT_EQ(strings("ELST", 4, 1), (S{"f", "r", "i", "f"}));
  EXPECT_EQ(strings("STTP", 4, 1), (S{"n", "n", "i", "n"}));
  EXPECT_EQ(ints("STEF", 4), (I{0, 1, 0, 0}));
  EXPECT_EQ(strings("STEL", 5, 12), (S{"food", "mnfcs", "svces", "food", "mnfcs"}));
  EXPECT_EQ(ints("SSLS", 1), I{4});
  EXPECT_EQ(ints("SSBS", 1), I{1});
  EXPECT_EQ(strings("FLLN", 3, 20), (S{"data", "out", "upd"}));
  EXPECT_EQ(strings("FLAN", 3, 40), (S{"toy.har", "toyout.har", "toyupd.har"}));
  EXPECT_EQ(strings("FLUS", 4, 1), (S{"n", "n", "y", "n"}));
  EXPECT_EQ(ints("RDFN", 1), I{1});
  EXPECT_EQ(strings("RDHD", 1, 4), S{"VVAL"});
  EXPECT_EQ(ints("WRFN", 2), (I{2, 2}));
  EXPECT_EQ(strings("WRHD", 2, 4), (S{"SHR", "MCT"}));
  EXPECT_EQ(ints("NOMF", 1), I{1});
  EXPECT_EQ(ints("MFDM", 1), I{1});
  EXPECT_EQ(strings("VCNM", 1, 15), S{"x"});
  EXPECT_EQ(ints("VNIN", 1), I{1});
  EXPECT_EQ(strings("EQNM", 1, 20), S{"E_x"});
  EXPECT_EQ(ints("ENSB", 1), I{1});
  EXPECT_EQ(ints("PGCN", 13)[10], 1);
  EXPECT_EQ(ints("UDLC", 1), I{1});
  EXPECT_EQ(ints("UDCV", 1), I{-1});
  // Empty lists are headers of no entries, which the readers take as they are.
  EXPECT_TRUE(ints("EOIN", 0).empty());
  EXPECT_TRUE(strings("CPCH", 0, 63).empty());
  close_unit(u);

  // The data file: the region names and the values the READ takes, labelled with the model's
  // sets and elements.
  u = open_unit(t.har, false);
  EXPECT_EQ(strings("XXCD", 1, 70), S{"at 01:02:03 on 04-JAN-2026"});
  EXPECT_EQ(strings("REG", 3, 12), (S{"usa", "eu", "row"}));
  std::vector<float> vals(9, 0.0f), work(9, 0.0f);
  // Sizes and positions are given in seven dimensions, with 1 in those not used, so the product
  // stays 3 * 3 = 9, the length of vals and work.
  const Sizes7 d{3, 3, 1, 1, 1, 1, 1}, s1{1, 1, 1, 1, 1, 1, 1};
  std::string lname(70, ' ');
  SetEltBlock blk;
  blk.eltcap = 20;
  blk.eltcapname = "MMRDEL";
  fgr7ce(u, "VVAL", vals, d, s1, d, 0, lname, 1, blk, 9, work, 1, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(vals, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  close_unit(u);
  // The labels pass check-on-read in its default setting against the tables a run builds: the
  // fixed names of "STEL", then the region names read from the data file.
  const std::vector<std::string> stnm = {"COM", "REG", "TIME", "TRAD"};
  // These tables are the run-time form, so REG has its real size 3 instead of the limit 5. Its
  // names are appended after the five fixed ones and start at place 6, which makes 8 names in all;
  // TIME has no names and keeps 0.
  const std::vector<std::int32_t> ssz = {3, 3, 3, 2}, elad = {1, 6, 0, 4};
  const std::vector<std::string> stel = {"food", "mnfcs", "svces", "food", "mnfcs", "usa", "eu", "row"};
  const std::vector<std::int32_t> expsets = {1, 2}, exppos = {0, 0};
  std::int32_t ok = 0;
  kgcse("wfnn", "VVAL", "V", 2, expsets, exppos, 4, 4, stnm, ssz, "kkuk", elad, 8, stel, blk, d, ok, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(ok, 1);
}

// The two runs write into different directories, so the equality also shows that no output path
// gets into the files.
TEST(Modelgen, FixedClockGivesTheSameBytes) {
  ToyFiles a, b;
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  EXPECT_EQ(file_bytes(a.axs), file_bytes(b.axs));
  EXPECT_EQ(file_bytes(a.axt), file_bytes(b.axt));
  EXPECT_EQ(file_bytes(a.har), file_bytes(b.har));
}

TEST(Modelgen, BrokenDescriptionsGiveLineNumberedFaultsAndNoFiles) {
  const std::string head =
      "program t\ngenerated \"at 10:45:37 on 22-SEP-2017\"\nset COM elements=a,b\n";
  struct Case {
    std::string body;
    std::string message;
  };
  // The same body "program quilma" stands here twice because one run reports both of its faults,
  // so a fault does not end the check of a description. Number 2 is taken after "@3 display V"
  // although no statement was given it: jumping to 3 fills 1 and 2.
  const std::vector<Case> cases = {
      {"set SUB equal=ALLC\n", "t.model:4: unknown set 'ALLC'"},
      {"subset SUB of COM\nset SUB elements=a\n", "t.model:4: set 'SUB' is used before it is declared"},
      {"coefficient V real (COM,REG)\n", "t.model:4: unknown set 'REG'"},
      {"coefficient V real (COM)\nphase BCBC\nread V file=data header=VVAL\n", "t.model:6: unknown file 'data'"},
      {"file f name=x.har\nset R size=3 read=f:HR elements=a,b,c\n", "t.model:5: set 'R' has more than one element source"},
      {"set T intertemporal size=3 elements=a,b,c\n", "t.model:4: set 'T' lists elements but its elements are not fixed"},
      {"generated \"at 10:45:37 on 22-SEP-2017 with a text beyond forty\"\n",
       "t.model:4: generation time 'at 10:45:37 on 22-SEP-2017 with a text beyond forty' is longer than 40 characters"},
      {"coefficient COM real\n", "t.model:4: duplicate name 'COM'"},
      {"program quilma\n", "t.model:4: the generation time of quilma is \"at 11:40:19 on 26-JUL-2011\""},
      {"program quilma\n", "t.model:4: quilma reads Statement-file version 61"},
      {"coefficient V real (COM)\nphase BCBC\ndisplay V\n", "t.model:6: a model with displays needs program flag 1"},
      {"coefficient V real (COM)\nvariable x (COM)\nphase BCBC\nupdate (all,c,COM) V(c) = x(c)\n",
       "t.model:7: an update belongs to phase BUPD"},
      {"coefficient V real (COM)\nphase BCBC\nformula (all,c,COM) V(c) = W(c)\n",
       "t.model:6: unknown coefficient or variable 'W'"},
      {"coefficient V real (COM)\nphase BCBC\nformula (all,c,COM) V(c) = V(c) / V(\"z\")\n",
       "t.model:6: 'z' is not an element of 'COM'"},
      {"set C5 elements=a,b,c size=5\n", "t.model:4: set 'C5' has 3 elements but size 5"},
      {"coefficient V real (COM)\nphase BCBC\n@3 display V\n@2 range V GE 0\n", "t.model:7: statement number 2 is already taken"},
      {"coefficient V real (COM)\nphase BUDX\nbudx-file extra extra h\nbudx-range GE 0\nbudx-end keep\n",
       "t.model:7: budx-range must be followed by budx-write or budx-map"},
      {"variable x (COM) status=e\n", "t.model:4: the status of 'x' is one of the letters cbBos"},
      {"occurrences equations=1,2 variables=1,2 submatrices=1\n",
       "t.model:4: the variable occurrences and their submatrices are lists of the same length"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string model = dir.file("t.model"), msgs = dir.file("t.msg");
    // The stream is a temporary, destroyed at the end of this statement, so the description is
    // flushed and closed before modelgen opens it. A named stream would have to be closed first.
    std::ofstream(model) << head << c.body;
    const int status = run_modelgen({model, "--axs", dir.file("t.axs"), "--axt", dir.file("t.axt"),
                                     "--listing", dir.file("t.lst"), "--messages", msgs});
    EXPECT_EQ(status, 1) << c.body;
    // The line end is part of the search, so a message that goes on after the expected text does
    // not match.
    EXPECT_NE(text_of(msgs).find(c.message + "\n"), std::string::npos) << text_of(msgs);
    // Only the message file may be there after a fault; a half-made statement or table file could
    // be taken for a good one.
    for (const char* f : {"t.axs", "t.axt", "t.lst"}) EXPECT_FALSE(std::filesystem::exists(dir.file(f))) << f;
  }
}

// Statement numbers left out between given ones are filled with statements no reader acts on.
TEST(Modelgen, GapsInTheStatementNumbers) {
  TempDir dir;
  const std::string model = dir.file("g.model");
  // With "@3" the display is the first statement given but the third in the list, and zero-divide
  // follows as the fourth. Flag 1 is needed for the display.
  std::ofstream(model) << "program g\ngenerated \"at 10:45:37 on 22-SEP-2017\"\nflags 1\nset COM elements=a,b\n"
                          "coefficient V real (COM)\nphase BCBC\n@3 display V\nzero-divide default=V\n";
  ASSERT_EQ(run_modelgen({model, "--axs", dir.file("g.axs"), "--axt", dir.file("g.axt")}), 0);
  std::int32_t u = open_unit(dir.file("g.axt"), false);
  std::vector<std::string> v(4, "  ");
  std::string e, ln;
  getcvc(u, "IGTP", StrArrayOut{v, 2}, 4, 1, 4, 2, ln, e);
  EXPECT_EQ(e, "");
  // Places 1 and 2 are filled with kind "nu", which uses no coefficient and so has 0 in "NCSR".
  EXPECT_EQ(v, (std::vector<std::string>{"nu", "nu", "ds", "zd"}));
  std::vector<std::int32_t> n(4, -1);
  getimc(u, "NCSR", n, 4, 1, 4, 1, ln, e);
  EXPECT_EQ(n, (std::vector<std::int32_t>{0, 0, 1, 1}));
  close_unit(u);
}

// How many of each coefficient's values the model assigns, which decides what an extra statement
// of a Command file may write: all by a read or by a formula over every element of the
// coefficient's sets, some by a formula of one element, of a subset or under a condition, none
// when nothing assigns it.
TEST(Modelgen, AssignedValuesOfTheCoefficients) {
  TempDir dir;
  const std::string model = dir.file("c.model");
  // One coefficient for each way of assigning: R by a read, F over all of both sets, E at one
  // element, S over the subset AB, C under a condition, T as a scalar, N not at all, and P with
  // its sets in the other order than the formula's indices.
  std::ofstream(model) << "program c\ngenerated \"at 10:45:37 on 22-SEP-2017\"\nflags 8\n"
                          "file out \"Results\" name=c.har type=new form=h\n"
                          "set COM elements=a,b,c\nset REG elements=r1,r2\nset AB elements=a,b\n"
                          "subset AB of COM\n"
                          "coefficient R real (COM)\ncoefficient F real (COM,REG)\n"
                          "coefficient E real (COM,REG)\ncoefficient S real (COM)\n"
                          "coefficient C real (COM)\ncoefficient T real\ncoefficient N real (COM)\n"
                          "coefficient P real (REG,COM)\n"
                          "phase BCBC\n"
                          "read R file=out header=RRRR\n"
                          "formula (all,c,COM)(all,r,REG) F(c,r) = R(c)\n"
                          "formula (all,r,REG) E(\"a\",r) = 1\n"
                          "formula (all,c,AB) S(c) = R(c)\n"
                          "formula (all,c,COM: R(c) > 0) C(c) = R(c)\n"
                          "formula T = SUM(c,COM,R(c))\n"
                          "formula (all,c,COM)(all,r,REG) P(r,c) = F(c,r)\n";
  ASSERT_EQ(run_modelgen({model, "--axs", dir.file("c.axs"), "--axt", dir.file("c.axt")}), 0);
  std::int32_t u = open_unit(dir.file("c.axt"), false);
  std::vector<std::string> as(8, " ");
  std::string e, ln;
  getcvc(u, "CSAS", StrArrayOut{as, 1}, 8, 1, 8, 1, ln, e);
  EXPECT_EQ(e, "");
  // In the order R, F, E, S, C, T, N, P: "a" all values, "s" some, "n" none. P is "a" because the
  // order of the formula's indices does not matter, only that each set is covered in full.
  EXPECT_EQ(as, (std::vector<std::string>{"a", "a", "s", "s", "s", "a", "n", "a"}));
  close_unit(u);
}

}  // namespace

namespace {

// The identity headers open the table file, byte for byte as the header-array layout gives them.
TEST(Modelgen, TableFileOpensWithTheIdentityHeaders) {
  TempDir dir;
  const std::string model = dir.file("n.model"), axt = dir.file("n.axt");
  std::ofstream(model) << "program nolvar\ngenerated \"at 10:45:37 on 22-SEP-2017\"\n"
                          "identification \"<nolvar 22-SEP-2017 (a KALTOR-generated program)>\"\n"
                          "definition \"/models/nolvar.kal\"\n";
  ASSERT_EQ(run_modelgen({model, "--axs", dir.file("n.axs"), "--axt", axt}), 0);
  Fixture fx;
  // Builds the three records expected for a string header: the header name, a description with
  // type, long name, the count n and the width w, and one data record that holds all n strings,
  // each padded to w characters.
  auto strings = [&](const std::string& h, const std::string& ln, const std::vector<std::string>& s, std::int32_t w) {
    const auto n = static_cast<std::int32_t>(s.size());
    fx.header(h).rec(Body().blank().t("1C").t("FULL").t(ln, 70).i(2).i(n).i(w));
    Body d;
    d.blank().i(1).i(n).i(n);
    for (const auto& x : s) d.t(x, static_cast<std::size_t>(w));
    fx.rec(d);
  };
  strings("DTXT", "Date and time this file was created", {"at 10:45:37 on 22-SEP-2017"}, 40);
  strings("TSFN", "Model file and Stored-input file of the generator", {"/models/nolvar.kal", ""}, 256);
  strings("90CD", "Generated for the current generation of the libraries", {"y"}, 1);
  fx.header("XXPR").rec(Body().blank().t("2I").t("FULL").t("Program and ORVANTA Release version integers", 70).i(2).i(2).i(1));
  fx.rec(Body().blank().i(1).i(2).i(1).i(1).i(2).i(1).i(1).i(41000).i(114003));
  strings("XXCP", "Name of the compiler that built the program which created this file", {"GF64"}, 6);
  const auto got = file_bytes(axt);
  // Only the start of the file is compared, since other headers follow. The size is checked first
  // because the copy below takes fx.bytes.size() bytes from got.
  ASSERT_GE(got.size(), fx.bytes.size());
  EXPECT_EQ(std::vector<std::uint8_t>(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(fx.bytes.size())), fx.bytes);
}

}  // namespace

namespace {

// Statements in the model's notation and the tokens they become.
TEST(Modelgen, NotationBecomesTokens) {
  struct Case {
    std::string statement;
    std::string tokens;
  };
  // A leading minus becomes the operator RN, while a minus between two terms is R-. A quoted
  // element becomes its number in the argument's set, so V("b") is rv1 el2 st1, and a mapping used
  // as an index gives mp5 before its own index. Conditions stand between BCOND and ECOND, and each
  // function argument between BFARG and EFARG. Function names come out in capitals however they
  // are written.
  const std::vector<Case> cases = {
      {"formula (all,c,COM) S(c) = -V(c) ^ 2 + 0.5 * (V(c) - 1)",
       "BFM ALL in1 st1 rv2 in1 := RN rv1 in1 ^ 2 R+ 0.5 * ( rv1 in1 R- 1 ) EALL EFM"},
      {"formula (all,c,COM: V(c) > 0) S(c) = V(\"b\") / PROD(j,COM: V(j) <> 0 and not V(j) >= 9, V(j))",
       "BFM ALL in1 st1 BCOND rv1 in1 GT 0 ECOND rv2 in1 := rv1 el2 st1 / RPROD in2 st1 BCOND rv1 in2 NE 0 "
       "AND NOT rv1 in2 GE 9 ECOND rv1 in2 EPROD EALL EFM"},
      {"formula (all,t,T) Q(t) = Q(t-1) + W(M(t))",
       "BFM ALL in1 st2 rv3 in1 := rv3 in1-1 R+ rv4 mp5 in1 EALL EFM"},
      {"formula N = MAXS(c,COM,V(c)) - MINS(c,COM,V(c))",
       "BFM rv6 := MAXS in1 st1 rv1 in1 EMAXS R- MINS in1 st1 rv1 in1 EMINS EFM"},
      {"assertion (all,c,COM) V(c) >= 0 and S(c) < 1",
       "BFM ALL in1 st1 rv1 in1 GE 0 AND rv2 in1 LT 1 EALL EFM"},
      {"formula N = LOGE(SUM(c,COM,V(c))) + max(1, sqrt(2))",
       "BFM rv6 := fn:LOGE ( BFARG RSUM in1 st1 rv1 in1 ESUM EFARG ) R+ fn:MAX ( BFARG 1 EFARG , BFARG fn:SQRT ( "
       "BFARG 2 EFARG ) EFARG ) EFM"},
  };
  // The numbers in the expected tokens follow the order of declaration here: COM and T are sets 1
  // and 2, and V, S, Q, W, M, N are coefficients 1 to 6. A declaration put in between would shift
  // all the later numbers.
  const std::string head =
      "program t\ngenerated \"at 10:45:37 on 22-SEP-2017\"\nflags 16\nset COM elements=a,b\n"
      "set T intertemporal first=1 last=2\ncoefficient V real (COM)\ncoefficient S real (COM)\n"
      "coefficient Q real (T)\ncoefficient W real (COM)\ncoefficient M mapping from=T to=COM\n"
      "coefficient N real\nphase BCBC\n";
  for (const Case& c : cases) {
    TempDir dir;
    const std::string model = dir.file("t.model"), axs = dir.file("t.axs");
    std::ofstream(model) << head << c.statement << "\n";
    ASSERT_EQ(run_modelgen({model, "--axs", axs, "--axt", dir.file("t.axt")}), 0) << c.statement;
    const auto toks = statement_tokens(axs);
    ASSERT_EQ(toks.size(), 1u);
    std::string got;
    for (const auto& t : toks[0]) got += (got.empty() ? "" : " ") + t;
    EXPECT_EQ(got, c.tokens) << c.statement;
  }
}

}  // namespace

namespace {

// The three forms of a subset statement's record: names matched (or numbers read), a run of an
// intertemporal set, and a set difference with its chain of subsets.
TEST(Modelgen, SubsetRecordsOfTheThreeForms) {
  TempDir dir;
  const std::string model = dir.file("s.model"), axs = dir.file("s.axs");
  // By order of declaration the sets A, B, C, T, U, D are 1 to 6 and the subsets B of A, C of B, U
  // of T, D of A are 1 to 4. The records checked below hold these numbers.
  std::ofstream(model) << "program s\ngenerated \"at 10:45:37 on 22-SEP-2017\"\n"
                          "file f name=f.har\nset A elements=a,b,c,d\nset B elements=a,b\nset C elements=a\n"
                          "set T intertemporal first=0 last=4\nset U intertemporal first=1 last=2\n"
                          "set D size=2\nsubset B of A\nsubset C of B\nsubset U of T\nsubset D of A\n"
                          "phase BCBC\nsubset-action B of A numbers=f:NUMS\nsubset-action U of T\n"
                          "subset-difference D of A removing C\n";
  ASSERT_EQ(run_modelgen({model, "--axs", axs, "--axt", dir.file("s.axt")}), 0);
  const auto recs = records_of(file_bytes(axs));
  std::vector<std::vector<std::uint8_t>> ss;
  // Keeps the record after each ss kind record, so ss[0] to ss[2] are the three subset statements
  // in the order they are written.
  for (std::size_t k = 16; k + 1 < recs.size(); ++k)
    if (recs[k].size() == 10 && str_at(recs[k], 4, 2) == "ss") ss.push_back(recs[k + 1]);
  ASSERT_EQ(ss.size(), 3u);
  EXPECT_EQ(int_at(ss[0], 4), 1);
  EXPECT_EQ(str_at(ss[0], 16, 1), "n");
  EXPECT_EQ(int_at(ss[0], 17), 1);
  EXPECT_EQ(str_at(ss[0], 21, 4), "NUMS");
  // A run needs no file number and no header, so this record is eight bytes shorter than the 50 of
  // the form matched by names or numbers. It holds subset 3, U as set 5 and T as set 4.
  ASSERT_EQ(ss[1].size(), 4u + 12 + 1 + 24 + 1);
  EXPECT_EQ(int_at(ss[1], 4), 3);
  EXPECT_EQ(int_at(ss[1], 8), 5);
  EXPECT_EQ(int_at(ss[1], 12), 4);
  EXPECT_EQ(str_at(ss[1], 16, 1), "i");
  // A (1), C (3), two maps: C into B (subset 2), then B into A (subset 1).
  ASSERT_EQ(ss[2].size(), 4u + 12 + 8 + 24);
  EXPECT_EQ(int_at(ss[2], 4), 1);
  EXPECT_EQ(int_at(ss[2], 8), 3);
  EXPECT_EQ(int_at(ss[2], 12), 2);
  EXPECT_EQ(int_at(ss[2], 16), 2);
  EXPECT_EQ(int_at(ss[2], 20), 1);
  EXPECT_EQ(str_at(ss[2], 24, 24), pad("D", 12) + pad("A", 12));
}

}  // namespace

namespace {

// No header stands twice in the table file, so a search can never meet a stale copy.
TEST(Modelgen, TableFileHeadersAreUnique) {
  ToyFiles t;
  ASSERT_EQ(t.status, 0);
  std::int32_t u = open_unit(t.axt, false);
  std::string e;
  std::int32_t count = 0;
  std::vector<std::string> heads(300, std::string(40, ' '));
  lsthd2(u, 0, 300, "MMHEAD", StrArrayOut{heads, 40}, count, e);
  ASSERT_EQ(e, "");
  // The unused entries must go before the sort, as they are all blank and would count as copies of
  // each other.
  heads.resize(static_cast<std::size_t>(count));
  std::vector<std::string> sorted = heads;
  // Sorting brings equal headers next to each other, so looking at neighbours is enough to find a
  // repeated one.
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  // Keeps the check from passing on an empty or nearly empty list of headers.
  EXPECT_GT(count, 100);
  close_unit(u);
}

}  // namespace

namespace {

// An assertion stands in the list as a formula whose first entry is the assertion marker; its
// kind record names it "as", and the statement file counts it.
TEST(Modelgen, AssertionsInTheStatementList) {
  TempDir dir;
  const std::string model = dir.file("a.model");
  std::ofstream(model) << "program a\ngenerated \"at 10:45:37 on 22-SEP-2017\"\nflags 16\nset COM elements=a,b\n"
                          "coefficient V real (COM)\ncoefficient W real (COM)\nphase BCBC\n"
                          "assertion (all,c,COM) V(c) <= W(c)\n";
  ASSERT_EQ(run_modelgen({model, "--axs", dir.file("a.axs"), "--axt", dir.file("a.axt")}), 0);
  const auto recs = records_of(file_bytes(dir.file("a.axs")));
  // Byte 52 skips the four blanks and twelve integers to reach the thirteenth.
  EXPECT_EQ(int_at(recs[12], 4 + 12 * 4), 1);  // ASSERTION statements in record 13
  // Record 16 is the BCBC marker, so the first statement's kind record is number 17.
  EXPECT_EQ(str_at(recs[17], 4, 2), "as");
  std::int32_t u = open_unit(dir.file("a.axt"), false);
  std::string e, ln;
  std::vector<std::string> kinds(1, "  ");
  getcvc(u, "IGTP", StrArrayOut{kinds, 2}, 1, 1, 1, 2, ln, e);
  // The two files differ on purpose of this check: the table file lists an assertion as "fm", and
  // only the leading -100 in "CSRI" sets it apart, while the statement file calls it "as".
  EXPECT_EQ(kinds[0], "fm");
  std::vector<std::int32_t> csri(3, 0);
  getimc(u, "CSRI", csri, 3, 1, 3, 1, ln, e);
  EXPECT_EQ(csri, (std::vector<std::int32_t>{-100, 1, 2}));
  EXPECT_EQ(e, "");
  close_unit(u);
}

// A set formula stands in the list as a formula whose first entry is -1, then the coefficients
// its condition uses; it must run over one index of its set's superset.
TEST(Modelgen, SetFormulasInTheStatementList) {
  const std::string head = "program a\ngenerated \"at 10:45:37 on 22-SEP-2017\"\nset COM elements=a,b\n"
                           "set POS \"Positive\" formula=COM\nsubset POS of COM\nset OTH elements=c\n"
                           "coefficient V real (COM)\nphase BCBC\n";
  struct Case {
    std::string statement, fault;
  };
  const std::vector<Case> cases = {
      {"set-formula POS kal=5 (all,c,COM) V(c) > 0", ""},
      {"set-formula COM (all,c,COM) V(c) > 0", "a.model:9: set 'COM' is not defined by a set formula"},
      {"set-formula POS (all,c,OTH) V(c) > 0", "a.model:9: a set formula runs over one index of the set's superset"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string model = dir.file("a.model");
    std::ofstream(model) << head << c.statement << "\n";
    const int status = run_modelgen({model, "--axs", dir.file("a.axs"), "--axt", dir.file("a.axt"), "--messages",
                                     dir.file("m.txt")});
    // A refused description gives no table file to open, so the case ends after its message has
    // been checked.
    if (!c.fault.empty()) {
      EXPECT_EQ(status, 1) << c.statement;
      EXPECT_NE(text_of(dir.file("m.txt")).find(c.fault), std::string::npos) << text_of(dir.file("m.txt"));
      continue;
    }
    ASSERT_EQ(status, 0) << text_of(dir.file("m.txt"));
    const auto toks = statement_tokens(dir.file("a.axs"));
    ASSERT_EQ(toks.size(), 1u);
    // The condition stands alone, without a target coefficient or ":=", since the set it defines
    // is not a coefficient. Nothing in these cells names POS.
    EXPECT_EQ(toks[0], (std::vector<std::string>{"BFM", "ALL", "in1", "st1", "rv1", "in1", "GT", "0", "EALL", "EFM"}));
    std::int32_t u = open_unit(dir.file("a.axt"), false);
    std::string e, ln;
    std::vector<std::string> kinds(1, "  ");
    getcvc(u, "IGTP", StrArrayOut{kinds, 2}, 1, 1, 1, 2, ln, e);
    EXPECT_EQ(kinds[0], "fm");
    std::vector<std::int32_t> csri(2, 0);
    getimc(u, "CSRI", csri, 2, 1, 2, 1, ln, e);
    EXPECT_EQ(csri, (std::vector<std::int32_t>{-1, 1}));
    EXPECT_EQ(e, "");
    close_unit(u);
  }
}

// A map step named by the set it leads into is the numbered map's; a first-pass formula is an
// ordinary formula in the files; an unlisted range check adds no statement to the list, and its
// records follow the statement before it.
TEST(Modelgen, NamedMapStepsFirstPassFormulasAndUnlistedRangeChecks) {
  const std::string head = "program n\ngenerated \"at 10:45:37 on 22-SEP-2017\"\nflags 1 16\nset COM elements=a,b,c\n"
                           "set SUB elements=a,b\nsubset SUB of COM\ncoefficient V real (COM)\n"
                           "coefficient W real (SUB)\nphase BCBC\n";
  struct Case {
    std::string statements, fault;
  };
  const std::vector<Case> cases = {
      {"formula (all,s,SUB) W(s) = V(s:m1)\nrange V GE 0 unlisted\n@3 display V\n", ""},
      {"formula (all,s,SUB) W(s) = V(s:COM)\nrange V GE 0 unlisted\n@3 display V\n", ""},
      {"formula first-pass (all,s,SUB) W(s) = V(s:COM)\nrange V GE 0 unlisted\n@3 display V\n", ""},
      {"formula (all,s,SUB) W(s) = V(s:SUB)\n", "n.model:10: no subset map leads from set 'SUB' into 'SUB'"},
      {"display V\n@2 range V GE 0 unlisted\n",
       "n.model:11: an unlisted range check takes no number and follows a statement of its phase"},
      {"range V GE 0 unlisted\n",
       "n.model:10: an unlisted range check takes no number and follows a statement of its phase"},
  };
  // Holds the statement file of the first accepted case. The next two must give the same bytes,
  // which shows that s:COM and s:m1 mean the same map and that first-pass leaves no trace in the
  // file.
  std::vector<std::uint8_t> first;
  for (const Case& c : cases) {
    TempDir dir;
    const std::string model = dir.file("n.model"), msgs = dir.file("m.txt");
    std::ofstream(model) << head << c.statements;
    const int status =
        run_modelgen({model, "--axs", dir.file("n.axs"), "--axt", dir.file("n.axt"), "--messages", msgs});
    if (!c.fault.empty()) {
      EXPECT_EQ(status, 1) << c.statements;
      EXPECT_NE(text_of(msgs).find(c.fault + "\n"), std::string::npos) << text_of(msgs);
      continue;
    }
    ASSERT_EQ(status, 0) << text_of(msgs);
    const auto bytes = file_bytes(dir.file("n.axs"));
    if (first.empty()) first = bytes;
    EXPECT_EQ(bytes, first) << c.statements;
    // The formula's kind record and cells, then the range check's kind record with the formula's
    // number and its range record for coefficient 1, then the display (statement 3).
    const auto recs = records_of(bytes);
    std::size_t at = 0;
    while (at < recs.size() && !(recs[at].size() == 10 && str_at(recs[at], 4, 2) == "fm")) ++at;
    // Makes sure the formula was found and that the four records after it exist: its cells, the
    // range check's kind and range records, and the display's kind record.
    ASSERT_LT(at + 4, recs.size());
    EXPECT_EQ(str_at(recs[at + 2], 0, 6), "    cv");
    EXPECT_EQ(int_at(recs[at + 2], 6), 1);
    EXPECT_EQ(int_at(recs[at + 3], 27), 1);
    EXPECT_EQ(str_at(recs[at + 4], 0, 6), "    ds");
    EXPECT_EQ(int_at(recs[at + 4], 6), 3);
    std::int32_t u = open_unit(dir.file("n.axt"), false);
    std::string e, ln;
    std::vector<std::string> kinds(3, "  ");
    getcvc(u, "IGTP", StrArrayOut{kinds, 2}, 3, 1, 3, 2, ln, e);
    // The range check has no place of its own in the list. Place 2 is "nu" only because the
    // display was given number 3.
    EXPECT_EQ(kinds, (std::vector<std::string>{"fm", "nu", "ds"}));
    std::vector<std::string> csrc(2, " ");
    getcvc(u, "CSRC", StrArrayOut{csrc, 1}, 2, 1, 2, 1, ln, e);
    EXPECT_EQ(csrc, (std::vector<std::string>{"y", "n"}));
    EXPECT_EQ(e, "");
    close_unit(u);
  }
}

}  // namespace

namespace {

// quilma's files: Statement-file version 61, the older release, and no "FMRA" header.
TEST(Modelgen, QuilmaFilesCarryTheOlderIdentity) {
  TempDir dir;
  const std::string model = dir.file("quilma.model");
  // The version and the generation time have to be these: a description of quilma with another
  // time, or without version 61, is refused.
  std::ofstream(model) << "program quilma\nversion 61\ngenerated \"at 11:40:19 on 26-JUL-2011\"\n"
                          "identification \"<quilma 26-JUL-2011 (a KALTOR-generated program)>\"\n"
                          "set COM elements=a,b\ncoefficient V real (COM)\nphase BCBC\nformula (all,c,COM) V(c) = 1\n";
  ASSERT_EQ(run_modelgen({model, "--axs", dir.file("q.axs"), "--axt", dir.file("q.axt")}), 0);
  const auto recs = records_of(file_bytes(dir.file("q.axs")));
  EXPECT_EQ(int_at(recs[1], 4), 61);
  std::int32_t u = open_unit(dir.file("q.axt"), false);
  std::string e, ln;
  std::vector<std::int32_t> xxpr(2, 0);
  getimc(u, "XXPR", xxpr, 2, 1, 2, 1, ln, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(xxpr, (std::vector<std::int32_t>{41000, 113001}));
  // Starts at 1 so that the expected 0 must come from the call itself. The second search then has
  // to turn it back to 1, which also shows that the file can be searched at all.
  std::int32_t found = 1;
  ps4bfs(u, "FMRA", found, e);
  EXPECT_EQ(found, 0);
  ps4bfs(u, "FMHR", found, e);
  EXPECT_EQ(found, 1);
  close_unit(u);
}

}  // namespace

// Every writer that compiles statements reads their arguments alike: a fixed element of a subset
// placed in its argument's set through the subset's map ("c":m1), and an index carried into its
// argument's set by a step named after that set (j:B). Each writer's routine looks the element
// up through the map pool and stops the run first when the subset is empty.
TEST(Modelgen, EveryWriterCompilesChainsOfSubsetMaps) {
  const std::string sets =
      "file data \"Data\" name=t.har type=old form=h updated=y\n"
      "set B \"Big\" elements=a,b,c\nset A \"Small\" elements=a,c\nsubset A of B\n"
      "coefficient V real (B) \"V\" updated\ncoefficient W real (A) \"W\"\n"
      "variable p (B) \"p\"\nvariable z (B) \"z\" status=b\nequation E_z (B) \"E_z\" status=s\n"
      "phase BCBC\ngroup m00001\nset-action B\nset-action A\nsubset-action A of B\n"
      "read V file=data header=VVAL\n";
  const std::string head = "program t\ngenerated \"at 10:45:37 on 22-SEP-2017\"\nflags 2 3 8\n";
  struct Case {
    std::string writer, head, body, option, element, index;
  };
  // The map's values lie in one shared pool, and ssmpst(1) is where those of map 1 begin. The
  // element "c" is second in A, so its value is found at start + 2 - 1: with a start of 10 that is
  // place 11. For an index the loop variable x_j takes the place of the 2.
  const std::string pool = "dvinc6::SSMP(ssmpst(1) + ";
  const std::vector<Case> cases = {
      {"formulas", head, "formula kal=30 (all,j,A) W(j) = V(j:B) + V(\"c\":m1)\n", "--code",
       pool + "2 - 1)", pool + "x_j - 1)"},
      {"condensation formulas", head, "formula condensation (all,j,A) W(j) = V(j:B) + V(\"c\":m1)\n",
       "--condensation-code", pool + "2 - 1)", pool + "x_j - 1)"},
      {"catalogue frame", "program t\ngenerated \"at 10:45:37 on 22-SEP-2017\"\ncode-frame catalogue groups=1\nflags 2 3 8\n",
       "formula kal=30 (all,j,A) W(j) = V(j:B) + V(\"c\":m1)\n", "--code", pool + "2 - 1)", pool + "x_j - 1)"},
      {"backsolves", head, "phase BBSL\nbacksolve equation=E_z : (all,j,A) z(j:B) = p(\"c\":m1) * V(j:B)\n", "--code",
       "ssmp(ssmpst(1) + 2 - 1)", "ssmp(ssmpst(1) + x_j - 1)"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string model = dir.file("t.model"), msgs = dir.file("t.msg");
    std::ofstream(model) << c.head << sets << c.body;
    ASSERT_EQ(run_modelgen({model, c.option, dir.path.string(), "--messages", msgs}), 0) << c.writer << "\n" << text_of(msgs);
    std::string code;
    // The code may be spread over several files and the directory gives them in no fixed order.
    // That does no harm, as the joined text is only searched for single expressions.
    for (const auto& f : std::filesystem::directory_iterator(dir.path))
      if (f.path().extension() == ".cpp") code += text_of(f.path().string());
    EXPECT_NE(code.find(c.element), std::string::npos) << c.writer << "\n" << code;
    EXPECT_NE(code.find(c.index), std::string::npos) << c.writer;
    // The check for an empty subset is worded in two ways, depending on the writer, and either one
    // will do.
    EXPECT_TRUE(code.find("ssz(2), 0) < 1) return raise_error(me, \"E-Set A is empty: its element has no place\"") !=
                    std::string::npos ||
                code.find("E-Set 'A' has no element 2 to place") != std::string::npos)
        << c.writer;
  }
}

// A listing that cannot be written is a failure, and none of the run's files stays.
TEST(Modelgen, FailedListingWriteIsReported) {
  ASSERT_FULL_DEVICE();
  TempDir dir;
  const std::string axs = dir.file("toy.axs"), axt = dir.file("toy.axt"), err = dir.file("err.txt");
  // Started in the background, unlike in run_modelgen, because this call takes a file for the
  // program's terminal output, where the message is looked for. The loop below asks every 5 ms
  // until the child has ended and status is set.
  int pid = 0, status = -1;
  std::string message;
  ASSERT_EQ(platform::spawn_background({kModelgen, kToy, "--axs", axs, "--axt", axt, "--listing", test_support::kFullDevice},
                                       err, pid, message),
            0)
      << message;
  while (!platform::child_ended(pid, status)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(status, 1);
  EXPECT_NE(text_of(err).find("modelgen: cannot write /dev/full\n"), std::string::npos) << text_of(err);
  // Both of these paths could be written, so their absence shows that one failed output takes the
  // others with it.
  EXPECT_FALSE(std::filesystem::exists(axs));
  EXPECT_FALSE(std::filesystem::exists(axt));
}

// An equation written as an equation gives the Auxiliary files its submatrix lines give, term
// for term: a term on the right changes its sign, a coefficient's indices and a SUM's index
// become the loops the submatrix names, and each submatrix keeps the line its term stands on.
TEST(Modelgen, EquationTermsAreTheirSubmatrices) {
  const std::string head =
      "program t\ngenerated \"at 10:45:37 on 22-SEP-2017\"\nflags 2 3 8\n"
      "set C \"Goods\" elements=a,b\nset R \"Regions\" elements=x,y,z\n"
      "coefficient V real (C,R) \"V\"\ncoefficient S real (R) \"S\"\n"
      "variable p (C,R) \"p\"\nvariable q (R) \"q\"\nvariable w (R) \"w\"\nvariable u \"u\"\n"
      "equation E_q (R) \"E_q\"\nequation E_u \"E_u\"\nphase BCBC\nset-action C\nset-action R\nphase BEQS\n";
  struct Case {
    std::string terms, submatrices;
  };
  // A term right of "=" turns its sign: S(r)*q(r) gets "-", and in the second case - 2*u gets "+".
  // Arguments are numbered by the loops, first those of loops= and then those of further=, so with
  // R as 1 and C as 2, p(c,r) has vargs=2,1. The comment line is repeated in both forms to keep w
  // on the same line of the description.
  const std::vector<Case> cases = {
      {"equation-terms E_q (all,r,R) SUM(c,C,V(c,r)*p(c,r))\n# a comment between the terms\n"
       "    = S(r)*q(r)\n    + w(r)\n",
       "submatrix E_q p sign=+ value=V loops=R further=C vargs=2,1 cargs=2,1\n# a comment between the terms\n"
       "submatrix E_q q sign=- value=S loops=R cargs=1\nsubmatrix E_q w sign=- value=1 loops=R\n"},
      {"equation-terms E_u 0 = SUM(r,R,SUM(c,C,p(c,r)))\n    - 2*u\n",
       "submatrix E_u p sign=- value=1 further=R,C vargs=2,1\nsubmatrix E_u u sign=+ value=2\n"},
      {"equation-terms E_u 0 = u\n", "submatrix E_u u sign=- value=1\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<std::uint8_t>> files[2];
    int k = 0;
    for (const std::string* body : {&c.terms, &c.submatrices}) {
      TempDir dir;
      const std::string model = dir.file("t.model"), msgs = dir.file("t.msg");
      std::ofstream(model) << head << *body;
      ASSERT_EQ(run_modelgen({model, "--axs", dir.file("t.axs"), "--axt", dir.file("t.axt"), "--messages", msgs}), 0)
          << *body << text_of(msgs);
      // Index 0 is the equation as written and index 1 its submatrix lines, each with both files,
      // so the single comparison after the loop covers the statement file and the table file.
      files[k++] = {file_bytes(dir.file("t.axs")), file_bytes(dir.file("t.axt"))};
    }
    EXPECT_EQ(files[0], files[1]) << c.terms;
  }
}

// The submatrices of an equation stand in the order of its variables, however its terms are
// written; a fault in the equation is reported on its first line.
TEST(Modelgen, EquationTermsInVariableOrderAndTheirFaults) {
  const std::string head =
      "program t\ngenerated \"at 10:45:37 on 22-SEP-2017\"\nflags 2 3 8\nset R \"Regions\" elements=x,y,z\n"
      "variable q (R) \"q\"\nvariable w (R) \"w\"\nequation E_q (R) \"E_q\"\nphase BCBC\nset-action R\nphase BEQS\n";
  // Returns the bytes of the statement file, or an empty vector when modelgen refuses the body;
  // the messages are handed back either way through msgs_text.
  auto axs = [&](const std::string& body, std::string& msgs_text) {
    TempDir dir;
    const std::string model = dir.file("t.model"), msgs = dir.file("t.msg");
    std::ofstream(model) << head << body;
    const int status = run_modelgen({model, "--axs", dir.file("t.axs"), "--axt", dir.file("t.axt"), "--messages", msgs});
    msgs_text = text_of(msgs);
    return status == 0 ? file_bytes(dir.file("t.axs")) : std::vector<std::uint8_t>{};
  };
  std::string m1, m2;
  // The equation names w before q, but q is declared first, so its submatrix must come first, with
  // "-" because it stands on the right.
  const auto reversed = axs("equation-terms E_q (all,r,R) w(r) = q(r)\n", m1);
  const auto ordered = axs("submatrix E_q q sign=- value=1 loops=R\nsubmatrix E_q w sign=+ value=1 loops=R\n", m2);
  // Without this check two refused descriptions would compare as equal, both being empty.
  ASSERT_FALSE(reversed.empty()) << m1;
  EXPECT_EQ(reversed, ordered);
  struct Case {
    std::string body, fault;
  };
  const std::vector<Case> cases = {
      {"equation-terms E_q (all,r,R) q(r) = x(r)\n", "t.model:11: unknown variable 'x'"},
      {"equation-terms E_q (all,r,R) q(r)\n    = w(s)\n", "t.model:11: index 's' is not in use"},
      {"equation-terms E_x (all,r,R) q(r) = w(r)\n", "t.model:11: unknown equation 'E_x'"},
      {"equation-terms E_q (all,r,R) q(r) w(r)\n", "t.model:11: expected '='"},
  };
  for (const Case& c : cases) {
    std::string msgs;
    EXPECT_TRUE(axs(c.body, msgs).empty()) << c.body;
    EXPECT_NE(msgs.find(c.fault + "\n"), std::string::npos) << c.body << msgs;
  }
}
