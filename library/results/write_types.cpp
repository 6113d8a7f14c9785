#include "results/write_types.h"

#include "cmdfile/kgdebg.h"

void ovsetwritetypes() {
  // Debug option 184: Solution, Equations and Environment files in the "4b" form.
  const bool b4 = kgdebg::DEBG(184) != 0;
  ovbas1::programslfilewritetype = b4 ? "4b" : "ha";
  ovbas1::programenvfilewritetype = ovbas1::programslfilewritetype;
  ovbas1::programeqfilewritetype = ovbas1::programslfilewritetype;
}
