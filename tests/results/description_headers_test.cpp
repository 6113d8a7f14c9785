// Set, subset and variable description headers: what the Solution file (all sets) and the
// Equations file (post-simulation sets left out) carry, read from the bytes and by the readers.
#include "results_test_support.h"

#include "results/set_headers.h"
#include "results/variable_headers.h"

namespace {

using VI = std::vector<std::int32_t>;
using VS = std::vector<std::string>;

// Sets A (2 known), P (1 known, post-simulation), B (3, elements unknown), Q (2 known,
// post-simulation), C (2 known). Subsets: Q of A (post-simulation, map first), C of A.
struct Sets {
  // The vectors that describe sets run parallel in set order. elad holds the one-based place of a
  // set's first name in stel, so Q starts at 4 with q1, and B, whose elements are unknown, has 0.
  std::vector<std::string> nm = {"A", "P", "B", "Q", "C"}, lb = {"set a", "set p", "set b", "set q", "set c"};
  std::vector<std::int32_t> ssz = {2, 1, 3, 2, 2}, szub = {2, 1, 3, 2, 2}, elad = {1, 3, 0, 4, 6};
  std::vector<std::string> elst = {"k", "k", "u", "k", "k"}, tp = {"n", "n", "n", "n", "i"};
  // The mark y makes a set post-simulation; such sets are dropped when a file is written with
  // leaveout on.
  std::vector<std::string> rav = {"n", "y", "n", "y", "n"};
  std::vector<std::string> stel = {"a1", "a2", "p1", "q1", "q2", "c1", "c2"};
  // One entry per subset: small and big are one-based set numbers, and start is where the subset's
  // part of map begins. Q takes places 1 and 2 of map and C takes 3 and 4, one for each element of
  // the smaller set.
  std::vector<std::int32_t> small = {4, 5}, big = {1, 1}, io = {0, 0}, start = {1, 3}, map = {2, 1, 1, 2};
  std::vector<std::string> ssrav = {"y", "n"};
};

class DescriptionHeaders : public ResultsTest {
 protected:
  // Runs the three writers in the order the headers are expected in, and stops calling them after
  // a failure so that e keeps the first message; the unit is closed either way. No write-type
  // header is put in front, which is why the header list of sl.bin starts with STNM.
  void write_sets(const std::string& name, const std::string& wt, bool leaveout, std::string& e) {
    Sets s;
    std::int32_t u = open_binary(name, true, wt == "ha");
    wrsts(u, wt, 5, 5, s.nm, s.ssz, s.lb, true, leaveout, 5, s.rav, e);
    if (!failed(e)) wrstel(u, wt, 5, 5, s.ssz, s.elst, 7, s.stel, true, leaveout, 5, s.rav, true, s.elad, s.szub, e);
    if (!failed(e))
      wrssmp(u, wt, 2, 2, s.small, s.big, s.io, s.start, 5, 5, s.tp, s.ssz, 4, 4, s.map, true, leaveout, 5, s.rav,
             2, s.ssrav, e);
    close_unit(u);
  }
};

TEST_F(DescriptionHeaders, SolutionAndEquationsFileSetHeaders) {
  std::string e;
  write_sets("sl.bin", "ha", false, e);
  ASSERT_EQ(e, "");
  LayoutReader sl("sl.bin");
  EXPECT_EQ(sl.headers(), (std::vector<std::string>{"STNM", "SSZ ", "STLB", "ELST", "STEL", "ELAD", "STTP",
                                                    "SSLS", "SSBS", "SSIO", "SSMS", "SSMP"}));
  EXPECT_EQ(sl.find("STNM")->strings.size(), 5u);
  EXPECT_EQ(sl.find("STNM")->longname, pad("STNAM(NUMST) - names of the sets", 70));
  EXPECT_EQ(sl.find("STEL")->strings, (std::vector<std::string>{pad("a1", 12), pad("a2", 12), pad("p1", 12),
                                                                pad("q1", 12), pad("q2", 12), pad("c1", 12),
                                                                pad("c2", 12)}));
  EXPECT_EQ(sl.find("ELAD")->ints, (std::vector<std::int32_t>{1, 3, 0, 4, 6}));
  EXPECT_EQ(sl.find("SSLS")->ints, (std::vector<std::int32_t>{4, 5}));
  EXPECT_EQ(sl.find("SSMP")->ints, (std::vector<std::int32_t>{2, 1, 1, 2}));

  write_sets("eq.bin", "ha", true, e);
  ASSERT_EQ(e, "");
  LayoutReader eq("eq.bin");
  // P and Q carry the mark y, so the other three sets close up and become sets 1, 2 and 3. The set
  // numbers and start positions below have to follow this new order.
  EXPECT_EQ(eq.find("STNM")->strings, (std::vector<std::string>{pad("A", 12), pad("B", 12), pad("C", 12)}));
  EXPECT_EQ(eq.find("SSZ ")->ints, (std::vector<std::int32_t>{2, 3, 2}));
  EXPECT_EQ(eq.find("ELST")->strings, (std::vector<std::string>{"k", "u", "k"}));
  EXPECT_EQ(eq.find("STEL")->strings, (std::vector<std::string>{pad("a1", 12), pad("a2", 12), pad("c1", 12),
                                                                pad("c2", 12)}));
  // Each address points at its own set's names; the set of unknown elements has none.
  EXPECT_EQ(eq.find("ELAD")->ints, (std::vector<std::int32_t>{1, 0, 3}));
  EXPECT_EQ(eq.find("STTP")->strings, (std::vector<std::string>{"n", "n", "i"}));
  // The subset C of A: C was set 5 and is the third set kept.
  EXPECT_EQ(eq.find("SSLS")->ints, (std::vector<std::int32_t>{3}));
  EXPECT_EQ(eq.find("SSBS")->ints, (std::vector<std::int32_t>{1}));
  // Q's two map entries are gone, so C's part moves from place 3 to place 1.
  EXPECT_EQ(eq.find("SSMS")->ints, (std::vector<std::int32_t>{1}));
  EXPECT_EQ(eq.find("SSMP")->ints, (std::vector<std::int32_t>{1, 2}));
}

TEST_F(DescriptionHeaders, SetNamesSizesAndLabelsReadBackInBothForms) {
  for (std::string wt : {"ha", "4b"}) {
    SCOPED_TRACE(wt);
    std::string e;
    const std::string name = "s" + wt + ".bin";
    Sets s;
    std::int32_t u = open_binary(name, true, wt == "ha");
    // The write type goes into the file first, because the reader below is called with a blank
    // type and has to find it there.
    ovflwt("wr", u, wt, e);
    wrsts(u, wt, 5, 5, s.nm, s.ssz, s.lb, true, false, 5, s.rav, e);
    wrstel(u, wt, 5, 5, s.ssz, s.elst, 7, s.stel, true, false, 5, s.rav, true, s.elad, s.szub, e);
    ASSERT_EQ(e, "");
    reopen(u, name, wt == "ha");
    bool found = false;
    std::int32_t n = 0;
    // The arrays have room for one set more than the file holds, so the count n has to come from
    // the file and not from the array size.
    std::vector<std::string> nm(6), lb(6);
    std::vector<std::int32_t> sz(6, -9);
    rdsts(u, false, "  ", 6, "MMNST", found, n, nm, sz, lb, e);
    ASSERT_EQ(e, "");
    EXPECT_TRUE(found);
    ASSERT_EQ(n, 5);
    EXPECT_EQ(nm[4], pad("C", 12));
    EXPECT_EQ(sz[2], 3);
    EXPECT_EQ(lb[1], pad("set p", 80));
    if (wt == "4b") {
      // One names header per set of known elements, numbered by the set's place in the model.
      for (const char* h : {"E001", "E002", "E004", "E005"}) {
        std::int32_t f = 0;
        ps4bfs(u, h, f, e);
        EXPECT_EQ(f, 1) << h;
      }
      // The flag starts at 1 here and at 0 in the loop above, so in both places the expected value
      // can only come from the search. E003 would belong to B, whose elements are unknown.
      std::int32_t f = 1;
      ps4bfs(u, "E003", f, e);
      EXPECT_EQ(f, 0);
    }
    close_unit(u);
  }
}

TEST_F(DescriptionHeaders, ElementNamesReadBack) {
  Sets s;
  std::string e, wt = "ha";
  std::int32_t u = open_binary("el.bin", true);
  ovflwt("wr", u, wt, e);
  wrstel(u, "ha", 5, 5, s.ssz, s.elst, 7, s.stel, true, false, 5, s.rav, true, s.elad, s.szub, e);
  ASSERT_EQ(e, "");
  reopen(u, "el.bin");
  std::int32_t numst = 0, nelt = 0;
  // The sixth slot is beyond the five sets of the file; its -1 is looked at again after the second
  // read.
  VI elad(6, -1);
  VS flags(6), stel(8);
  bool found = false, ok = false;
  rdste2(u, true, "ha", 6, "MMNST", numst, s.ssz, elad, found, ok, flags, 8, "MMEL", stel, nelt, e);
  ASSERT_EQ(e, "");
  EXPECT_TRUE(ok);
  EXPECT_TRUE(found);
  EXPECT_EQ(numst, 5);
  EXPECT_EQ(nelt, 7);
  EXPECT_EQ(elad[3], 4);
  EXPECT_EQ(stel[6], pad("c2", 12));
  close_unit(u);

  // Without "ELAD" the addresses are derived: the set of unknown elements gets 0.
  u = open_binary("noelad.bin", true);
  ovflwt("wr", u, wt, e);
  // The file gets just the flags and the names, so the set sizes have to come from the caller. The
  // names are padded to 12 because that is the string width given to putcv.
  VS f5 = s.elst, names = {pad("a1", 12), pad("a2", 12), pad("p1", 12), pad("q1", 12), pad("q2", 12), pad("c1", 12),
                           pad("c2", 12)};
  putcv(u, "ELST", StrArrayIn{f5, 1}, 5, 1, 5, 1, "f", e);
  putcv(u, "STEL", StrArrayIn{names, 12}, 7, 1, 7, 12, "n", e);
  reopen(u, "noelad.bin");
  rdste2(u, true, "ha", 6, "MMNST", numst, s.ssz, elad, found, ok, flags, 8, "MMEL", stel, nelt, e);
  ASSERT_EQ(e, "");
  EXPECT_FALSE(found);
  // Each set of known elements starts where the previous one ended: A at 1 with 2 names, P at 3
  // with 1, Q at 4 with 2, C at 6. B gets 0 and takes up no names, and the slot past the last set
  // is left alone.
  EXPECT_EQ(elad, (VI{1, 3, 0, 4, 6, -1}));
  close_unit(u);

  // Two sizes more than the file has names for.
  const VI bigger = {3, 2, 3, 2, 3};
  u = open_binary("noelad.bin", false);
  // With these sizes the sets of known elements ask for 3 + 2 + 2 + 3 = 10 names, while the file
  // has 7. The 3 of B does not count.
  rdste2(u, true, "ha", 6, "MMNST", numst, bigger, elad, found, ok, flags, 8, "MMEL", stel, nelt, e);
  EXPECT_EQ(e, "E-NEltExpect too large");
  EXPECT_FALSE(ok);
}

TEST_F(DescriptionHeaders, A4bFileWithoutSetNamesIsNotAnError) {
  std::string e, wt = "4b";
  std::int32_t u = open_binary("n.bin", true, false);
  ovflwt("wr", u, wt, e);
  reopen(u, "n.bin", false);
  // Starts as true, so the false expected below has to be set by the reader.
  bool found = true;
  std::int32_t n = -1;
  std::vector<std::string> nm(2), lb(2);
  std::vector<std::int32_t> sz(2);
  rdsts(u, true, "4b", 2, "MMNST", found, n, nm, sz, lb, e);
  EXPECT_EQ(e, "");
  EXPECT_FALSE(found);
}

TEST_F(DescriptionHeaders, UnexpectedMarksAndWriteTypes) {
  Sets s;
  std::string e;
  std::int32_t u = open_binary("m.bin", true);
  std::vector<std::string> bad = {"n", "x", "n", "n", "n"};
  // The marks are read because leaveout is on; the second one is neither y nor n, and the message
  // quotes it.
  wrsts(u, "ha", 5, 5, s.nm, s.ssz, s.lb, true, true, 5, bad, e);
  EXPECT_EQ(e, "E-Unexpected STRaveraz value:x");
  // Clearing e makes sure that the next message checked was written by the next call.
  e.clear();
  std::vector<std::int32_t> ord(5);
  kgords(5, 5, bad, ord, e);
  EXPECT_EQ(e, "E-Unexpected STRAVERAZ: x");
  e.clear();
  // The marks are valid again and leaveout is off, which leaves the write type as the one wrong
  // argument.
  wrsts(u, "hx", 5, 5, s.nm, s.ssz, s.lb, true, false, 5, s.rav, e);
  EXPECT_EQ(e, "E-Unexpected WriteType:hx");
}

TEST_F(DescriptionHeaders, VariableArgumentsRenumberedOnTheEquationsFile) {
  // x over set 3 (set 2 is post-simulation), y backsolved over set 1, z omitted.
  const std::vector<std::string> stat = {"c", "b", "o"}, lb = {"x", "y", "z"};
  // stn is packed in variable order with nind entries each: x has set 3, y has set 1 and z has set
  // 2.
  const std::vector<std::int32_t> nind = {1, 1, 1}, stn = {3, 1, 2};
  const std::vector<std::string> rav = {"n", "y", "n"};
  std::string e;
  std::int32_t u = open_binary("v.bin", true);
  // With "c" and leaveout on, x alone is written and its set 3 becomes 2, since set 2 is dropped.
  // The "b" call keeps all sets, so x and y are written with 3 and 1, and a status header follows.
  // The omitted z is in neither.
  kgwcva("c", u, "ha", 3, stat, nind, 3, stn, lb, true, 3, 3, rav, e);
  kgwcva("b", u, "ha", 3, stat, nind, 3, stn, lb, false, 3, 3, rav, e);
  ASSERT_EQ(e, "");
  close_unit(u);
  LayoutReader r("v.bin");
  ASSERT_EQ(r.headers(), (std::vector<std::string>{"VCNA", "VCAR", "VCLB", "VCNA", "VCAR", "VCLB", "VCST"}));
  // Both calls write the same header names, so the arrays are picked by place: 0 to 2 come from
  // the first call and 3 to 6 from the second.
  EXPECT_EQ(r.arrays()[1].ints, (std::vector<std::int32_t>{2}));
  EXPECT_EQ(r.arrays()[1].longname, pad("VCSTN - arguments for variables (condensed only)", 70));
  EXPECT_EQ(r.arrays()[4].ints, (std::vector<std::int32_t>{3, 1}));
  EXPECT_EQ(r.arrays()[6].strings, (std::vector<std::string>{"c", "b"}));
  EXPECT_EQ(r.arrays()[3].longname, pad("VCNIND - number of arguments for variables (condensed+backsolved)", 70));

  u = open_binary("none.bin", true);
  const std::vector<std::string> nocond = {"b", "b", "o"};
  e.clear();
  // No variable has status c, so nothing is left to write for the condensed system, and that is an
  // error rather than an empty header.
  kgwcva("c", u, "ha", 3, nocond, nind, 3, stn, lb, false, 3, 3, rav, e);
  EXPECT_EQ(e, "E-Unexpected TempNUMVC");
}

TEST_F(DescriptionHeaders, VariablesAndModelIdentificationInBothForms) {
  for (std::string wt : {"ha", "4b"}) {
    SCOPED_TRACE(wt);
    std::string e;
    const std::string name = "m" + wt + ".bin";
    std::int32_t u = open_binary(name, true, wt == "ha");
    ovflwt("wr", u, wt, e);
    const std::vector<std::string> nm = {"x", "longer_name_15c"};
    const std::vector<std::int32_t> ncp = {3, 7};
    wmodel(u, wt, "toy     ", 62, pad("the toy", 60), e);
    wrvars(u, wt, "?", 2, 2, nm, ncp, e);
    ASSERT_EQ(e, "");
    reopen(u, name, wt == "ha");
    std::string model(8, ' '), modid(60, ' ');
    std::int32_t vers = 0;
    // The model reader gets a blank write type and relies on the one stored by ovflwt, whereas
    // rdvars below is told the type. The reads follow the order of the writes.
    rmodel(u, false, "  ", model, vers, modid, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(model, "toy     ");
    EXPECT_EQ(vers, 62);
    EXPECT_EQ(modid, pad("the toy", 60));
    std::vector<std::string> rn(3);
    std::vector<std::int32_t> rc(3);
    std::int32_t n = 0, maxn = 0;
    rdvars(u, true, wt, 3, "MMNBVC", maxn, n, rn, rc, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(n, 2);
    // The larger of the two component counts, 3 and 7.
    EXPECT_EQ(maxn, 7);
    EXPECT_EQ(rn[1], "longer_name_15c");
    EXPECT_EQ(rc[0], 3);
    close_unit(u);
  }
}

TEST_F(DescriptionHeaders, AVersionThatIsNotANumber) {
  std::string e, wt = "ha";
  std::int32_t u = open_binary("bad.bin", true);
  ovflwt("wr", u, wt, e);
  // The header holds three strings of width 60: model name, version and identification. The
  // version is stored as text, so the reader has to turn it into a number, which fails for v2.
  std::vector<std::string> v = {pad("toy", 60), pad("v2", 60), pad("id", 60)};
  putcv(u, "MODL", StrArrayIn{v, 60}, 3, 1, 3, 60, "m", e);
  reopen(u, "bad.bin");
  std::string model, modid;
  std::int32_t vers = 0;
  rmodel(u, true, "ha", model, vers, modid, e);
  EXPECT_EQ(e, "E-Problem getting model version number");
}

}  // namespace
