/*
 * Turns typed tokens into 4-character cells, a type character plus three of content, and stores
 * them in memory or as records of a direct-access file. klttk0 does the encoding and can also just
 * count cells; klttk uses that count to check or grow the destination before it writes, and kltio
 * builds an index reference from one or two klttk calls. Errors come back in errmes, which must be
 * tested after each call.
 */
#include "parser/token_records.h"

#include <vector>

#include "messages/messages.h"
#include "parser/klstack.h"
#include "platform/fileio.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

namespace {

// A code and its type character share a position: "in" is pair 5 of kNtones, counted from 0, and
// kNttr[5] is 'I'. A new code must go in at the same place in both strings. Case matters, since
// "i*" gives 'i'.
constexpr std::string_view kNtones = "rvarvvlnstineljnosi*j*exdfmpnp";
constexpr std::string_view kNttr = "CAVFSIEJoijedmn";
constexpr std::string_view kChones = "oprcfnhdlg$p";
constexpr std::string_view kChtr = "ORfHLp";

// Position (from 0) of a two-character code in a table of codes, or -1.
int code_index(std::string_view table, std::string_view tp) {
  if (tp.size() != 2) return -1;
  // Steps by two so that a match can't straddle two codes: "va" occurs inside "rvar" but is no
  // code.
  for (std::size_t p = 0; p + 1 < table.size(); p += 2)
    if (table.substr(p, 2) == tp) return static_cast<int>(p / 2);
  return -1;
}

void put_cell(std::span<std::string> rec, std::int32_t pos, std::string_view cell) {
  std::string& e = rec[static_cast<std::size_t>(pos - 1)];
  // An element wider than 4 keeps its width and is blanked first, so no older content stays behind
  // the cell.
  const std::size_t len = e.size() < 4 ? 4 : e.size();
  e.assign(len, ' ');
  e.replace(0, 4, pad(cell, 4));
}

void store_cell(std::int32_t iunit, std::span<std::string> rec, std::int32_t pos,
                std::string_view cell, std::string& errmes) {
  if (iunit == 0) return put_cell(rec, pos, cell);
  klptrc(iunit, pos, pad(cell, 4), errmes);
}

}  // namespace

