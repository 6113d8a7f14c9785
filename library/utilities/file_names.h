// Building, taking apart and reporting file names. Output names keep their length on entry as
// the caller's field (empty: the natural length).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

void ovflpn(std::string_view dirname, std::string_view relname, std::string& fullname,
            std::string& errmes);
void ovflfn(std::string_view dirname, std::string_view relname, std::string& fullname,
            std::string& errmes);
void ovshfn(std::string_view filename, std::string& shortname, std::string& errmes);
void ovchsf(std::string_view filename, std::string_view oldsuffix, std::string_view newsuffix,
            std::string& newname, std::string& errmes);
void ovcfe(std::string_view filename, std::string_view suffix, std::string& newname,
           std::string& errmes);
void ovfplc(std::string_view s, std::string_view sub, std::int32_t& found, std::int32_t& pos,
            std::string& errmes);
std::int32_t nlfnam(std::string_view filename, std::int32_t unused, std::string& errmes);
void ovtmn2(std::string_view suffix, std::string_view avoid, std::string& tmpname,
            std::string& errmes);
void ovtmpn(std::string_view suffix, std::string& tmpname, std::string& errmes);
void ovfnrp(std::string_view label, std::int32_t iunit, std::string& errmes);
void oviefn(std::int32_t outunit, std::int32_t fileunit, std::string_view msg,
            std::string& errmes);

namespace ovfilenames {
// ovflpn for a given operating-system kind ("windows" or "unix"); ovflpn passes this build's.
void ovflpn_for(std::string_view opsys, std::string_view dirname, std::string_view relname,
                std::string& fullname, std::string& errmes);
}  // namespace ovfilenames
