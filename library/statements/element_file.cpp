// Fixed element names parked on a direct-access file of 12-character records, record number =
// position in the element-name pool, until the pool is allocated at set-up.
#include "statements/element_file.h"

#include <algorithm>
#include <new>
#include <vector>

#include "cmdfile/cmf_lines.h"
#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/runcontrol.h"
#include "messages/status.h"
#include "parser/token_records.h"
#include "results/set_headers.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "utilities/closing.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

// Reads ELAD and then the fixed names from tableunit, in that order, and writes each name to the
// record its set's elad points to. On success the new file stays open on el2un, because kgtem
// reads from that unit and then deletes the file.
void kgrfe(std::int32_t tableunit, std::int32_t /*mmnst*/, std::int32_t numst,
           const TableArray<std::string>& stelst, TableArray<std::int32_t>& elad,
           const TableArray<std::int32_t>& szub, std::int32_t& el2un, std::string& errmes) {
  constexpr std::string_view me = "KGRFE";
  std::string desc = "EL2UN";
  ovuni2("new", el2un, desc, errmes);
  if (failed(errmes)) return peret(me);
  std::string name, root(512, ' ');
  std::int32_t iscmf = 0, rootlen = 0;
  kgcmrt(iscmf, root, rootlen, errmes);
  if (failed(errmes)) return peret(me);
  // A root of "run1" with rootlen 4 gives "run1.el2". Without such a root, ovtmpn supplies the
  // name and its padding is trimmed off.
  if (iscmf == 1) {
    name = root.substr(0, static_cast<std::size_t>(std::max(rootlen, 0))) + ".el2";
  } else {
    name.assign(512, ' ');
    ovtmpn(".el2", name, errmes);
    if (failed(errmes)) return peret(me);
    name = trim(name);
  }
  std::int32_t opened = 0;
  ovsefo(0, errmes);
  opdpfn(el2un, name, "new", "unformatted", 12, 0, 0, opened, errmes);
  std::string quiet;
  // This undoes the ovsefo(0) call even when the open failed. Its own message goes to quiet so
  // that it can't overwrite the open error in errmes, which is tested only afterwards.
  ovsefo(1, quiet);
  if (failed(errmes)) return peret(me);
  if (opened == 0) return raise_error(me, "E-EL2UN not open", errmes);
  std::string ln(70, ' ');
  if (numst > 0) {
    getimc(tableunit, "ELAD", elad.span(), numst, 1, numst, 1, ln, errmes);
    if (failed(errmes)) return peret(me);
  }
  // No message is raised here on false, since the check is itself given the routine name and
  // errmes.
  if (!ovtables::fixed_elements_fit(numst, stelst, elad, szub, tableunit, me, errmes)) return;
  std::int64_t f = 0;
  // Only sets flagged "f" count. Sizes 3, 5 and 2 with flags f, i, f give f = 5 names to read.
  for (std::int32_t s = 1; s <= numst; ++s)
    if (stelst(s) == "f") f += szub(s);
  std::vector<std::string> work;
  try {
    // At least one entry is kept, so the buffer is never empty even when the model has no fixed
    // names.
    work.assign(static_cast<std::size_t>(std::max<std::int64_t>(1, f)), std::string(12, ' '));
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peret(me);
  }
  if (f > 0) {
    getcvc(tableunit, "STEL", StrArrayOut{work, 12}, static_cast<std::int32_t>(f), 1,
           static_cast<std::int32_t>(f), 12, ln, errmes);
    if (failed(errmes)) return peret(me);
  }
  // kgtem takes this count as the pool size and, in its first branch, as the last record to read,
  // so it must be set before kgtem runs.
  kgtpei_stel_used() = static_cast<std::int32_t>(f);
  // Only the fixed names exist; a record is never taken from beyond them.
  for (std::int32_t s = 1; s <= numst; ++s) {
    if (stelst(s) != "f" || elad(s) <= 0 || szub(s) <= 0) continue;
    for (std::int32_t k = 0; k < szub(s); ++k) {
      // Positions count from 1 and work from 0. A set with elad 4 and szub 2 writes records 4 and
      // 5 from work[3] and work[4].
      const std::int64_t p = static_cast<std::int64_t>(elad(s)) + k;
      if (p > f) break;
      klptrc(el2un, static_cast<std::int32_t>(p), pad(work[static_cast<std::size_t>(p - 1)], 12),
             errmes);
      if (failed(errmes)) return peret(me);
    }
  }
}