// From the lookup on, ki >= 0 means the content is the digits of tkint; otherwise kc is set and
// the content is text. Counting works for memory alone: with another unit, countonly returns nrec0
// = 0.
void klttk0(std::int32_t iunit, std::int32_t dim, std::string_view dname, std::span<std::string> rec,
            std::int32_t stpos, std::string_view tktpe, std::int32_t tkint, std::string_view tkcha,
            std::int32_t& nrec0, bool countonly, std::string& errmes) {
  constexpr std::string_view me = "KLTTK0";
  // dim + 1 is accepted so that a token can be appended to a full stack, which klttk enlarges
  // between counting and storing.
  if (iunit == 0 && (stpos < 1 || stpos > dim + 1))
    return raise_internal(me, "E-Impossible starting position", errmes);
  const int ki = code_index(kNtones, tktpe);
  const int kc = ki < 0 ? code_index(kChones, tktpe) : -1;
  if (ki < 0 && kc < 0) return raise_internal(me, "E-Unexpected TKTP", errmes);
  std::string digits;
  std::string value;
  if (ki >= 0) {
    std::string chr(12, ' ');
    std::int32_t n = 0;
    if (tkint >= 0)
      ovpitc(tkint, chr, n, errmes);
    else
      ovaitc(tkint, chr, n, errmes);
    if (failed(errmes)) return peret(me, errmes);
    digits = trim(chr.substr(0, static_cast<std::size_t>(n)));
  } else if (tktpe == "$p") {
    value = " ";
  } else {
    if (tkcha.size() > 128) return raise_internal(me, "E-TKCHA2 too short", errmes);
    value = std::string(tkcha);
  }
  const auto ncint = static_cast<std::int32_t>(digits.size());
  const auto ncha = static_cast<std::int32_t>(value.size());
  const bool isop = tktpe == "op";
  if (iunit != 0) {
    nrec0 = 0;
    if (countonly) return;
  } else {
    // Three characters per cell, rounded up: 7 characters give (7 - 1) / 3 + 1 = 3 cells. Empty
    // text still takes one, as -1 / 3 is 0.
    nrec0 = ki >= 0 ? (ncint - 1) / 3 + 1 : isop ? 1 : (ncha - 1) / 3 + 1;
    if (countonly) return;
    incpar(stpos + nrec0 - 1, dim, dname, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  std::string first(4, ' ');
  if (ki >= 0) {
    first[0] = kNttr[static_cast<std::size_t>(ki)];
    // A number of more than three digits leaves two of them and a '*' here, the rest going to the
    // next cell: "in" with 12345 becomes "I12*" and "345 ".
    if (ncint <= 3)
      first.replace(1, static_cast<std::size_t>(ncint), digits);
    else
      first.replace(1, 3, digits.substr(0, 2) + "*");
  } else {
    char code = kChtr[static_cast<std::size_t>(kc)];
    if (isop) {
      // A name cut to its first three characters is marked, so the reader can restore it.
      const std::size_t blank = value.find(' ');
      if ((blank != std::string::npos && blank > 3) || (blank == std::string::npos && ncha > 3))
        code = 'X';
    }
    first[0] = code;
    first.replace(1, 3, pad(value, 3));
  }
  store_cell(iunit, rec, stpos, first, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (ki >= 0) {
    if (ncint <= 3) {
      nrec0 = 1;
      return;
    }
    // The second cell has room for four digits, so six is the limit. The first cell is already
    // stored when a longer number is refused.
    if (ncint > 6) return raise_internal(me, "E-TKINT too large", errmes);
    store_cell(iunit, rec, stpos + 1, pad(digits.substr(2), 4), errmes);
    if (failed(errmes)) return peret(me, errmes);
    nrec0 = 2;
    return;
  }
  if (isop || ncha <= 3) {
    nrec0 = 1;
    return;
  }
  nrec0 = (ncha - 1) / 3 + 1;
  // Further text goes into cells that start with '*': "hd" with ABCDEFG is stored as "HABC",
  // "*DEF" and "*G  ".
  for (std::int32_t i = 1; i <= nrec0 - 1; ++i) {
    const std::size_t from = static_cast<std::size_t>(3 * i);
    store_cell(iunit, rec, stpos + i, "*" + pad(value.substr(from, 3), 3), errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
}

void klttk1(std::int32_t iunit, std::int32_t dim, std::string_view dname, std::span<std::string> rec,
            std::int32_t stpos, std::string_view tktpe, std::int32_t tkint, std::string_view tkcha,
            std::int32_t& nrec0, std::string& errmes) {
  klttk0(iunit, dim, dname, rec, stpos, tktpe, tkint, tkcha, nrec0, false, errmes);
  if (failed(errmes)) peret("KLTTK1", errmes);
}

void klttk(std::int32_t iunit, std::int32_t dim, std::string_view dname, std::span<std::string> rec,
           std::int32_t stpos, std::string_view tktpe, std::int32_t tkint, std::string_view tkcha,
           std::int32_t& nrec0, std::string& errmes) {
  constexpr std::string_view me = "KLTTK";
  if (iunit != 0) {
    klttk0(iunit, dim, dname, rec, stpos, tktpe, tkint, tkcha, nrec0, false, errmes);
    if (failed(errmes)) peret(me, errmes);
    return;
  }
  std::int32_t n = 0;
  if (dname == "MMREC") {
    klttk0(iunit, dim, dname, rec, stpos, tktpe, tkint, tkcha, n, true, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (stpos + n - 1 > dim) {
      // One line: the position and size asked for, then the room there is.
      const std::string line = "KLTTK. STPOS=" + std::to_string(stpos) + ", NREC0=" +
                               std::to_string(n) + ", DNAME=MMREC But DIM=" + std::to_string(dim);
      std::string ignored;
      ovto1(R"( %t)", line, 0, ignored);
      return raise_internal(me, "E-Not enough room in REC [declared in KGPE3T?]", errmes);
    }
    klttk0(iunit, dim, dname, rec, stpos, tktpe, tkint, tkcha, nrec0, false, errmes);
    if (failed(errmes)) peret(me, errmes);
    return;
  }
  if (dname == "MMVESK" || dname == "MMOESK") {
    const bool value = dname == "MMVESK";
    // References, so that the storing call below works on the storage and size as they are after
    // klavek or klaoek has run.
    std::vector<std::string>& cells = value ? klstack::vesk : klstack::oesk;
    std::int32_t& mm = value ? klstack::mmvesk : klstack::mmoesk;
    klttk0(iunit, mm, dname, cells, stpos, tktpe, tkint, tkcha, n, true, errmes);
    if (failed(errmes)) return peret(me, errmes);
    const std::int32_t last = stpos + n - 1;
    if (last > mm) {
      // Asks for twice the need, which spares an enlargement per token: a token ending at 101 in a
      // stack of 100 requests 202.
      if (value)
        klstack::klavek("d", 2 * last, last, errmes);
      else
        klstack::klaoek("d", 2 * last, last, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    klttk0(iunit, mm, dname, cells, stpos, tktpe, tkint, tkcha, nrec0, false, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (nrec0 != n) return raise_internal(me, "E-NREC problem", errmes);
    return;
  }
  klttk9(errmes);
  peret(me, errmes);
}

void kltio(std::int32_t iunit, std::int32_t dim, std::string_view dname, std::span<std::string> rec,
           std::int32_t stpos, bool pointer, std::int32_t index, std::int32_t offset,
           std::int32_t& nrec0, std::string& errmes) {
  constexpr std::string_view me = "KLTIO";
  if (offset == 0) {
    klttk(iunit, dim, dname, rec, stpos, pointer ? "i*" : "in", index, " ", nrec0, errmes);
    if (failed(errmes)) peret(me, errmes);
    return;
  }
  // Index 12 with offset 3 gives "J12 " and "o3  ". The offset's place depends on n1, since an
  // index of four digits takes two cells.
  std::int32_t n1 = 0, n2 = 0;
  klttk(iunit, dim, dname, rec, stpos, pointer ? "j*" : "jn", index, " ", n1, errmes);
  if (failed(errmes)) return peret(me, errmes);
  klttk(iunit, dim, dname, rec, stpos + n1, "os", offset, " ", n2, errmes);
  if (failed(errmes)) return peret(me, errmes);
  nrec0 = n1 + n2;
}

void klptrc(std::int32_t iunit, std::int32_t recno, std::string_view text, std::string& errmes) {
  std::string iomsg;
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  const int ios = platform::unit_write_direct(iunit, recno, bytes, iomsg);
  if (ios == 0) return;
  // Errors of the message itself go to ignored, so they can't mix with the I/O error reported
  // through errmes.
  std::string ignored;
  ovto2(R"(\n [Attempting to write record number %i of direct %t.])", R"(\x)", "access file",
        R"(\x)", recno, 0, ignored);
  ovwerr(iunit, ios, iomsg, errmes);
  peretm("KLPTRC", errmes);
}

// The length text has on entry is the width wanted, so the caller must size it beforehand. On a
// read error text stays unchanged.
void klgtrc(std::int32_t iunit, std::int32_t recno, std::string& text, std::string& errmes) {
  std::string iomsg;
  std::vector<std::uint8_t> bytes;
  const int ios = platform::unit_read_direct(iunit, recno, bytes, iomsg);
  if (ios == 0) {
    const std::size_t len = text.size();
    text.assign(bytes.begin(), bytes.end());
    text = pad(text, len);
    return;
  }
  std::string ignored;
  ovto2(R"(\n [Attempting to read record number %i of direct %t.])", R"(\x)", "access file",
        R"(\x)", recno, 0, ignored);
  ovrerr(iunit, ios, iomsg, errmes);
  peretm("KLGTRC", errmes);
}

void ovncal(std::string_view name, std::string& errmes) {
  std::string ignored;
  ovto1(R"(\n Subroutine '%t' should not be called in this setting.)", name, 0, ignored);
  errmes = "E-Routine should not be called";
  ovpger(0, errmes);
  peretm("OVNCAL", errmes);
}

void klttk9(std::string& errmes) {
  ovncal("KLTTK9", errmes);
  peret("KLTTK9", errmes);
}
