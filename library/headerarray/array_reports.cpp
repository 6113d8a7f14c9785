// The read and write report line.
#include "headerarray/array_reports.h"

#include "messages/messages.h"
#include "messages/release.h"
#include "messages/runcontrol.h"
#include "utilities/fixed_text.h"
#include "utilities/components.h"

// Builds one parenthesised line saying whether a real or integer array was read or written, with
// its size and, when hflag is nonzero, its header, and hands it to ovto1. Nothing is shown when
// the setting fetched by oveha is "off". Each failure leaves through errmes before the line is
// shown, so a partial line never appears.
void rprwhs(std::string_view act, std::string_view type, std::int32_t nd,
            std::span<const std::int32_t> sizes, std::int32_t hflag, std::string_view header,
            std::int32_t linwid, std::string& errmes) {
  std::string eha(5, ' ');
  oveha(eha, errmes);
  if (failed(errmes)) return peret("RPRWHS", errmes);
  if (trim(eha) == "off") return;
  if (act.size() != 1 || type.size() != 1) return raise_internal("RPRWHS", "E-length error", errmes);
  std::string line;
  if (act[0] == 'r')
    line = "(Read ";
  else if (act[0] == 'w')
    line = "(Written ";
  else
    return raise_internal("RPRWHS", "E-ACT or TYPE incorrect", errmes);
  if (type[0] == 'r')
    line += "real array, size ";
  else if (type[0] == 'i')
    line += "integer array, size ";
  else
    return raise_internal("RPRWHS", "E-ACT or TYPE incorrect", errmes);
  tstlei(nd, 7, "E 1 110", errmes);
  if (failed(errmes)) return peret("RPRWHS", errmes);
  // Dimensions beyond nd stay 1. The loop stops at nd, at 7 or at the end of sizes, whichever
  // comes first, so a short span is not read past its end.
  Sizes7 sz{1, 1, 1, 1, 1, 1, 1};
  for (std::int32_t k = 0; k < nd && k < 7 && static_cast<std::size_t>(k) < sizes.size(); ++k)
    sz[static_cast<std::size_t>(k)] = sizes[static_cast<std::size_t>(k)];
  std::int32_t dims = -1, used = 0;
  std::string text(100, ' ');
  ovcxsz2(dims, sz, text, used, errmes);
  if (failed(errmes)) return peret("RPRWHS", errmes);
  line += text.substr(0, static_cast<std::size_t>(used));
  if (hflag != 0 && ovrelease::older_release) {
    // Version-1 headers, between single quotes.
    if (trim(header).size() > 4) return raise_internal("RPRWHS", "E-length error", errmes);
    // The position just after the sizes, plus the 16 characters of the header's frame.
    tstlei(static_cast<std::int32_t>(line.size()) + 1 + 16, linwid, "E 3 120", errmes);
    if (failed(errmes)) return peret("RPRWHS", errmes);
    line += ", header '" + trim(header) + "'";
  } else if (hflag != 0) {
    const std::string h = trim(header);
    const std::int64_t p = static_cast<std::int64_t>(line.size()) + 1;
    // The sum is taken in 64 bits, and reaching linwid already counts as too long: with p = 61 and
    // linwid 80, a header of 19 characters is refused.
    if (p + static_cast<std::int64_t>(h.size()) >= linwid) return raise_internal("RPRWHS", "E-LINWID too small", errmes);
    line += ", header \"" + h + "\"";
  }
  line += ".)";
  ovto1("%t", line, 0, errmes);
  if (failed(errmes)) return peret("RPRWHS", errmes);
}
