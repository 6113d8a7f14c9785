/*
 * Collects a list of component numbers over as many input lines as it takes. rdcmp reads a line,
 * hands its trimmed text to clcmp, which works on list and count, and repeats until count equals
 * expected or clcmp clears ok. The outcome goes to the caller in answer, while errmes carries
 * errors and the shortened-line warning.
 */
#include "closure/typed_components.h"

#include <algorithm>

#include "cmdfile/component_numbers.h"
#include "messages/input.h"
#include "messages/messages.h"
#include "messages/runcontrol.h"
#include "messages/status.h"
#include "utilities/fixed_text.h"
#include "utilities/strings.h"

namespace {

// Keeps the caller's field length, with a minimum of two: a five-character answer becomes "ok" and
// three blanks.
void set_answer(std::string& answer, std::string_view two) {
  const std::size_t n = std::max<std::size_t>(answer.size(), 2);
  answer = std::string(two) + std::string(n - 2, ' ');
}

}  // namespace

void rdcmp(std::int32_t capacity, std::string_view capname, std::span<std::int32_t> list,
           std::int32_t expected, std::int32_t already, std::int32_t maxline, std::string& answer,
           std::string& errmes) {
  constexpr std::string_view me = "RDCMP";
  tstlei(1, maxline, "E 1 105", errmes);
  if (failed(errmes)) return peretm(me, errmes);
  std::int32_t width = maxline;
  bool warned = false;
  if (maxline > 200) {
    ovto2(R"(\n \%\%WARNING from routine '%t'.)", R"(\n Only the first %i characters per line will be read.\n)",
          me, " ", 200, 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
    ovwrn("in", 1);
    width = 200;
    warned = true;
  }
  std::int32_t count = 0;
  for (bool first = true;; first = false) {
    std::string line(static_cast<std::size_t>(width), ' ');
    ovincs(line, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (static_cast<std::int32_t>(line.size()) > width) line.resize(static_cast<std::size_t>(width));
    const std::string used = trim(line);
    std::int32_t ok = 0, increasing = 0, ended = 0, endpos = 0;
    if (first) count = 0;
    // Mode 's' starts the list and 'c' continues it, so count must survive from one line to the
    // next. An empty line goes in as a single blank.
    clcmp(first ? 's' : 'c', used.empty() ? std::string(" ") : used, capacity, capname, list, already,
          expected, count, ok, increasing, ended, endpos, 0, 0, 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (ok == 0) {
      set_answer(answer, "no");
      break;
    }
    if (count == expected) {
      set_answer(answer, "ok");
      break;
    }
  }
  // Set after the loop because errmes is passed to the calls inside it.
  if (warned) errmes = "W-INPUT LINE SHORTENED IN RDCMP";
}
