// The shocks of a simulation after they are read: zero shocks dropped (kgshdz), the Newton
// variable added (kgshnw), the SWK file written (kgwswk) and read back (kgrdsk), and the column
// letters of the complementarity run (kgcpap).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "utilities/strings.h"

// Drops the shocks that are exactly 0 unless every shock is 0 (or debug option 97 is set).
void kgshdz(std::int32_t numcvc, std::span<const std::int32_t> cvcncp, std::int32_t mmlist,
            std::span<std::int32_t> shcomp, std::int32_t& tshlst, std::span<std::int32_t> shlst,
            std::int32_t mmshk, std::int32_t& tshock, std::span<float> shock,
            std::span<const std::int32_t> debg, std::string& errmes);

// The Newton variable "$del_Newton" gets one shocked component with the shock 0.
void kgshnw(std::int32_t numcvc, NamesIn cvcnam, std::span<std::int32_t> shcomp,
            std::int32_t mmshk, std::int32_t& tshock, std::span<float> shock,
            std::string& errmes);

// "SHOC" and the shocks, the closure lists "OREX" and "ORND", the shocked list "SHCK", "SHCI"
// and the shocks again.
void kgwswk(std::int32_t unit, std::int32_t numcvc, std::span<const std::int32_t> excmp,
            std::int32_t texlst, std::span<const std::int32_t> exlst,
            std::span<const std::int32_t> endcmp, std::int32_t tndlst,
            std::span<const std::int32_t> endlst, std::span<const std::int32_t> shcomp,
            std::int32_t tshlst, std::span<const std::int32_t> shlst, std::int32_t mmlist,
            std::int32_t tshock, std::span<const float> shock, std::string& errmes);

// The whole shocks read back at header ("SHOC" or "SHCI").
void kgrdsk(std::int32_t unit, std::string_view header, std::int32_t mmshk,
            std::span<float> shock, std::string& errmes);
// The same, also giving the number of values the record held.
void kgrdsk(std::int32_t unit, std::string_view header, std::int32_t mmshk,
            std::span<float> shock, std::int32_t& ntot, std::string& errmes);

void kgcpap(std::int32_t mmncol, std::int32_t tcol, std::int32_t numcvc,
            std::span<const std::int32_t> cvcncp, std::int32_t mmlist,
            std::span<const std::int32_t> excmp, std::span<const std::int32_t> exlst,
            std::span<const std::int32_t> shcomp, std::span<const std::int32_t> shlst,
            std::string& cpxnap, std::string& cpshap, std::string& errmes);

// The shock values asked for at the terminal (or read from the Stored-input file): all 1, one
// value, uniform, typed, or a text file per variable. name receives a shock file's name.
void pnshk(std::int32_t numcvc, NamesIn cvcnam, std::span<const std::int32_t> cvcncp,
           std::span<const std::int32_t> shcomp, std::int32_t mmshk, std::int32_t tshock,
           std::span<float> shock, std::int32_t unit, std::string& name, std::string& errmes);
