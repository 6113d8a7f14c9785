// The log file: ovtlog, ovplog, ovtlg, ovlfrp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

void ovtlog(std::string_view identification, std::string& errmes);
void ovplog(std::int32_t iunit, std::string& errmes);
void ovtlg(std::int32_t& tmplog, std::int32_t keep, std::string& errmes);
void ovlfrp(std::string& errmes);
