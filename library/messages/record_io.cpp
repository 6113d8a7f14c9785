/*
 * Turns the platform layer's status for a single record into a true or false result, with the
 * failure already reported. The two name functions go through the two general ones, so their
 * errors are reported in the same way.
 */
#include "messages/record_io.h"

#include <array>

#include "messages/reports.h"
#include "platform/fileio.h"

namespace record_io {

bool read_unit_record(std::int32_t unit, std::vector<std::uint8_t>& rec, std::string& errmes) {
  std::string iomsg;
  const int ios = platform::unit_read_record(unit, rec, iomsg);
  if (ios == 0) return true;
  if (ios == platform::iostat_eof)
    oveofe(unit, errmes);
  else
    ovrerr(unit, ios, iomsg, errmes);
  return false;
}

bool read_record_name(std::int32_t unit, std::string& name, std::string& errmes) {
  std::vector<std::uint8_t> rec;
  if (!read_unit_record(unit, rec, errmes)) return false;
  // A record shorter than four bytes gives a shorter name without padding, and an empty record
  // gives an empty name that still counts as success.
  name.assign(rec.begin(), rec.begin() + static_cast<std::ptrdiff_t>(rec.size() < 4 ? rec.size() : 4));
  return true;
}

bool write_unit_record(std::int32_t unit, std::span<const std::uint8_t> bytes, std::string& errmes) {
  std::string iomsg;
  const int ios = platform::unit_write_record(unit, bytes, iomsg);
  if (ios == 0) return true;
  ovwerr(unit, ios, iomsg, errmes);
  return false;
}

bool write_record_name(std::int32_t unit, std::string_view name, std::string& errmes) {
  std::array<std::uint8_t, 4> b{' ', ' ', ' ', ' '};
  for (std::size_t k = 0; k < b.size() && k < name.size(); ++k) b[k] = static_cast<std::uint8_t>(name[k]);
  return write_unit_record(unit, b, errmes);
}

}  // namespace record_io
