// The choice of the economic environment: kgen (the condensed system's tables, the choice, the
// closure saved and the pivoting parameter fixed) and enini (the choice itself).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "closure/closure_statements.h"
#include "results/environment_file.h"

// The closure in t (its colbfc is set to the given array, which enini fills); the old file's
// variables go to ovname (15 characters) and oncomp. The equation, set and condensed-variable
// tables of dvinc1 and dvinc5 are used for the report of an invalid closure.
void enini(std::string_view caller, ClosureTables& t, std::span<std::int32_t> colbfc,
           std::int32_t totrow, std::string_view modid, std::string_view model, std::int32_t vers,
           std::int32_t oldunit, std::string_view envsuf, std::string_view lusuf,
           std::string_view slnsuf, bool luusable, std::int32_t& giveup, std::int32_t& luinuse,
           std::span<std::string> ovname, std::span<std::int32_t> oncomp, std::string& oldname,
           std::int32_t& modifyenv, const ClosureStatementReader& rd, std::string& errmes);

// Works on the model tables of dvinc1 and dvinc5 (the closure in memory among them, allocated by
// the caller). slcused is word 17 of kgpf1, endrun word 13 and pivot word 18; luinuse is word
// 16 of kglg1; the old closure file is read on oldunit (word 14 of kgun1). The statements that
// save the closure and give the pivoting parameter are read from the run's Command file. A new
// LU file is left open on luunit with luopen 1 (words 24 of kgun1 and 17 of kglg1), for the step
// solve to add the factorisation; luopen is 0 otherwise.
void kgen(std::string_view caller, std::int32_t totrow, std::string_view model, std::int32_t vers,
          std::string_view modid, std::int32_t slcused, std::int32_t& endrun, float& pivot,
          std::int32_t pgdsim, std::string_view progid, bool transpose, std::int32_t oldunit,
          std::int32_t& luinuse, std::int32_t& luunit, std::int32_t& luopen,
          const ClosureStatementReader& rd, std::string& errmes);
