// The phases of a pass with every library call stood in for by a recorder: the trace holds the
// calls and the model's group routines in the order they ran.
#pragma once

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "pass_calls.h"
#include "pass_phases.h"
#include "run_state.h"
#include "support/terminal_capture.h"
#include "utilities/fixed_text.h"

namespace phase_test {

// The recorders append to this one list, which is how a test sees the order of library calls and
// model groups together. Being inline, it is a single object for all sources that include the
// header. PhaseTest clears it before each test, and a test with several cases clears it again
// between them, since positions are counted from the start of the list.
inline std::vector<std::string> trace;
// A group routine to fail, by its name ("m00013"), and the text it fails with.
inline std::string failing_group;

// The number is filled with zeros to five digits, so 4 gives "m00004" and 12 gives "m00012".
inline std::string group_name(int n) {
  std::string d = std::to_string(n);
  // The number may have at most five digits: the difference is unsigned and would wrap to a huge
  // count for a longer one. The groups built here go up to 35.
  return "m" + std::string(5 - d.size(), '0') + d;
}

// The number is a template argument because only a lambda without captures converts to a plain
// function pointer; each N therefore yields a function of its own.
template <int N>
nolvar_program::ReadsGroup* reads_group() {
  // The generic parameter pack takes its types from ReadsGroup during the conversion, so the long
  // parameter list need not be repeated here. It does require that all the parameters are lvalue
  // references.
  return [](auto&... a) {
    // The name is logged before the failure test, so a failing group is still the last entry in
    // the trace.
    trace.push_back(group_name(N));
    // std::tie builds a tuple of references, and its last element is the error text. That makes e
    // the caller's own string, and the group type must keep the error text as its last parameter.
    auto& e = std::get<sizeof...(a) - 1>(std::tie(a...));
    // The name is compared at each call, so a test can choose the failing group after the model
    // has been built.
    if (failing_group == group_name(N)) e = "E-Group failed";
  };
}
// The body matches that of the reads groups, but EquationGroup is a function type of its own, so
// the conversion needs a separate template.
template <int N>
nolvar_program::EquationGroup* equation_group() {
  // N is already the number in the routine's name, 16 or higher in the model built below; the
  // shift is made in equation_groups.
  return [](auto&... a) {
    trace.push_back(group_name(N));
    auto& e = std::get<sizeof...(a) - 1>(std::tie(a...));
    if (failing_group == group_name(N)) e = "E-Group failed";
  };
}

template <int... N>
std::vector<nolvar_program::ReadsGroup*> reads_groups(std::integer_sequence<int, N...>) {
  // The sequence counts from 0, so 0 to 14 become groups 1 to 15, in that order.
  return {reads_group<N + 1>()...};
}
template <int... N>
std::vector<nolvar_program::EquationGroup*> equation_groups(std::integer_sequence<int, N...>) {
  // The numbering continues after the fifteen reads groups: 0 to 19 become 16 to 35.
  return {equation_group<N + 16>()...};
}

// Every call of the phases recorded by its name.
inline nolvar_program::PassCalls recording_calls() {
  using nolvar_program::PassCalls;
  // Only the members listed in the table, and allocate, receive a recorder. A call added to
  // PassCalls needs a row here too, or it keeps its default value.
  nolvar_program::PassCalls c;
  // Each row ties the text for the trace to a pointer to member, so one loop can fill them all.
  // The text is what tests search for, and nothing but care keeps it equal to the member's name.
  const std::pair<const char*, nolvar_program::Call PassCalls::*> all[] = {
      {"kgrftd", &PassCalls::kgrftd},
      {"posfil_bcbc", &PassCalls::posfil_bcbc},
      {"kglssw_closure", &PassCalls::kglssw_closure},
      {"kglssw_shocks", &PassCalls::kglssw_shocks},
      {"kgpreq", &PassCalls::kgpreq},
      {"kgcnsi", &PassCalls::kgcnsi},
      {"kgcvc_c", &PassCalls::kgcvc_c},
      {"svi_file", &PassCalls::svi_file},
      {"close_write_file", &PassCalls::close_write_file},
      {"kgen", &PassCalls::kgen},
      {"cli_file", &PassCalls::cli_file},
      {"kgshk", &PassCalls::kgshk},
      {"pnuist", &PassCalls::pnuist},
      {"ovrew_exs", &PassCalls::ovrew_exs},
      {"read_exs_record", &PassCalls::read_exs_record},
      {"kgrssi", &PassCalls::kgrssi},
      {"kgincp_dssmp", &PassCalls::kgincp_dssmp},
      {"kgdeac", &PassCalls::kgdeac},
      {"kgscrs", &PassCalls::kgscrs},
      {"ovbsp_exs", &PassCalls::ovbsp_exs},
      {"kgst", &PassCalls::kgst},
      {"alllva", &PassCalls::alllva},
      {"kgcdf_c", &PassCalls::kgcdf_c},
      {"kgwacv", &PassCalls::kgwacv},
      {"kgwavc", &PassCalls::kgwavc},
      {"kgwacv_udctmp", &PassCalls::kgwacv_udctmp},
      {"ovseha_off", &PassCalls::ovseha_off},
      {"kgrwcv_wb", &PassCalls::kgrwcv_wb},
      {"ovhmem", &PassCalls::ovhmem},
      {"allmnz2_p", &PassCalls::allmnz2_p},
      {"kgtmem_first", &PassCalls::kgtmem_first},
      {"ovrew_e2wk", &PassCalls::ovrew_e2wk},
      {"kgarmstsol", &PassCalls::kgarmstsol},
      {"kgprs", &PassCalls::kgprs},
      {"kgwdmstsol", &PassCalls::kgwdmstsol},
      {"allmco1", &PassCalls::allmco1},
      {"allmco1_free", &PassCalls::allmco1_free},
      {"posfil_beqs", &PassCalls::posfil_beqs},
      {"kgrwcv_wu", &PassCalls::kgrwcv_wu},
      {"kgssim", &PassCalls::kgssim},
      {"kgeqb", &PassCalls::kgeqb},
      {"complementarity_states", &PassCalls::complementarity_states},
      {"allmnz_d", &PassCalls::allmnz_d},
      {"kgrwcv_ru", &PassCalls::kgrwcv_ru},
      {"ovdfld", &PassCalls::ovdfld},
      {"kgwfsl", &PassCalls::kgwfsl},
      {"kgstsl", &PassCalls::kgstsl},
      {"first_solve_elapsed", &PassCalls::first_solve_elapsed},
      {"kgrjsl_rest", &PassCalls::kgrjsl_rest},
      {"kgpshk", &PassCalls::kgpshk},
      {"rewind_pns", &PassCalls::rewind_pns},
      {"read_solutions", &PassCalls::read_solutions},
      {"rewind_ens", &PassCalls::rewind_ens},
      {"rewind_approx_subtotals", &PassCalls::rewind_approx_subtotals},
      {"extrapolate_column", &PassCalls::extrapolate_column},
      {"final_results", &PassCalls::final_results},
      {"kgpbu", &PassCalls::kgpbu},
      {"kgrwcv_rb", &PassCalls::kgrwcv_rb},
      {"posfil_bbsl", &PassCalls::posfil_bbsl},
      {"kgcmpv", &PassCalls::kgcmpv},
      {"moves", &PassCalls::moves},
      {"kgcbsl", &PassCalls::kgcbsl},
      {"kgesl", &PassCalls::kgesl},
      {"write_solutions", &PassCalls::write_solutions},
      {"kgrlut", &PassCalls::kgrlut},
      {"kgmsse", &PassCalls::kgmsse},
      {"kgmwsf", &PassCalls::kgmwsf},
      {"kgocuf", &PassCalls::kgocuf},
      {"posfil_bupd", &PassCalls::posfil_bupd},
      {"kgwdwk", &PassCalls::kgwdwk},
      {"slc_close", &PassCalls::slc_close},
      {"approx_listing", &PassCalls::approx_listing},
      {"complementarity_end_step", &PassCalls::complementarity_end_step},
      {"kgcprs", &PassCalls::kgcprs},
      {"kgucm567", &PassCalls::kgucm567},
      {"kgcssf", &PassCalls::kgcssf},
      {"kgcdf_u", &PassCalls::kgcdf_u},
      {"kgcmsf_outrange", &PassCalls::kgcmsf_outrange},
      {"kgrssl", &PassCalls::kgrssl},
      {"kgapr1", &PassCalls::kgapr1},
      {"kgapr2", &PassCalls::kgapr2},
      {"kgucwkst", &PassCalls::kgucwkst},
      {"kgdwkpos", &PassCalls::kgdwkpos},
      {"kgobsz", &PassCalls::kgobsz},
      {"kgcvc_b", &PassCalls::kgcvc_b},
      {"kglevc", &PassCalls::kglevc},
      {"kgmem1", &PassCalls::kgmem1},
      {"kgmem2", &PassCalls::kgmem2},
      {"kgtmem_plan", &PassCalls::kgtmem_plan},
      {"rdneq", &PassCalls::rdneq},
      {"kgtmem_eqfile", &PassCalls::kgtmem_eqfile},
      {"ovhmem_eqfile", &PassCalls::ovhmem_eqfile},
      {"kgcshs_endmstsl", &PassCalls::kgcshs_endmstsl},
      {"kgucmext", &PassCalls::kgucmext},
      {"kgudex", &PassCalls::kgudex},
      {"kgfnlv_post", &PassCalls::kgfnlv_post},
      {"kgfnlv_subint", &PassCalls::kgfnlv_subint},
      {"complementarity_end_subint", &PassCalls::complementarity_end_subint},
      {"kgface_endint", &PassCalls::kgface_endint},
      {"kgcshs_endint", &PassCalls::kgcshs_endint},
      {"kgacok", &PassCalls::kgacok},
      {"kgcrmv", &PassCalls::kgcrmv},
      {"kgcdf_e", &PassCalls::kgcdf_e},
      {"allmnz2_redo", &PassCalls::allmnz2_redo},
      {"approx_intermediates_delete", &PassCalls::approx_intermediates_delete},
      {"approx_subtotals", &PassCalls::approx_subtotals},
      {"kgcpsi", &PassCalls::kgcpsi},
      {"kgcppr_accurate", &PassCalls::kgcppr_accurate},
      {"complementarity_acc", &PassCalls::complementarity_acc},
      {"approx_listing_132", &PassCalls::approx_listing_132},
      {"allmnz2_release", &PassCalls::allmnz2_release},
      {"sui_delete", &PassCalls::sui_delete},
      {"cumulative_results", &PassCalls::cumulative_results},
      {"wrvctp", &PassCalls::wrvctp},
      {"kgwoas", &PassCalls::kgwoas},
      {"ovwiacs", &PassCalls::ovwiacs},
      {"lina", &PassCalls::lina},
      {"kgcshs_end", &PassCalls::kgcshs_end},
      {"wrlsl4", &PassCalls::wrlsl4},
      {"complementarity_end", &PassCalls::complementarity_end},
      {"kgcdfe", &PassCalls::kgcdfe},
      {"manref_compress", &PassCalls::manref_compress},
      {"manref_mmnz", &PassCalls::manref_mmnz},
      {"report_sizes", &PassCalls::report_sizes},
      {"kgtmem_end", &PassCalls::kgtmem_end},
      {"kgwmve", &PassCalls::kgwmve},
      {"kgerwa", &PassCalls::kgerwa},
      {"kgface_veryend", &PassCalls::kgface_veryend},
      {"ovhmem_end", &PassCalls::ovhmem_end},
      {"kgcmf", &PassCalls::kgcmf},
      {"pnrens", &PassCalls::pnrens},
      {"slave_finished", &PassCalls::slave_finished},
      {"ovstop", &PassCalls::ovstop},
  };
  for (const auto& [name, member] : all) {
    // The name is copied to an ordinary variable because lambdas could not capture structured
    // bindings before C++20; the recorder then owns its text.
    std::string n = name;
    // The recorder leaves the run state and the error text untouched, so by default a call appears
    // to succeed without any effect.
    c.*member = [n](nolvar_program::RunState&, std::string&) { trace.push_back(n); };
  }
  // This call has other parameters than the rest and so cannot stand in the table. Its entry
  // includes the size: a request for 5 under the name "x" is logged as "x=5", and at() must be
  // given that whole text.
  c.allocate = [](std::string_view name, std::int32_t size, std::string&) {
    trace.push_back(std::string(name) + "=" + std::to_string(size));
  };
  return c;
}

// The calls recorded, and the phases run with a model of fifteen reads groups and twenty
// equation groups that record themselves.
class PhaseTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    trace.clear();
    // The call table is a global, so installing a new one for each test also drops the
    // replacements that an earlier test made through on().
    nolvar_program::pass_calls = recording_calls();
    model.reads = reads_groups(std::make_integer_sequence<int, 15>{});
    // Twenty groups from m00016 to m00035, following directly on the fifteen from m00001 to
    // m00015.
    model.equations = equation_groups(std::make_integer_sequence<int, 20>{});
  }
  // Replaces one call by f, which runs after the call's name is recorded.
  void on(nolvar_program::Call nolvar_program::PassCalls::*member, std::string name,
          std::function<void(nolvar_program::RunState&, std::string&)> f) {
    // The wrapper keeps copies of name and f in the global table. Whatever f captures by reference
    // must therefore live as long as phases are run with it.
    nolvar_program::pass_calls.*member = [name, f](nolvar_program::RunState& s, std::string& e) {
      trace.push_back(name);
      // f gets the caller's own state and error text, so a text it sets reaches the phase just as
      // a failing library call's would.
      f(s, e);
    };
  }
  // The position of a name in the trace, or -1.
  static int at(const std::string& name) {
    // The search stops at the first match; a test that cares about repeated calls has to count the
    // entries.
    auto it = std::find(trace.begin(), trace.end(), name);
    // The position is made a signed int so that -1 can stand for absence and tests can subtract
    // positions. An absent name compares as earlier than any call, so a test checks for -1 where
    // absence matters.
    return it == trace.end() ? -1 : static_cast<int>(it - trace.begin());
  }

  nolvar_program::RunState s;
  nolvar_program::ModelGroups model;
  // The phases work on the global phase_state, and this reference gives tests a short name for it.
  // Assigning PhaseState{} to p resets that global itself.
  nolvar_program::PhaseState& p = nolvar_program::phase_state;
};

}  // namespace phase_test
