// Choosing components of one named variable in a per-component letter array: cai1v2, chai1v;
// and of every variable with given argument sets, or of the macro variables: chsvs.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "utilities/strings.h"

// What component names in messages need: a component written as its variable's name with the
// element names of its arguments.
struct ComponentNameTables {
  std::span<const std::int32_t> vcnarg;  // arguments per variable
  std::int32_t dimargs = 0;
  std::span<const std::int32_t> vcargs;  // argument set numbers, variable after variable
  std::int32_t dimset = 0;
  std::span<const std::string> setkinds;  // "k" when the set's elements are known
  std::span<const std::int32_t> setsizes;
  std::span<const std::int32_t> firstpos;  // start of each set's elements in elnames
  std::int32_t dimel = 0;
  NamesIn elnames;
};

// marks/filter position p (1-based flat position offset(v) + c) is read at index
// p + moffset (p + foffset) counted from 1. list(lstart + j), j = 1..nnom, are the numbers.
void cai1v2(std::int32_t nvar, NamesIn names, std::span<const std::int32_t> ncomp,
            std::span<const std::int32_t> offset, std::string_view reqd, std::string_view target,
            std::int32_t fsize, std::int32_t foffset, std::string_view filter, std::int32_t msize,
            std::int32_t moffset, std::string& marks, std::string_view vname, char which,
            std::string_view finalmark, std::string_view tempmark, std::int32_t& vcno,
            std::int32_t lsize, std::int32_t lstart, std::int32_t nnom,
            std::span<const std::int32_t> list, std::int32_t usefilter, char filterval,
            std::span<const std::int32_t> eligible, std::span<std::int32_t> chosen,
            std::int32_t width, std::int32_t& newly, std::int32_t& already,
            std::int32_t usesecond, NamesIn second, const ComponentNameTables& tables,
            std::int32_t nameform, std::int32_t cmfflag, std::int32_t stno,
            std::int32_t choffset, std::int32_t& ok, std::string& errmes);

void chai1v(std::int32_t nvar, NamesIn names, std::span<const std::int32_t> ncomp,
            std::span<const std::int32_t> offset, std::string_view reqd, std::string_view target,
            std::int32_t fsize, std::int32_t foffset, std::string_view filter, std::int32_t msize,
            std::int32_t moffset, std::string& marks, std::string_view vname, char which,
            std::string_view finalmark, std::string_view tempmark, std::int32_t& vcno,
            std::int32_t lsize, std::int32_t lstart, std::int32_t nnom,
            std::span<const std::int32_t> list, std::int32_t usefilter, char filterval,
            std::span<const std::int32_t> eligible, std::span<std::int32_t> chosen,
            std::int32_t width, std::int32_t& newly, std::int32_t& already, std::int32_t& ok,
            std::string& errmes);

// Every eligible component of each variable with an eligible component whose arguments are
// exactly the wanted sets, in order (no set wanted: the variables without arguments, the macro
// variables; without argument tables, narg empty, those of one component), marked through chai1v
// with finalmark and the temporary mark "t". setnames name the wanted sets when nothing matches.
// nchosen counts the variables chosen; with wantvars set each joins varlist(1..nvars) unless it
// is there already, varlist holding at most capacity.
void chsvs(std::string_view kind, std::string_view target, std::int32_t nvar, NamesIn names,
           std::span<const std::int32_t> ncomp, std::span<const std::int32_t> offset,
           std::span<const std::string> setnames, std::span<const std::int32_t> eligible,
           std::string_view filter, std::int32_t usefilter, std::string& marks,
           std::string_view finalmark, std::span<std::int32_t> chosen, std::int32_t width,
           std::span<const std::int32_t> narg, std::span<const std::vector<std::int32_t>> argsets,
           std::int32_t nwanted, std::span<const std::int32_t> wanted, std::int32_t& nchosen,
           std::int32_t wantvars, std::int32_t capacity, std::span<std::int32_t> varlist,
           std::int32_t& nvars, std::string& errmes);
