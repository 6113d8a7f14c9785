// Start sizes of the nonzero store from the Command file and the Newton corrections of a pass.
// Routines: kgsnz, kgnewt.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// kgstmnz: the start sizes MMNZ, MMNZ1 and MMNZ2 of the nonzero store; -1 when not given.
inline std::array<std::int32_t, 3> kgstmnz{-1, -1, -1};
// The words of kgstmnz by the size each starts.
inline std::int32_t& kgstmnz_mmnz() { return kgstmnz[0]; }   // word 1: MMNZ, the values
inline std::int32_t& kgstmnz_mmnz1() { return kgstmnz[1]; }  // word 2: MMNZ1, the row numbers
inline std::int32_t& kgstmnz_mmnz2() { return kgstmnz[2]; }  // word 3: MMNZ2, the column numbers

// kg48or (the standard MA48 routines) and nzshm (memory shared) are the settings the Command
// file's options gave.
void kgsnz(std::string_view caller, std::int32_t usema48, std::int32_t kg48or, std::int32_t nzshm,
           std::int32_t& mmnz, std::int32_t& mmnz1, std::int32_t& mmnz2, std::string& errmes);
void kgnewt(std::int32_t isextp, std::int32_t doeqns, std::int32_t& usualshocks,
            std::int32_t newton, char& shockch, std::int32_t& newtca, std::int32_t kpass,
            std::int32_t& npass, std::string_view method, std::int32_t kmstsl,
            std::int32_t nmstsl, std::int32_t prelim, std::int32_t pgdsim, std::string& errmes);
