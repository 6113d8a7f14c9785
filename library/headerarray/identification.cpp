// Identification headers of new files (creation information, write type, blank count, history,
// time texts, split texts, the program and release integers) and the report of the creation
// information of an opened file.
#include "headerarray/ha_internal.h"

#include <array>

#include "messages/run.h"
#include "utilities/opening.h"

using namespace hadetail;

namespace {

// Writes the records that describe a file itself, and reads several of them back. Texts and
// integers go out through putcv and putiv under a four-character header, or as plain lines on
// formatted files. Readers look for the header, step back one record with ovbsp so that the array
// reader starts on the header record, then read the values. Failure travels in errmes, which is
// tested after a step and passed up through peret, peretm or a raise call. The layouts written by
// wrcref and wrtmdt must stay in step with rcrepw and rdtmdt.
enum class FileKind { print, unformatted, formatted, header, other };

// An unknown name gives other rather than an error, so the caller has to reject it, as wrcref,
// wrtmdt, rdtmdt and rcrepw do.
FileKind classify(std::string_view t) {
  if (eq_nocase_trim(t, "print")) return FileKind::print;
  if (eq_nocase_trim(t, "unformatted")) return FileKind::unformatted;
  if (eq_nocase_trim(t, "formatted")) return FileKind::formatted;
  if (eq_nocase_trim(t, "header")) return FileKind::header;
  return FileKind::other;
}

const std::string kCreation = pad("CREATION INFORMATION", 70);
const std::string kCompilerLong = "Name of the compiler that built the program which created this file";

}  // namespace

