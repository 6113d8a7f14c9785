// One record read or written on a unit, with the library's usual reports on failure:
// read_unit_record, read_record_name, write_unit_record, write_record_name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace record_io {

// The next record of the unit; the end of the file is reported with oveofe, any other failure
// with ovrerr. False after a report.
bool read_unit_record(std::int32_t unit, std::vector<std::uint8_t>& rec, std::string& errmes);

// The next record's first four characters (fewer when the record is shorter), as read_unit_record.
bool read_record_name(std::int32_t unit, std::string& name, std::string& errmes);

// One record holding the bytes; a failure is reported with ovwerr. False after a report.
bool write_unit_record(std::int32_t unit, std::span<const std::uint8_t> bytes, std::string& errmes);

// A record of the first four characters of the name (blank-padded), as the work files mark
// their sections ("PIV1", "LH2 ", "MA48").
bool write_record_name(std::int32_t unit, std::string_view name, std::string& errmes);

}  // namespace record_io
