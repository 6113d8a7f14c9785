// Shared set-up of the multi-step tests: the run state, a results vector of plain variables and
// a driver that feeds the combining routine the step solutions of y' = y.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "messages/traceback.h"
#include "multistep/combination.h"
#include "results/cnd_workfile.h"
#include "results/component_lists_writing.h"
#include "support/ordinary_run.h"
#include "multistep/extrapolation.h"
#include "support/run_state.h"
#include "tables/table_array.h"
#include "utilities/fixed_text.h"

namespace mstest {

inline const bool run_state = test_support::use_run_state();

// Results-vector variables with one set-free component each, for the naming tables.
struct Vars {
  std::vector<std::string> names, types;
  std::vector<std::int32_t> ncp, nin, stn{0};
  std::vector<std::string> stelst{" "};
  std::vector<std::int32_t> ssz{0}, elad{0};
  std::vector<std::string> stel{" "};
  BvcNaming naming() const {
    BvcNaming n;
    n.mmnbvc = static_cast<std::int32_t>(names.size());
    n.bvcnam = NamesIn{names, 15};
    n.bvcnin = nin;
    n.dbvcsn = static_cast<std::int32_t>(stn.size());
    n.bvcstn = stn;
    n.mmnst = 1;
    n.stelst = stelst;
    n.ssz = ssz;
    n.elad = elad;
    n.mmel = 1;
    n.stel = NamesIn{stel, 12};
    return n;
  }
  void add(const std::string& name, const std::string& type, std::int32_t n = 1) {
    names.push_back(name);
    types.push_back(type);
    ncp.push_back(n);
    nin.push_back(0);
  }
  std::int32_t count() const { return static_cast<std::int32_t>(names.size()); }
  std::int32_t total() const {
    std::int32_t s = 0;
    for (auto k : ncp) s += k;
    return s;
  }
};

template <class T, int R>
TableArray<T, R> make(const std::array<std::int64_t, R>& ext, T v = T{}) {
  std::int64_t n = 1;
  for (auto e : ext) n *= e;
  TableArray<T, R> a;
  a.adopt(std::vector<T>(static_cast<std::size_t>(n), v), ext);
  return a;
}

// One multi-step calculation of y' = y over [0, 1] from y = 1, as a single variable of type
// 'c' (the change y - 1) or 'p' (its percentage change). The step solution is the linearised
// change of the step computed from the current cumulative result: h*y for 'c', 100*h for 'p'
// (the change relative to the data at the start of the step).
inline float solve_ode(const std::string& method, std::int32_t nsteps, char type,
                       std::int32_t kmstsl, TableArray<float, 3>& mstsol, std::string& e) {
  Vars v;
  v.add("y", std::string(1, type));
  const BvcNaming nm = v.naming();
  TableArray<float, 2> lstsol = make<float, 2>({2, 1});
  std::vector<float> fulsol(2, 0.0f), cpmsol(2, 0.0f);
  std::int32_t tbcol = kmstsl == 1 ? 0 : 1, scpvoc = 0;  // set by calculation 1
  const double h = 1.0 / nsteps;
  const std::int32_t npass = method == "gragg" ? nsteps + 1 : nsteps;
  for (std::int32_t k = 1; k <= npass; ++k) {
    const double z = (k == 1) ? 0.0 : mstsol(1, 1, kmstsl);
    fulsol[0] = static_cast<float>(type == 'p' ? 100.0 * h : h * (1.0 + z));
    kgcbsl(2, tbcol, 3, mstsol, kmstsl, fulsol, 2, lstsol, 0, cpmsol, v.count(), v.ncp, v.types,
           nm, method, k, k, nsteps, scpvoc, 0, 1, e);
    if (failed(e)) return 0.0f;
  }
  return mstsol(1, 1, kmstsl);
}

// The CND Work file holding the "SLXR" list of XAC-retained components (a count per
// results-vector variable, the component numbers of the variables listed in part), written as
// the Solution-file set-up writes it, in an ordinary run's settings.
// The readers of the CND Work file's list refuse to run without the file, then without the list
// on it, as internal errors: call runs the reader once for each case, with the flags set.
template <class Call>
void expect_cnd_work_file_flags_checked(Call call) {
  const struct {
    bool iscnd, slxon;
    const char* err;
  } cases[] = {
      {false, true, "E-Expect ISCNDWKFIL to be true"},
      {true, false, "E-Expect SLXONCNDWK to be true"},
  };
  for (const auto& c : cases) {
    kgmemwf::iscndwkfil = c.iscnd;
    kgmemwf::slxoncndwk = c.slxon;
    ovbas1::ovinternalerroroccurred = 0;
    std::string e;
    testing::internal::CaptureStdout();
    call(e);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(e, c.err);
    EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1) << c.err;
  }
}

inline void write_xac_retained(const std::string& name, const std::vector<std::int32_t>& counts,
                               const std::vector<std::int32_t>& list) {
  test_support::ordinary_run_settings();
  std::int32_t u = test_support::open_binary_unit(name, true);
  std::string e, iomsg;
  const auto m = static_cast<std::int32_t>(counts.size());
  const auto n = static_cast<std::int32_t>(list.size());
  const std::vector<std::int32_t> l = list.empty() ? std::vector<std::int32_t>{0} : list;
  wrptr(u, "SLXR", "ha", " ", m, m, counts, n, static_cast<std::int32_t>(l.size()), l, e);
  EXPECT_EQ(e, "");
  platform::unit_close(u, false, iomsg);
  ovunit("end", u, e);
  kgmemwf::cndwkfil = pad(name, 512);
  kgmemwf::iscndwkfil = kgmemwf::slxoncndwk = true;
}

}  // namespace mstest
