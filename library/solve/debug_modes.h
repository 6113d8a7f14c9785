// Debug traces and checks of the step solve: write_lhs_dump, delete_lhs_dump,
// restore_after_failed_reuse, report_analysed_blocks, report_ma28_structure, route_ma48_messages,
// pause_for_enter, growth_memory_report.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Under DEBG(54): the step's LHS (lhsnz entries, n column starts) to the dump file "kgxxx.olh"
// before it is compared with the stored pattern; DEBG(32) also lists it.
void write_lhs_dump(std::int32_t lhsnz, std::int32_t n, std::string& errmes);
// Under DEBG(54), after a successful reuse: the dump is not needed any more.
void delete_lhs_dump(std::string& errmes);
// After a factorise with reused pivots failed: the first lhsnzpivot entries of the analysed store
// get their unpermuted rows and columns back and are sorted by columns again (COLPTR, EQCOL), ready
// for a fresh analyse. Under DEBG(54) the result is compared with the dump.
void restore_after_failed_reuse(std::int32_t n, std::int32_t lhsnzpivot, std::string& errmes);
// After an MA48 analyse: the block ends (DEBG(102)), the diagonal check (DEBG(150)) and the block
// statistics with the names of the pivots (DEBG(110)). transpose: the LHS was transposed.
void report_analysed_blocks(std::int32_t n, bool transpose, std::string& errmes);
// The block structure after MA28AX (DEBG(2); the block ends under DEBG(102)).
void report_ma28_structure(std::int32_t n, std::string& errmes);
// Under DEBG(49) or DEBG(50), with the log on a file: MA48 prints into the log.
void route_ma48_messages(std::span<std::int32_t> icntl, std::string& errmes);
// Under DEBG(135): the text, then a line from the terminal.
void pause_for_enter(std::string_view text, std::string& errmes);
// Under DEBG(95): the memory in use, around a growth of the store.
void growth_memory_report(std::string_view when, std::string& errmes);
