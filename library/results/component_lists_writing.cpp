#include "results/component_lists_writing.h"

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "utilities/fixed_text.h"

void wrptr(std::int32_t iunit, std::string_view header, std::string_view kind,
           std::string_view longname, std::int32_t numcvc, std::int32_t dimcvc,
           std::span<const std::int32_t> counts, std::int32_t listlen, std::int32_t dimlist,
           std::span<const std::int32_t> list, std::string& errmes) {
  const std::string head = pad(header, 4).substr(0, 4);
  if (head[3] == 'L') return raise_internal("WRPTR", "E-Headers must not agree", errmes);
  if (trim(kind) != "ha") return raise_internal("WRPTR", "E-Unexpected file kind " + trim(kind), errmes);
  putim(iunit, head, counts, dimcvc, 1, numcvc, 1, longname, errmes);
  if (failed(errmes)) return peret("WRPTR", errmes);
  const std::string listhead = head.substr(0, 3) + "L";
  putim(iunit, listhead, list, dimlist, 1, listlen, 1, "LIST for " + trim(longname), errmes);
  if (failed(errmes)) return peret("WRPTR", errmes);
}
