// Opening the Auxiliary Statement and Table files and checking that the program, both files and
// the library belong together: kgoaxf, kgipnv, abtpnv, ssmnth, kgcaxd, kgcgrn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Finds the stems of the two files and opens them on two new units of the unit table. The stems
// come in as the defaults (the model's program name) and go out as used. When a Command file is
// in use (cmfinuse) and the stems come neither from a servant's master nor from the program's
// own path, its "auxiliary files" statement (in the Command file in memory, module ovcm) gives
// them, with "<cmf>" replaced.
void kgoaxf(std::string_view caller, std::string& xsstem, std::string& xtstem, std::int32_t& xsun,
            std::int32_t& xtun, std::int32_t& xsop, std::int32_t& xtop, std::int32_t cmfinuse,
            std::string& errmes);
// The name-and-version text (70 characters) from the identification text and header "TSFN".
void kgipnv(std::string_view caller, std::string_view prognv, std::int32_t xtun,
            std::string& pnv, std::string& errmes);
void abtpnv(std::string_view caller, std::string_view prognv, std::string& result,
            std::string& errmes);
void ssmnth(std::string_view word, std::int32_t& found, std::string& month, std::string& errmes);
// Creation times are 40 characters; axttime receives the table file's.
void kgcaxd(std::string_view caller, std::string_view axstime, std::string& axttime,
            std::int32_t xtun, std::string_view pgtime, std::string& errmes);
void kgcgrn(std::int32_t xtun, std::string& errmes);
