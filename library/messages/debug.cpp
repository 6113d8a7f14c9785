// Debug options: numbered switches in kgdebg::DEBG, set from a prompted list (the Command
// file's "debug options = ... ;" statement is read by cmdbop, cmdfile/debug_options.h).
#include <array>
#include <string>
#include <vector>

#include "messages/messages.h"
#include "messages/run.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

void ovdbsl(std::int32_t maxdbg, OvArray<std::int32_t, 1>& debg, std::string& errmes) {
  ovto(R"(\n Setting DEBUG options)", errmes);
  if (failed(errmes)) return peret("OVDBSL", errmes);
  for (std::int32_t k = 1; k <= maxdbg; ++k) debg(k) = 0;
  constexpr std::int32_t ddno = 500;
  if (maxdbg > ddno) {
    raise_internal("OVDBSL", "E-Must increase DDNO", errmes);
    return;
  }
  ovto(R"(\n Enter the total number of DEBUG options:)", errmes);
  if (failed(errmes)) return peret("OVDBSL", errmes);
  std::int32_t n = 0;
  ovbet(0, std::min(maxdbg, ddno), n, errmes);
  if (failed(errmes)) return peret("OVDBSL", errmes);
  ovto(R"(\n Enter the list of DEBUG numbers:)", errmes);
  if (failed(errmes)) return peret("OVDBSL", errmes);
  // A list of no numbers reads nothing.
  if (n <= 0) return;
  std::array<std::int32_t, ddno> list{};
  ovinia(ddno, list, 1, n, 1, errmes);
  if (failed(errmes)) return peret("OVDBSL", errmes);
  for (std::int32_t k = 0; k < n; ++k) {
    const std::int32_t v = list[static_cast<std::size_t>(k)];
    if (v >= 1 && v <= maxdbg) {
      debg(v) = 1;
      continue;
    }
    ovto1(" DEBUG option number %i is %s", "invalid and has been ignored.", v, errmes);
    if (failed(errmes)) return peret("OVDBSL", errmes);
    std::int32_t rec = 1;
    ovrec(rec, errmes);
    if (failed(errmes)) return peret("OVDBSL", errmes);
    if (!rec) {
      raise_error("OVDBSL", "E-Unexpected input in non-recovery mode", errmes);
      return;
    }
  }
}
