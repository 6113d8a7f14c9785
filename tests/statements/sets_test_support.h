// SET statement tests: set tables of a few sets, the element-name pool, and "st" records
// assembled byte by byte on a statement file that kgst reads.
#pragma once

#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "../tables/aux_fixture.h"
#include "../tables/tables_test_support.h"
#include "statements/sets.h"
#include "tables/coefficient_tables.h"
#include "tables/run_records.h"
#include "tables/set_expressions.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"

struct StRec {
  std::int32_t setno = 1;
  std::string name = "S";
  std::int32_t szub0 = 0;
  char type = 'n', szst = 'f', elst = ' ';
  std::int32_t elfn = 0;
  std::string elhd = "    ";
  std::int32_t isin = 0, iein = 0, szcn = 0, iscn = 0, iecn = 0;
  std::string istem = "";
  char setcnd = ' ';
  std::int32_t setno1 = 0, setno2 = 0;
  bool iscomp = false;
  char raveraz = 'n';
};

class SetsTest : public TablesTest {
 protected:
  // nsets sets, all known ("k") and non-intertemporal unless changed, no names placed.
  void tables(std::int32_t nsets, std::int32_t nel = 64) {
    std::string e;
    const char* act = dvinc5::SSZ.allocated() ? "d" : "p";
    dvinc5::allst(act, nsets, e);
    dvinc5::NUMST = nsets;
    for (std::int32_t s = 1; s <= nsets; ++s) {
      dvinc5::STELST(s) = "k";
      dvinc5::STTP(s) = "n";
      dvinc5::STNM(s) = pad("S" + std::to_string(s), 12);
      dvinc5::SSZ(s) = -1;
      dvinc5::ELAD(s) = 0;
    }
    dvinc3::allel(act, nel, e);
    dvinc6::allssm(act, 20, e);
    dvinc5::allss(act, 4, e);
    dvinc5::NUMSS = 4;
    dvinc5::NUMFL = 1;
    if (!kgbas1::SETEXPSTARTSTACK.allocated()) kgbas1::kgasetexpstack(0, e);
    ASSERT_EQ(e, "");
  }
  // A set that already has names, from position pos of STEL.
  void known(std::int32_t s, std::int32_t pos, const std::vector<std::string>& names,
             const std::string& type = "n") {
    dvinc5::SSZ(s) = dvinc5::SZUB(s) = static_cast<std::int32_t>(names.size());
    dvinc5::ELAD(s) = pos;
    dvinc5::STTP(s) = type;
    for (std::size_t k = 0; k < names.size(); ++k)
      dvinc3::STEL(pos + static_cast<std::int32_t>(k)) = pad(names[k], 12);
  }
  std::vector<std::string> names_of(std::int32_t s) {
    std::vector<std::string> v;
    for (std::int32_t k = 0; k < dvinc5::SSZ(s); ++k) v.push_back(trim(dvinc3::STEL(dvinc5::ELAD(s) + k)));
    return v;
  }
  static auxfix::Body body(const StRec& r) {
    auxfix::Body b;
    b.tag().i(r.setno).t(r.name, 12).i(r.szub0).t(std::string(1, r.type))
        .t(std::string(1, r.szst)).t(std::string(1, r.elst)).i(r.elfn).t(r.elhd, 4).i(r.isin)
        .i(r.iein).i(r.szcn).i(r.iscn).i(r.iecn).t(r.istem, 6).t(std::string(1, r.setcnd))
        .i(r.setno1).i(r.setno2).l(r.iscomp).t(std::string(1, r.raveraz));
    return b;
  }
  // A statement file of the records, then one marker record, opened for reading.
  std::int32_t statements(const std::vector<StRec>& recs) {
    auxfix::Frames f;
    for (const auto& r : recs) {
      f.rec(auxfix::Body().tag().t("st", 2));
      f.rec(body(r));
    }
    f.marker("NEXT");
    {
      std::ofstream o("stmts.bin", std::ios::binary);
      o.write(reinterpret_cast<const char*>(f.bytes.data()),
              static_cast<std::streamsize>(f.bytes.size()));
    }
    return open_binary("stmts.bin", false, false);
  }
  // A statement file of records given as bodies, each after an "ss" head unless bare.
  std::int32_t records(const std::vector<auxfix::Body>& bodies, const std::string& kind = "ss",
                       bool heads = true) {
    auxfix::Frames f;
    for (const auto& b : bodies) {
      if (heads) f.rec(auxfix::Body().tag().t(kind, 2));
      f.rec(b);
    }
    f.marker("NEXT");
    {
      std::ofstream o("recs.bin", std::ios::binary);
      o.write(reinterpret_cast<const char*>(f.bytes.data()),
              static_cast<std::streamsize>(f.bytes.size()));
    }
    return open_binary("recs.bin", false, false);
  }
  // A statement file of exactly these records, nothing after them, opened for reading.
  std::int32_t bare(const std::vector<auxfix::Body>& bodies) {
    auxfix::Frames f;
    for (const auto& b : bodies) f.rec(b);
    {
      std::ofstream o("bare.bin", std::ios::binary);
      o.write(reinterpret_cast<const char*>(f.bytes.data()),
              static_cast<std::streamsize>(f.bytes.size()));
    }
    return open_binary("bare.bin", false, false);
  }
  // The lines of a failed read of the unit: the end of the file, or a record shorter than its
  // fields; then the traceback, the routine that read first. A plain report is the two lines of
  // the stop alone, with its own error text.
  static std::vector<std::string> read_failure(std::int32_t unit, bool eof,
                                               const std::vector<std::string>& routines,
                                               bool plain = false) {
    const std::string u = std::to_string(unit), file = trim(platform::unit_name(unit));
    std::vector<std::string> v =
        eof ? std::vector<std::string>{"  ", "   **STOP since end of file reached during",
                                       "     a read statement from unit number " + u + "."}
            : std::vector<std::string>{"  ", "   **STOP since error during read from unit number " + u + ".",
                                       "      (IOSTAT value is 5016.)"};
    if (!plain) {
      v.push_back("  File is: " + file);
      v.push_back("  ");
      if (!eof)
        v.insert(v.end(), {"  ", " %% The following is the error message from the compiler's run-time:",
                           " Attempted to read more data than exists in a record", "  "});
    }
    v.push_back("  ");
    v.push_back("   (ERROR RETURN FROM ROUTINE: " + routines.front() + ")");
    v.push_back(eof ? "   (E--END OF FILE DURING READ)" : plain ? "   (E--READ ERROR)" : "   (E-Read error)");
    for (std::size_t k = 1; k < routines.size(); ++k)
      v.push_back("   (ERROR RETURN FROM ROUTINE: " + routines[k] + ")");
    return v;
  }
  // A header-array file made by the library's writers, left open for reading as the data
  // file numbered fileno.
  template <class Write>
  void data_file(std::int32_t fileno, Write write) {
    std::string e;
    const auto w = open_binary("data.har", true);
    write(w, e);
    ASSERT_EQ(e, "");
    close_unit(w);
    rdun_ = open_binary("data.har", false);
    lfnord_ = fileno;
  }
  // One kgst call on the unit with the module tables.
  void run(std::int32_t unit, std::string& e, std::int32_t fstpas = 1, std::int32_t serkal = 1,
           std::string_view caller = "kg") {
    std::int32_t setno = 0;
    kgst(caller, unit, setno, dvinc5::MMNST, dvinc5::NUMST, dvinc5::SSZ, dvinc5::SZUB,
         dvinc5::STIST, dvinc5::ELAD, dvinc5::STNM, dvinc5::STELST, dvinc5::STTP, dvinc5::MMNFL,
         dvinc5::AFN, dvinc5::AFS, lfnord_, 1, rdun_, fstpas, dvinc1::MMNCS, dvinc1::CSWKST,
         dvinc1::CSRAVERAZ, dvinc1::MMNVC, dvinc1::VCWKST, dvinc6::DSSMP, dvinc6::SSMP,
         dvinc5::MMNSS, dvinc5::SSMPST, serkal, e);
  }
  // The marker after the statements is the next record.
  void expect_after(std::int32_t unit) {
    std::vector<std::uint8_t> b;
    std::string iomsg;
    ASSERT_EQ(platform::unit_read_record(unit, b, iomsg), 0);
    EXPECT_EQ(std::string(b.begin(), b.end()), "NEXT");
  }
  std::int32_t lfnord_ = 0, rdun_ = 0;
};
