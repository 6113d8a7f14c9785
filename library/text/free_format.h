// The two ways values are read from text: lists of whole lines (the package's free form, read by
// `ovinra` and `ovini2` of the message layer) and one free-format read that runs over line ends
// (the spreadsheet layout, read here).
//
// Rules, the same for reals and integers:
//  - Separators: blanks, tabs and commas. A comma directly after a value (blanks between them
//    allowed) only ends that value; any other comma is an empty value, which is refused.
//  - Repeat counts: n*v stands for n copies of v, n a positive integer; "*v", "n*" and "0*v"
//    are refused.
//  - A slash is no value and is refused like any other word that is not a number.
//  - List form: "!" starts a comment (two of them stand for one); blank and comment lines are
//    skipped; a line whose text runs past position 500 is reported as too long; the values must
//    end with a line: a line that brings more values than are still wanted is refused.
//  - Free-format read: the values run over as many lines as needed, without comments; the rest
//    of the line that holds the last value wanted is skipped, and lines have no length limit.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace ovtext {
// The free-format read from a file unit: num values into positions first, first + stride, ...
// (from 1). A bad value, a read error or an early end of file writes its message and gives got 0
// without an error status; got 1 when all were read.
void read_free(std::int32_t iunit, std::span<float> values, std::int32_t first, std::int32_t num,
               std::int32_t stride, std::int32_t& got, std::string& errmes);
void read_free(std::int32_t iunit, std::span<std::int32_t> values, std::int32_t first,
               std::int32_t num, std::int32_t stride, std::int32_t& got, std::string& errmes);
}  // namespace ovtext
