// Memory and I/O error reports: ovaerr, ovderr, ovrerr, ovbsp, ovrew, ovwerr, oviwer, ovefer,
// oveofe, ovtios.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

void ovaerr(std::int32_t istat, std::string& errmes);
// The allocation status for an array that is already allocated under the build's compiler, as
// ovaerr tells it apart (5014, the status of every failed allocation, where the compiler has none).
std::int32_t already_allocated_status(std::string& errmes);
void ovderr(std::int32_t istat, std::string& errmes);
void ovrerr(std::int32_t iunit, std::int32_t iostat, std::string& errmes);
void ovbsp(std::int32_t iunit, std::int32_t nback, std::string& errmes);
void ovrew(std::int32_t iunit, std::string& errmes);
void ovwerr(std::int32_t iunit, std::int32_t iostat, std::string& errmes);
void oviwer(std::int32_t iostat, std::string& errmes);
void ovefer(std::int32_t iunit, std::int32_t iostat, std::string& errmes);
void oveofe(std::int32_t iunit, std::string& errmes);
// The description of a status: the message a failed opening left in ovbas1::iomsgstring (never
// cleared, so every later report shows it), else a fixed description of the status.
void ovtios(std::int32_t iostat);
// The same with the message of the failing operation itself first.
void ovtios(std::int32_t iostat, std::string_view iomsg);
// The reports with the message the failing operation returned.
void ovrerr(std::int32_t iunit, std::int32_t iostat, std::string_view iomsg, std::string& errmes);
void ovwerr(std::int32_t iunit, std::int32_t iostat, std::string_view iomsg, std::string& errmes);
void ovefer(std::int32_t iunit, std::int32_t iostat, std::string_view iomsg, std::string& errmes);
