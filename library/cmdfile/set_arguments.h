// Set-argument lists in brackets, variables named with component numbers or arguments, and the
// components such a name selects. Routines: clas, cmgas, cmgvcl, clcmpa, clcma1.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The set tables the routines consult (positions from 1; entry k at [k-1]).
struct KgSetTables {
  std::vector<std::string> stnm;   // set names
  std::vector<std::int32_t> ssz;   // set sizes
  std::vector<char> sttp;          // 'i' intertemporal, 'n' not
  std::vector<std::string> stel;   // element names
  std::vector<std::int32_t> elad;  // position in stel of each set's first element
  std::vector<std::int32_t> ssltsn, ssbgsn;  // small and large set of each subset relation
  std::vector<std::int32_t> ssmp;            // positions in the large set, relation by relation
  std::vector<std::int32_t> ssmpst;          // where each relation's map begins in ssmp
  std::vector<std::int32_t> ssios;           // offsets of intertemporal subsets
};

// The variables the lists name: their names, numbers of components and argument sets.
struct KgVariableTable {
  std::vector<std::string> names;
  std::vector<std::int32_t> ncmp;
  std::vector<std::int32_t> narg;
  std::vector<std::vector<std::int32_t>> argsets;
  std::vector<std::string> levelnames;  // optional
};

inline constexpr std::int32_t kgmaxarg = 7;

// action "s" starts, "c" continues, "w" a whole list. codes: a set number, 0 an element whose
// name is in eltnames, -s an element of set s (colon form "name":set).
void clas(char action, std::string_view text, std::int32_t nst, const std::vector<std::string>& stnm,
          std::int32_t eltsok, std::int32_t maxarg, std::int32_t& narg,
          std::vector<std::int32_t>& codes, std::vector<std::string>& eltnames, std::int32_t& goon,
          std::int32_t& allright, std::int32_t& ended, std::int32_t& endpos, std::int32_t colonform,
          std::string& errmes);
// An argument list read from the words of a stored statement from the offset.
void cmgas(std::int32_t stno, std::int32_t offset, std::int32_t& next,
           const std::vector<std::string>& stnm, std::int32_t eltsok, std::int32_t maxarg,
           std::int32_t& narg, std::vector<std::int32_t>& codes, std::vector<std::string>& eltnames,
           std::string& errmes);
// A variable name and, when numbers follow, its component numbers; kind 'a' all components,
// 's' the listed ones. ivar is the variable's number.
void cmgvcl(std::int32_t stno, std::int32_t offset, std::int32_t& next, std::string& varname,
            char& kind, std::int32_t& ivar, const KgVariableTable& vars, std::int32_t levels,
            std::int32_t capacity, std::string_view capname, std::span<std::int32_t> list,
            std::int32_t& count, std::int32_t& increasing, std::string& errmes);
// The component numbers of variable varname selected by the arguments, appended from offset.
void clcmpa(std::string_view varname, const std::vector<std::string>& eltnames,
            const std::vector<std::int32_t>& codes, std::int32_t narg, const KgSetTables& sets,
            const KgVariableTable& vars, std::int32_t capacity, std::string_view capname,
            std::int32_t offset, std::span<std::int32_t> list, std::int32_t& count,
            std::int32_t levels, std::int32_t& ok, std::int32_t& increasing, std::string& errmes);
// Position j in set s mapped into the set at the top of the chain: chain(1..depth) holds the
// subset statements from s upwards, as klsmis found them (depth 0: the position is j).
void clcma1(std::int32_t s, std::int32_t depth, std::span<const std::int32_t> chain,
            std::int32_t j, const KgSetTables& sets, std::int32_t& pos, std::string& errmes);
