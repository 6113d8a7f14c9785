/*
 * Gathers fendro's statement groups, storage routines and identity into one FormulaModel and
 * passes it, with the command line, to the shared driver run_formula_program. The model is built
 * once, on the first call of run.
 */
#include "fendro_run.h"

#include "fendro_model.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"

namespace fendro_program {

formula_program::FormulaModel model() {
  formula_program::FormulaModel m;
  m.identity = identity;
  m.groups = {m00001, m00002, m00003, m00004, m00005, m00006};
  m.install_storage = fendro_storage::install;
  // The set and coefficient tables are read when this is called, not when the model is built.
  m.allocate_coefficients = [](std::string& e) {
    fendro_c0::ssalac(1, dvinc1::NUMCS, dvinc1::CSRAVERAZ, dvinc5::MMNST, dvinc5::SSZ, e);
  };
  m.release_coefficients = fendro_c6::ssdaac;
  m.release_update_arrays = ssdauc;
  m.check_fixed_extents = fendro_storage::check_fixed_extents;
  m.auxstem = std::string(fendro_model::aux_dir) + "/" + fendro_model::aux_stem;
  return m;
}

void run(int argc, const char* const* argv) {
  static const formula_program::FormulaModel m = model();
  formula_program::run_formula_program(argc, argv, m);
}

}  // namespace fendro_program
