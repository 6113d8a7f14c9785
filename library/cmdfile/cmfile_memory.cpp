/*
 * Sizes the in-memory store of the Command file: its lines, and the characters and bounds of its
 * statements. Both routines write the shared ovcm variables and report a failed allocation through
 * errmes. A zero or negative size gives an empty store, which still counts as allocated.
 */
#include "cmdfile/cmfile_memory.h"

#include <new>

#include "messages/messages.h"

namespace ovcm {

void ovalcmfl(std::int32_t n, std::string& errmes) {
  try {
    cmflines.clear();
    cmflines.shrink_to_fit();
    dimcmflines = n;
    cmflines.assign(n > 0 ? static_cast<std::size_t>(n) : 0, std::string(512, ' '));
    cmflinesallocated = true;
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peret("OVALCMFL", errmes);
  }
}

void ovalcm(std::string_view action, std::int32_t nst, std::int32_t nch, std::string& errmes) {
  if (action != "p" && action != "d")
    return raise_internal("OVALCM", "E-Unexpected ACTION", errmes);
  if (action == "d") {
    if (!cmallocated) {
      ovderr(1, errmes);
      return peret("OVALCM", errmes);
    }
    cmst.clear();
    cmen.clear();
    cmch.clear();
    cmst.shrink_to_fit();
    cmen.shrink_to_fit();
    cmch.shrink_to_fit();
    // Reset here because action "d" runs on into the allocation below, which refuses a store still
    // marked as allocated.
    cmallocated = false;
  }
  if (cmallocated) {
    ovaerr(5014, errmes);
    return peret("OVALCM", errmes);
  }
  try {
    mmcm = nst;
    mmcmch = nch;
    cmst.assign(nst > 0 ? static_cast<std::size_t>(nst) : 0, 0);
    cmen.assign(nst > 0 ? static_cast<std::size_t>(nst) : 0, 0);
    cmch.assign(nch > 0 ? static_cast<std::size_t>(nch) : 0, ' ');
    cmallocated = true;
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peret("OVALCM", errmes);
  }
}

}  // namespace ovcm
