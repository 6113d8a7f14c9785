// Header checks and sparse writing of the older header-array writers: ckhln, wr7rsp, psfil2.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "headerarray/ha_types.h"

// The header must be 4 characters, not all blank; longname70 (its length on entry is its
// declared length, empty: 70) receives the long name cut or padded to 70 characters. A longer
// long name is cut with a warning and the status "W-Long name truncated".
void ckhln(std::string_view header, std::string_view longname, std::string& longname70,
           std::string& errmes);

// The sparse data records of the block (starts, sizes) of an array of declared sizes d, whose
// nonzeros the caller has counted (nnz). Debug option 212 selects the older writer of its own.
void wr7rsp(std::int32_t iunit, const Sizes7& d, std::span<const float> array,
            const Sizes7& starts, const Sizes7& sizes, std::int32_t nnz, std::string& errmes);

// Positions the file just after the first record, from where it stands and wrapping round once,
// that begins with header (record: work text of the header's length, at most 256).
void psfil2(std::int32_t iunit, std::string_view header, std::string& record,
            std::int32_t ignorecase, std::int32_t report, std::int32_t& found,
            std::string& foundrecord, std::string& errmes);
