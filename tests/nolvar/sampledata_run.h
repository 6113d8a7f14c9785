// nolvar's generated reads-and-formulas groups run as a pass of the main program runs them, over
// the sample database kept in models/nolvar/data (copied into the test's directory) or over
// files the test writes there.
#pragma once

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "../statements/data_test_support.h"

#include "cmdfile/cmf_lines.h"
#include "cmdfile/cmfile_memory.h"
#include "cmdfile/reader.h"

#include "headerarray/finding.h"
#include "nolvar_database.h"
#include "nolvar_groups.h"
#include "nolvar_storage.h"
#include "platform/fileio.h"
#include "program/library_hooks.h"
#include "statements/sets.h"
#include "statements/element_file.h"
#include "statements/file_opening.h"
#include "support/table_values.h"
#include "statements/arith_report.h"
#include "tables/aux_files.h"
#include "messages/aux_identity.h"
#include "tables/aux_records.h"
#include "tables/aux_statement_file.h"
#include "tables/aux_table_file.h"
#include "tables/coefficient_tables.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/simulation_modules.h"
#include "tables/statement_tables.h"
#include "tables/table_alloc.h"
#include "tables/variable_tables.h"

namespace sampledata_run {

const std::string kStem = std::string(NOLVAR_AUX_DIR) + "/nolvar";
const char* const kFiles[] = {"nolvar_sets.har", "nolvar_par.har", "nolvar_map.har", "nolvar_data.har"};

class SampleDataRun : public DataFileTest {
 protected:
  void read_tables() {
    ovbas1::programfullpathnameknown = 1;
    ovbas1::programfullpathname = pad(kStem, 512);
    std::string xs = "nolvar", xt = "nolvar", e;
    std::int32_t xsop = 0, xtop = 0, cprun = 1;
    kgoaxf("kg", xs, xt, xs_, xt_, xsop, xtop, 0, e);
    ASSERT_EQ(e, "");
    kgraxs(xs_, auxid::axs_version, h_, cprun, e);
    ASSERT_EQ(e, "");
    ovtables::allocate_model_tables(h_, ExtraCounts{}, false, e);
    ASSERT_EQ(e, "");
    std::string axttime(40, ' ');
    kgcaxd("kg", h_.created, axttime, xt_, "at 10:45:37 on 22-SEP-2017", e);
    kgcgrn(xt_, e);
    kgrxt0(xt_, e);
    std::string created(40, ' ');
    std::int32_t nucs = 0;
    kgrxt1(xt_, "kg", created, h_.flag(2), h_.flag(5) ? 1 : 0, nucs, e);
    kgrxmf(xt_, e);
    kgrxt2(xt_, "kg", h_.flag(2), h_.flag(5) ? 1 : 0, h_.ncsmvc, e);
    ASSERT_EQ(e, "");
    // The names of the sets with fixed elements, by way of their work file, as the run set-up
    // puts them first in the element pool.
    kgprei(1) = 1;
    kgtpei(2) = 1;
    std::int32_t el2un = 0;
    kgrfe(xt_, dvinc5::MMNST, dvinc5::NUMST, dvinc5::STELST, dvinc5::ELAD, dvinc5::SZUB, el2un, e);
    ASSERT_EQ(e, "");
    kgtem(dvinc5::MMNST, dvinc5::NUMST, dvinc5::STELST, dvinc5::ELAD, dvinc5::SZUB, el2un, e);
    ASSERT_EQ(e, "");
  }

  // The record of the reads-and-formulas groups as a pass of the main program fills it; a
  // pass counter kpass of 2 or more stands for a later pass of the calculation.
  void run_group(std::size_t g, std::int32_t fstpas, std::string& errmes, std::int32_t later_kpass = 0) {
    std::int32_t lfnord = 0, lfnowr = 0, rdfsno = 1, wrfsno = 1, ntries = 1, inrange = 1, rtsiok = 1,
                 kpass = later_kpass > 1 ? later_kpass : fstpas ? 1 : 0,
                 lastpass = std::max<std::int32_t>(1, later_kpass), page = 1, used = 0, pass1calc1 = fstpas,
                 notfirst = later_kpass > 1 ? 1 : 0;
    std::string lffowr = " ";
    program_groups::GroupArgs args{.rdun = kgun1_rdun(),
                                   .put7rarg = 0,
                                   .lfnord = lfnord,
                                   .lfnowr = lfnowr,
                                   .lffowr = lffowr,
                                   .rdfsno = rdfsno,
                                   .wrfsno = wrfsno,
                                   .tertxoo = "row",
                                   .ksint = 1,
                                   .nsubint = 1,
                                   .ksirnd = ntries,
                                   .numfl = dvinc5::NUMFL,
                                   .inrange = inrange,
                                   .kmstsl = 1,
                                   .autoacc = 0,
                                   .rcw2c2 = "n",
                                   .rcw2c1 = "n",
                                   .rtsiok = rtsiok,
                                   .axsun = xs_,
                                   .wrun = kgun1_wrun(),
                                   .dspun = 0,
                                   .dspwidth = 80,
                                   .dsplength = 60,
                                   .dspdecimals = 3,
                                   .dowr = 1,
                                   .wtalls = 0,
                                   .pass = kpass,
                                   .npass = lastpass,
                                   .serkal = 0,
                                   .dspnewpage = 0,
                                   .dspallvalues = 0,
                                   .dsponedrow = 0,
                                   .dsppageno = page,
                                   .dspused = used,
                                   .textarg = 0,
                                   .firststep = pass1calc1,
                                   .fstpas = fstpas,
                                   .laterstep = notfirst,
                                   .keeplastupd = 0};
    nolvar_model::reads_groups[g].routine(args, errmes);
  }

