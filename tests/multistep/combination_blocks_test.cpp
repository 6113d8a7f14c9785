// kgcbsl against its first form, which tested the floating-point flags after every value: the
// same results, the same messages naming the same components, the same status and counts, on
// columns with problems at chosen places.
#include <limits>

#include "messages/arithmetic.h"
#include "messages/arithmetic_component.h"
#include "messages/messages.h"
#include "multistep/combination.h"
#include "multistep_support.h"
#include "platform/system.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

using namespace mstest;

namespace {

// Runs two routines with the same parameters over the same columns and demands equal results down
// to the last bit. kgcbsl_value_by_value is the yardstick: it checks each combined value as soon
// as it is stored, with at() turning its 1-based component numbers into vector indexes. Model
// describes the variables, Column carries one run's inputs and outputs, and combine() runs either
// routine on its own copy of a Column. The floating-point flags and the problem counter are shared
// by the whole process, so combine() resets them before each run.
std::size_t at(std::int64_t i) { return static_cast<std::size_t>(i - 1); }

// An empty type is read as a blank, which the caller then refuses like any other unknown type.
char type_of(std::span<const std::string> bvctp, std::int32_t v) {
  const std::string& t = bvctp[at(v)];
  return t.empty() ? ' ' : t[0];
}

// Checks the component just stored, v(c), and reports a problem under its name. anyprob is set but
// not cleared here, so a good value after a bad one does not hide the problem.
void check_value(const BvcNaming& nm, std::int32_t numbvc, std::int32_t v, std::int32_t c,
                 std::string_view where, std::int32_t& anyprob, std::string& errmes) {
  std::int32_t found = 0;
  ovapsc(0, v, c, nm.mmnbvc, numbvc, nm.bvcnam, nm.bvcnin, nm.dbvcsn, nm.bvcstn, nm.mmnst,
         nm.stelst, nm.ssz, nm.elad, nm.mmel, nm.stel, ",", 0, where, "  for", found, errmes);
  if (found) anyprob = 1;
}

// On pass 1 the step result is simply stored. On later passes each component is combined with the
// earlier results by the method's formula, checked, and tested for a fall to -100 percent or
// below. Problems with single values are gathered in anyprob and turned into an error status only
// after the last component, so the later components are still combined and reported.
void kgcbsl_value_by_value(std::int32_t /*mbncol*/, std::int32_t& tbcol, std::int32_t /*dmstsl*/,
            TableArray<float, 3>& mstsol, std::int32_t kmstsl, std::span<const float> fulsol,
            std::int32_t /*dim1_lstsol*/, TableArray<float, 2>& lstsol, std::int32_t cprdos,
            std::span<const float> cpmsol, std::int32_t numbvc,
            std::span<const std::int32_t> bvcncp, std::span<const std::string> bvctp,
            const BvcNaming& nm, std::string_view method, std::int32_t kstep,
            std::int32_t npass, std::int32_t nstep, std::int32_t& scpvoc, std::int32_t /*mmsbt*/,
            std::int32_t col, std::string& errmes) {
  ovaprw("before calling subroutine KGCBSL", "", errmes);
  if (failed(errmes)) return peret("KGCBSL");
  const std::string meth = trim(method);
  const bool euler = meth == "euler";
  const bool leapfrog = meth == "midpt" || meth == "gragg";
  if (cprdos != 0 && !euler)
    return raise_internal("KGCBSL", "E-Expect CPRDOS false except for Euler", errmes);

  // Nothing has been accumulated yet. For the leapfrog methods the result before this one counts
  // as zero, so pass 2 works out 0 + 2x plus the percentage term.
  if (npass == 1) {
    if (kmstsl == 1) {
      std::int64_t sum = 0;
      for (std::int32_t v = 1; v <= numbvc; ++v) sum += bvcncp[at(v)];
      tbcol = static_cast<std::int32_t>(sum);
    }
    for (std::int64_t i = 1; i <= tbcol; ++i) mstsol(i, col, kmstsl) = fulsol[at(i)];
    if (leapfrog)
      for (std::int64_t i = 1; i <= tbcol; ++i) lstsol(i, col) = 0.0f;
    return;
  }

  // Gragg's method has one pass more than it has steps; that last pass averages instead of
  // leaping.
  const bool gragg_end = meth == "gragg" && kstep == nstep + 1;
  std::int32_t anyprob = 0;
  std::int64_t i = 0;
  for (std::int32_t v = 1; v <= numbvc; ++v) {
    std::int32_t warned = 0;  // cleared per variable; only column 1 warns
    const char type = type_of(bvctp, v);
    // The type is tested before the component loop, so a variable with no components is refused
    // too.
    if (type != 'p' && type != 'c' && type != 'n') {
      ovto2(R"(\n Combining solutions for variables of\n%s)", R"(\x)",
            "  unspecified type is not yet implemented.", "", 0, 0, errmes);
      if (failed(errmes)) return peret("KGCBSL");
      return raise_error("KGCBSL", "E-Not implemented", errmes);
    }
    for (std::int32_t c = 1; c <= bvcncp[at(v)]; ++c) {
      // i counts through all variables together and must move on for type 'n' as well, or later
      // variables would read the wrong rows.
      ++i;
      const double x = fulsol[at(i)];
      if (type == 'n') {
        mstsol(i, col, kmstsl) = static_cast<float>(x);
        continue;
      }
      const double a = mstsol(i, col, kmstsl);
      // Percentage changes compound on the cumulative total in column 1, even when a subtotal
      // column is being combined.
      double w = mstsol(i, 1, kmstsl);
      if (euler && cprdos != 0) w = cpmsol[at(i)];
      double result = 0.0;
      if (euler) {
        // For a = w = 10 and x = 5 a 'p' variable gets 10 + 5 + 0.5 = 15.5, as 1.10 * 1.05 =
        // 1.155. A 'c' variable gets 15.
        result = (type == 'p') ? a + x + x * w / 100.0 : a + x;
      } else if (leapfrog) {
        const double z = lstsol(i, col);
        if (gragg_end)
          result = (type == 'p') ? 0.5 * (a + z + x + x * w / 100.0) : 0.5 * (a + z + x);
        else
          result = (type == 'p') ? z + 2.0 * x + w * 2.0 * x / 100.0 : z + 2.0 * x;
        // z has been read by now, so the value from before this pass can take its place for the
        // next one.
        lstsol(i, col) = static_cast<float>(a);
      } else {
        result = a;
      }
      // The sum is formed in double precision, so 3.0e38 + 3.0e38 overflows only here, where it is
      // narrowed to float. The check must follow at once to name the right component.
      mstsol(i, col, kmstsl) = static_cast<float>(result);
      check_value(nm, numbvc, v, c, "while combining multistep solutions", anyprob, errmes);
      if (failed(errmes)) return peret("KGCBSL");
      if (type == 'p') {
        if (col == 1 && warned == 0) {
          kgwnch(nm.bvcnam(v), w, x, warned, v, c, numbvc, nm, errmes);
          if (failed(errmes)) return peret("KGCBSL");
        }
        // Euler tests the column just combined, the other methods the cumulative one. With a = w =
        // -150 and x = 1, Euler gives -150 + 1 - 1.5 = -150.5, which sets scpvoc.
        const float tested = euler ? mstsol(i, col, kmstsl) : mstsol(i, 1, kmstsl);
        if (tested <= -100.0f) scpvoc = 1;
      }
    }
  }
  if (anyprob)
    return raise_error("KGCBSL", "E-Arithmetic problem encountered during routine KGCBSL",
                       errmes);
  ovaprw("while combining solutions in subroutine KGCBSL", "", errmes);
  if (failed(errmes)) peret("KGCBSL");
}

// Variables v1, v2 ... each over one set of numbered elements, so that every component has a
// name of its own, as "v2(317)".
struct Model : Vars {
  // One set of 5000 elements serves every variable, so no variable may have more components than
  // that.
  Model() {
    stn.clear();
    ssz = {5000};
    elad = {1};
  }
  void add(const std::string& type, std::int32_t n) {
    Vars::add("v" + std::to_string(names.size() + 1), type, n);
    nin.back() = 1;
    stn.push_back(1);
  }
};

struct Column {
  TableArray<float, 3> mstsol;
  TableArray<float, 2> lstsol;
  std::vector<float> fulsol, cpmsol;
  std::int32_t scpvoc = 0;
  std::string e;
  std::string out;
  std::int32_t problems = 0;
};

using Kgcbsl = decltype(&kgcbsl);

Column combine(Kgcbsl f, const Model& m, const Column& in, const std::string& method, std::int32_t kstep,
               std::int32_t nstep, std::int32_t col, bool fatal) {
  Column c = in;
  ovbas1::arithmeticproblemfatal = fatal ? 1 : 0;
  ovbas1::numberarithmeticproblemsfound = 0;
  // The flags stay up until cleared, so without this an overflow in the first routine's run would
  // be reported in the second's.
  platform::fp_clear();
  std::int32_t tbcol = m.total();
  testing::internal::CaptureStdout();
  // kstep is passed as the pass number too. The tests use 2, 3 and 5, so both routines go through
  // the combining part and not the first-pass copy.
  f(tbcol, tbcol, 1, c.mstsol, 1, c.fulsol, tbcol, c.lstsol, 0, c.cpmsol, static_cast<std::int32_t>(m.names.size()),
    m.ncp, m.types, m.naming(), pad(method, 6), kstep, kstep, nstep, c.scpvoc, 2, col, c.e);
  c.out = testing::internal::GetCapturedStdout();
  c.problems = ovbas1::numberarithmeticproblemsfound;
  return c;
}

// Comparing bit patterns lets a NaN match itself and tells 0 from -0, neither of which == on
// floats would do.
std::vector<std::uint32_t> bits(const float* p, std::size_t n) {
  std::vector<std::uint32_t> b;
  for (std::size_t k = 0; k < n; ++k) b.push_back(std::bit_cast<std::uint32_t>(p[k]));
  return b;
}

TEST(KgcbslBlocks, SameAsTestingEveryValue) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The components run v1 1-3000, v2 3001-4500, v3 4501-5200, v5 5201-7700 and v6 7701. v4 is
  // empty, and the spots below use these running numbers, so 5300 is v5(100).
  Model m;
  m.add("p", 3000);
  m.add("c", 1500);
  m.add("n", 700);
  m.add("p", 0);
  m.add("p", 2500);
  m.add("c", 1);
  const std::int32_t n = m.total();
  // What goes wrong at chosen components (1-based over the results vector): x, the new a and w.
  struct Spot {
    std::int32_t i;
    float a, x;
  };
  struct Case {
    const char* what;
    std::vector<Spot> spots;
  };
  const Case cases[] = {
      {"nothing wrong", {}},
      {"overflow in the middle of a block", {{1000, 3.0e38f, 3.0e38f}}},
      {"NaN step result", {{2500, 1.0f, nan}}},
      {"inf - inf in a change variable", {{3600, inf, -inf}}},
      {"two problems in one block, one in the next", {{4000, 3.0e38f, 3.0e38f}, {4001, inf, -inf}, {7000, 1.0f, nan}}},
      {"change-variable warning and overflow", {{5300, 20000.0f, 20000.0f}, {5301, 3.0e38f, 3.0e38f}}},
      {"overflow in the last value", {{n, 3.0e38f, 3.0e38f}}},
      {"cumulative total below -100", {{6000, -150.0f, 1.0f}}},
  };
  struct Method {
    const char* name;
    std::int32_t kstep, nstep;
  };
  for (const Method& meth : {Method{"euler", 2, 4}, Method{"gragg", 3, 4}, Method{"gragg", 5, 4}}) {
    for (const Case& cs : cases) {
      for (const std::int32_t col : {1, 2}) {
        for (const bool fatal : {true, false}) {
          SCOPED_TRACE(std::string(meth.name) + " pass " + std::to_string(meth.kstep) + ", " + cs.what + ", column " +
                       std::to_string(col) + (fatal ? ", fatal" : ", warnings"));
          Column in;
          in.mstsol = make<float, 3>({n, 3, 1});
          in.lstsol = make<float, 2>({n, 3});
          in.fulsol.assign(static_cast<std::size_t>(n), 0.0f);
          in.cpmsol.assign(static_cast<std::size_t>(n), 0.0f);
          for (std::int32_t i = 1; i <= n; ++i) {
            in.mstsol(i, 1, 1) = 0.01f * static_cast<float>(i % 300);
            in.mstsol(i, 2, 1) = 0.02f * static_cast<float>(i % 200);
            in.lstsol(i, col) = 0.5f;
            in.fulsol[static_cast<std::size_t>(i - 1)] = 0.001f * static_cast<float>(i % 1000);
          }
          for (const Spot& s : cs.spots) {
            in.mstsol(s.i, col, 1) = s.a;
            // Column 1 gets the value as well, so that w equals a when column 2 is combined.
            in.mstsol(s.i, 1, 1) = s.a;
            in.fulsol[static_cast<std::size_t>(s.i - 1)] = s.x;
          }
          const Column want = combine(kgcbsl_value_by_value, m, in, meth.name, meth.kstep, meth.nstep, col, fatal);
          const Column got = combine(kgcbsl, m, in, meth.name, meth.kstep, meth.nstep, col, fatal);
          EXPECT_EQ(got.out, want.out);
          EXPECT_EQ(got.e, want.e);
          EXPECT_EQ(got.scpvoc, want.scpvoc);
          EXPECT_EQ(got.problems, want.problems);
          // All three columns are compared, so a write into a column that was not asked for would
          // show up.
          const auto size = static_cast<std::size_t>(n) * 3;
          EXPECT_EQ(bits(got.mstsol.data(), size), bits(want.mstsol.data(), size));
          EXPECT_EQ(bits(got.lstsol.data(), size), bits(want.lstsol.data(), size));
          // Guards against cases that test nothing: under Euler the reference must have printed
          // something. The case with x = 1 is exempt, as it is there for scpvoc.
          if (!cs.spots.empty() && cs.spots[0].x != 1.0f && std::string(meth.name) == "euler") {
            EXPECT_NE(want.out.find("v"), std::string::npos) << "the case reports nothing";
          }
        }
      }
    }
  }
}

TEST(KgcbslBlocks, AnUnknownTypeAfterAnEmptyVariable) {
  Model m;
  m.add("p", 3000);
  m.add("x", 0);
  Column in;
  const std::int32_t n = m.total();
  in.mstsol = make<float, 3>({n, 3, 1});
  in.lstsol = make<float, 2>({n, 3});
  in.fulsol.assign(static_cast<std::size_t>(n), 1.0f);
  in.cpmsol.assign(static_cast<std::size_t>(n), 0.0f);
  // The overflow is in the last component before the unknown type. It must still be reported
  // before the routine gives up, and the status must be that of the type, not of the arithmetic.
  in.fulsol[2999] = 3.0e38f;
  in.mstsol(3000, 1, 1) = 3.0e38f;
  const Column want = combine(kgcbsl_value_by_value, m, in, "euler", 2, 4, 1, true);
  const Column got = combine(kgcbsl, m, in, "euler", 2, 4, 1, true);
  EXPECT_EQ(want.e, "E-Not implemented");
  EXPECT_EQ(got.out, want.out);
  EXPECT_EQ(got.e, want.e);
}

}  // namespace
