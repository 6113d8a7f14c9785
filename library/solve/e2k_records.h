// The records of the E2K file, one nonzero each (value, row, column), written from and read back
// into the left-hand-side store of kgmnz.
#pragma once

#include <cstdint>
#include <string>

// One record of the E2K file (or of the EWK file, which has the same layout): the 4-byte value,
// row and column, little-endian. Returns the I/O status (0: written).
int write_e2k_record(std::int32_t unit, float value, std::int32_t row, std::int32_t col, std::string& iomsg);

// count entries of the store, the values and columns from position colstart of EQCOEF and EQCOL
// and the rows from position rowstart of EQROW, one record each. A write error goes through ovwerr,
// and the caller, whose write it is, ends the traceback with its name and the error.
void write_store_entries(std::int32_t unit, std::int32_t colstart, std::int32_t rowstart, std::int32_t count,
                         std::string& errmes);

// Records into positions from..to of EQCOEF, EQROW and EQCOL. Read errors go through ovrerr, an
// early end of the file through oveofe; the caller ends the traceback as for a write.
void read_store_entries(std::int32_t unit, std::int32_t from, std::int32_t to, std::string& errmes);

// Rewinds the E2K file (the unit of e2wk); failure through ovrew.
void rewind_e2k(std::string& errmes);
