// Additional and target shocks combined with earlier ones, and a statement's new shocks
// inserted so that the shocks stay in increasing flat order: cmshin.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// One statement of condensed variable v: family 's' ordinary, 'a' additional, 't' target; its n
// values at shock(tshock + n + 1 ... tshock + 2n), the k-th for component list(k); marks at
// marks[offset + c - 1] for component c (1 ... ncomp). p: shocks held for the variables before
// v; e: shocked components v had before the statement; shcomp: v's count, already raised by the
// choice. list is compacted to the new components; tshock grows by their number.
void cmshin(char family, char cvctp, std::string_view vname, std::int32_t ncomp,
            std::int32_t offset, std::string& marks, std::int32_t n, std::span<std::int32_t> list,
            std::int32_t p, std::int32_t e, std::int32_t shcomp, std::int32_t excmp,
            std::int32_t& tshock, std::span<float> shock, std::string& errmes);
