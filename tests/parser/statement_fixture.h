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
#include "tables/run_records.h"
#include "tables/set_expressions.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"
#include "utilities/fixed_text.h"

// One set of a test model.
struct SetRow {
  std::string name, tp, elst;
  std::vector<std::string> elements;
  std::string raveraz = "n";
  std::string stem = "";
  std::int32_t iscn = -1, isin = 0, iecn = -1, iein = 0;
};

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

  // The set table of dvinc5 with the given sets, their elements in dvinc3::STEL (kgtpei word
  // 1 the count), room for `spare` more sets and elements, empty set-expression tables, an
  // empty subset table of `mmnss` relations and an empty statement list of `mmnig` statements.
  void model_sets(const std::vector<SetRow>& rows, std::int32_t spare = 4, std::int32_t mmnss = 8,
                  std::int32_t mmnig = 8) {
    std::string e;
    dvinc5::allst("p", static_cast<std::int32_t>(rows.size()) + spare, e);
    std::int32_t nel = 0;
    for (const SetRow& r : rows) nel += static_cast<std::int32_t>(r.elements.size());
    dvinc3::allel("p", nel + spare, e);
    dvinc5::allss("p", mmnss, e);
    dvinc5::allig(mmnig, e);
    kgbas1::kgantermnsing(dvinc5::MMNST, e);
    kgbas1::kgasetexparray(1, e);
    kgbas1::kgasetsingletonarray(1, e);
    kgbas1::kgasetexpstack(0, e);
    ASSERT_EQ(e, "");
    std::int32_t el = 0, k = 0;
    for (const SetRow& r : rows) {
      ++k;
      dvinc5::STNM(k) = pad(r.name, 12);
      dvinc5::STLB(k) = pad("Set " + r.name, 80);
      dvinc5::STTP(k) = r.tp;
      dvinc5::STELST(k) = r.elst;
      dvinc5::STRAVERAZ(k) = r.raveraz;
      dvinc5::STISTM(k) = pad(r.stem, 6);
      dvinc5::STISCN(k) = r.iscn;
      dvinc5::STISIN(k) = r.isin;
      dvinc5::STIECN(k) = r.iecn;
      dvinc5::STIEIN(k) = r.iein;
      dvinc5::SZUB(k) = static_cast<std::int32_t>(r.elements.size());
      dvinc5::ELAD(k) = el + 1;
      for (const std::string& x : r.elements) dvinc3::STEL(++el) = pad(x, 12);
    }
    dvinc5::NUMST = k;
    dvinc5::NUMSS = 0;
    dvinc5::NUMIG = 0;
    kgtpei(1) = el;
  }

  std::string inf_text() {
    close_unit(inf_);
    return read_bytes("parser.inf");
  }

  std::int32_t inf_ = 0;
};
