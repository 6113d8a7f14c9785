/*
 * Has the shared counting fill the caller's counts from the Command file in memory, then walks the
 * same statements a second time to add the one kind that the counting is given no counter for.
 */
#include "statements/extra_counts.h"

#include "cmdfile/cmfile_memory.h"
#include "cmdfile/words.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "parser/extra_counting.h"
#include "utilities/fixed_text.h"

void kgcexs(std::int32_t cmfinuse, ExtraCounts& counts, std::span<const std::int32_t> debg,
            std::string& errmes) {
  counts = ExtraCounts{};
  kgcexs(cmfinuse != 0, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm,
         counts.nexfl, counts.nexst, counts.nexss, counts.nexwr, counts.nexds, counts.nexig,
         counts.nextr, static_cast<std::int32_t>(debg.size()), debg, errmes);
  if (failed(errmes) || cmfinuse == 0) return;
  // The RaveRaz brackets, which the ordered statement list must also find room for.
  for (std::int32_t i = 1; i <= ovcm::ncm; ++i) {
    // A negative start marks a statement to be passed over, so it adds nothing; i runs from 1,
    // hence the i - 1.
    if (ovcm::cmst[static_cast<std::size_t>(i - 1)] < 0) continue;
    std::string w(512, ' ');
    std::int32_t next = 0;
    cmgnwc(w, i, 1, next, 0, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
    if (failed(errmes)) return peret("KGCEXS", errmes);
    if (trim(w) == "xraveraz") ++counts.nexps;
  }
}