// Collects three texts, in the order program identification, release, creation time, then writes
// them in the form that suits the file type. The type is checked first, so an unknown one fails
// before anything is written.
void wrcref(std::int32_t iunit, std::string_view progid, std::string_view filetype,
            std::string& errmes) {
  constexpr std::string_view me = "WRCREF";
  FileKind kind = classify(filetype);
  if (kind == FileKind::other) return raise_internal(me, "E-UNEXPECTED FILE TYPE", errmes);
  std::vector<std::string> t(3, std::string(70, ' '));
  t[0] = pad(progid, 70);
  nb_relinf(t[1], errmes);
  if (!failed(errmes)) nb_ovtdc(t[2], errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::string iomsg;
  switch (kind) {
    case FileKind::header: {
      // The numbers after the array are its size, the first element counted from 1, the count and
      // the width. So 3, 1, 2, 70 writes t[0] and t[1], and 3, 3, 1, 70 on the next line writes
      // t[2]. The time has its own header, XXCD, and rcrepw accepts a file that has only XXCR.
      putcv(iunit, "XXCR", StrArrayIn{t, 70}, 3, 1, 2, 70, kCreation, errmes);
      if (!failed(errmes)) putcv(iunit, "XXCD", StrArrayIn{t, 70}, 3, 3, 1, 70, kCreation, errmes);
      std::vector<std::string> comp(1, std::string(6, ' '));
      if (!failed(errmes)) nb_ovccmp(comp[0], errmes);
      if (!failed(errmes)) putcv(iunit, "XXCP", StrArrayIn{comp, 6}, 1, 1, 1, 6, kCompilerLong, errmes);
      break;
    }
    case FileKind::unformatted: {
      platform::RecordWriter w;
      // Two records are written: the marker CREI alone, then four blanks and three texts of 70,
      // which is 214 characters. rcrepw takes the second record apart in exactly this order and
      // width.
      w.put_text("CREI");
      if (write_rec(iunit, w, errmes)) return peretm(me, errmes);
      w.clear();
      w.put_text(kBlank4);
      for (auto& s : t) w.put_text(s, 70);
      if (write_rec(iunit, w, errmes)) return peretm(me, errmes);
      break;
    }
    case FileKind::formatted:
      // Only the marker, identification and release are written here, not the time in t[2]. rcrepw
      // therefore counts two known texts for a formatted file and prints a blank time.
      for (const std::string& line : {std::string("CREI"), t[0], t[1]}) {
        int ios = platform::unit_write_line(iunit, line, iomsg);
        if (ios != 0) {
          ovwerr(iunit, ios, errmes);
          return peretm(me, errmes);
        }
      }
      break;
    case FileKind::print:
      // The three %t places are filled in argument order, so the time comes first in the sentence
      // although it is the last element of t.
      ovtog('f', iunit, R"(\n ! This file was created %t by the program)",
            R"(\n !  %t\n ! which accesses some of the routines in)",
            R"( the ORVANTA software release\n !  %t\n)", t[2], t[0], t[1], 0, 0, 0.0f, 0.0f, errmes);
      break;
    case FileKind::other:
      break;
  }
  if (failed(errmes)) return peret(me, errmes);
}

// With "wr" the type in wtype is written under XXWT. With "rd" the file is rewound and searched,
// wtype is set, and the file is rewound again so the caller starts at the first record. Other
// actions are errors.
void ovflwt(std::string_view action, std::int32_t iunit, std::string& wtype, std::string& errmes) {
  constexpr std::string_view me = "OVFLWT";
  std::string wt;
  if (action == "wr") {
    std::vector<std::string> v(1, pad(wtype, 2));
    putcv(iunit, "XXWT", StrArrayIn{v, 2}, 1, 1, 1, 2, "How this file is written - ha or 4b", errmes);
    if (failed(errmes)) return peret(me, errmes);
    wt = pad(wtype, 2);
  } else if (action == "rd") {
    ovrew(iunit, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // This default stands when the file ends or six headers pass without XXWT, so a file lacking
    // the record is read as "4b" and not treated as an error.
    wt = "4b";
    Rec rec;
    std::string first4;
    // Only records that do not start with four blanks count towards the limit of six. With headers
    // XXCR, XXCD, XXCP, XXWT, heads is 4 when XXWT matches, however many blank-led records lie
    // between them. A seventh header is never looked at.
    for (int heads = 0; heads < 6;) {
      int ios = read_rec(iunit, rec);
      if (ios == platform::iostat_eof) break;
      if (ios == 0) ios = rec.rd.get_text(first4, 4);
      if (ios != 0) {
        report_read(iunit, ios, errmes);
        return peretm(me, errmes);
      }
      if (first4 == kBlank4) continue;
      ++heads;
      if (first4 == "XXWT") {
        ovbsp(iunit, 1, errmes);
        std::vector<std::string> v(1, std::string(2, ' '));
        std::string ln(70, ' ');
        if (!failed(errmes)) getcvc(iunit, "XXWT", StrArrayOut{v, 2}, 1, 1, 1, 2, ln, errmes);
        if (failed(errmes)) return peret(me, errmes);
        wt = v[0];
        break;
      }
    }
  } else {
    return raise_internal(me, "E-Unexpected ACTION:" + std::string(action), errmes);
  }
  if (wt != "ha" && wt != "4b") return raise_internal(me, "E-Unexpected WriteType:" + wt, errmes);
  if (action == "rd") {
    set_out(wtype, wt);
    ovrew(iunit, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
}

// Stores or fetches a single integer under XXNB. Unlike ovflwt, this routine does not rewind by
// itself after reading, so the caller must not assume the unit is at its start.
void ovflnb(std::string_view action, std::int32_t iunit, std::int32_t& nblank,
            std::string& errmes) {
  constexpr std::string_view me = "OVFLNB";
  if (action == "wr") {
    std::int32_t v[1] = {nblank};
    putiv(iunit, "XXNB", v, 1, 1, 1, 1, "How many blanks before each non-header record on this file", errmes);
    if (failed(errmes)) return peret(me, errmes);
  } else if (action == "rd") {
    std::string buf(4, ' ');
    std::int32_t found = 0;
    psfils(iunit, "XXNB", buf, found, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (!found) {
      // A missing XXNB is a normal case and means four blanks.
      nblank = 4;
      return;
    }
    ovbsp(iunit, 1, errmes);
    std::int32_t v[1] = {0};
    std::string ln(70, ' ');
    if (!failed(errmes)) getimc(iunit, "XXNB", v, 1, 1, 1, 1, ln, errmes);
    if (failed(errmes)) return peret(me, errmes);
    nblank = v[0];
  } else {
    return raise_internal(me, "E-Unexpected ACTION:" + std::string(action), errmes);
  }
}

// The time text must be exactly 40 characters. Unformatted files get it as a one-element array
// with longname; formatted files get two lines, the header and then the text, and longname is not
// stored.
void wrtmdt(std::int32_t iunit, std::string_view filetype, std::string_view tmdate,
            std::string_view header, std::string_view longname, std::string& errmes) {
  constexpr std::string_view me = "WRTMDT";
  if (tmdate.size() != 40) return raise_internal(me, "E-Unexpected TMDATE length", errmes);
  FileKind kind = classify(filetype);
  if (kind == FileKind::unformatted) {
    std::vector<std::string> v(1, std::string(tmdate));
    putcv(iunit, header, StrArrayIn{v, 40}, 1, 1, 1, 40, longname, errmes);
    if (failed(errmes)) return peret(me, errmes);
  } else if (kind == FileKind::formatted) {
    std::string iomsg;
    for (std::string_view line : {header, tmdate}) {
      int ios = platform::unit_write_line(iunit, line, iomsg);
      if (ios != 0) {
        ovwerr(iunit, ios, errmes);
        return peretm(me, errmes);
      }
    }
  } else {
    return raise_internal(me, "E-Unexpected FILTYP", errmes);
  }
}

void rdtmdt(std::int32_t iunit, std::string_view filetype, std::string_view header,
            std::int32_t& found, std::string& tmdate, std::string& longname, std::string& errmes) {
  constexpr std::string_view me = "RDTMDT";
  if (tmdate.size() != 40) return raise_internal(me, "E-Unexpected TMDATE length", errmes);
  tmdate = pad("??", 40);
  set_out(longname, "?");
  found = 0;
  FileKind kind = classify(filetype);
  if (kind == FileKind::unformatted) {
    std::string buf(header.size(), ' ');
    std::int32_t f = 0;
    psfils(iunit, header, buf, f, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (!f) return;
    ovbsp(iunit, 1, errmes);
    std::vector<std::string> v(1, std::string(40, ' '));
    if (!failed(errmes)) getcvc(iunit, header, StrArrayOut{v, 40}, 1, 1, 1, 40, longname, errmes);
    if (failed(errmes)) return peret(me, errmes);
    tmdate = v[0];
    found = 1;
  } else if (kind == FileKind::formatted) {
    if (header.size() >= 80) return raise_internal(me, "E-TEMPLN too short", errmes);
    ovrew(iunit, errmes);
    if (failed(errmes)) return peret(me, errmes);
    const std::string want = pad(header, 80);
    std::string line, iomsg;
    for (;;) {
      int ios = platform::unit_read_line(iunit, line, iomsg);
      // End of file while searching means the header is absent. End of file on the read after a
      // match is an error instead, because the header promises a text line.
      if (ios == platform::iostat_eof) return;
      if (ios != 0) {
        ovrerr(iunit, ios, errmes);
        return peretm(me, errmes);
      }
      // Both sides are padded to 80, so trailing blanks lost or added in the file do not prevent a
      // match.
      if (pad(line, 80) == want) break;
    }
    int ios = platform::unit_read_line(iunit, line, iomsg);
    if (ios != 0) {
      report_read(iunit, ios, errmes);
      return peretm(me, errmes);
    }
    tmdate = pad(line, 40);
    found = 1;
  } else {
    return raise_internal(me, "E-Unexpected FILTYP", errmes);
  }
}

// lines must have elements 60 wide. size is the extent of the array and nlines how many elements,
// from the first, are written.
void wrhist(std::int32_t iunit, std::int32_t size, StrArrayIn lines, std::int32_t nlines,
            std::string& errmes) {
  if (lines.len != 60) return raise_error("WRHIST", "E-UNEXPECTED LENGTH OF HISTORY RECORDS", errmes);
  putcv(iunit, "XXHS", lines, size, 1, nlines, 60, "HISTORY OF THIS HEADER ARRAY FILE", errmes);
  if (failed(errmes)) return peret("WRHIST", errmes);
}

void putcsha(std::string_view text, std::int32_t iunit, std::string_view header,
             std::string_view longname, std::int32_t piecelen, std::string& errmes) {
  constexpr std::string_view me = "PUTCSHA";
  const std::int32_t c = klen(text), l = piecelen;
  if (l < 1) return raise_internal(me, "E-LocalMaxLen is too small", errmes);
  // Rounds up the number of pieces: 130 characters with a piece length of 60 give 129 / 60 + 1 =
  // 3. An empty text with a piece length of 2 or more gives 1, so one blank piece is written.
  const std::int32_t p = (c - 1) / l + 1;
  if (p > 10) return raise_internal(me, "E-LocalMaxNumStrings is too small", errmes);
  // A slot holds 1024 characters. A larger piece length is accepted only when the whole text fits
  // in one slot, because then a single piece is cut.
  if (l > 1024 && c > 1024) return raise_internal(me, "E-LocalMaxLen is too small", errmes);
  std::vector<std::string> slots(10, std::string(1024, ' '));
  for (std::int32_t i = 0; i < p; ++i) {
    // The products are formed in 64 bits so a large piece length cannot overflow. The end is
    // clipped to the text: for 130 characters in pieces of 60 the ranges are 0-60, 60-120 and
    // 120-130.
    std::int64_t from = std::int64_t{i} * l, to = std::min<std::int64_t>(std::int64_t{i + 1} * l, c);
    if (to > from)
      slots[static_cast<std::size_t>(i)] =
          pad(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)), 1024);
  }
  putcv(iunit, header, StrArrayIn{slots, 1024}, 10, 1, p, l, longname, errmes);
  if (failed(errmes)) return peret(me, errmes);
}

// Reads the creation texts and, when report is not zero, prints them on repunit. known holds how
// many texts were obtained: 0, 2 or 3. The unit is rewound before returning when known is 0, but
// after a successful read it stays behind the records just used.
void rcrepw(std::int32_t iunit, std::string_view filetype, std::int32_t report,
            std::int32_t repunit, std::string& errmes) {
  constexpr std::string_view me = "RCREPW";
  FileKind kind = classify(filetype);
  if (kind == FileKind::print) return raise_internal(me, "E-Print file creation read error", errmes);
  if (kind == FileKind::other) return raise_error(me, "E-UNEXPECTED FILE TYPE", errmes);
  std::string t1(70, ' '), t2(70, ' '), t3(70, ' '), comp;
  int known = 0;
  bool have_comp = false;
  int failios = 0;
  bool readfail = false;
  ovrew(iunit, errmes);
  if (failed(errmes)) return peret(me, errmes);
  auto read_header_kind = [&]() -> bool {  // false: a failure is in errmes
    // Without a report nothing is read from a header file, so known stays 0 and the path at the
    // end rewinds the unit.
    if (report == 0) return true;
    std::string dt(2, ' '), ln(70, ' ');
    std::int32_t n1 = 0, n2 = 0, found = 0;
    auto get = [&](std::string_view h, std::int32_t n, std::int32_t l, std::vector<std::string>& into) {
      ovbsp(iunit, 1, errmes);
      if (!failed(errmes)) getcvc(iunit, h, StrArrayOut{into, l}, n, 1, n, l, ln, errmes);
      return !failed(errmes);
    };
    fndarr(iunit, "XXCR", dt, n1, n2, ln, found, errmes);
    if (failed(errmes)) return false;
    if (!found) return true;
    std::vector<std::string> v(2, std::string(70, ' '));
    if (!get("XXCR", 2, 70, v)) return false;
    t1 = v[0];
    t2 = v[1];
    known = 2;
    fndarr(iunit, "XXCD", dt, n1, n2, ln, found, errmes);
    if (failed(errmes)) return false;
    if (found) {
      std::vector<std::string> d(1, std::string(70, ' '));
      if (!get("XXCD", 1, 70, d)) return false;
      t3 = d[0];
      known = 3;
    }
    fndarr(iunit, "XXCP", dt, n1, n2, ln, found, errmes);
    if (failed(errmes)) return false;
    // n2 becomes the width of the receiving string, so it must lie in 1 to 70. Otherwise the
    // compiler line is simply left out; wrcref writes this text 6 wide.
    if (found && n2 >= 1 && n2 <= 70) {
      std::vector<std::string> cp(1, std::string(static_cast<std::size_t>(n2), ' '));
      if (!get("XXCP", 1, n2, cp)) return false;
      comp = trim(cp[0]);
      have_comp = true;
    }
    return true;
  };
  if (kind == FileKind::header) {
    if (!read_header_kind()) return peret(me, errmes);
  } else if (kind == FileKind::unformatted) {
    Rec rec;
    std::string first4, blank;
    int ios = read_rec(iunit, rec);
    if (ios == 0) ios = rec.rd.get_text(first4, 4);
    if (ios == 0 && first4 == "CREI") {
      ios = read_rec(iunit, rec);
      if (ios == platform::iostat_eof) {
        readfail = true;
        failios = ios;
      } else {
        // First tries the full layout of four blanks and three texts. A record of 144 characters
        // holds only the blanks and two texts, so the third text fails and the shorter layout is
        // tried below.
        int ios2 = ios;
        if (ios2 == 0) ios2 = rec.rd.get_text(blank, 4);
        if (ios2 == 0) ios2 = rec.rd.get_text(t1, 70);
        if (ios2 == 0) ios2 = rec.rd.get_text(t2, 70);
        if (ios2 == 0) ios2 = rec.rd.get_text(t3, 70);
        if (ios2 == 0) {
          tsteqc(blank, kBlank4, "E 3 210", errmes);
          if (failed(errmes)) return peret(me, errmes);
          known = 3;
        } else {
          // A record of the identification and release texts only.
          ovrew(iunit, errmes);
          if (failed(errmes)) return peret(me, errmes);
          // The record was partly consumed, so reading starts again from the top: CREI must come
          // first, then the blanks and two texts.
          ios = read_rec(iunit, rec);
          if (ios == 0) ios = rec.rd.get_text(first4, 4);
          if (ios == 0) {
            if (first4 != "CREI") return raise_internal(me, "E-Expected CREI", errmes);
            ios = read_rec(iunit, rec);
            if (ios == 0) ios = rec.rd.get_text(blank, 4);
            if (ios == 0) ios = rec.rd.get_text(t1, 70);
            if (ios == 0) ios = rec.rd.get_text(t2, 70);
            if (ios != 0) {
              readfail = true;
              failios = ios;
            } else {
              tsteqc(blank, kBlank4, "E 3 210", errmes);
              if (failed(errmes)) return peret(me, errmes);
              known = 2;
            }
          }
        }
      }
    } else if (ios == 0 && first4 == "XXCR") {
      ovrew(iunit, errmes);
      if (failed(errmes)) return peret(me, errmes);
      // A file opened as unformatted may turn out to start with a header array. Changing kind here
      // also lets the compiler line be printed later.
      kind = FileKind::header;
      if (!read_header_kind()) return peret(me, errmes);
    }
  } else if (kind == FileKind::formatted) {
    std::string line, iomsg;
    int ios = platform::unit_read_line(iunit, line, iomsg);
    // A first line other than CREI only means there is no creation information, but once CREI is
    // seen, a failure or end of file on either following line is an error.
    if (ios == 0 && pad(line, 4) == "CREI") {
      ios = platform::unit_read_line(iunit, line, iomsg);
      if (ios == 0) t1 = pad(line, 70);
      if (ios == 0) ios = platform::unit_read_line(iunit, line, iomsg);
      if (ios == 0) {
        t2 = pad(line, 70);
        known = 2;
      } else {
        readfail = true;
        failios = ios;
      }
    }
  }
  std::string e;
  if (readfail) {
    // These explanatory lines use their own error string, which is not tested, so trouble in
    // printing them cannot replace the read error raised afterwards.
    ovto(R"(\n **ERROR reading Creation Information from this file.)", e);
    ovto1("    (FILE TYPE IS '%t'.)", filetype, 0, e);
    ovto1(" (IOSTAT value is %i.)", "", failios, e);
    return raise_error(me, "E--ERROR READING CREATION INFORMATION", errmes);
  }
  if (known > 0) {
    if (report != 0) {
      // The failed attempt at three texts may have left something in t3, so it is blanked before
      // printing.
      if (known == 2) t3.assign(70, ' ');
      ovtog('u', repunit, R"(\n !  This file was created %t by the program\n !    %t)",
            R"(\n !  which accesses some of the routines in the )", R"(ORVANTA software release\n !    %t)", t3, t1,
            t2, 0, 0, 0.0f, 0.0f, errmes);
      if (!failed(errmes)) {
        if (kind == FileKind::header && have_comp)
          ovtog('u', repunit, R"( !  [The program which created this file was %t %t.]\n)", R"(\x)", R"(\x)", "compiled with",
                comp, "", 0, 0, 0.0f, 0.0f, errmes);
        else
          ovtog('u', repunit, R"(\n)", R"(\x)", R"(\x)", "", "", "", 0, 0, 0.0f, 0.0f, errmes);
      }
      if (failed(errmes)) return peret(me, errmes);
    }
    return;
  }
  ovrew(iunit, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (report != 0) {
    ovtog('u', repunit, R"(\n !  (There is no CREATION information on this file.)\n)", R"(\x)", R"(\x)", "", "", "", 0, 0,
          0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
}

// Writes two integers under XXPR, the program version first and the release number second; a
// reader depends on that order.
void ovwpri(std::int32_t iunit, std::string& errmes) {
  std::int32_t pv = 0;
  ovpvi(pv, errmes);
  if (failed(errmes)) return peret("OVWPRI", errmes);
  std::string rel(70, ' ');
  relinf(rel, errmes);
  const std::array<std::int32_t, 2> vals = {pv, ovruni(ovruniw::release)};
  putiv(iunit, "XXPR", vals, 2, 1, 2, 1, "Program and ORVANTA Release version integers", errmes);
  if (failed(errmes)) return peret("OVWPRI", errmes);
}

// opsfpn reads the creation information of every old file it opens through
// ovopening::read_creation; rcrepw is put there before the program starts. The library asks the
// linker for this object's symbol below (CMakeLists.txt), so every program and test that can open
// a file has it.
extern "C" const bool orvanta_creation_reader_installed;
// The comma expression stores the function pointer during static initialization and yields true.
// The extern "C" declaration above matters: a const at namespace scope would otherwise have
// internal linkage, and the linker could not find the symbol.
const bool orvanta_creation_reader_installed = (ovopening::read_creation = &rcrepw, true);
