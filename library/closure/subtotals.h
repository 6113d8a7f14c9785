// Subtotals: the statements counted (kgcsbt), the definitions written to the SBT file (pnuist,
// sbtwrd) and read back (sbtrdd).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// Counts the statements whose first word is "subtotal".
void kgcsbt(std::int32_t cmfile, std::int32_t pgdsim, std::int32_t& nsubto,
            std::span<const std::int32_t> debg, std::string& errmes);

// One definition: number, description (77 characters), tsubli, sbcomp(1 ... numcvc),
// sblist(1 ... tsubli).
void sbtwrd(std::int32_t unit, std::int32_t number, std::string_view desc, std::int32_t numcvc,
            std::span<const std::int32_t> sbcomp, std::int32_t tsubli,
            std::span<const std::int32_t> sblist, std::string& errmes);
// Reads the definition of subtotal number; sblist must have room for its list.
void sbtrdd(std::int32_t unit, std::int32_t number, std::string& desc, std::int32_t numcvc,
            std::span<std::int32_t> sbcomp, std::int32_t& tsubli, std::span<std::int32_t> sblist,
            std::string& errmes);

// The Command-file list parser choosing the components summed over by statement stno among the
// exogenous ones (the counts, the list, the description and the number chosen). nolvar passes
// its own (subtotal_parse, set at start-up); pnuist stops with an internal error naming it when
// a subtotal statement is met without one.
using SubtotalParser = std::function<void(std::int32_t stno, std::vector<std::int32_t>& sbcomp,
                                          std::int32_t& tsubli, std::vector<std::int32_t>& sblist,
                                          std::string& desc, std::int32_t& nchosen,
                                          std::string& errmes)>;

// Writes every subtotal definition to the SBT file on unit, with the approximate run's
// cumulative solution first ('f'), last ('l') or not at all (' '). When sbtopen is 0 and there is
// a definition to write, the file is made first, named after the Solution file slnname, and
// sbtopen set; it is left open for the step shocks and the servants.
void pnuist(std::string_view caller, std::int32_t cmfile, std::int32_t& sbtopen, std::int32_t unit,
            std::string_view slnname, std::int32_t& nsub, std::int32_t numcvc, std::span<const std::int32_t> cvcncp,
            std::int32_t mmlist, std::span<const std::int32_t> shcomp, std::int32_t tshlst,
            std::span<const std::int32_t> shlst, char approx, const SubtotalParser& parse,
            std::string& errmes);
