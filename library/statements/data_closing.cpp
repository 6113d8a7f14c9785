#include "statements/data_closing.h"

#include <algorithm>
#include <vector>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "platform/fileio.h"
#include "statements/file_opening.h"
#include "statements/logical_files.h"
#include "tables/run_records.h"
#include "utilities/closing.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/strings.h"
#include "utilities/unit_table.h"

namespace {

constexpr std::string_view retained = "%%Information. Retained (possibly incomplete) file";

bool debug_set(const OvArray<std::int32_t, 1>& debg, std::int32_t k) {
  return debg.allocated() && debg.size() >= k && debg(k) != 0;
}

// Cuts the final updated file open on the unit back to the arrays transferred into it: all from
// its creation record on goes, to be written again when the subinterval is redone.
void cut_back(std::int32_t unit, std::string& errmes) {
  constexpr std::string_view me = "KGCDF";
  ovrew(unit, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::vector<std::uint8_t> rec;
  std::int64_t length = 0;
  std::string iomsg;
  if (platform::unit_read_record_prefix(unit, 4, rec, length, iomsg) != 0) {
    // A file whose first record cannot be read (an empty one, say) has nothing to cut: it is
    // left as it is and the run goes on. The unit is still closed, so that no data file stays
    // open after the phase.
    clseq(unit, "keep", errmes);
    if (failed(errmes)) return peret(me, errmes);
    return;
  }
  ovrew(unit, errmes);
  if (failed(errmes)) return peret(me, errmes);
  for (;;) {
    const int st = platform::unit_read_record_prefix(unit, 4, rec, length, iomsg);
    if (st == platform::iostat_eof) {
      oveofe(unit, errmes);
      return peretm(me, errmes);
    }
    if (st != 0) {
      ovrerr(unit, st, iomsg, errmes);
      return peretm(me, errmes);
    }
    const std::string first(rec.begin(), rec.begin() + std::min<std::size_t>(4, rec.size()));
    if (trim(first).empty()) continue;
    bool eq = false;
    std::string ie;
    iccheq(pad(first, 4), "XXCR", eq, ie);
    if (eq) break;
  }
  ovbsp(unit, 1, errmes);
  if (failed(errmes)) return peret(me, errmes);
  ovwndf(unit, errmes);
  if (failed(errmes)) return peret(me, errmes);
  clseq(unit, "keep", errmes);
  if (failed(errmes)) return peret(me, errmes);
}

}  // namespace

void delete_open_version(std::int32_t unit, std::string& state, std::string& echo_errmes,
                         std::string& errmes) {
  clseq(unit, "delete", errmes);
  if (failed(errmes)) return;
  state = "n";
  std::int32_t echo = 0;
  ovefo(echo, echo_errmes);
  if (failed(echo_errmes)) return;
  if (echo) ovto("      ... and has now been deleted.", echo_errmes);
}

void kgcdf(std::string_view phase, std::int32_t mmnfl, std::int32_t numfl,
           const TableArray<std::string, 2>& afn, TableArray<std::string, 2>& afs,
           const TableArray<std::int32_t>& flsm, const TableArray<std::string>& fltyp,
           const TableArray<std::string>& flfm, const TableArray<std::string>& fludst,
           const TableArray<std::string>& /*unused10*/, std::int32_t rdun, std::int32_t& lfnord,
           std::int32_t wrun, std::int32_t& lfnowr, std::string& lffowr, std::int32_t rdfsno,
           std::int32_t wrfsno, bool extraupd, bool stepupd, std::int32_t /*unused20*/,
           const OvArray<std::int32_t, 1>& debg, bool autoacc, bool accepted, std::int32_t ksint,
           std::int32_t nsubint, std::string& errmes) {
  constexpr std::string_view me = "KGCDF";
  // 1. The read unit.
  if (lfnord != 0) {
    clseq(rdun, "keep", errmes);
    if (failed(errmes)) return peret(me, errmes);
    // Pass 1 of the post-simulation job reads version 3, the updated data, and keeps it.
    if (kgraveraz1_pass1() != 0) {
      if (rdfsno != 3) return raise_internal(me, "E-Expect RDFSNO=3 during RaverazPass1", errmes);
      std::string& s = afs(lfnord, 3);
      if (s == "r")
        s = "k";
      else if (s != "k")
        return raise_internal(me, "E-Unexpected AFS(,3) value", errmes);
    } else {
      afs(lfnord, rdfsno) = rdfsno >= 3 && rdfsno <= 7 ? "d" : "k";
    }
    lfnord = 0;
  }
  // 2. The write unit.
  if (lfnowr != 0) {
    if (trim(lffowr) == "h")
      clnwhf(wrun, "keep", errmes);
    else
      clseq(wrun, "keep", errmes);
    if (failed(errmes)) return peret(me, errmes);
    afs(lfnowr, wrfsno) = wrfsno >= 3 && wrfsno <= 7 && !kgdatafiles::isslave ? "d" : "k";
    lfnowr = 0;
    lffowr = " ";
  }
  // 3. The phase.
  const bool c = phase == "c", u = phase == "u", e = phase == "e";
  if (!c && !u && !e) return raise_internal(me, "E-Unexpected PHASE", errmes);
  if (e && !autoacc) return;
  // 4. The extra logical file.
  bool textdata = false;
  for (std::int32_t i = 1; i <= numfl; ++i)
    if (flsm(i) != 0 && trim(flfm(i)) == "t" && (trim(fltyp(i)) == "old" || trim(fltyp(i)) == "wuv"))
      textdata = true;
  bool extra = false;
  if (textdata || extraupd) {
    if (u) extra = (rdfsno == 3 || rdfsno == 4) && stepupd;
    if (c) extra = rdfsno == 8 || rdfsno == 9;
    if (e) extra = true;
    if (extra) {
      tstlei(numfl + 1, mmnfl, "E 1 430", errmes);
      if (failed(errmes)) return peretm(me, errmes);
    }
  }
  // 5 and 6. The versions no longer needed.
  const std::int32_t last = numfl + (extra ? 1 : 0);
  for (std::int32_t i = 1; i <= last; ++i) {
    const bool isextra = i == numfl + 1;
    if (!isextra && !(flsm(i) != 0 && (trim(fltyp(i)) == "old" || trim(fltyp(i)) == "wuv") &&
                      trim(flfm(i)) == "h"))
      continue;
    const bool updated = isextra || trim(fludst(i)) == "y" || trim(fltyp(i)) == "wuv";
    // Debug option 6: keep the intermediate updated data files.
    const bool disposable = updated && !debug_set(debg, 6) && !kgdatafiles::cpapprox;
    std::int32_t v = 0;
    if (u && stepupd && (rdfsno == 3 || rdfsno == 4) && updated) v = rdfsno;
    if (c && (rdfsno == 8 || rdfsno == 9) && !autoacc && disposable) v = rdfsno;
    if (e && disposable && !(ksint == 1 && accepted)) {
      const bool odd = ksint % 2 == 1;
      if (accepted)
        v = odd ? 9 : 8;
      else if (ksint < nsubint)
        v = odd ? 8 : 9;
      else
        v = 2;
    }
    if (v == 0) continue;
    if (isextra && v == 2 && trim(afn(i, 2)).empty()) continue;
    kgcfn(mmnfl, afn, i, v, errmes);
    if (failed(errmes)) return peret(me, errmes);
    std::int32_t opened = 0;
    opflpn(wrun, trim(afn(i, v)), "wro", "unformatted", opened, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (!opened) continue;
    if (e && v == 2 && !isextra && trim(flfm(i)) == "h") {
      cut_back(wrun, errmes);
      if (failed(errmes)) return peret(me, errmes);
      continue;
    }
    // A failed echo line is not passed up: the file is deleted by then, and the line does not undo it.
    std::string ee;
    delete_open_version(wrun, afs(i, v), ee, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
}

void kgcdfe(std::int32_t mmnfl, std::int32_t numfl, const TableArray<std::string, 2>& afn,
            const TableArray<std::string>& fltyp, const TableArray<std::string>& flfm,
            const TableArray<std::string, 2>& afs, const TableArray<std::string>& fludst,
            TableArray<std::string>& fltempcopy, std::int32_t rdun, std::int32_t& lfnord,
            std::int32_t wrun, std::int32_t& lfnowr, std::int32_t rdfsno, std::int32_t wrfsno,
            bool extraupd, bool isextp, std::int32_t unit5, std::int32_t unit6,
            std::int32_t unit7, std::int32_t unitother, std::int32_t /*unused21*/,
            const OvArray<std::int32_t, 1>& debg, std::string& errmes) {
  const std::string saved = errmes;
  errmes.clear();
  const bool fatal = failed(saved);

  // 2. Temporary copies of original files.
  std::int32_t free = 0;
  std::string ue;
  ovunit("new", free, ue);
  if (!failed(ue)) {
    for (std::int32_t i = 1; i <= mmnfl; ++i) {
      if (trim(fltempcopy(i)) != "y") continue;
      if (rdfsno == 1 && lfnord == i) {
        clseq(rdun, "keep", errmes);
        lfnord = 0;
        if (failed(errmes)) break;
      }
      std::int32_t used = 0, opened = 0;
      opsfpn(free, trim(afn(i, 1)), "old", "unformatted", 0, used, opened, errmes);
      if (failed(errmes)) break;
      if (!opened) continue;
      clseq(free, "delete", errmes);
      if (failed(errmes)) break;
      fltempcopy(i) = "n";
      // Debug option 201: report each temporary copy deleted.
      if (debug_set(debg, 201)) {
        ovtowe('t', 0, 'x', "Deleted following file - it is a temporary copy of an original file:");
        ovtowe('t', 0, 'x', " " + trim(afn(i, 1)));
      }
    }
    quiet_status q;
    ovunit("end", free, q);
    if (failed(errmes)) {
      if (!fatal) return peret("KGCDFE", errmes);
      errmes.clear();
    }
  }
  if (!fatal) {
    errmes = saved;
    return;
  }

  // After a fatal error: nothing here may add a failure of its own. The closes get the failing
  // text, so that a unit the failure has already lost is passed over quietly.
  quiet_status q;
  ovsefo(0, q);
  // A program that keeps fewer rows or versions than the tables can name (the formula-only
  // programs keep the originals and their updated files) has nothing beyond them.
  const auto rows = static_cast<std::int32_t>(
      std::min<std::int64_t>({numfl + 1, mmnfl, afn.extent(1), afs.extent(1)}));
  const auto versions = static_cast<std::int32_t>(std::min<std::int64_t>({9, afn.extent(2), afs.extent(2)}));
  auto retain = [&](std::int32_t unit) {
    quiet_status r;
    oviefn(0, unit, retained, r);
    quiet_status k{saved};
    clseq(unit, "keep", k);
  };
  auto drop = [&](std::int32_t unit) {
    quiet_status k{saved};
    clseq(unit, "delete", k);
  };
  auto open_wro = [&](const std::string& name, std::string_view form) {
    std::int32_t used = 0, opened = 0;
    quiet_status o;
    opseq(rdun, trim(name), "wro", form, 0, used, opened, o);
    return opened != 0 && !failed(o.text);
  };
  auto row_form = [&](std::int32_t i) {
    return i <= numfl && trim(flfm(i)) == "t" ? "formatted" : "unformatted";
  };
  if (isextp) {
    for (std::int32_t i = 1; i <= rows; ++i)
      for (std::int32_t v : {2, 5, 6, 7, 8, 9}) {
        if (v > versions) break;
        const std::string& s = afs(i, v);
        if (s == "r" || s == "w") {
          drop(v == 5 ? unit5 : v == 6 ? unit6 : v == 7 ? unit7 : unitother);
        } else if (s == "d") {
          const std::string form = v == 2 ? (i > numfl ? "formatted" : row_form(i)) : "unformatted";
          if (!open_wro(afn(i, v), form)) continue;
          if (v == 2)
            retain(rdun);
          else
            drop(rdun);
        }
      }
  } else {
    // A run that failed before its data files were set up has none open (the counts still
    // hold their start values).
    const auto open_on = [&](std::int32_t lf, std::int32_t v) {
      return lf >= 1 && lf <= afs.extent(1) && v >= 1 && v <= versions;
    };
    if (lfnord != 0 && open_on(lfnord, rdfsno)) {
      if (afs(lfnord, rdfsno) != "r") {
        ovtowe('t', 0, 'x', "[Inconsistent LFNORD]");
      } else {
        std::string disp = "delete";
        if (rdfsno == 1) disp = "keep";
        if (rdfsno == 3) {
          if (kgraveraz1_pass1() == 0)
            ovtowe('t', 0, 'x', " ?? [Expected RaverazPass1 true when RDFSNO=3]");
          disp = "keep";
        }
        if (rdfsno == 8 || rdfsno == 9) {
          const bool upd = lfnord <= numfl &&
                           (trim(fludst(lfnord)) == "y" || trim(fltyp(lfnord)) == "wuv");
          disp = upd ? "delete" : "keep";
        }
        quiet_status k{saved};
        clseq(rdun, disp, k);
        lfnord = 0;
      }
    }
    if (lfnowr != 0 && open_on(lfnowr, wrfsno)) {
      if (afs(lfnowr, wrfsno) != "w") {
        ovtowe('t', 0, 'x', "[Inconsistent LFNOWR]");
      } else {
        if (wrfsno == 1 || wrfsno == 2)
          retain(wrun);
        else
          drop(wrun);
        lfnowr = 0;
      }
    }
    for (std::int32_t i = 1; i <= rows; ++i)
      for (std::int32_t v = 2; v <= versions; ++v) {
        if (afs(i, v) != "d") continue;
        std::string form = row_form(i);
        if (i > numfl) {
          if (!extraupd) ovtowe('t', 0, 'x', "[EXTIF problem]");
          form = v == 3 ? "formatted" : "unformatted";
        }
        if (!open_wro(afn(i, v), form)) continue;
        if (v == 2 || v == 3)
          retain(rdun);
        else
          drop(rdun);
      }
  }
  // The new and updated files this run made and then closed. One that has been written is kept
  // with the note that it may be incomplete; one that holds no more than what start-up gave it
  // (a new file with only its identification, the empty updated file) is deleted, so that no
  // file stands under a result's name with nothing of the result in it. Files the run only read
  // are never touched here.
  const std::int32_t made_rows = std::min(rows, numfl);
  for (std::int32_t i = 1; i <= made_rows; ++i) {
    const std::string form = trim(flfm(i)) == "h" ? "unformatted" : "formatted";
    if (trim(fltyp(i)) == "new") {
      const std::string& s = afs(i, 1);
      if ((s == "d" || s == "k") && open_wro(afn(i, 1), form)) {
        if (s == "k")
          retain(rdun);
        else
          drop(rdun);
      }
    }
    if (versions < 2) continue;
    const std::string& s = afs(i, 2);
    const bool empty = s == "n" && static_cast<std::size_t>(i) < kgdatafiles::updated_made_empty.size() &&
                       kgdatafiles::updated_made_empty[static_cast<std::size_t>(i)];
    if ((empty || s == "k") && open_wro(afn(i, 2), form)) {
      if (empty)
        drop(rdun);
      else
        retain(rdun);
    }
  }
  errmes = saved;
}
