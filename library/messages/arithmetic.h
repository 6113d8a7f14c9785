// Arithmetic problems: the floating-point status flags read and cleared around each generated
// formula, the test `ovaprb`, the report `ovapw3` with its entry points, and the run-wide state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ovbas1 {
// 1: arithmetic problems stop the run; 0: they are warnings.
inline std::int32_t arithmeticproblemfatal = 1;
// Problems reported so far in the run (read by the stop routine).
inline std::int32_t numberarithmeticproblemsfound = 0;
}  // namespace ovbas1

// Access to the status flags. The flags are reached through the platform layer, so preparing
// the access only records that it has been done.
namespace mxcsr {
inline std::int32_t mxcsr_allocated = 0;
void mxcsr_init();
}  // namespace mxcsr

// The arithmetic error report of the statement in progress (kgier, statements/arith_report.h),
// to which ovapw3 hands a fatal problem found after a statement (ireport not 0). The statement
// layer installs it as the program starts: nolvar, fendro and quilma have it.
namespace ovarith {
using StatementReport = void (*)(std::int32_t ier, std::int32_t arg, std::string& errmes);
inline StatementReport statement_report = nullptr;
}  // namespace ovarith

// Reads the flags, clears all six when iclear is not 0; iprob 1 when overflow, division by zero
// or invalid operation is set. prbtxt keeps its length (empty: 78) and receives the problem text.
void ovaprb(std::int32_t iclear, std::int32_t& iprob, std::string& prbtxt, std::string& errmes);
// What ovaprb gives in iprob, as a truth value, without clearing the flags or writing the text.
bool arithmetic_problem_set();
void ovapw3(std::int32_t ireport, std::int32_t auxval1, std::int32_t isel, std::int32_t auxval2,
            std::string_view where, std::string_view extra, std::int32_t stopflag,
            std::int32_t& found, std::string& errmes);
void ovaprw2(std::int32_t ireport, std::int32_t auxval1, std::int32_t isel, std::int32_t auxval2,
             std::string_view where, std::string_view extra, std::string& errmes);
void ovaprw(std::string_view where, std::string_view extra, std::string& errmes);
void ovapw2(std::string_view where, std::string_view extra, std::int32_t stopflag,
            std::int32_t& found, std::string& errmes);
