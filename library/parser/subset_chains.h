// Whether one set is a subset of another through a chain of subset statements: klsmis, and
// its single search step klsmns.
//
// The relations are two parallel arrays over subset statements 1..nss (small and big set
// numbers; a big set 0 marks an entry not to be used). The chain found is kept in
// path(pathoff+1 .. pathoff+depth) as subset-statement numbers, from the first set upwards.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

void klsmis(std::int32_t first, std::int32_t second, bool skippost, std::int32_t dim,
            std::int32_t nss, std::span<const std::int32_t> small, std::span<const std::int32_t> big,
            bool& result, std::int32_t& depth, std::int32_t pathcap, std::string_view capname,
            std::int32_t pathoff, std::span<std::int32_t> path, std::string& errmes);
void klsmns(std::int32_t first, std::int32_t& depth, bool skippost, std::int32_t dim,
            std::int32_t nss, std::span<const std::int32_t> small, std::span<const std::int32_t> big,
            std::int32_t pathcap, std::string_view capname, std::int32_t pathoff,
            std::span<std::int32_t> path, bool& found, std::string& errmes);
