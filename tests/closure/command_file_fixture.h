// A Command file held in memory for the closure and shock statement tests, and stand-ins for
// the Command-file parsers of variable names with component numbers and of expected words.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "closure/closure_statements.h"
#include "cmdfile/cmfile_memory.h"
#include "utilities/fixed_text.h"

inline void load_command_file(const std::vector<std::string>& statements) {
  ovcm::cmch.clear();
  ovcm::cmst.clear();
  ovcm::cmen.clear();
  for (const auto& s : statements) {
    ovcm::cmst.push_back(static_cast<std::int32_t>(ovcm::cmch.size()) + 1);
    ovcm::cmch += s;
    ovcm::cmen.push_back(static_cast<std::int32_t>(ovcm::cmch.size()));
    ovcm::cmch += ' ';
  }
  ovcm::ncm = ovcm::mmcm = static_cast<std::int32_t>(statements.size());
  ovcm::mmcmch = static_cast<std::int32_t>(ovcm::cmch.size());
}

// Blank-separated component numbers after a name; the next word must equal the one expected.
inline ClosureStatementReader stand_in_reader() {
  ClosureStatementReader rd = command_file_reader();
  auto word = rd.word;
  rd.variable = [word](std::int32_t stno, std::int32_t from, std::int32_t& next, std::string& name,
                       char& choice, std::vector<std::int32_t>& list, std::string& err) {
    std::string w;
    std::int32_t at = 0;
    word(stno, from, w, at, next, err);
    name = trim(w);
    choice = 'a';
    for (;;) {
      std::int32_t wat = 0, wnext = 0;
      word(stno, next, w, wat, wnext, err);
      const std::string t = trim(w);
      if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return;
      list.push_back(std::stoi(t));
      choice = 's';
      next = wnext;
    }
  };
  rd.expect = [word](std::string_view expected, std::int32_t stno, std::int32_t from,
                     std::int32_t& next, std::string& err) {
    std::string w;
    std::int32_t at = 0;
    word(stno, from, w, at, next, err);
    if (trim(w) != expected) err = "E-Error in Command file statement";
  };
  return rd;
}
