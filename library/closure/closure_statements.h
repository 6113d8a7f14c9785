// The closure from the Command file's statements: enincf (exogenous, endogenous, rest and swap
// statements), encksw (one swap), enchvc (status of some components of one variable) and ensum
// (is the closure valid).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "closure/choose_components.h"
#include "cmdfile/set_arguments.h"
#include "utilities/strings.h"

// The Command-file readers the closure statements are read with. Positions are offsets from
// the start of the statement (0 is its first character), as the statement pointer uses them.
struct ClosureStatementReader {
  // The next word at or after from; next is the offset just after it.
  std::function<void(std::int32_t stno, std::int32_t from, std::string& word, std::int32_t& at,
                     std::int32_t& next, std::string& errmes)>
      word;
  // A variable name (or levels name) and the component numbers after it: choice 'a' (none
  // given) or 's' with the numbers in list.
  std::function<void(std::int32_t stno, std::int32_t from, std::int32_t& next, std::string& name,
                     char& choice, std::vector<std::int32_t>& list, std::string& errmes)>
      variable;
  // Arguments in parentheses from the "(" at from, for variable vname: the numbers of the
  // components they cover, ok 0 when they cannot be turned into components.
  std::function<void(std::int32_t stno, std::int32_t from, std::int32_t& next,
                     std::string_view vname, std::vector<std::int32_t>& list, std::int32_t& ok,
                     std::string& errmes)>
      arguments;
  // The next word must be expected (any letter case).
  std::function<void(std::string_view expected, std::int32_t stno, std::int32_t from,
                     std::int32_t& next, std::string& errmes)>
      expect;
  // "<cmf>" in a file name replaced by the Command file's stem.
  std::function<void(std::string& filename, std::string& errmes)> cmf_stem;
};

// The closure tables enincf works on; status positions colbfc(v) + k + offset.
struct ClosureTables {
  std::int32_t numcvc = 0;
  std::int32_t ncomp = 0;
  std::span<const std::int32_t> cvcncp;
  NamesIn cvcnam;  // 15 characters
  std::span<const std::int32_t> colbfc;
  std::int32_t mmncol = 0;
  std::int32_t offset = 0;
  std::string* sbset1 = nullptr;
  std::int32_t mmcomp = 0;
  std::span<std::int32_t> excmp, endcmp;
  std::int32_t mmlist = 0;
  std::int32_t* texlst = nullptr;
  std::span<std::int32_t> exlst;
  std::int32_t* tndlst = nullptr;
  std::span<std::int32_t> endlst;
  NamesIn cvclvn;  // levels names, 12 characters
  ComponentNameTables names;
};

void enincf(ClosureTables& t, std::int32_t skcomp, std::int32_t modify,
            const ClosureStatementReader& rd, std::string& errmes);

// lcount/rcount -1: all components of the variable.
void encksw(std::int32_t mmcomp, std::string_view lname, std::int32_t loff,
            std::span<const std::int32_t> llist, std::int32_t lcount, std::string_view rname,
            std::int32_t roff, std::span<const std::int32_t> rlist, std::int32_t rcount,
            ClosureTables& t, std::int32_t stno, std::int32_t charpos, std::string& errmes);

void enchvc(char letter, std::int32_t unused1, std::int32_t loff, std::span<const std::int32_t> list,
            std::int32_t count, std::int32_t ncomp, std::int32_t colbf, std::int32_t unused2,
            std::string& status, std::int32_t& excmp, std::int32_t& endcmp);

void ensum(std::int32_t ncomp, std::int32_t totrow, std::int32_t numcvc,
           std::span<const std::int32_t> excmp, std::int32_t& valid, std::string& errmes);

// The word reader over the Command file in memory alone; the other readers stay empty.
ClosureStatementReader command_file_reader();

// Every reader bound to the Command-file routines over the run's Command file in memory: names
// with component numbers (cmgvcl), arguments (cmgas, clcmpa), expected words (cmexwd) and
// "<cmf>" in file names (kgcmrt, ovreps). vars are the condensed variables (their levels names
// accepted too), sets the set tables; capacity is the room of one component list.
ClosureStatementReader bound_command_file_reader(KgVariableTable vars, KgSetTables sets,
                                                 std::int32_t capacity);
