// nolvar: the main program over nolvar's generated groups and its catalogue storage. The table
// of reads-and-formulas groups holds every group; those the model description does not have yet
// return at once. The equation, backsolve and update groups follow in their own tables.
#include "nolvar_groups.h"
#include "nolvar_main.h"
#include "nolvar_statements.h"
#include "nolvar_storage.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"
#include "tables/storage_copies.h"

namespace {

void install() { nolvar_storage::install(nolvar_catalogue::catalogue); }

}  // namespace

int main(int argc, char** argv) {
  nolvar_program::ProgramModel m;
  m.id.auxstem = std::string(NOLVAR_AUX_DIR) + "/nolvar";
  for (const nolvar_model::ReadsGroupEntry& g : nolvar_model::reads_groups) m.groups.reads.push_back(g.routine);
  for (nolvar_model::EquationGroupRoutine* g : nolvar_model::equation_groups) m.groups.equations.push_back(g);
  for (nolvar_program::BacksolveGroup* g : nolvar_model::backsolve_groups) m.groups.backsolves.push_back(g);
  for (nolvar_program::UpdateGroup* g : nolvar_model::update_groups) m.groups.updates.push_back(g);
  m.groups.storage.ssalac = [](std::int32_t doalloc, std::string& e) {
    nolvar_c0::ssalac(doalloc, dvinc1::NUMCS, dvinc1::CSRAVERAZ, dvinc5::MMNST, dvinc5::SSZ, e);
  };
  m.groups.storage.ssdaac = nolvar_c6::ssdaac;
  m.groups.storage.ssal1c = [](std::int32_t csno, std::string& e) {
    nolvar_c5::ssal1c(1, 1, csno, dvinc5::MMNST, dvinc5::SSZ, e);
  };
  m.groups.storage.ssalvc = [](std::string& e) { nolvar_v3::ssalvc(dvinc5::MMNST, dvinc5::SSZ, e); };
  m.groups.storage.ssdavc = nolvar_v4::ssdavc;
  m.groups.storage.ssaluc = [](std::string& e) { nolvar_u3::ssaluc(dvinc5::MMNST, dvinc5::SSZ, e); };
  m.groups.storage.ssdauc = nolvar_u4::ssdauc;
  m.groups.storage.ssctri = [](std::int32_t csno, std::string& e) {
    ssctri(csno, dvinc4::DRCMEM, dvinc4::RCMEM.span(), dvinc4::DICMEM, dvinc4::ICMEM.span(), e);
  };
  m.groups.storage.check_fixed_extents = nolvar_storage::check_fixed_extents;
  m.install_storage = install;
  m.check_set_table = nolvar_storage::check_set_table;
  m.oveqn1 = ::oveqn1;
  nolvar_program::nolvar_main(argc, argv, m);
}
