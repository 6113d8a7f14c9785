// Reading real arrays through subset maps: fgr7cess, rd7rbss.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "headerarray/ha_types.h"

// Declares reads that carry a real array, or part of one, through subset maps. fgr7cess is given a
// header and label storage, while rd7rbss takes an access kind and a sparse flag; both report
// through errmes.
void fgr7cess(std::int32_t iunit, std::string_view header, std::span<float> arr, const Sizes7& d,
              const Sizes7& s, const Sizes7& n, const SubsetMaps& maps, std::int32_t report,
              std::string& longname, std::int32_t labels, SetEltBlock& blk, std::string& errmes);
void rd7rbss(std::int32_t iunit, std::string_view access, const Sizes7& d, std::span<float> arr,
             const Sizes7& s, const Sizes7& n, const Sizes7& dsizes, std::int32_t sparse,
             std::int32_t matrix, const SubsetMaps& maps, std::string& errmes);
