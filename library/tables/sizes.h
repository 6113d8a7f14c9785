// Sizes of coefficients and variables with the check that no array exceeds the largest 4-byte
// integer, and the records a coefficient's values need: kgcvsiz, kgtarsz, kgcsmr; and the
// report of an array or pool too large, shared with the pool planning (too_large).
#pragma once

#include "messages/release.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// kind "cs" or "vc"; size receives the product of the argument sets' sizes. The product is
// refused above 2147483647 for coefficients and for variables of status "c", "b" or "B"; for
// other variables it is given as at most 2147483647, unchecked.
void kgcvsiz(std::string_view kind, std::int32_t number, std::int32_t& size, std::string& errmes);
// size receives the product of the sizes, or 0 when it exceeds 2147483647.
void kgtarsz(std::int32_t rank, std::span<const std::int32_t> sizes, std::string_view name,
             std::int32_t& size, std::string& errmes, bool quilma_build = ovrelease::older_release);
std::int32_t kgcsmr(std::int32_t csno, std::string& errmes);

namespace ovtables {
// The message and "E-One array too large" for the item named (80 characters), traceback `me`.
void too_large(std::string_view me, std::string_view name, std::string& errmes,
               bool quilma_build = ovrelease::older_release);
}  // namespace ovtables
