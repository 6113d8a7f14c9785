// The range test of a coefficient at a range record of the statement file: kgpcuv.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kgpcuvio {
// The range test itself: tests every value, reports failures, sets rtsiok and may clear nofail.
// Installed by nolvar, fendro and quilma at start-up (program_library_hooks); a range record met
// while it is not set is an internal error naming it.
using RangeTest = void (*)(std::string_view op, std::string_view bound, std::string_view name,
                           std::int32_t csno, char when, const std::array<std::int32_t, 7>& sizes,
                           std::span<const float> values, const std::array<std::int32_t, 7>& sets,
                           std::int32_t& nofail, std::int32_t& rtsiok, std::string& errmes);
inline RangeTest kgcuv = nullptr;
}  // namespace kgpcuvio

struct RangeRunState {
  std::int32_t kstep = 0, kmstsl = 0, ksintloop = 0;  // pass, calculation, subinterval entries
  bool autoacc = false;                                // automatic accuracy
  bool psim3 = false;                                  // post-simulation job in its third pass
  char updmode = 'n';                                  // "range test updated values ="
  char initmode = 'n';                                 // "range test initial values ="
};

// values: the coefficient's values from their first position (caller "kg"); for "dv" the
// interpreter's pool with start the coefficient's position in it.
void kgpcuv(std::string_view caller, const RangeRunState& run, std::int32_t axsunit,
            std::span<const float> values, std::int32_t start, std::int32_t& nofail,
            std::int32_t& rtsiok, std::string& errmes);
