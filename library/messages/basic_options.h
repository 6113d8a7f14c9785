// The basic options: ovbop, ovpbop, ovdbop, ovsbop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

void ovbop(std::string_view opt, std::int32_t& isbop, std::string& errmes);
void ovpbop(char onoff, std::string_view opt, std::int32_t& batch, std::int32_t& brief,
            char& stist, std::int32_t& sifon, std::int32_t& logon, std::string& result,
            std::string_view progid, std::int32_t& tmplog, std::int32_t& rpton,
            std::int32_t& klg, std::string& errmes);
void ovdbop(std::string_view title, std::string_view part, std::int32_t batch, std::int32_t brief,
            char stist, std::int32_t sifon, std::int32_t logon, std::string& errmes);
void ovsbop(std::int32_t batch, std::int32_t brief, std::string& errmes);
