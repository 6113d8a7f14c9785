// The header part of the Auxiliary Statement file.
#include "tables/aux_statement_file.h"

#include <vector>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "messages/aux_identity.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"
#include "tables/simulation_modules.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"

namespace {

// Reads a fixed run of header records from the unit, moving between sections by searching for
// marker records. The version record comes first, then the counts, the interpreter sizes and the
// program section. Each record passes through next and then ints or text, which report a failure
// under kMe so that kgraxs just returns. The values gather in the caller's AxsHeader, and the
// count variables of dvinc1, dvinc5 and dvcomp are set after the last record has been read, so a
// failed read leaves those variables as they were.
constexpr std::string_view kMe = "KGRAXS";

// The next record, its leading 4 characters passed over. At the end of the file: reported (eof
// true) or returned as 1 quietly (eof false).
int next(std::int32_t unit, std::vector<std::uint8_t>& bytes, bool report_eof,
         std::string& errmes) {
  // Returns 0 for a record, 1 for a quiet end of file and -1 for a failure already reported.
  // Callers that pass true for report_eof can therefore treat any nonzero result as a stop.
  std::string iomsg;
  const int st = platform::unit_read_record(unit, bytes, iomsg);
  if (st == platform::iostat_eof) {
    if (!report_eof) return 1;
    oveofe(unit, errmes);
    peretm(kMe, errmes);
    return -1;
  }
  if (st != 0) {
    ovrerr(unit, st, iomsg, errmes);
    peretm(kMe, errmes);
    return -1;
  }
  return 0;
}

// Takes n integers after the leading 4 characters; a record too short is a read error.
bool ints(std::int32_t unit, const std::vector<std::uint8_t>& bytes, std::int32_t* out,
          std::size_t n, std::string& errmes) {
  // A new reader starts at the front of the record, hence the skip before the fields. With 4-byte
  // integers the 17 flags need a record of at least 72 bytes, and out must have room for n values.
  platform::RecordReader rd(bytes);
  if (rd.skip(4) != 0 || rd.get_i32s({out, n}) != 0) {
    ovrerr(unit, platform::iostat_past_record, "", errmes);
    peretm(kMe, errmes);
    return false;
  }
  return true;
}

bool text(std::int32_t unit, const std::vector<std::uint8_t>& bytes, std::string& out,
          std::size_t n, std::string& errmes) {
  platform::RecordReader rd(bytes);
  if (rd.skip(4) != 0 || rd.get_text(out, n) != 0) {
    ovrerr(unit, platform::iostat_past_record, "", errmes);
    peretm(kMe, errmes);
    return false;
  }
  return true;
}

// The search result shows in errmes alone. The text returned in buf is scratch and is dropped
// here.
bool position(std::int32_t unit, std::string_view marker, std::string& errmes) {
  std::string buf(4, ' ');
  posfil(unit, marker, buf, errmes);
  if (failed(errmes)) {
    peret(kMe);
    return false;
  }
  return true;
}

}  // namespace

