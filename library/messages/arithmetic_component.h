// The arithmetic-problem test of one component of a quantity.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "messages/arithmetic.h"
#include "utilities/components.h"

// Tests without clearing; on a problem the component's text (as `ovcta2` gives it) is added to
// desc and the report made through `ovapw2`, which clears the flags.
void ovapsc(std::int32_t stopflag, std::int32_t vcno, std::int32_t cmpno, std::int32_t dimvc,
            std::int32_t numvc, NamesIn vcnames, std::span<const std::int32_t> vcnarg,
            std::int32_t dimargs, std::span<const std::int32_t> vcargs, std::int32_t dimset,
            std::span<const std::string> setkinds, std::span<const std::int32_t> setsizes,
            std::span<const std::int32_t> firstpos, std::int32_t dimel, NamesIn elnames,
            std::string_view sep, std::int32_t quote, std::string_view where,
            std::string_view desc, std::int32_t& found, std::string& errmes);
