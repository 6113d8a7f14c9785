// Applying the change computed by an update statement to its coefficient: kguda.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// dims: declared sizes of the 7 index positions; counts: elements processed in each. upd holds
// the change on entry and the new value on return; w receives the previous pass's values for
// the two-step methods. kind "p" percentage-change update, "c" change update.
void kguda(std::int32_t iunit, std::int32_t position, std::int32_t kstep, std::int32_t nstep,
           std::string_view method, const std::array<std::int32_t, 7>& dims,
           const std::array<std::int32_t, 7>& counts, std::span<const float> cur,
           std::span<float> upd, std::span<float> w, std::int32_t readsw, char kind,
           std::string& errmes);
