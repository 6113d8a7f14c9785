// Help on the basic options: ovibop, ovhop, ovbhop, ovbhm, ovbbm.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

void ovibop(std::string& line, std::int32_t maxlen, std::string& opt, std::int32_t& isbop,
            std::int32_t& all, std::string& errmes);
void ovhop(std::string& line, std::int32_t maxlen, std::string& opt, std::string& errmes);
void ovbhop(std::string_view opt, std::int32_t all, std::string& errmes);
// lines: the page, each line `width` characters; lines 1 to 3 are filled.
void ovbhm(std::string_view code, std::string_view title, std::int32_t width,
           std::vector<std::string>& lines, std::string& errmes);
void ovbbm(std::int32_t& stop, std::string& errmes);
