// Names of the elements of a set product (kgelpr) and of a ranked set (kgstrnk).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tables/table_array.h"

// eltun 0: names from and into stel; otherwise records of the element file on eltun.
// done is 1 when every product name is new (ignoring case); otherwise the first clashing pair's
// names and numbers are returned.
void kgelpr(std::int32_t eltun, std::int32_t mmel, TableArray<std::string>& stel,
            std::string_view name1, std::string_view name2, std::string_view nameprod,
            std::int32_t elad1, std::int32_t elad2, std::int32_t eladp, std::int32_t n1,
            std::int32_t n2, std::int32_t& done, std::string& clash1, std::string& clash2,
            std::int32_t& iclash, std::int32_t& jclash, std::string& errmes);

// direction 0 increasing, nonzero decreasing; values(k) belongs to element k of the base set.
void kgstrnk(std::int32_t n, std::int32_t direction, std::int32_t eladbase,
             std::int32_t eladranked, std::int32_t mmel, TableArray<std::string>& stel,
             std::span<const float> values, std::string& errmes);
