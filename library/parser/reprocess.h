// Re-processing the stored token form of a statement with the rewriters, to find where the
// operands of a failing operation lie in the rebuilt code: klrwov2.
#pragma once

#include "messages/release.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// caller "kgdv" (a model program) or "kaltor"; sttype "fm", "ud", "bs", "sm" or "eq"; the cells
// rdbeg..rdend lie in klstack::vesk (recunit 0) or on the direct-access file recunit. The rebuilt
// code goes to klstack::vesk after outbase. With doarith the kind arithtype ("divz", "power",
// "log10", "loge", "logn", "clogn", "sqrt") and its ordinal locate the failing operation: found,
// and the operands end at lastcell with lenop1 and lenop2 cells (lenop1 0 for a function
// argument). quilma_build: the older release, which has no mode (checkfixaction is not read),
// no statement kind "sm" and no stack of open function calls.
void klrwov2(std::string_view caller, std::int32_t igno, std::string_view sttype,
             std::int32_t recunit, bool checkfornewmfactions, std::string_view checkfixaction,
             std::int32_t rdbeg, std::int32_t rdend, std::int32_t numvc, std::string_view keep,
             bool zdiverr, bool& zdivfound, std::int32_t outbase, std::int32_t& outbeg,
             std::int32_t& outend, std::int32_t inskip, std::int32_t& nquant, std::int32_t mmncs,
             std::span<const std::int32_t> csnind, std::string_view cstp, std::int32_t mmnvc,
             std::span<const std::int32_t> vcnind, std::int32_t mmnst, std::int32_t numst,
             std::string_view stelst, std::span<const std::int32_t> ssz,
             std::span<const std::string> stnm, bool trackint, bool doarith,
             std::string_view arithtype, std::int32_t errordivno, std::int32_t errorpowerno,
             std::int32_t errorlog10no, std::int32_t errorlogeno, std::int32_t errorsqrtno,
             std::int32_t errorlognormalno, std::int32_t errorcumlognormalno, bool& found,
             std::int32_t& lastcell, std::int32_t& lenop1, std::int32_t& lenop2,
             std::string& errmes, bool quilma_build = ovrelease::older_release);
