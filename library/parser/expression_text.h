// An expression held as tokens written back as text of the model-definition language, wrapped
// into lines of 75 columns: klcndm2.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// mode "TER" terminal and log (the model programs' only mode); "INF", "BOT" and "FIL" belong to
// the code generator and are refused for "kgdv" where they need its files.
void klcndm2(std::string_view caller, std::int32_t iunit, std::int32_t dim,
             std::span<const std::string> rec, std::int32_t first, std::int32_t last,
             std::string_view mode, std::int32_t fileunit, std::int32_t mmncs,
             std::int32_t numcs, std::span<const std::string> csnam,
             std::span<const std::int32_t> csnind, std::int32_t mmnvc, std::int32_t numvc,
             std::span<const std::string> vcnam, std::span<const std::int32_t> vcnind,
             std::int32_t mmnst, std::int32_t numst, std::span<const std::string> stnm,
             std::string_view stelst, std::span<const std::int32_t> ssz,
             std::span<const std::int32_t> elad, std::int32_t mmel,
             std::span<const std::string> stel, std::int32_t mmnin, std::int32_t numin,
             std::span<const std::string> innam, std::string& errmes);