void kgraxs(std::int32_t iunit, std::int32_t rqvno, AxsHeader& h, std::int32_t& cprun,
            std::string& errmes) {
  std::vector<std::uint8_t> rec;
  std::string buf(4, ' ');
  std::int32_t found = 0;
  psfils(iunit, auxid::marker_version, buf, found, errmes);
  if (failed(errmes)) return peret(kMe);
  std::int32_t version = 0;  // shown as 0 when the file has no version marker
  if (found == 1) {
    if (next(iunit, rec, true, errmes) != 0) return;
    if (!ints(iunit, rec, &version, 1, errmes)) return;
  }
  // The match must be exact: with rqvno 62, both a 61 and a 63 file are refused. This comes before
  // any count is read, so h and the count variables are still untouched.
  if (found == 0 || version != rqvno) {
    std::string e;
    // The lines of the report use their own status string e; errmes receives its text after they
    // are printed.
    ovto2(" [RQVNO=%i but version number on AXS/DVS file is %i.]", R"(\x)", "", "", rqvno,
          version, e);
    ovto2(R"(\n \%\% This AXS/DVS file must have been written by %s.)",
          R"(\n   It is not compatible with the program you are %s.)",
          "a different version of KALTOR", "running", 0, 0, e);
    ovto(R"(\n You need to rerun the current version of KALTOR first.)", e);
    errmes = "E-Incompatible Auxiliary files";
    return peretm(kMe, errmes);
  }
  if (!position(iunit, auxid::marker_counts, errmes)) return;
  if (next(iunit, rec, true, errmes) != 0) return;
  std::int32_t r4[4];
  if (!ints(iunit, rec, r4, 4, errmes)) return;
  h.numcvc = r4[0];
  h.ncvcstn = r4[1];
  h.numbvc = r4[2];
  h.nbvcstn = r4[3];
  // An end of file among records 5 to 8 is found by the search for the next marker.
  std::int32_t r5[3] = {0, 0, 0}, r6 = 0, r7 = 0, r8[2] = {0, 0};
  // Once st becomes 1 the remaining reads of this group are skipped and their counts keep the
  // zeros set above. A record that is present but too short still ends the routine through ints.
  int st = next(iunit, rec, false, errmes);
  if (st < 0 || (st == 0 && !ints(iunit, rec, r5, 3, errmes))) return;
  if (st == 0) st = next(iunit, rec, false, errmes);
  if (st < 0 || (st == 0 && !ints(iunit, rec, &r6, 1, errmes))) return;
  if (st == 0) st = next(iunit, rec, false, errmes);
  if (st < 0 || (st == 0 && !ints(iunit, rec, &r7, 1, errmes))) return;
  if (st == 0) st = next(iunit, rec, false, errmes);
  if (st < 0 || (st == 0 && !ints(iunit, rec, r8, 2, errmes))) return;
  h.numig = r5[0];
  h.ncsrig = r5[1];
  h.ncsmvc = r5[2];
  h.numin = r6;
  h.numfm = r7;
  h.topeqoccinfo = r8[0];
  h.topvcoccinfo = r8[1];
  if (!position(iunit, auxid::marker_interpreter, errmes)) return;
  if (next(iunit, rec, true, errmes) != 0) return;
  if (!ints(iunit, rec, h.interpreter.data(), 8, errmes)) return;
  if (!position(iunit, auxid::marker_program, errmes)) return;
  if (next(iunit, rec, true, errmes) != 0) return;
  std::int32_t fl[17];
  if (!ints(iunit, rec, fl, 17, errmes)) return;
  // Any nonzero integer counts as true. The array is zero-based, so fl[4] is what h.flag(5)
  // returns.
  for (int k = 0; k < 17; ++k) h.flags[k] = fl[k] != 0;
  if (next(iunit, rec, true, errmes) != 0) return;
  std::int32_t c6[15];
  if (!ints(iunit, rec, c6, 15, errmes)) return;
  // The order of these pointers is the order of the integers in the record: c6[0] goes to numcs
  // and c6[4] to numst. Moving an entry would put counts in the wrong fields without any error.
  std::int32_t* c6dest[15] = {&h.numcs, &h.numvc, &h.numeq, &h.numfl, &h.numst,
                              &h.numss, &h.numrd, &h.numwr, &h.numds, &h.nvcstn,
                              &h.neqstn, &h.ncsstn, &h.numas, &h.numtr, &h.numcp};
  for (int k = 0; k < 15; ++k) *c6dest[k] = c6[k];
  if (next(iunit, rec, true, errmes) != 0) return;
  std::int32_t c7[5];
  if (!ints(iunit, rec, c7, 5, errmes)) return;
  h.eqfile_count = c7[0];
  h.ds_to_produce = c7[1];
  h.wr_to_do = c7[2];
  h.eqfile_equations = c7[3];
  h.unused14 = c7[4];
  if (next(iunit, rec, true, errmes) != 0) return;
  if (!text(iunit, rec, h.infofile, auxid::info_file_width, errmes)) return;
  if (next(iunit, rec, true, errmes) != 0) return;
  if (!text(iunit, rec, h.created, auxid::time_width, errmes)) return;

  // The counts of the model tables' own modules.
  dvinc1::NUMCVC = h.numcvc;
  dvinc1::NUMBVC = h.numbvc;
  dvinc1::TOPEQOCCINFO = h.topeqoccinfo;
  dvinc1::TOPVCOCCINFO = h.topvcoccinfo;
  // Program flag 5 also decides, in allocate_model_tables, whether the condensed and backsolved
  // statement lists get their full size.
  dvinc1::PGDSIM = h.flag(5) ? 1 : 0;
  dvinc1::NUMCS = h.numcs;
  dvinc1::NUMVC = h.numvc;
  dvinc1::NUMEQ = h.numeq;
  dvinc1::NUMRD = h.numrd;
  dvinc1::NVCSTN = h.nvcstn;
  dvinc1::NEQSTN = h.neqstn;
  dvinc1::NCSSTN = h.ncsstn;
  dvinc5::NUMIG = h.numig;
  dvinc5::NUMIN = h.numin;
  dvinc5::NUMFM = h.numfm;
  dvinc5::NUMST = h.numst;
  dvinc5::NUMSS = h.numss;
  dvinc5::NUMWR = h.numwr;
  dvinc5::NUMTR = h.numtr;
  dvinc5::NUMFL = h.numfl;
  dvcomp::NUMCP = h.numcp;

  // The flag is cleared here but not set; with complementarities in the model the caller's value
  // stands.
  if (h.numcp == 0) cprun = 0;
  // Taken last, while the fields still hold the values read from the file. The count numas goes
  // into two copies, which can then change independently.
  h.numds_copy = h.numds;
  h.numwr_copy = h.numwr;
  h.numas_before_extra = h.numas;
  h.numas_to_check = h.numas;
  h.numig_copy = h.numig;
  h.numfl_copy = h.numfl;
  h.numtr_copy = h.numtr;
  h.flag1_copy = h.flag(1);
  h.flag8_copy = h.flag(8);
  h.flag16_copy = h.flag(16);
}
