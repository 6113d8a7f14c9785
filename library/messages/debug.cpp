// Debug options: numbered switches in kgdebg::DEBG, set from the Command file's
// "debug options = ... ;" statement or from a prompted list.
#include <array>
#include <string>
#include <vector>

#include "cmdfile/words.h"
#include "messages/messages.h"
#include "messages/run.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

void cmdbop(std::int32_t mmcmch, std::string_view cmch, std::int32_t mmcm,
            std::vector<std::int32_t>& cmst, const std::vector<std::int32_t>& cmen,
            std::int32_t ncm, std::int32_t maxdbg, OvArray<std::int32_t, 1>& debg,
            std::string& errmes) {
  std::int32_t stno = 0;
  cmgnck("debug options =", stno, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  if (failed(errmes)) return peret("CMDBOP", errmes);
  if (stno > 0) {
    const std::int32_t start = std::abs(cmst[static_cast<std::size_t>(stno - 1)]);
    auto point = [&](std::string_view msg, std::int32_t ival, std::string_view text) {
      cmsep("sm", stno, start + 1, mmcmch, cmch, mmcm, cmst, cmen, errmes);
      if (failed(errmes)) return peret("CMDBOP", errmes);
      ovto1(msg, " ", ival, errmes);
      if (failed(errmes)) return peret("CMDBOP", errmes);
      raise_error("CMDBOP", std::string(text), errmes);
    };
    std::int32_t count = 0;
    for (std::int32_t k = 3;; ++k) {
      std::string word(512, ' ');
      std::int32_t pos = 0;
      cmgnwc(word, stno, 1, pos, k, mmcmch, cmch, mmcm, cmst, cmen, errmes);
      if (failed(errmes)) return peret("CMDBOP", errmes);
      const std::string w = trim(word);
      if (w == ";") break;
      ++count;
      bool digits = !w.empty();
      for (char c : w) digits = digits && c >= '0' && c <= '9';
      bool isint = false;
      std::int32_t v = 0;
      if (digits) {
        ovctip(w, isint, v, errmes);
        if (failed(errmes)) return peret("CMDBOP", errmes);
      }
      if (!digits || !isint || v == 0)
        return point(R"( \%\% Positive integer debug options expected but not found.)", 0,
                     "E-integer debug options expected");
      if (v > maxdbg)
        return point(R"( \%\% Debug options cannot exceed %i.)", maxdbg,
                     "E-debug option too large");
      debg(v) = 1;
    }
    if (count == 0)
      return point(R"( \%\% No debug options listed.)", 0, "E-No debug options listed");
    ovto1("(%i debug options set.)", " ", count, errmes);
    if (failed(errmes)) return peret("CMDBOP", errmes);
  }
  std::int32_t second = 0;
  cmgnck("debug options =", second, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  if (failed(errmes)) return peret("CMDBOP", errmes);
  if (second > 0) {
    ovto1(R"(\n \%\% Only one "debug options = ... ;" statement is %s)",
          "allowed in a Command file.", 0, errmes);
    if (failed(errmes)) return peret("CMDBOP", errmes);
    raise_error("CMDBOP", "E-Two 'DEBUG OPTIONS =' statements", errmes);
  }
}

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
  if (n <= 0) return;
  ovto(R"(\n Enter the list of DEBUG numbers:)", errmes);
  if (failed(errmes)) return peret("OVDBSL", errmes);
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
