// Headings of one array in a text data file: the layout comments and "how much data" line on a
// write, the checked information on a read, the comment naming each matrix, and the terminal
// question on the order of a matrix.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "utilities/components.h"
#include "utilities/strings.h"

// dftopt is three characters ("row", "col", "sso", "sse"), in on a write, out on a read.
void txphmd(char acttp, std::int32_t iunit, char dtype, std::int32_t knowsz, std::int32_t keep1,
            std::string& dftopt, char sep, std::int32_t solns, std::int32_t size1,
            const Sizes7& sizes, std::int32_t& isread, std::int32_t& iswrite,
            std::int32_t& isterm, Sizes7& sigsz, std::int32_t& ns, Sizes7& dimmap,
            std::int32_t labels, std::int32_t& exact, std::int32_t& ok, std::int32_t hflag,
            std::string_view header, std::string_view longname, std::string& errmes);
// indices: in/out index list of the seven dimensions; csexp keeps its length on entry (its
// field; empty: 128).
void txsmhd(std::int32_t wrflag, std::int32_t iunit, std::int32_t nd, std::int32_t names,
            std::string_view coefname, char sep, const Sizes7& setnos, Sizes7& indices,
            std::int32_t rowdim, std::int32_t coldim, std::int32_t nrow, std::int32_t ncol,
            std::int32_t mmnst, NamesIn stnm, std::string_view stelst,
            std::span<const std::int32_t> elad, std::int32_t mmel, NamesIn stel,
            std::string& csexp, std::int32_t& cslen, std::string& errmes);
void txortr(std::int32_t ns, std::string& dftopt, std::string& errmes);
