// The records of the E2K file: the nonzeros of the left-hand-side store, one record each.
#include "solve/e2k_records.h"

#include <array>
#include <bit>
#include <vector>

#include "messages/reports.h"
#include "messages/status.h"
#include "platform/fileio.h"
#include "solve/lhs_assembly.h"
#include "solve/lhs_store.h"

// Turns left-hand-side nonzeros into 12-byte records and back. The writer packs value, row and
// column with the least significant byte first and the reader reassembles them with the same
// shifts, so the file does not depend on the machine's byte order. Both loops work directly on the
// kgmnz store arrays and stop at the first failing record, leaving its status to the error
// routines.
int write_e2k_record(std::int32_t unit, float value, std::int32_t row, std::int32_t col, std::string& iomsg) {
  std::array<std::uint8_t, 12> b{};
  const std::uint32_t w[3] = {std::bit_cast<std::uint32_t>(value), static_cast<std::uint32_t>(row),
                              static_cast<std::uint32_t>(col)};
  // Bytes 0-3 hold the value, 4-7 the row and 8-11 the column; row 258 becomes 2, 1, 0, 0.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) b[static_cast<std::size_t>(4 * i + j)] = static_cast<std::uint8_t>(w[i] >> (8 * j));
  return platform::unit_write_record(unit, b, iomsg);
}

void write_store_entries(std::int32_t unit, std::int32_t colstart, std::int32_t rowstart, std::int32_t count,
                         std::string& errmes) {
  std::string iomsg;
  for (std::int32_t k = 0; k < count; ++k) {
    const int ios = write_e2k_record(unit, kgmnz::EQCOEF(colstart + k), kgmnz::EQROW(rowstart + k),
                                     kgmnz::EQCOL(colstart + k), iomsg);
    if (ios != 0) return ovwerr(unit, ios, iomsg, errmes);
  }
}

void read_store_entries(std::int32_t unit, std::int32_t from, std::int32_t to, std::string& errmes) {
  std::vector<std::uint8_t> rec;
  std::string iomsg;
  for (std::int32_t k = from; k <= to; ++k) {
    const int ios = platform::unit_read_record(unit, rec, iomsg);
    if (ios == platform::iostat_eof) return oveofe(unit, errmes);
    // The size is tested before the bytes are used: a record under 12 bytes would be indexed past
    // its end, while the tail of a longer one is ignored.
    if (ios == 0 && rec.size() < 12) return ovrerr(unit, platform::iostat_past_record, iomsg, errmes);
    if (ios != 0) return ovrerr(unit, ios, iomsg, errmes);
    std::uint32_t w[3];
    for (int i = 0; i < 3; ++i) {
      w[i] = 0;
      for (int j = 0; j < 4; ++j) w[i] |= static_cast<std::uint32_t>(rec[static_cast<std::size_t>(4 * i + j)]) << (8 * j);
    }
    kgmnz::EQCOEF(k) = std::bit_cast<float>(w[0]);
    kgmnz::EQROW(k) = static_cast<std::int32_t>(w[1]);
    kgmnz::EQCOL(k) = static_cast<std::int32_t>(w[2]);
  }
}

void rewind_e2k(std::string& errmes) {
  ovrew(e2wk[0], errmes);
}
