// The arithmetic error report of the statement in progress (kgier), the description a statement
// routine leaves for it (module aritherror), the assertion settings of module kgbas1 that the
// report shares with the assertion routines, and the writer of values it uses.
#pragma once

#include "cmdfile/command_options.h"
#include "cmdfile/end_of_run.h"
#include "messages/arithmetic.h"

#include <array>
#include <span>
#include <cstdint>
#include <string>
#include <string_view>

namespace aritherror {
// What is being computed ("formula for coefficient "X"") and where ("at line 935 in the KAL
// file"), 120 characters each.
inline std::string currentaction = std::string(120, ' ');
inline std::string currentaction2 = std::string(120, ' ');
inline std::int32_t currentigno = 0;
inline std::string currentigtp = std::string(2, ' ');
// The first failure of the statement.
inline std::int32_t numactiveind = 0;
inline std::array<std::string, 10> errorindname{};
inline std::array<std::int32_t, 10> errorindsetno{}, errorindval{};
inline float errorrval1 = 0.0f, errorrval2 = 0.0f;
inline std::int32_t errordivno = 0, errorpowerno = 0, errorsqrtno = 0, errorlogeno = 0,
                    errorlog10no = 0, errorlognormalno = 0, errorcumlognormalno = 0;
}  // namespace aritherror

namespace kgbas1 {
// Assertions are treated as doasch says ("n" ignored, "w" a warning, else a stop; set by the
// Command file); assertfailunit and numheadassertfailwritten are the failure file's unit and
// header count (end_of_run.h).
inline std::int32_t NUMASSFAILPOS = 0, MXASSFAILPOS = 20, NASWN = 0, MXASWN = 5;
inline std::string ASSERTFAILFILENAME = std::string(512, ' ');
}  // namespace kgbas1

namespace kgierio {
// Writes the values of coefficient (kind "cs") or variable ("vc") number at header of the
// assertion-failure file (header-array form, integers as reals). Installed by nolvar, fendro
// and quilma at start-up (program_library_hooks); a failed assertion met while it is not set is
// an internal error naming it.
using ValueWriter = void (*)(std::string_view caller, std::string_view kind, std::int32_t number,
                             std::int32_t unit, std::string_view header,
                             std::string_view longname, std::string& errmes);
inline ValueWriter write_values = nullptr;
}  // namespace kgierio

// ier: the problem code (-100 floating-point problem after a statement, -120 while completing an
// update); arg: the unit of the Auxiliary Statement file, or the updated coefficient's number.
// Always leaves a failed status.
void kgier(std::int32_t ier, std::int32_t arg, std::string& errmes);
// The report ovapw3 hands a statement's arithmetic problem to (messages/arithmetic.h).
inline const bool kgier_installed = (ovarith::statement_report = kgier, true);

// The values of the coefficients and variables of list (positive coefficient numbers, negative
// variable numbers) written to the assertion-failure file, one header each, and the lines that
// name the headers. Shared with the assertion reports.
void kgwrite_failure_values(std::string_view caller, std::span<const std::int32_t> list,
                            bool& wrote, std::string& errmes);
