// Set and element information on read, and the check on read: rdhase, rdhset, rdhseb, rdhse, kgcse.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "headerarray/ha_types.h"

void rdhase(std::int32_t iunit, const Sizes7& sizes, std::int32_t labels,
            const HaExtraInfo& extra, SetEltBlock& blk, std::string& errmes);
void rdhset(std::int32_t iunit, const Sizes7& sizes, std::int32_t labels,
            const HaExtraInfo& extra, SetEltBlock& blk, std::string& errmes);
void rdhseb(std::int32_t iunit, const Sizes7& sizes, std::int32_t labels,
            const HaExtraInfo& extra, SetEltBlock& blk, std::string& errmes);
// The engine of both halves; mode 'T'/'t' the record, 'B'/'b' the element-name runs.
void rdhse(char mode, std::int32_t iunit, const Sizes7& sizes, const HaExtraInfo& extra,
           SetEltBlock& blk, std::string& errmes);
// Model set tables as the check takes them: set names, sizes, 'k' per set in stelst,
// first-element positions into stel.
void kgcse(std::string_view choices, std::string_view header, std::string_view expcoef,
           std::int32_t expnargs, std::span<const std::int32_t> expsets,
           std::span<const std::int32_t> exppos, std::int32_t mmnst, std::int32_t numst,
           std::span<const std::string> stnm, std::span<const std::int32_t> ssz,
           std::string_view stelst, std::span<const std::int32_t> elad, std::int32_t mmel,
           std::span<const std::string> stel, const SetEltBlock& info, const Sizes7& sizes,
           std::int32_t& ok, std::string& errmes);
