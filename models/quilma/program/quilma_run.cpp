/*
 * Describes quilma as a set of groups, storage callbacks and file names, and hands that
 * description to the shared formula-program driver, which does the run.
 */
#include "quilma_run.h"

#include "quilma_model.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"

namespace quilma_program {

formula_program::FormulaModel model() {
  formula_program::FormulaModel m;
  m.identity = identity;
  m.groups = {m00001, m00002, m00003, m00004, m00005};
  m.install_storage = quilma_storage::install;
  // The globals are read when this is called, not when the model is built, so they must hold the
  // run's sizes by then.
  m.allocate_coefficients = [](std::string& e) {
    quilma_c0::ssalac(dvinc1::NUMCS, dvinc1::CSRAVERAZ, dvinc5::MMNST, dvinc5::SSZ, e);
  };
  m.release_coefficients = quilma_c6::ssdaac;
  m.release_update_arrays = ssdauc;
  m.auxstem = std::string(quilma_model::aux_dir) + "/" + quilma_model::aux_stem;
  m.older_generator = true;  // quilma's main program is of the older generator
  return m;
}

void run(int argc, const char* const* argv) {
  static const formula_program::FormulaModel m = model();
  formula_program::run_formula_program(argc, argv, m);
}

}  // namespace quilma_program
