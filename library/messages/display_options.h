// The display and terminal options screen: kgcxo1, kgdxo1, kghxo1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

void kgcxo1(std::int32_t bat, char stist, std::int32_t& dws, std::int32_t& twc,
            std::int32_t& dplchanged, std::int32_t& pagelength, std::int32_t defpagelength,
            std::int32_t& dpwchanged, std::int32_t& pagewidth, std::int32_t defpagewidth,
            std::int32_t& ddcchanged, std::int32_t& decimals, std::int32_t defdecimals,
            std::int32_t& dpn, std::int32_t& d1c, std::int32_t& doi, std::int32_t& nel,
            std::string& errmes);
void kgdxo1(std::int32_t dws, std::int32_t twc, std::int32_t dpwchanged, std::int32_t dplchanged,
            std::int32_t ddcchanged, std::int32_t dpn, std::int32_t d1c, std::int32_t doi,
            std::int32_t nel, std::string& errmes);
void kghxo1(std::string_view text, std::string& errmes);
