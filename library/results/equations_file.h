// The Equations file: the equation block headers, the left-hand-side matrix of the whole
// condensed system in compressed columns, and its readers. Routines: kgwcei, wreqi, kgoreq,
// wreq4, rdneq, rdneqsl, rdeq4, wrvcle.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "results/rows_columns.h"
#include "results/write_types.h"

namespace kgoreq_state {
// The Equations file is written once per run: whether it has been.
inline bool eqreq_written = false;
}  // namespace kgoreq_state

void kgwcei(std::int32_t iunit, std::int32_t numeq, std::span<const std::string> eqstat,
            std::span<const std::string> eqnam, std::span<const std::int32_t> neq,
            std::span<const std::int32_t> eqnind, std::int32_t deqstn,
            std::span<const std::int32_t> eqstn, std::span<const std::string> eqlb,
            std::int32_t renumber, std::int32_t mmnst, std::int32_t numst,
            std::span<const std::string> straveraz, std::string& errmes);
void wreqi(std::int32_t iunit, std::string_view wtype, std::int32_t neqc,
           std::span<const std::string> names, std::span<const std::int32_t> sizes,
           std::span<const std::int32_t> nargs, std::int32_t dimargs,
           std::span<const std::int32_t> args, std::span<const std::string> labels,
           std::string& errmes);
// Sorts the matrix into columns, reports its empty and zero rows and columns, writes it and
// marks the file complete; a row without entries gives "E-One row is zero" with the file kept.
void kgoreq(std::int32_t iunit, std::int32_t numcvc, std::span<const std::string> cvcnam,
            std::span<const std::int32_t> cvcncp, const SetTablesIn& sets, const EqTablesIn& eqs,
            std::int32_t totrow, std::int32_t totcol, std::int32_t eqnz, std::int32_t mmnz,
            std::span<float> eqcoef, std::span<std::int32_t> eqrow, std::span<std::int32_t> eqcol,
            std::int32_t dimrp, std::span<std::int32_t> rowptr, std::int32_t dimcp,
            std::span<std::int32_t> colptr, std::string_view model, std::int32_t vers,
            std::string_view modid, std::int32_t& complete, std::string& errmes);
void wreq4(std::int32_t iunit, std::string_view wtype, std::string_view model, std::int32_t vers,
           std::string_view modid, std::int32_t dimcvc, std::int32_t numcvc,
           std::span<const std::string> cvcnam, std::span<const std::int32_t> cvcncp,
           std::int32_t nrow, std::int32_t mmnz, std::int32_t nnz, std::span<const float> eqcoef,
           std::span<const std::int32_t> eqrow, std::int32_t mmncol, std::int32_t ncol,
           std::span<const std::int32_t> colptr, std::string& errmes);

// What an Equations file holds, by the sizes of its headers (-1 where a header is absent).
struct EqFileSizes {
  std::int32_t numvars = 0, nvcar = -1, maxncp = 0, neqnm = -1, neqar = 0, nrow = 0, nnonz = 0, ncptr = 0;
  bool setsfound = false;
  std::int32_t numst = 0, numel = 0;
  bool eltsfound = false, vclb = false, eqlb = false, subsets = false;
  std::int32_t nsubsets = 0, nssmp = 0;
};
void rdneqsl(std::int32_t iunit, bool wtgiven, std::string_view wtype, EqFileSizes& out,
             std::string& errmes);
void rdneq(std::int32_t iunit, bool wtgiven, std::string_view wtype, EqFileSizes& out,
           std::string& errmes);
// Values and row numbers from position 1, column pointers 1 to ncol + 1.
void rdeq4(std::int32_t iunit, std::int32_t mmnvc, std::string_view mmnvcname, std::int32_t mmnrow,
           std::string_view mmnrowname, std::int32_t mmnz1, std::string_view mmnz1name,
           std::int32_t mmnz, std::string_view mmnzname, std::int32_t mmncol,
           std::string_view mmncolname, std::string& model, std::int32_t& vers, std::string& modid,
           std::int32_t& numcvc, std::span<std::string> cvcnam, std::span<std::int32_t> cvcncp,
           std::int32_t& nrow, std::int32_t& nnz, std::span<float> eqcoef,
           std::span<std::int32_t> eqrow, std::int32_t& ncol, std::span<std::int32_t> colptr,
           std::string& errmes);

// "VCLE", where the levels values of the variables come from: the condensed variables ('c', the
// Equations file) or all of them ('a', the Solution file), from the variable tables.
void wrvcle(std::int32_t iunit, char which, std::string& errmes);
