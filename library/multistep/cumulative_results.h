// The cumulative results of the whole simulation on the Solution file, with the results of
// every subtotal and, on request, of the individual multi-step calculations: kgcmst.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "tables/table_array.h"

// ssl: the program option SSL ("n", "l" the last calculation, "a" every calculation); dimsim the
// size of the value buffer of a "4b" Solution file; vcstat the status of each variable ("c" and
// "b" make up the results vector); shcomp the counts of all shocks per condensed variable.
// The subtotal, shock and solution arrays come from module dvinc5, the cumulatively-retained
// list from the CND Work file.
void kgcmst(std::int32_t slun, char ssl, std::int32_t nmstsl, std::int32_t autoacc,
            std::int32_t nsubint, std::int32_t numbvc, std::span<const std::int32_t> bvcncp,
            std::int32_t dimsim, std::int32_t mmnvc, std::int32_t numvc,
            const TableArray<std::string>& vcstat, std::int32_t numcvc, std::int32_t tcndr,
            bool sbtop, std::int32_t sbtun, bool ensop, std::int32_t ensun,
            std::span<const std::int32_t> shcomp, std::string& errmes);
