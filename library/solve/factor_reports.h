// Reports of the status the sparse routines returned for the left-hand side of a step: pniflg.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// whichr "ma28a" (status iflag), "ma48a", "ma48b" or "ma48c" (status in info); calctp "1" or "m".
// size1/name1 and size2/name2 are the storage sizes the user can raise; need1/need2 what MA28
// found it needs.
void pniflg(std::string_view caller, std::string_view whichr, std::int32_t iflag,
            std::span<const std::int32_t> info, std::string_view calctp, std::int32_t size1,
            std::string_view name1, std::int32_t size2, std::string_view name2, std::int32_t need1,
            std::int32_t need2, std::string& errmes);