  // A pass of all the groups from the phase marker of the Statement file.
  void pass(std::int32_t prelim, std::int32_t fstpas, std::string& e) {
    kgprei(2) = prelim;
    std::string buf(4, ' ');
    posfil(xs_, "BCBC", buf, e);
    ASSERT_EQ(e, "");
    for (std::size_t g = 0; g < nolvar_model::reads_groups.size() && trim(e).empty(); ++g) run_group(g, fstpas, e);
  }

  // The tables, the storage, the library's hooks, the four files of the sample database and the
  // run's switches of a preliminary pass.
  void prepare(bool kept_files = true) {
    read_tables();
    nolvar_storage::install(nolvar_catalogue::catalogue);
    program_library_hooks();
    kgsetio::open_element_file = open_element_file_for_reading;
    for (const char* f : kFiles)
      if (kept_files)
        std::filesystem::copy_file(std::string(NOLVAR_DATA_DIR) + "/" + f, f,
                                 std::filesystem::copy_options::overwrite_existing);
    for (int f = 1; f <= 4; ++f) dvinc5::AFN(f, 1) = pad(kFiles[f - 1], 512);
    test_support::fill(dvinc5::DOIG, std::vector<std::string>(static_cast<std::size_t>(dvinc5::NUMIG), "y"));
    std::string e;
    smvlst0::all_smvlst(dvinc1::MMNCS, e);
    ASSERT_EQ(e, "");
    kgtpsi(2) = 1;
    // The program has a preliminary pass, as its start-up records: sets may be larger than the
    // sizes the description gives.
    kgtpei(3) = 1;
  }

  // A preliminary and a first pass of the reads and formulas: every coefficient of the
  // equations holds its first-pass value.
  void formulas() {
    std::string e;
    start();
    pass(1, 0, e);
    if (trim(e).empty()) {
      kgprei(3) = 1;
      nolvar_u3::ssaluc(dvinc5::MMNST, dvinc5::SSZ, e);
    }
    skip_set_formulas();
    if (trim(e).empty()) pass(0, 1, e);
    const auto lines = stop();
    if (!trim(e).empty())
      for (const auto& l : lines) std::cerr << l << "\n";
    ASSERT_EQ(trim(e), "");
  }
  float* R(std::int32_t c) { return nolvar_storage::coefficient(c).real; }

  // The statement choice of the passes after the preliminary one: the set formulas have worked
  // out their sets there; done again, they would write their flags over the subset maps that
  // follow theirs in the pool (a set smaller than its superset has fewer map entries).
  static void skip_set_formulas() {
    for (std::int32_t ig = 1, at = 0; ig <= dvinc5::NUMIG; at += dvinc5::NCSRIG(ig), ++ig)
      if (dvinc5::IGTP(ig) == "fm" && dvinc5::NCSRIG(ig) >= 1 && dvinc5::CSRIG(at + 1) == -1) dvinc5::DOIG(ig) = "n";
  }

  // The Command file read and stored as a run reads it.
  static void read_command_file(const std::string& name, std::string& e) {
    ovbas1::cmdfil = pad(name, 512);
    std::string newname;
    kgrwcmf(name, newname, e);
    if (e.empty()) ovcm::ovalcm(ovcm::cmallocated ? "d" : "p", 1, 1, e);
    if (e.empty()) kgrcmf(1, e);
    if (e.empty()) ovcm::ovalcm("d", ovcm::ncm, ovcm::cmst[0], e);
    if (e.empty()) kgrcmf(0, e);
  }


  std::int32_t xs_ = 0, xt_ = 0;
  AxsHeader h_;
};

}  // namespace sampledata_run
