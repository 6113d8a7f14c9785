// The top of a small Solution file written with the description writers, read back by a reader
// of the record layout and by the closure reader, with the room of the caller's arrays checked.
#include "results_test_support.h"

#include "results/component_lists_writing.h"
#include "results/solution_closure.h"
#include "results/variable_headers.h"

namespace {

// write_top makes and closes a file, and read opens it again and returns all that rdensl gave.
// Cases differ in the write type, the exogenous count of y and the room offered to the reader.
class SolutionClosure : public ResultsTest {
 protected:
  // Variables x (condensed, 3 components, 1 and 3 exogenous), y (backsolved, 2), z (omitted),
  // w (condensed, 4, all exogenous). bexog is the exogenous count given to y.
  void write_top(const std::string& name, std::string wt, std::int32_t bexog = 0) {
    std::int32_t u = open_binary(name, true, wt == "ha");
    std::string e;
    // The write type goes in first; in the "ha" form it is read back as the header XXWT ahead of
    // all others.
    ovflwt("wr", u, wt, e);
    const std::vector<std::string> vcnam = {"x", "y", "z", "w"}, stat = {"c", "b", "o", "c"};
    const std::vector<std::string> tp = {"p", "c", "p", "p"}, lb = {"x label", "y", "z", "w"};
    // The pointers are 1-based into stn. z has no arguments and takes no entry, so z and w both
    // point at 3.
    const std::vector<std::int32_t> nind = {1, 1, 0, 1}, stnp = {1, 2, 3, 3}, stn = {1, 2, 2};
    // Writes four strings, padded to the element length, so v must have four entries. Errors
    // gather in e and are looked at once, at the end of write_top.
    auto S = [&](const char* h, const std::vector<std::string>& v, std::int32_t len, const char* ln) {
      std::vector<std::string> p;
      for (const auto& s : v) p.push_back(pad(s, static_cast<std::size_t>(len)));
      putcv(u, h, StrArrayIn{p, len}, 4, 1, 4, len, pad(ln, 70), e);
    };
    auto I = [&](const char* h, const std::vector<std::int32_t>& v, const char* ln) {
      const auto n = static_cast<std::int32_t>(v.size());
      putiv(u, h, v, n, 1, n, 1, pad(ln, 70), e);
    };
    // Only the "ha" form gets these headers; a "4b" file goes straight on to the model record.
    if (wt == "ha") {
      S("VCNM", vcnam, 15, "VCNAM(NUMVC) - names of all the variables");
      I("VCNI", nind, "VCNIND(NUMVC) - how many arguments each variable has");
      I("VCSP", stnp, "VCSTNP(NUMVC) - pointers into VCSTN array for each variable");
      I("VCSN", stn, "VCSTN(NVCSTN) - set numbers arguments range over var1,var2 etc");
      S("VCS0", stat, 1, "VCSTAT(NUMVC) - c=condensed b=backsolved o=omitted s=subbed out");
      S("VCT0", tp, 1, "VCTP(NUMVC) p=%-change, c=change");
      S("VCL0", lb, 80, "VCLB(NUMVC) - Labelling information for variables");
    }
    wmodel(u, wt, "toy", 3, "a toy model", e);
    // z is omitted from the model, so it has no place here, and the counts below follow the order
    // x, y, w.
    const std::vector<std::string> bnam = {"x", "y", "w"};
    const std::vector<std::int32_t> bncp = {3, 2, 4};
    wrvars(u, wt, "b", 3, 3, bnam, bncp, e);
    // For x and w the two counts add up to the components: 2+1 and 4+0. The list holds components
    // only for a variable that is partly exogenous, so x gives 1 and 3 while w, wholly exogenous,
    // gives nothing.
    const std::vector<std::int32_t> exc = {2, bexog, 4}, enc = {1, 2 - bexog, 0}, enl = {2};
    // With y partly exogenous its component 2 follows those of x, in variable order.
    const std::vector<std::int32_t> exl = bexog ? std::vector<std::int32_t>{1, 3, 2} : std::vector<std::int32_t>{1, 3};
    const auto nexl = static_cast<std::int32_t>(exl.size());
    wrptr(u, "OREX", wt, "Exogenous components (condensed+backsolved)", 3, 3, exc, nexl, nexl, exl, e);
    wrptr(u, "ORND", wt, "Endogenous components (condensed+backsolved)", 3, 3, enc, 1, 1, enl, e);
    // A failure here ends write_top alone, not the test that called it.
    ASSERT_EQ(e, "");
    close_unit(u);
  }
  // The counts start at -1, so a count that was never set cannot pass for a true zero.
  struct Out {
    std::int32_t numcvc = -1, texlst = -1, tndlst = -1, vers = 0;
    std::string model, modid;
    std::vector<std::string> names;
    std::vector<std::int32_t> ncp, excmp, endcmp, exlst, endlst;
    std::string e;
  };
  // capvc is the room for variables and caplist the room for each component list. Both the arrays
  // and the limits told to rdensl follow them, so a case can offer too little.
  Out read(const std::string& name, bool countonly, std::int32_t capvc, std::int32_t caplist) {
    Out o;
    o.names.assign(static_cast<std::size_t>(capvc), "");
    // The filler -7 is neither a count nor a component number, so the tests can tell whether
    // anything was stored.
    o.ncp.assign(static_cast<std::size_t>(capvc), -7);
    o.excmp = o.endcmp = o.ncp;
    o.exlst.assign(static_cast<std::size_t>(caplist), -7);
    o.endlst = o.exlst;
    std::vector<std::int32_t> work(8);
    std::int32_t u = open_binary(name, false);
    rdensl(u, countonly, o.numcvc, 8, work, o.model, o.vers, o.modid, o.names, o.ncp, o.excmp, o.endcmp,
           caplist, "MMLIST", o.texlst, o.exlst, o.tndlst, o.endlst, false, capvc, 8, caplist, o.e);
    // Closed after a refusal as well, since the refusals table opens the same file more than once.
    close_unit(u);
    return o;
  }
};

TEST_F(SolutionClosure, TopReadByTheLayoutInOrderWithLongNamesTypesAndSizes) {
  write_top("t.sl4", "ha");
  LayoutReader r("t.sl4");
  struct H {
    const char* h;
    const char* type;
    std::int32_t n;
    const char* longname;
  };
  // n is the first dimension: the number of strings, or of integers. OREL has 2, for components 1
  // and 3 of x.
  const std::vector<H> want = {
      {"XXWT", "1C", 1, "How this file is written - ha or 4b"},
      {"VCNM", "1C", 4, "VCNAM(NUMVC) - names of all the variables"},
      {"VCNI", "2I", 4, "VCNIND(NUMVC) - how many arguments each variable has"},
      {"VCSP", "2I", 4, "VCSTNP(NUMVC) - pointers into VCSTN array for each variable"},
      {"VCSN", "2I", 3, "VCSTN(NVCSTN) - set numbers arguments range over var1,var2 etc"},
      {"VCS0", "1C", 4, "VCSTAT(NUMVC) - c=condensed b=backsolved o=omitted s=subbed out"},
      {"VCT0", "1C", 4, "VCTP(NUMVC) p=%-change, c=change"},
      {"VCL0", "1C", 4, "VCLB(NUMVC) - Labelling information for variables"},
      {"MODL", "1C", 3, "Model name, version number and model identifier"},
      {"VARS", "1C", 3, "Names of the variables (condensed+backsolved)"},
      {"VNCP", "2I", 3, "Number of components of variables at header VARS"},
      {"OREX", "2I", 3, "Exogenous components (condensed+backsolved)"},
      {"OREL", "2I", 2, "LIST for Exogenous components (condensed+backsolved)"},
      {"ORND", "2I", 3, "Endogenous components (condensed+backsolved)"},
      {"ORNL", "2I", 1, "LIST for Endogenous components (condensed+backsolved)"},
  };
  // Stops the test on a wrong count, because the loop indexes the arrays by position.
  ASSERT_EQ(r.arrays().size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    const HaArray& a = r.arrays()[k];
    SCOPED_TRACE(want[k].h);
    EXPECT_EQ(a.header, want[k].h);
    EXPECT_EQ(a.type, want[k].type);
    EXPECT_EQ(a.longname, pad(want[k].longname, 70));
    EXPECT_EQ(a.dims[0], want[k].n);
  }
  // The version number 3 is stored as text, in the second string of the model record.
  EXPECT_EQ(r.find("MODL")->strings[1], pad("3", 60));
  EXPECT_EQ(r.find("VARS")->strings[2], pad("w", 15));
  // For strings the second dimension is the length of one string.
  EXPECT_EQ(r.find("VARS")->dims[1], 15);
  EXPECT_EQ(r.find("OREL")->ints, (std::vector<std::int32_t>{1, 3}));
}

TEST_F(SolutionClosure, ClosureOfTheCondensedVariablesReadBack) {
  write_top("t.sl4", "ha");
  // Room for exactly two variables is enough: y is in the file but backsolved, so only x and w
  // come back.
  Out o = read("t.sl4", false, 2, 4);
  ASSERT_EQ(o.e, "");
  EXPECT_EQ(o.numcvc, 2);
  EXPECT_EQ(trim(o.model), "toy");
  EXPECT_EQ(o.vers, 3);
  EXPECT_EQ(trim(o.modid), "a toy model");
  EXPECT_EQ(o.names[0], pad("x", 15));
  EXPECT_EQ(o.names[1], pad("w", 15));
  EXPECT_EQ(o.ncp, (std::vector<std::int32_t>{3, 4}));
  // w counts 4 exogenous components yet adds nothing to the list, which is why the list length
  // below is 2 and not 6.
  EXPECT_EQ(o.excmp, (std::vector<std::int32_t>{2, 4}));
  EXPECT_EQ(o.texlst, 2);
  EXPECT_EQ(o.exlst[0], 1);
  EXPECT_EQ(o.exlst[1], 3);
  // The endogenous side is the complement.
  EXPECT_EQ(o.endcmp, (std::vector<std::int32_t>{1, 0}));
  EXPECT_EQ(o.tndlst, 1);
  EXPECT_EQ(o.endlst[0], 2);

  // Counting alone still gives the number of variables but must leave the arrays untouched.
  Out c = read("t.sl4", true, 2, 4);
  EXPECT_EQ(c.e, "");
  EXPECT_EQ(c.numcvc, 2);
  EXPECT_EQ(c.ncp[0], -7);  // count only: nothing stored
}

TEST_F(SolutionClosure, RefusalsTable) {
  // Three files: a good one, one where backsolved y has an exogenous component, and one in the
  // "4b" form. The good file is refused only for lack of room.
  write_top("t.sl4", "ha");
  write_top("b.sl4", "ha", 1);
  write_top("f.sl4", "4b");
  struct C {
    const char* file;
    std::int32_t capvc, caplist;
    const char* expect;
  };
  const std::vector<C> cases = {
      {"t.sl4", 1, 4, "E-Inappropriate closure from Solution file"},  // more variables than room
      {"t.sl4", 2, 1, "E-Inappropriate closure from Solution file"},  // a longer list than room
      {"f.sl4", 2, 4, "E-Can only read HA Solution file"},
      {"b.sl4", 2, 4, "E-Expect EXCMPFile=0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.capvc) + " " + std::to_string(c.caplist));
    Out o = read(c.file, false, c.capvc, c.caplist);
    EXPECT_EQ(o.e, c.expect);
    // The checks have to come before the storing; a reader that filled part of the arrays and then
    // failed would be caught here.
    for (auto v : o.ncp) EXPECT_EQ(v, -7);  // nothing stored on a refusal
    for (auto v : o.exlst) EXPECT_EQ(v, -7);
  }
}

}  // namespace
