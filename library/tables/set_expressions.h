// Module kgbas1: the stored set expressions, the evaluation stacks and the run-wide settings of
// the generated program. Routines: kgbas1::kgantermssetexp, kganumsetsingleton, kgantermnsing,
// kgasetexparray, kgasetsingletonarray, kgasetexpstack, the growth routines kgrasetexpstack,
// kgrasetexpeltstack, kgrasetexpopstack, kgrasetexparray, kgrasetsingletonarray,
// kgrantermssetexp, kgranumsetsingleton, kgrantermnsing, the table-file routines
// kgrdsetexpinfo and kgwrsetexpinfo, and the operator codes kgsetopasint, kgsetopaschar,
// kgintissetop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/table_array.h"

namespace kgbas1 {
inline std::int32_t DIMNTERMSSETEXP = 0, DIMSETEXPARRAY = 0, DIMNUMSETSINGLETON = 0,
                    DIMSETSINGLETONARRAY = 0;
inline TableArray<std::int32_t> NTERMSSETEXP, SETEXPARRAY, NUMSETSINGLETON;
inline TableArray<std::string> SETSINGLETONARRAY;  // 12 characters each
// Evaluation stacks.
inline std::int32_t DIMSETEXPSTACK = 0, DIMSETEXPELTSTACK = 0, DIMSETEXPOPSTACK = 0;
inline TableArray<std::int32_t> SETEXPSTARTSTACK, SETEXPSIZESTACK, SETEXPSTPOSSTACK,
    SETEXPENDPOSSTACK, SETEXPOPPOSSTACK;
inline TableArray<std::string> SETEXPELTSTACK, SETEXPOPSTACK;
inline std::int32_t TOPSETEXPSTACK = 0, TOPSETEXPELTSTACK = 0, TOPSETEXPOPSTACK = 0;
// Run-wide settings of the generated program.
inline std::int32_t ISKGPROG = 1, ISDRAVIK = 0;
inline std::string KALFILENAME = std::string(512, ' ');
inline std::string KALTORSTIFILENAME = std::string(512, ' ');

void kgantermssetexp(std::int32_t size, std::string& errmes);
void kganumsetsingleton(std::int32_t size, std::string& errmes);
void kgantermnsing(std::int32_t size, std::string& errmes);
void kgasetexparray(std::int32_t size, std::string& errmes);
void kgasetsingletonarray(std::int32_t size, std::string& errmes);
void kgasetexpstack(std::int32_t small, std::string& errmes);

void kgrasetexpstack(std::int32_t n, std::string& errmes);
void kgrasetexpeltstack(std::int32_t n, std::string& errmes);
void kgrasetexpopstack(std::int32_t n, std::string& errmes);
void kgrasetexparray(std::int32_t n, std::string& errmes);
void kgrasetsingletonarray(std::int32_t n, std::string& errmes);
void kgrantermssetexp(std::int32_t n, std::string& errmes);
void kgranumsetsingleton(std::int32_t n, std::string& errmes);
void kgrantermnsing(std::int32_t n, std::string& errmes);

void kgrdsetexpinfo(std::int32_t nsets, std::int32_t iunit, std::string& errmes);
void kgwrsetexpinfo(std::int32_t nsets, std::int32_t iunit, std::string& errmes);

std::int32_t kgsetopasint(char op, std::string& errmes);
void kgsetopaschar(std::int32_t code, char& op, std::string& errmes);
bool kgintissetop(std::int32_t term, char& op, std::string& errmes);
}  // namespace kgbas1
