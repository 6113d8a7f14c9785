// The extra statements of the Command file counted by kind before the model tables are
// allocated: kgcexs.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Statements "xfile", "xset", "xsubset", "xwrite", "xdisplay", "xtransfer" and "xraveraz" (the
// first word exactly so) among the statements not yet taken (cmst not negative). nexss is an
// upper bound of the subsets: the xsubset statements and the relations an xset can create;
// nexig is the sum of the six counts (RaveRaz brackets are in none of them). With debug option
// 81 the counts are written.
void kgcexs(bool iscmdf, std::int32_t mmcmch, std::string_view cmch, std::int32_t mmcm,
            const std::vector<std::int32_t>& cmst, const std::vector<std::int32_t>& cmen,
            std::int32_t ncm, std::int32_t& nexfl, std::int32_t& nexst, std::int32_t& nexss,
            std::int32_t& nexwr, std::int32_t& nexds, std::int32_t& nexig, std::int32_t& nextr,
            std::int32_t mmdebg, std::span<const std::int32_t> debg, std::string& errmes);
