/*
 * Winds up a run by going through the files' open flags in a fixed order and closing files as kept
 * or deleted. The choice depends on whether a file was completed, whether the run is in error and
 * whether debug option 124 asks for work files to stay. The local helper close clears the flag it
 * is handed and turns the first failure into the run's error. Because that error steers the blocks
 * further down, moving a block can change what happens to a result file. Files that are kept for
 * the user are named on the way, and the Command file is named last.
 */
#include "cmdfile/end_of_run.h"

#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "cmdfile/result_files.h"
#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/run.h"
#include "platform/fileio.h"
#include "servants/servant_files.h"
#include "utilities/closing.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

namespace {


// Decimal text of a count for the report lines: ovpitc fills t and gives the length n, and the
// rest of t is cut off. A negative value is written as 0.
std::string digits(std::int32_t v) {
  std::string t;
  std::int32_t n = 0;
  ovpitc(v < 0 ? 0 : v, t, n, quiet_status{});
  return t.substr(0, static_cast<std::size_t>(n));
}

}  // namespace

void kgcmf(std::int32_t usoebc, std::int32_t pgdsim, std::int32_t hasupdates,
           std::int32_t closonly, std::int32_t iscmdf, std::string_view method,
           std::int32_t rdtunit, std::int32_t& rdtopen, std::int32_t levels, std::int32_t nsubto,
           std::int32_t nsubint, std::int32_t nmstsl, const std::array<std::int32_t, 3>& mstsl,
           std::int32_t numcp, std::int32_t autoacc, std::string& errmes) {
  bool inerror = failed(errmes);
  // Kept so that the end of kgcmf can tell an error that arose here from one the run brought with
  // it.
  const std::string onentry = errmes;
  // Debug option 124: keep the work files.
  const std::string work = kgdebg::DEBG(124) != 0 ? "keep" : "delete";
  // A close that fails puts the run in error; every other file is still closed. Once the run is
  // in error the closes get its failing text, so that a unit already gone (a write that failed
  // may have lost it) is passed over quietly rather than taken for a fault of the program.
  auto close = [&](std::int32_t u, std::int32_t& open, std::string_view how, bool viaclfile = false) {
    if (open == 0) return;
    std::string e = inerror ? errmes : std::string();
    if (viaclfile)
      clfile(u, how, e);
    else
      clseq(u, how, e);
    // Cleared even when the close failed, so the same file is not tried twice.
    open = 0;
    // The first failure is the one reported. Later ones leave errmes alone, as inerror is already
    // set by then.
    if (!inerror && failed(e)) {
      errmes = e;
      inerror = true;
    }
  };
  // Overwrites errmes, so it is called just where inerror is still false; otherwise the first
  // error would be lost.
  auto internal = [&](std::string_view text) {
    errmes = std::string(text);
    ovpger(0, errmes);
    inerror = true;
  };
  auto name_file = [&](std::int32_t u, std::string_view caption) {
    oviefn(0, u, caption, quiet_status{});
  };
  auto report_line = [&](std::string_view label, std::int32_t u) { ovfnrp(label, u, quiet_status{}); };

  close(kgun1_axsun(), kglg1_axs_open(), "keep");
  close(kgun1_axtun(), kglg1_axt_open(), "keep");
  close(kgun1_cwkun(), kglg1_cwk_open(), "delete", true);
  close(rdtunit, rdtopen, "delete");
  // With no header written the assertion file holds no failures worth keeping, so it is deleted.
  close(kgbas1::assertfailunit, kgbas1::assertfailopen,
        kgbas1::numheadassertfailwritten > 0 ? "keep" : "delete");
  close(kgun1_dwkun(), kglg1_dwk_open(), "delete", true);

  // New Equations file. One that this run did not create (an existing file it started from,
  // with or without its SLC file) is the user's and is kept, however the run ended.
  if (kglg1_eqs_open() != 0) {
    if (usoebc != 0 || kgrunfiles.neweqfile == 0) {
      close(kgun1_eqsun(), kglg1_eqs_open(), "keep");
    } else if (kglg1_eqs_done() != 0) {
      // Debug option 9: delete the new Equations file (above 0) or leave it as it is (below 0).
      const std::int32_t d9 = kgdebg::DEBG(9);
      if (d9 == 0) {
        name_file(kgun1_eqsun(), "New Equations file is");
        close(kgun1_eqsun(), kglg1_eqs_open(), "keep");
      } else if (d9 > 0) {
        name_file(kgun1_eqsun(), "Deleted new Equations file");
        close(kgun1_eqsun(), kglg1_eqs_open(), "delete");
      }
    } else {
      // A new file that is not done is expected in a run already in error. Without an error the
      // two records contradict each other, and that is reported before the file is deleted.
      if (!inerror) internal("E-EQS should be kept");
      close(kgun1_eqsun(), kglg1_eqs_open(), "delete");
      ovtowe('t', 0, 'x', "(Incomplete new Equations file has been deleted.)");
      inerror = true;
    }
  }
  // BCV file.
  if (kglg1_bcv_open() != 0) {
    if (usoebc != 0)
      close(kgun1_bcvun(), kglg1_bcv_open(), "keep");
    else if (!inerror)
      internal("E-BCVOP should not be true if USOEBC is false");
  }
  // Solution file.
  if ((pgdsim != 0 || hasupdates != 0) && kglg1_sln_open() != 0) {
    // Tested ahead of the done flag: with closonly set even a completed Solution file is deleted.
    if (closonly != 0) {
      close(kgun1_slnun(), kglg1_sln_open(), "delete");
    } else if (kglg1_sln_done() != 0) {
      name_file(kgun1_slnun(), "Solution file is");
      report_line("Solution file", kgun1_slnun());
      std::int32_t rpt = 0, ru = 0;
      ovrpt(rpt, ru, quiet_status{});
      if (rpt != 0) {
        // A failed write to the report file goes into iomsg and is dropped, so it does not put the
        // run in error.
        auto put = [&](const std::string& l) {
          std::string iomsg;
          platform::unit_write_line(ru, l, iomsg);
        };
        put("Cumulative solutions = yes");
        put("Individual solutions = no");
        put(nsubto > 0 ? "Subtotal solutions = yes" : "Subtotal solutions = no");
        put(levels != 0 ? "Levels solutions = yes" : "Levels solutions = no");
        put("Levels STLV = yes");
        put("Number multistep solutions = " + digits(nmstsl));
        // Bounded by 3 as well as nmstsl because mstsl has three places. With nmstsl 2 and steps 4
        // and 6 the lines are "Solution steps 1 = 4" and "Solution steps 2 = 6".
        for (std::int32_t i = 1; i <= nmstsl && i <= 3; ++i)
          put("Solution steps " + digits(i) + " = " + digits(mstsl[static_cast<std::size_t>(i - 1)]));
        put("Number subintervals = " + digits(nsubint));
        put("Solution method = " + trim(method));
        put(autoacc != 0 ? "Automatic accuracy = yes" : "Automatic accuracy = no");
        put("Number complementarities = " + digits(numcp));
      }
      // A Solution file of write type "ha" is closed by clnwhf instead of the helper, so its open
      // flag and the first-error rule have to be looked after by hand.
      if (trim(ovbas1::programslfilewritetype) == "ha") {
        std::string e;
        clnwhf(kgun1_slnun(), "keep", e);
        kglg1_sln_open() = 0;
        if (failed(e)) {
          if (!inerror) errmes = e;
          inerror = true;
        }
      } else {
        close(kgun1_slnun(), kglg1_sln_open(), "keep");
      }
    } else if (inerror) {
      // inerror may come from a close further up as well as from the run itself; either way an
      // unfinished Solution file is deleted.
      close(kgun1_slnun(), kglg1_sln_open(), "delete");
    } else {
      internal("E-SLN should be kept");
    }
  }
  close(kgun1_swkun(), kglg1_swk_open(), work);
  close(kgun1_pwkun(), kglg1_pwk_open(), work);
  close(kgun1_exsun(), kglg1_exs_open(), "delete");
  // Extrapolation Accuracy file.
  if (kglg1_slx_open() != 0) {
    if (kglg1_slx_done() != 0) {
      name_file(kgun1_slxun(), "Extrapolation accuracy file is");
      report_line("XAC file", kgun1_slxun());
      close(kgun1_slxun(), kglg1_slx_open(), "keep");
    } else {
      // When files are merely being closed an unfinished file is no surprise, so the complaint is
      // left out and the file is just deleted.
      if (closonly == 0 && !inerror) internal("E-SLX should be kept");
      close(kgun1_slxun(), kglg1_slx_open(), "delete");
    }
  }
  // SLC file.
  if (kgslc1_open() != 0) {
    // Needs both a complete file and no "slc file = no ;". A complete file the user declined is
    // treated like a work file, and so survives with debug option 124.
    if (kgslc1_kept() != 0 && kgslc2_noslc() == 0) {
      name_file(kgslc1_unit(), "SLC file is");
      report_line("SLC file", kgslc1_unit());
      close(kgslc1_unit(), kgslc1_open(), "keep");
    } else {
      close(kgslc1_unit(), kgslc1_open(), work);
    }
  }
  if (kglg1_dsp_open() != 0) {
    name_file(kgun1_dspun(), "Display file is");
    close(kgun1_dspun(), kglg1_dsp_open(), "keep");
  }
  close(kgun1_iwkun(), kglg1_iwk_open(), work);
  close(kgun1_ewkun(), kglg1_ewk_open(), "delete");
  close(kgun1_uwun(), kglg1_uwk_open(), work);
  // The open flag is word 3 of e2wk, at [2]; word 2 says whether the file is wanted.
  close(e2wk[0], e2wk[2], "delete");
  close(kgun1_sbtun(), kglg1_sbt_open(), work);
  close(kgun1_pnsun(), kglg1_pns_open(), "delete");
  close(kgun1_ensun(), kglg1_ens_open(), work);
  close(kgun1_envun(), kglg1_env_open(), "keep");
  // Saved LU file.
  if (kglg1_lu_open() != 0) {
    if (inerror) {
      close(kgun1_luun(), kglg1_lu_open(), "delete");
      ovtowe('t', 0, 'x', "(Incomplete new LU file has been deleted.)");
    } else {
      internal("E-SAVELU should be false");
    }
  }
  KgEndOfRunFiles& f = kgendfiles;
  // Taken by reference so that close clears the flag in kgendfiles itself and not in a copy.
  for (auto& w : f.memory)
    if (w.use != 0) close(w.unit, w.open, work);
  // Condensation work file, by its name.
  if (f.iscndwkfil != 0 && !inerror && work == "delete") {
    std::int32_t u = 0;
    std::string desc = "CNDWKU";
    std::string e;
    ovuni2("new", u, desc, e);
    std::int32_t opened = 0;
    if (!failed(e)) opflpn(u, trim(f.cndwkfil), "old", "unformatted", opened, e);
    if (opened != 0) clseq(u, "delete", e);
    ovunit("end", u, quiet_status{});
  }
  if (f.simulation.use != 0) close(f.simulation.unit, f.simulation.open, work);
  // Current step subtotals work file.
  close(kgrunfiles.cssunit, kgrunfiles.cssopen, work);
  // Servant directories of a master.
  // Debug option 124: keep the work files.
  if (f.ismaster != 0 && !inerror && kgdebg::DEBG(124) == 0)
    for (std::int32_t i = 1; i <= 3; ++i)
      if (f.dokmstslbyslave[static_cast<std::size_t>(i - 1)] != 0) mslave::masterdeleteslaveworkfiles(i);
  if (iscmdf != 0) {
    if (!inerror) {
      std::string name = trim(ovbas1::cmdfil);
      if (ovbas1::currentdirectoryknown != 0) {
        std::string full(1024, ' ');
        std::string e;
        // If the full name cannot be formed, the name as given is shown instead.
        ovflpn(trim(ovbas1::currentdirectory), name, full, e);
        if (!failed(e)) name = trim(full);
      }
      std::string e;
      ovto1(R"(\n (Inputs have been taken from the Command file\b '%t'))", name, 0, e);
    } else {
      ovtowe('t', 0, 'x', " ");
      ovtowe('t', 0, 'x', "Inputs have been taken from the Command file");
      ovtowe('t', 0, 'x', trim(ovbas1::cmdfil));
    }
  }
  // An error that came in unchanged is not traced again under KGCMF.
  if (failed(errmes) && errmes != onentry) peret("KGCMF");
}
