// A Command file of extra statements held in memory, with the parser's state as the driver of
// the extra statements leaves it before the first statement: semantic checks and token records
// on, explanations to an INF file besides the terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cmdfile/cmfile_memory.h"
#include "messages/terminal_capture.h"
#include "parser/parser_state.h"

class StatementTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    inf_ = open_text_unit("parser.inf");
    units1[units1_message] = inf_;
    pflgl[pflgl_semchk] = 1;
    pflgl[pflgl_record] = 1;
  }

  // Holds the statements (each ending with ";") one after the other, statement k at cmch
  // positions cmst[k-1]..cmen[k-1].
  void hold(const std::vector<std::string>& statements) {
    ovcm::cmch.clear();
    ovcm::cmst.clear();
    ovcm::cmen.clear();
    for (const std::string& s : statements) {
      ovcm::cmst.push_back(static_cast<std::int32_t>(ovcm::cmch.size()) + 1);
      ovcm::cmch += s;
      ovcm::cmen.push_back(static_cast<std::int32_t>(ovcm::cmch.size()));
    }
    ovcm::mmcm = static_cast<std::int32_t>(statements.size());
    ovcm::ncm = ovcm::mmcm;
    ovcm::mmcmch = static_cast<std::int32_t>(ovcm::cmch.size());
  }

  // Statement k made ready for parsing after its first word.
  StatementContext begin(std::int32_t k) {
    const std::string_view s(ovcm::cmch);
    const std::int32_t first = ovcm::cmst[static_cast<std::size_t>(k - 1)];
    std::int32_t p = first;
    while (s[static_cast<std::size_t>(p - 1)] != ' ' && s[static_cast<std::size_t>(p - 1)] != ';')
      ++p;
    klsdec::rdcpos = p - 1;
    klsdec::ovok = true;
    klsdec::ovsyok = true;
    return command_statement(k);
  }

  std::string inf_text() {
    close_unit(inf_);
    return read_bytes("parser.inf");
  }

  std::int32_t inf_ = 0;
};
