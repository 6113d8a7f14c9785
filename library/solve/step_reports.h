// Reports of the step solve: report_pass_heading, report_lhs_size, report_factorisation_heading,
// report_ma48_structure, report_compiler_fault.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// subintervals is word 2 of kgpf1 (the subintervals planned); eqnz the nonzeros of the pass.
void report_pass_heading(std::int32_t kstepa, std::int32_t npassa, std::int32_t ksint,
                         std::int32_t subintervals, std::int32_t eqnz, std::string& errmes);
// first: the first pass of the run.
void report_lhs_size(bool first, std::int32_t n, std::int32_t lhsnz, std::string& errmes);
// complementarity: a complementarity run, with the fractions done and of this subinterval.
void report_factorisation_heading(std::int32_t kstepa, std::int32_t npassa, std::int32_t numnwalnz,
                                  bool complementarity, float frdone, std::int32_t ksint,
                                  float frsubi, std::string& errmes);
// The block structure after an MA48 factorisation; analysed: the analyse ran in this pass.
void report_ma48_structure(bool analysed, std::span<const std::int32_t> info, std::string& errmes);
// The row indices changed while they were written to the pivot work file: the advice to rerun
// without reusing pivots.
void report_compiler_fault(std::string& errmes);
