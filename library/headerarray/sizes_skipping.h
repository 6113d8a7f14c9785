// Data-size queries, comparing amounts and types, and skipping arrays: hahmd7, hahmd1, hahmd0,
// ovchmd2, ovchmd, ovcdt, rhmd1v2, rhmd1, rhmdv2, rhmd1h, skarb, skar, ovhmel.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "headerarray/ha_types.h"

void hahmd7(std::int32_t iunit, std::string_view header, std::int32_t find, std::int32_t back,
            std::int32_t check, char reqtype, char& type, std::int32_t& ndim, Sizes7& sizes,
            std::int64_t& total, std::string& errmes);
void hahmd1(std::int32_t iunit, std::string_view header, std::int64_t& total, std::string& errmes);
void hahmd0(std::int32_t iunit, std::int64_t& total, std::string& errmes);
void ovchmd2(const Sizes7& expected, std::int32_t nfound, Sizes7& found, std::string_view word,
             std::int32_t& match, std::int32_t& exact, std::string& errmes);
void ovchmd(const Sizes7& expected, std::int32_t nfound, Sizes7& found, std::int32_t& match,
            std::int32_t& exact, std::string& errmes);
void ovcdt(char reqtype, char foundtype, std::int32_t& match, std::string& errmes);
void rhmd1v2(std::int32_t iunit, std::int32_t field, std::int32_t back, std::int32_t& total,
             std::string& errmes);
void rhmd1(std::int32_t iunit, std::int32_t field, std::int32_t& total, std::string& errmes);
void rhmdv2(std::int32_t iunit, std::string_view style, std::string_view header,
            std::int32_t mustexist, std::int32_t& found, std::int32_t& total, std::string& errmes);
void rhmd1h(std::int32_t iunit, std::string_view header, std::int32_t& total, std::string& errmes);
namespace ovbas1 {
// The lead field the generated statement routines hand to skarb when they pass a formula's records.
inline std::string tfilpb = "    ";
}  // namespace ovbas1

void skarb(std::int32_t iunit, std::int32_t narrays, std::string_view lead, std::string& leadbuf,
           std::string& errmes);
void skar(std::int32_t iunit, std::int32_t narrays, std::string& errmes);
void ovhmel(std::int32_t iunit, std::int32_t cap, std::int32_t numst,
            std::span<const std::int32_t> ssz, std::int32_t& found, StrArrayOut flags,
            std::int32_t& total, std::string& errmes);
