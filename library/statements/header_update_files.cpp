/*
 * Prepares the header-array files that an update phase is about to write. For each logical file
 * that qualifies, and for an extra slot after the last one, kgocuf opens the version belonging to
 * this kind of update, readies it and closes it again. New versions are only created, while the
 * final update reopens an existing file and is placed after the data to keep. skip1ha serves that
 * placing by reading past one array at a time.
 */
#include "statements/header_update_files.h"

#include <array>
#include <vector>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "results/verbal_description.h"
#include "statements/file_opening.h"
#include "statements/logical_files.h"
#include "utilities/closing.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/strings.h"

namespace {

// Gives true only when rec holds a new record. End of file and other read errors get different
// messages, and both are traced under SKIP1HA.
bool read_one(std::int32_t iunit, std::vector<std::uint8_t>& rec, std::string& errmes) {
  std::string iomsg;
  const int st = platform::unit_read_record(iunit, rec, iomsg);
  if (st == 0) return true;
  if (st == platform::iostat_eof)
    oveofe(iunit, errmes);
  else
    ovrerr(iunit, st, iomsg, errmes);
  peretm("SKIP1HA", errmes);
  return false;
}

}  // namespace

void skip1ha(std::int32_t iunit, bool headread, std::string& header, std::string& dtype,
             std::int32_t& nnames, std::string& errmes) {
  constexpr std::string_view me = "SKIP1HA";
  header = "    ";
  nnames = 0;
  std::vector<std::uint8_t> rec;
  if (!headread) {
    if (!read_one(iunit, rec, errmes)) return;
    platform::RecordReader r(rec);
    std::string h;
    // If the record is too short for four characters, the header stays at the four blanks set
    // above.
    if (r.get_text(h, 4) == 0) header = h;
  }
  dtype = "  ";
  std::string stmeth(4, ' '), longname(70, ' ');
  std::int32_t ndim = 0;
  std::array<std::int32_t, 7> sizes{};
  rdr2ha(iunit, dtype, stmeth, 7, ndim, sizes, longname, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::string buf(4, ' ');
  // Type "RE" has one more record here, a tag and then nnames. With nnames = 2, two arrays are
  // passed over before the data; with 0, the data follows at once.
  if (dtype == "RE") {
    if (!read_one(iunit, rec, errmes)) return;
    platform::RecordReader r(rec);
    std::string tag;
    if (r.get_text(tag, 4) != 0 || r.get_i32(nnames) != 0) {
      std::string iomsg;
      ovrerr(iunit, platform::iostat_past_record, iomsg, errmes);
      return peretm(me, errmes);
    }
    if (nnames > 0) {
      skarb(iunit, nnames, "    ", buf, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
  }
  skarb(iunit, 1, "    ", buf, errmes);
  if (failed(errmes)) return peret(me, errmes);
}

void kgocuf(std::int32_t mmnfl, std::int32_t numfl, const TableArray<std::string, 2>& afn,
            const TableArray<std::int32_t>& flsm, const TableArray<std::string>& fltyp,
            const TableArray<std::string>& flfm, const TableArray<std::int32_t>& /*flrls*/,
            const TableArray<std::string>& fludst, const TableArray<std::int32_t>& flntru,
            std::int32_t wrun, std::int32_t kind, std::string_view progid, bool termupd,
            bool extraupd, bool stepupd, std::int32_t dmstsl, std::int32_t nmstsl,
            std::span<const std::int32_t> mstsl, std::string_view method, bool fiupd,
            std::string& errmes) {
  constexpr std::string_view me = "KGOCUF";
  bool textdata = false;
  for (std::int32_t i = 1; i <= numfl; ++i)
    if (flsm(i) != 0 && trim(flfm(i)) == "t" && (trim(fltyp(i)) == "old" || trim(fltyp(i)) == "wuv"))
      textdata = true;
  // Decides whether the slot after the last logical file takes part: in the final update for
  // terminal, formula or text data, in the later kinds for extra or text data, and for kinds 3 and
  // 4 only with stepupd.
  const bool extra = (kind == 2 && (termupd || fiupd || textdata)) ||
                     ((extraupd || textdata) &&
                      (((kind == 3 || kind == 4) && stepupd) || (kind >= 5 && kind <= 7)));
  if (extra) {
    // The extra slot is row numfl + 1 of tables holding mmnfl rows, so the room is checked before
    // that row is used.
    tstlei(numfl + 1, mmnfl, "E 1 430", errmes);
    if (failed(errmes)) return peretm(me, errmes);
  }
  const std::int32_t rows = numfl + (extra ? 1 : 0);
  for (std::int32_t i = 1; i <= rows; ++i) {
    const bool isextra = i == numfl + 1;
    if (!isextra &&
        !(flsm(i) != 0 && (trim(fltyp(i)) == "old" || trim(fltyp(i)) == "wuv") &&
          trim(flfm(i)) == "h" && (trim(fludst(i)) == "y" || trim(fltyp(i)) == "wuv")))
      continue;
    if ((kind == 3 || kind == 4) && !stepupd) continue;
    // The version number equals kind, except that the extra slot uses version 5 in the final
    // update, so with kind 2 the logical files use version 2 beside it.
    const std::int32_t v = isextra && kind == 2 ? 5 : kind;
    kgcfn(mmnfl, afn, i, v, errmes);
    if (failed(errmes)) return peret(me, errmes);
    std::int32_t opened = 0;
    if (!isextra && v == 2) {
      opflpn(wrun, trim(afn(i, 2)), "wro", "header", opened, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (!opened) {
        errmes = "E-WRO header file not opened";
        return peret(me, errmes);
      }
      const bool approx = kgdatafiles::cpapprox;
      if (approx && kgdatafiles::cpnoaccurate) {
        // Past the arrays transferred in (identification headers not counted); what an earlier
        // update wrote after them is written again.
        std::int32_t passed = 0;
        // Only arrays whose header does not begin with "XX" count. With flntru(i) = 2 and headers
        // XXCR, AAAA, XXHS, BBBB, four arrays are read and passed ends at 2.
        while (passed < flntru(i)) {
          std::string h, dt;
          std::int32_t n = 0;
          skip1ha(wrun, false, h, dt, n, errmes);
          if (failed(errmes)) return peret(me, errmes);
          bool xx = false;
          std::string ie;
          iccheq(pad(h, 4).substr(0, 2), "XX", xx, ie);
          if (!xx) ++passed;
        }
        ovwndf(wrun, errmes);
        if (failed(errmes)) return peret(me, errmes);
      } else {
        std::int32_t positioned = 0;
        endseq(wrun, "header", positioned, errmes);
        if (failed(errmes) || !positioned) {
          errmes = "E-ENDSEQ failed";
          return peret(me, errmes);
        }
      }
      // Left out when an approximate run also has accurate results to come; in the other cases the
      // creation and history records go ahead of the updated arrays.
      if (!(approx && !kgdatafiles::cpnoaccurate)) {
        wrcref(wrun, progid, "header", errmes);
        if (failed(errmes)) return peret(me, errmes);
        kgwhs(wrun, "header", progid, dmstsl, nmstsl, mstsl, method, errmes);
        if (failed(errmes)) return peret(me, errmes);
      }
    } else {
      opflpn(wrun, trim(afn(i, v)), "new", "header", opened, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (!opened) return raise_error(me, "E-Unable to open a header update file", errmes);
    }
    clseq(wrun, "keep", errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
}
