/*
 * Takes a snapshot of flags and unit numbers held in kgmemwf and mslave, so it has to run just
 * before the report, as end_of_run_report does ahead of kgcmf; later changes would not show.
 */
#include "program/end_of_run_files.h"

#include <cstddef>
#include <cstdint>

#include "cmdfile/end_of_run.h"
#include "servants/mslave.h"
#include "results/cnd_workfile.h"
#include "tables/memory_workfiles.h"

void note_end_of_run_files() {
  using WorkFile = KgEndOfRunFiles::WorkFile;
  const auto work_file = [](bool use, std::int32_t unit, bool open) {
    return WorkFile{use ? 1 : 0, unit, open ? 1 : 0};
  };
  // The entries carry no name, so their order here is all that tells the four files apart.
  kgendfiles.memory = {work_file(kgmemwf::USEFGAWK, kgmemwf::FGAWKUN, kgmemwf::FGAWKOP),
                       work_file(kgmemwf::USEMVWK, kgmemwf::MVWKUN, kgmemwf::MVWKOP),
                       work_file(kgmemwf::USESOL1WK, kgmemwf::SOL1WKUN, kgmemwf::SOL1WKOP),
                       work_file(kgmemwf::USEMSTSOLWK, kgmemwf::MSTSOLWKUN, kgmemwf::MSTSOLWKOP)};
  kgendfiles.simulation = work_file(kgmemwf::USESIMWK, kgmemwf::SIMWKUN, kgmemwf::SIMWKOP);
  kgendfiles.cndwkfil = kgmemwf::cndwkfil;
  kgendfiles.iscndwkfil = kgmemwf::iscndwkfil ? 1 : 0;
  kgendfiles.ismaster = mslave::ismaster;
  // Calculations count from 1 but the array from 0: k = 2 fills element 1.
  for (std::int32_t k = 1; k <= 3; ++k)
    kgendfiles.dokmstslbyslave[static_cast<std::size_t>(k - 1)] = mslave::dokmstslbyslave(k);
}
