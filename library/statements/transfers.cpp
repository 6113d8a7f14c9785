/*
 * Carries out one transfer statement: it reads the statement's record, decides whether this pass
 * acts on it, and copies one named header or a filtered group of headers from an old header array
 * file to a new file or to the updated version of the same file. The record is read before that
 * decision, so the statement unit stays in step even when nothing is copied. The caller's lfnord,
 * lfnowr and lffowr describe the files open on rdun and wrun between calls. An updated file gets a
 * unit of its own for one call, while a new file is closed and reopened on wrun after the copies.
 */
#include "statements/transfers.h"

#include <algorithm>
#include <vector>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/record_io.h"
#include "messages/release.h"
#include "messages/status.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "statements/file_opening.h"
#include "statements/logical_files.h"
#include "utilities/closing.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

namespace {

constexpr std::string_view me = "KGTRHD";
// Headers are listed and compared as texts of 40 characters; the older release uses 4.
constexpr std::size_t kHeadWidth = ovrelease::older_release ? 4 : 40;

std::string upper(std::string_view s) {
  std::string r(s);
  // toupper is undefined for negative values, so each character goes through unsigned char first.
  for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// Reads one record of the statement unit; false after the report of a failure.
bool read_record(std::int32_t unit, std::vector<std::uint8_t>& rec, std::string& errmes) {
  if (record_io::read_unit_record(unit, rec, errmes)) return true;
  peretm(me, errmes);
  return false;
}

}  // namespace

void kgtrhd(std::string_view caller, std::int32_t axsun, bool dowr, bool doud, bool fstpas,
            bool echo1, std::int32_t rdun, std::int32_t wrun, std::int32_t& lfnord,
            std::int32_t& lfnowr, std::string& lffowr, std::int32_t mmnfl, std::int32_t /*numfl*/,
            const TableArray<std::string, 2>& afn, TableArray<std::string, 2>& afs,
            const Texts& fllnam, const Texts& flfm, const Texts& fltyp, const Texts& /*fludst*/,
            Ints& flntru, std::int32_t rdfsno, std::int32_t wrfsno, std::int32_t /*mmnrd*/,
            std::int32_t numrd, const Texts& rdhd, const Ints& rdfln, std::int32_t /*mmnwr*/,
            std::int32_t numwr, const Texts& wrhd, const Ints& wrfln, std::int32_t /*mmntr*/,
            std::int32_t numtr, const Texts& trhd, const Ints& /*trfln1*/, const Ints& trfln2,
            const Texts& /*trifheaderexists*/, std::int32_t /*mmnst*/, std::int32_t numst,
            const Texts& stelhd, const Ints& stelfn, std::int32_t /*mmnss*/, std::int32_t numss,
            const Texts& ssenhd, const Ints& ssenfn, std::string& errmes) {
  // 1. Records.
  std::vector<std::uint8_t> rec;
  if (caller == "kg") {
    if (!read_record(axsun, rec, errmes)) return;
    platform::RecordReader r(rec);
    std::string tag, kind;
    if (r.get_text(tag, 4) != 0 || r.get_text(kind, 2) != 0 || kind != "tr")
      return raise_internal(me, "E-Expected TR", errmes);
  }
  if (!read_record(axsun, rec, errmes)) return;
  // The older release's transfers have no IfHeaderExists qualifier: its record ends after the
  // target file.
  std::string tag, header, ifexists = "n";
  std::int32_t fln1 = 0, fln2 = 0;
  {
    platform::RecordReader r(rec);
    // The fields are read strictly in this order, and the first failure stops the chain. It is
    // reported below as a read past the end of the record.
    if (r.get_text(tag, 4) != 0 || r.get_text(header, 4) != 0 || r.get_i32(fln1) != 0 ||
        r.get_i32(fln2) != 0 || (!ovrelease::older_release && r.get_text(ifexists, 1) != 0)) {
      std::string iomsg;
      ovrerr(axsun, platform::iostat_past_record, iomsg, errmes);
      return peretm(me, errmes);
    }
  }
  // 2. Numbers.
  if (fln1 < 1 || fln1 > mmnfl) return raise_internal(me, "E-FLN1 problem", errmes);
  // A second number that is the negative of the first means the updated version of the from-file:
  // 3 and -3 update file 3, while 3 and 5 copy to new file 5. Another negative number, such as -4
  // here, fails the range check that follows.
  const bool toupdated = fln2 == -fln1;
  if (!toupdated && (fln2 < 1 || fln2 > mmnfl)) return raise_internal(me, "E-FLN2 problem", errmes);
  // 3. Whether to act.
  if (!fstpas || !(toupdated ? doud : dowr)) return;
  // With cpapprox set, nothing is transferred unless cpnoaccurate is set too. Like the return
  // above, this comes after the record is consumed and before a file is touched.
  if (kgdatafiles::cpapprox && !kgdatafiles::cpnoaccurate) return;
  // 4. Checks.
  if (trim(flfm(fln1)) != "h") return raise_internal(me, "E-FLFM(FLN1) problem", errmes);
  // An updated destination needs no checks of its own, because it is fln1 itself, tested on either
  // side of this block.
  if (!toupdated) {
    if (trim(flfm(fln2)) != "h") return raise_internal(me, "E-FLFM(FLN2) problem", errmes);
    if (trim(fltyp(fln2)) != "new") return raise_internal(me, "E-FLTYP(FLN2) problem", errmes);
  }
  if (trim(fltyp(fln1)) != "old") return raise_internal(me, "E-FLTYP(FLN1) problem", errmes);
  // Two reserved texts select a group instead of one header. The comparison is exact, including
  // the leading blank.
  const bool unread = header == " % r", unwritten = header == " % w";
  // 5. Echo.
  std::string e;
  if (echo1) {
    const std::string from = trim(fllnam(fln1)), to = toupdated ? "" : trim(fllnam(fln2));
    if (unread || unwritten) {
      const std::string what = unread ? "unread" : "unwritten";
      if (toupdated)
        ovto1("Transferring " + what + " from file '%t' to updated file", from, 0, e);
      else
        ovto2("Transferring " + what + " from file '%t' to file '%t'", R"(\x)", from, to, 0, 0, e);
    } else if (toupdated) {
      ovto2(R"(Transferring "%t" from file '%t' to updated file)", R"(\x)", header, from, 0, 0, e);
    } else {
      if (trim(header).empty()) return raise_internal(me, "E-TRHEAD is blank", errmes);
      ovtog('t', 0, R"(Transferring "%t" from file '%t' to file '%t')", R"(\x)", R"(\x)", header,
            from, to, 0, 0, 0.0f, 0.0f, e);
    }
  }
  // 6. From-file.
  if (fln1 != lfnord) {
    // A from-file whose number equals lfnord is taken as already open on rdun and is not opened
    // again.
    kgcfn(mmnfl, afn, fln1, rdfsno, errmes);
    if (failed(errmes)) return peret(me, errmes);
    kgcofl(afn(fln1, rdfsno), rdun, lfnord, " ", "r", "h", fln1, rdfsno, mmnfl, afs, 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  // 7. Destination.
  std::int32_t dest = wrun;
  // Used both to switch wrun to another destination and to reopen it after the copies. lffowr
  // takes the new format only once the open has succeeded.
  auto open_new = [&]() {
    kgcfn(mmnfl, afn, fln2, wrfsno, errmes);
    if (failed(errmes)) return;
    kgcofl(afn(fln2, wrfsno), wrun, lfnowr, lffowr, "w", "h", fln2, wrfsno, mmnfl, afs, 0, errmes);
    if (failed(errmes)) return;
    lffowr = trim(flfm(fln2));
  };
  if (toupdated) {
    // A separate unit leaves wrun, lfnowr and lffowr as they were for the new file.
    ovunit("new", dest, errmes);
    if (failed(errmes)) return peret(me, errmes);
    std::int32_t opened = 0;
    opflpn(dest, trim(afn(fln1, 2)), "WRO", "HEADER", opened, errmes);
    // The open can end without an error text and still leave opened at 0, so both are tested. The
    // unit is released with its own status q, which keeps the first error in errmes.
    if (failed(errmes) || !opened) {
      if (!failed(errmes)) errmes = "E-New file not opened";
      quiet_status q;
      ovunit("end", dest, q);
      return peret(me, errmes);
    }
    std::int32_t positioned = 0;
    // The unit must be positioned before a header is copied to it. On failure the file is closed
    // before its unit number is released.
    endseq(dest, "header", positioned, errmes);
    if (failed(errmes) || !positioned) {
      quiet_status q;
      clseq(dest, "keep", q);
      ovunit("end", dest, q);
      errmes = "E-ENDSEQ failed";
      return peret(me, errmes);
    }
  } else if (fln2 != lfnowr) {
    open_new();
    if (failed(errmes)) return peret(me, errmes);
  }
  auto copied = [&]() {
    // Counts headers copied to the updated version of file fln1. It is called only after ovtrhd
    // has succeeded.
    if (toupdated) ++flntru(fln1);
  };
  // 8 and 9. Copies.
  if (!unread && !unwritten) {
    // Without the "y" qualifier no search is made and ovtrhd meets a missing header itself. With
    // it, a missing header skips the copy, but the finishing step still runs.
    bool present = true;
    // The older release has no if-header-exists qualifier: a header the from-file lacks is
    // always ovtrhd's error there.
    if (ifexists == "y") {
      std::int32_t found = 0;
      ps4bfsbs(rdun, header, found, errmes);
      if (failed(errmes)) return peret(me, errmes);
      present = found != 0;
      if (!present && echo1)
        ovto1(R"([Header "%t" does not exist. Nothing to transfer.])", header, 0, e);
    }
    if (present) {
      ovtrhd(header, rdun, dest, errmes);
      if (failed(errmes)) return peret(me, errmes);
      copied();
    }
  } else {
    std::vector<std::string> heads;
    std::int32_t listed = 0;
    if (!list_all_headers(rdun, heads, listed, errmes)) return peretm(me, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // Both texts are cut or padded to one width and compared without regard to case. At width 4,
    // "ab" equals "AB", and "ABCDE" counts as "ABCD".
    auto same = [](std::string_view table, std::string_view listedhead) {
      return upper(pad(table.substr(0, std::min(table.size(), kHeadWidth)), kHeadWidth)) ==
             upper(pad(listedhead.substr(0, std::min(listedhead.size(), kHeadWidth)), kHeadWidth));
    };
    for (std::int32_t k = 0; k < listed; ++k) {
      const std::string& h = heads[static_cast<std::size_t>(k)];
      // Group transfers leave out headers starting with XX in either case; a statement naming such
      // a header takes the single path above.
      if (upper(h).rfind("XX", 0) == 0) continue;
      bool skip = false;
      // Only the unread form looks at what is read from the from-file. Blank entries in the last
      // two lists name no header and are passed over.
      if (unread) {
        for (std::int32_t j = 1; j <= numrd && !skip; ++j)
          skip = rdfln(j) == fln1 && same(rdhd(j), h);
        for (std::int32_t j = 1; j <= numst && !skip; ++j)
          skip = stelfn(j) == fln1 && !trim(stelhd(j)).empty() && same(stelhd(j), h);
        for (std::int32_t j = 1; j <= numss && !skip; ++j)
          skip = ssenfn(j) == fln1 && !trim(ssenhd(j)).empty() && same(ssenhd(j), h);
      }
      // Headers that a write or transfer statement already puts in this destination are left out,
      // so they are not copied twice. The transfer test also serves updated files, where fln2 is
      // negative.
      if (!toupdated)
        for (std::int32_t j = 1; j <= numwr && !skip; ++j)
          skip = wrfln(j) == fln2 && same(wrhd(j), h);
      for (std::int32_t j = 1; j <= numtr && !skip; ++j)
        skip = trfln2(j) == fln2 && same(trhd(j), h);
      if (skip) continue;
      ovtrhd(trim(h), rdun, dest, errmes);
      if (failed(errmes)) return peret(me, errmes);
      copied();
    }
  }
  // 10. Finish.
  if (toupdated) {
    clnwhf(dest, "keep", errmes);
    if (failed(errmes)) return peret(me, errmes);
    ovunit("end", dest, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return;
  }
  clnwhf(wrun, "keep", errmes);
  if (failed(errmes)) return peret(me, errmes);
  // afs is indexed by lfnowr, so it must be marked before lfnowr is cleared. Both come before
  // open_new, which hands them to kgcofl.
  afs(lfnowr, wrfsno) = "k";
  lfnowr = 0;
  open_new();
  if (failed(errmes)) return peret(me, errmes);
}
