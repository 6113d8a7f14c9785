// Reading real arrays: fgr7ce, fgtr7c, rd7rb1, rd7rs1, rd7rsp, rd1irb, hadetail::describe_real.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "headerarray/ha_types.h"

void fgr7ce(std::int32_t iunit, std::string_view header, std::span<float> arr, const Sizes7& d,
            const Sizes7& s, const Sizes7& n, std::int32_t report, std::string& longname,
            std::int32_t labels, SetEltBlock& blk, std::int32_t worklen, std::span<float> work,
            std::int32_t workstart, std::string& errmes);
void fgtr7c(std::int32_t iunit, std::string_view header, std::span<float> arr, const Sizes7& d,
            const Sizes7& s, const Sizes7& n, std::int32_t report, std::string& longname,
            std::int32_t worklen, std::span<float> work, std::int32_t workstart,
            std::string& errmes);
void rd7rb1(std::int32_t iunit, std::string_view lead, std::int32_t worklen, std::span<float> work,
            std::int32_t workstart, Sizes7& sizes, std::string& errmes);
void rd7rs1(std::int32_t iunit, std::int32_t worklen, std::span<float> work,
            const Sizes7& dsizes, std::int32_t workstart, Sizes7& sizes, std::string& errmes);
void rd7rsp(std::int32_t iunit, const Sizes7& d, std::span<float> arr, const Sizes7& s,
            const Sizes7& n, std::string& errmes);
void rd1irb(std::int32_t iunit, std::int32_t capacity, std::span<std::int32_t> pos,
            std::span<float> vals, std::int32_t start, std::int32_t& count, std::string& errmes);
// The steps shared by the two readers of a whole array (fgr7ce, fgr7cess): the header, its
// description, the type and storage, the amount of data, the room and the set and element
// information. On success the file stands at the first data record.
namespace hadetail {
bool describe_real(std::string_view me, std::int32_t iunit, std::string_view header, const Sizes7& d,
                   const Sizes7& s, const Sizes7& n, std::string& longname, std::int32_t labels,
                   SetEltBlock& blk, Sizes7& dsz, std::string& dt, std::string& st, bool& exact,
                   std::string& errmes);
}  // namespace hadetail
