/*
 * Reports which library hooks are installed and which of them a given program still lacks. A table
 * pairs each hook's name with a mask of the programs that need it and its present state, and the
 * query filters that table by program. The state is read afresh on each call, so ask after
 * start-up has installed its hooks.
 */
#include "program/program_hooks.h"

#include "closure/simulation_shocks.h"
#include "messages/arithmetic.h"
#include "results/coefficient_values.h"
#include "statements/arith_report.h"
#include "statements/extra_statements.h"
#include "statements/range_check.h"
#include "statements/set_writing.h"
#include "statements/sets.h"
#include "statements/write_values.h"
#include "tables/model_storage.h"
#include "utilities/opening.h"

namespace ovhooks {

namespace {
constexpr unsigned all = nolvar | fendro | quilma;

// The reader counts as set only when all five of its members are; four of five still reports it as
// absent.
bool reader_set() {
  const ClosureStatementReader& r = closure_glue::reader;
  return r.word && r.variable && r.arguments && r.expect && r.cmf_stem;
}
}  // namespace

std::vector<HookState> hooks() {
  return {
      {"ovtables::set_model_storage", all, ovtables::model_storage_installed()},
      {"ovopening::read_creation", all, ovopening::read_creation != nullptr},
      {"ovarith::statement_report", all, ovarith::statement_report != nullptr},
      {"kgdatafiles::model_arrays", all, static_cast<bool>(kgdatafiles::model_arrays)},
      {"kgdatafiles::model_array_out", all, static_cast<bool>(kgdatafiles::model_array_out)},
      {"kgwacv_settings::kgwcvv", all, static_cast<bool>(kgwacv_settings::kgwcvv)},
      {"kgierio::write_values", all, kgierio::write_values != nullptr},
      {"kgpcuvio::kgcuv", all, kgpcuvio::kgcuv != nullptr},
      {"kgsetio::open_element_file", all, kgsetio::open_element_file != nullptr},
      {"kgdeacio::transfer", all, kgdeacio::transfer != nullptr},
      {"kgsetio::open_output_file", nolvar, kgsetio::open_output_file != nullptr},
      {"closure_glue::reader", nolvar, reader_set()},
  };
}

std::vector<std::string> missing_hooks(Program p) {
  std::vector<std::string> out;
  // Sharing one bit with p is enough to select a hook. The result keeps the table's order and is
  // empty when nothing is lacking.
  for (const HookState& h : hooks())
    if ((h.needed_by & p) != 0 && !h.set) out.emplace_back(h.name);
  return out;
}

}  // namespace ovhooks
