// The CND Work file is only opened for the moment of the read, on a unit of its own.
#include "multistep/retained_list.h"

#include <algorithm>

#include "messages/messages.h"
#include "messages/status.h"
#include "results/cnd_workfile.h"
#include "results/component_lists_writing.h"
#include "utilities/closing.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

// Borrows a unit, opens the CND Work file, reads the "SLXR" data into counts and list, then closes
// the file before giving the unit back. Both vectors are replaced, and errors are raised under the
// caller's name, so the caller can simply return.
void read_xac_retained(std::string_view caller, std::int32_t numbvc,
                       std::span<const std::int32_t> bvcncp, std::int32_t tsxlst,
                       std::vector<std::int32_t>& counts, std::vector<std::int32_t>& list,
                       std::string& errmes) {
  std::int32_t u = 0;
  std::string desc = "CNDWKU";
  ovuni2("new", u, desc, errmes);
  if (failed(errmes)) return peret(caller, errmes);
  std::int32_t opened = 0;
  opflpn(u, trim(kgmemwf::cndwkfil), "old", "unformatted", opened, errmes);
  if (failed(errmes)) return peret(caller, errmes);
  if (!opened) {
    // The unit goes back with a status of its own, leaving errmes to the open error raised next.
    quiet_status q;
    ovunit("end", u, q);
    return raise_error(caller, "E-Unable to open CND Work file", errmes);
  }
  counts.assign(static_cast<std::size_t>(std::max(numbvc, 0)), 0);
  // The buffer has at least one element even when tsxlst is 0; the resize after the read cuts it
  // to the length found, so callers can compare sizes.
  list.assign(static_cast<std::size_t>(std::max(tsxlst, 1)), 0);
  std::int32_t len = 0;
  rptrd(u, "SLXR", true, "ha", numbvc, bvcncp, counts, len, std::max(tsxlst, 1), "DSLXLST", list,
        errmes);
  if (failed(errmes)) return peret(caller, errmes);
  list.resize(static_cast<std::size_t>(std::clamp(len, 0, std::max(tsxlst, 1))));
  clseq(u, "keep", errmes);
  if (failed(errmes)) return peret(caller, errmes);
  ovunit("end", u, errmes);
  if (failed(errmes)) return peret(caller, errmes);
}
