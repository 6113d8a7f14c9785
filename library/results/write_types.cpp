#include "results/write_types.h"

#include "cmdfile/kgdebg.h"

void ovsetwritetypes() {
  const bool b4 = kgdebg::DEBG(184) != 0;
  ovbas1::programslfilewritetype = b4 ? "4b" : "ha";
  ovbas1::programenvfilewritetype = ovbas1::programslfilewritetype;
  ovbas1::programeqfilewritetype = ovbas1::programslfilewritetype;
}
