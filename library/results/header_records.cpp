/*
 * Writes the record that opens a "4b" block and fetches the block limits the result writers need,
 * passing failures back through errmes.
 */
#include "results/header_records.h"

#include "messages/messages.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"

void put4bhead(std::int32_t iunit, std::string_view header, std::string& errmes) {
  platform::RecordWriter w;
  w.put_text(header, 4);
  std::string iomsg;
  const int ios = platform::unit_write_record(iunit, w.bytes(), iomsg);
  if (ios != 0) {
    ovwerr(iunit, ios, iomsg, errmes);
    return peretm("PUT4BHEAD", errmes);
  }
}

void wtblocks(std::string_view name, std::string_view wtype, std::int32_t& mmrlch,
              std::int32_t& mmrli, std::string& errmes) {
  // The limits keep whatever the caller put in them on this path, so they have meaning only after
  // a "4b" call that succeeded.
  if (wtype == "ha") return;
  if (wtype != "4b") return raise_internal(name, "E-Unexpected WriteType:" + std::string(wtype), errmes);
  ovbnf1("mmrlch", mmrlch, errmes);
  if (!failed(errmes)) ovbnf1("mmrli", mmrli, errmes);
  if (failed(errmes)) return peret(name, errmes);
}