// Needs the unit left open by kgrfe and the name count it stored. The pool is allocated before any
// name is read, and the file is deleted only once all the reads have succeeded.
void kgtem(std::int32_t /*mmnst*/, std::int32_t numst, const TableArray<std::string>& stelst,
           const TableArray<std::int32_t>& elad, const TableArray<std::int32_t>& szub,
           std::int32_t& el2un, std::string& errmes) {
  constexpr std::string_view me = "KGTEM";
  const std::int32_t used = kgtpei_stel_used();
  dvinc3::allel(dvinc3::STEL.allocated() ? "d" : "p", std::max(1, used), errmes);
  if (failed(errmes)) return peret(me);
  // Both ends are included, so a range whose end lies below its start reads nothing and still
  // succeeds. On false the error is already recorded through peret, and the caller just returns.
  auto read = [&](std::int32_t from, std::int32_t to) {
    for (std::int32_t p = from; p <= to; ++p) {
      std::string name(12, ' ');
      klgtrc(el2un, p, name, errmes);
      if (failed(errmes)) return peret(me), false;
      dvinc3::STEL(p) = pad(name, 12);
    }
    return true;
  };
  // With preliminary positions in force, records 1 to used are copied straight through without
  // consulting elad. Otherwise each fixed set is read at its own elad.
  if (kgprei_has_prelim() != 0 && kgtpei_prelim_positions() != 0) {
    if (!read(1, used)) return;
  } else {
    for (std::int32_t s = 1; s <= numst; ++s) {
      if (stelst(s) != "f") continue;
      // The argument is the last position the set needs, such as 5 for elad 4 and szub 2, and it
      // is put to incpar before any of the set's names are stored.
      incpar(elad(s) + szub(s) - 1, dvinc3::MMEL, "MMEL", errmes);
      if (failed(errmes)) return peret(me);
      if (!read(elad(s), elad(s) + szub(s) - 1)) return;
    }
  }
  // The file is closed while el2un still belongs to it, and only then is the unit number given up.
  clfile(el2un, "delete", errmes);
  if (failed(errmes)) return peret(me);
  std::string desc;
  ovuni2("end", el2un, desc, errmes);
  if (failed(errmes)) peret(me);
}

void kgrtb2(std::int32_t bcvun, std::int32_t mmnst, std::int32_t& numst,
            const TableArray<std::int32_t>& ssz, const TableArray<std::int32_t>& /*szub*/,
            TableArray<std::int32_t>& elad, TableArray<std::string>& stelst, std::int32_t mmel,
            TableArray<std::string>& stel, std::int32_t echo1, std::string& errmes) {
  constexpr std::string_view me = "KGRTB2";
  ovseha("off", errmes);
  if (failed(errmes)) return peret(me);
  bool eladfound = false, success = false;
  std::int32_t nelt = 0;
  rdste2(bcvun, false, "  ", mmnst, "MMNST", numst, ssz.span(), elad.span(), eladfound, success,
         stelst.span(), mmel, "MMEL", stel.span(), nelt, errmes);
  if (failed(errmes)) return peret(me);
  // rdste2 can return without an error message and still not have succeeded, so success needs its
  // own test before the names are relied on.
  if (!success) return raise_error(me, "E-RDSTE2:Elements not on BCV file", errmes);
  ovseha(echo1 != 0 ? "on" : "off", errmes);
  if (failed(errmes)) peret(me);
}
