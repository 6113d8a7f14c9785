// Finding headers on a file, listing them, and closing a new file with its duplicate check.
#include <new>

#include "headerarray/ha_internal.h"
#if ORVANTA_OLDER_RELEASE
#include "older/header_checks.h"
#endif

using namespace hadetail;

namespace {

// The end of the file in a search that began where the file stood: the first time, go on from the
// top; the second time the header is not there, and the file is left at its start. True when the
// search is over (found = 0, or a failure in errmes).
bool search_at_end(std::int32_t iunit, int& pass, std::int32_t& found, std::string& errmes) {
  ovrew(iunit, errmes);
  if (failed(errmes)) return true;
  if (pass == 2) {
    found = 0;
    ovrew(iunit, errmes);
    return true;
  }
  // The second pass runs from the top to the end of the file, so records after the starting point
  // are read again before the header is taken to be absent.
  pass = 2;
  return false;
}

}  // namespace

// Reads on from where the file stands to the next header. On a Header Array file the description
// is read too, to learn the full header, and nback says how many records to step back to stand
// just after the header record. On other files nback stays 0, since nothing beyond that record was
// read. The end of the file is no error: eof is 1 and found is 0.
void getnextheaderon4bfile(std::int32_t iunit, std::int32_t longok, std::int32_t& found,
                           std::string& header, std::int32_t& nback, std::int32_t& eof,
                           std::string& errmes) {
  constexpr std::string_view me = "GetNextHeaderOn4BFile";
  set_out(header, "");
  // set_out gives an empty text the length of the first value stored, which would be the 4
  // characters of first4; the full header set later needs 40.
  if (header.empty()) header.assign(40, ' ');
  found = 0;
  eof = 0;
  nback = 0;
  std::int32_t isha = 0;
  ovbas1::getovishafile(iunit, isha, errmes);
  if (failed(errmes)) return peret(me, errmes);
  Rec rec;
  std::string first4;
  for (;;) {
    int ios = read_rec_prefix(iunit, rec, 4);
    if (ios == platform::iostat_eof) {
      eof = 1;
      return;
    }
    if (ios == 0) ios = rec.rd.get_text(first4, 4);
    if (ios != 0) {
      ovrerr(iunit, ios, errmes);
      return peretm(me, errmes);
    }
    // Four leading blanks mark a record that is not a header, so data is passed over with just 4
    // characters taken from each record.
    if (first4 != kBlank4) break;
  }
  set_out(header, first4);
  found = 1;
  if (!isha) return;
  std::string dt(2, ' '), st(4, ' '), ln(70, ' ');
  std::int32_t ndim = 0, isv2 = 0;
  std::array<std::int32_t, 7> sizes{};
  HaExtraInfo extra;
  rdr2hav2(iunit, dt, st, 7, ndim, sizes, ln, " ", longok, 0, isv2, extra, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // One description record has been read since the header, and extra.nafter more in version 2:
  // with nafter 2, nback is 3.
  if (isv2 == 0) {
    nback = 1;
  } else {
    set_out(header, extra.fullheader);
    nback = 1 + extra.nafter;
  }
}

// Searches from the current position to the end and then once from the top, so headers asked for
// in file order are found without a rewind between them. A header found leaves the file just after
// its record, ready for the description to be read. An absent one gives found = 0 with the file at
// its start, and no error.
void ps4bfs(std::int32_t iunit, std::string_view header, std::int32_t& found, std::string& errmes) {
  constexpr std::string_view me = "PS4BFS";
  found = 0;
#if ORVANTA_OLDER_RELEASE
  // Version 1 only: the first four characters of each record, and the file left just after the
  // header record found, its description unread.
  const std::string field = header_field(header);
  if (field.size() != 4) return raise_internal(me, "E-HEADER HAS WRONG LENGTH", errmes);
  std::string record(4, ' '), foundrecord(4, ' ');
  psfil2(iunit, field, record, 1, 0, found, foundrecord, errmes);
  if (failed(errmes)) return peret(me, errmes);
  return;
#endif
  if (all_blank(header)) return raise_internal(me, "E-INVALID HEADER: ALL BLANKS", errmes);
  // Both sides are compared at 40 characters, ignoring case: "ABCD" becomes "ABCD" and 36 blanks,
  // which equals a short header "abcd" padded the same way in got.
  const std::string want = pad(header, 40);
  std::string got(40, ' ');
  for (int pass = 1;;) {
    std::int32_t f = 0, nback = 0, eof = 0;
    getnextheaderon4bfile(iunit, 1, f, got, nback, eof, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (eof) {
      if (search_at_end(iunit, pass, found, errmes)) {
        if (failed(errmes)) peret(me, errmes);
        return;
      }
      continue;
    }
    if (equal_nocase(want, got)) {
      ovbsp(iunit, nback, errmes);
      if (failed(errmes)) return peret(me, errmes);
      found = 1;
      return;
    }
  }
}

void ps4bfsbs(std::int32_t iunit, std::string_view header, std::int32_t& found,
              std::string& errmes) {
  ps4bfs(iunit, header, found, errmes);
  if (failed(errmes)) return peret("PS4BFSBS", errmes);
  if (found) {
    // One record further back than ps4bfs leaves the file, so the next read gives the header
    // record itself.
    ovbsp(iunit, 1, errmes);
    if (failed(errmes)) return peret("PS4BFSBS", errmes);
  }
}

// Looks for a record starting with exactly this text. Unlike ps4bfs it minds case, passes over no
// blank records and reads no description, so a data record that begins with the same characters
// counts as a match. The file is left just after the matching record.
void psfils(std::int32_t iunit, std::string_view header, std::string& buffer, std::int32_t& found,
            std::string& errmes) {
  constexpr std::string_view me = "PSFILS";
  found = 0;
  // The whole of buffer is compared with header below, so a buffer of another length could not
  // match.
  file_tsteqi(iunit, static_cast<std::int32_t>(header.size()), static_cast<std::int32_t>(buffer.size()), "E 1 110", errmes);
  if (failed(errmes)) return peret(me, errmes);
  Rec rec;
  for (int pass = 1;;) {
    int ios = read_rec_prefix(iunit, rec, header.size());
    if (ios == platform::iostat_eof) {
      if (search_at_end(iunit, pass, found, errmes)) {
        if (failed(errmes)) peret(me, errmes);
        return;
      }
      continue;
    }
    if (ios == 0) ios = rec.rd.get_text(buffer, header.size());
    if (ios != 0) {
      ovtowe('t', 0, 'a', "Header is: " + std::string(header));
      ovrerr(iunit, ios, errmes);
      return peretm(me, errmes);
    }
    if (buffer == header) {
      found = 1;
      return;
    }
  }
}

// Runs the search of psfils, but an absent header is an error here instead of found = 0.
void posfil(std::int32_t iunit, std::string_view header, std::string& buffer,
            std::string& errmes) {
  std::int32_t found = 0;
  psfils(iunit, header, buffer, found, errmes);
  if (failed(errmes)) return peret("POSFIL", errmes);
  if (!found) {
    ovto2(R"( \%\% While searching unit number %i,)", R"(\n  unable to find header '%s'.)", header, "", iunit, 0, quiet_status{});
    nb_ovtun(iunit);
    return raise_error("POSFIL", "E-Header \"" + std::string(header) + "\" not found", errmes);
  }
}

// Reads the description after the header for the data type, the first two sizes and the long name,
// then puts the file back just after the header record so that the description can be read again.
void fndarr(std::int32_t iunit, std::string_view header, std::string& dtype, std::int32_t& n1,
            std::int32_t& n2, std::string& longname, std::int32_t& found, std::string& errmes) {
  constexpr std::string_view me = "FNDARR";
  found = 0;
  if (all_blank(header)) return raise_error(me, "E-HEADER CANNOT BE ALL BLANKS", errmes);
  ps4bfs(iunit, header, found, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (!found) return;
  std::string dt(2, ' '), st(4, ' ');
  std::int32_t ndim = 0, isv2 = 0;
  Sizes7 sizes{};
  HaExtraInfo extra;
  rdr2hav2(iunit, dt, st, 7, ndim, sizes, longname, header, header.size() >= 40 ? 1 : 0, 0, isv2, extra,
           errmes);
  if (failed(errmes)) return peret(me, errmes);
  // The search left found at 1; it is cleared so that a refused description or a failed step back
  // does not leave it set.
  found = 0;
  if (dt != "2I" && dt != "2R" && dt != "1C") return raise_error(me, "E-UNEXPECTED DATA TYPE", errmes);
  if (st != "FULL") return raise_error(me, "E-UNEXPECTED STORAGE METHOD", errmes);
  // Either size may be 0 for "2I" and "2R", but "1C" needs a second size of at least 1: sizes 0
  // and 12 pass, 5 and 0 are refused.
  if (sizes[0] < 0 || sizes[1] < (dt == "1C" ? 1 : 0)) return raise_error(me, "E-UNEXPECTED SIZE OF DATA", errmes);
  set_out(dtype, dt);
  n1 = sizes[0];
  n2 = sizes[1];
  ovbsp(iunit, 1 + extra.nafter, errmes);
  if (failed(errmes)) return peret(me, errmes);
  found = 1;
}

// Goes through the file from the top, counting headers and storing them unless countonly is set.
// nback is not used: after a header the file stays past its description, and the next search goes
// on from there. A completed run leaves the file at its start.
void lsthd2(std::int32_t iunit, std::int32_t countonly, std::int32_t capacity,
            std::string_view capname, StrArrayOut heads, std::int32_t& count,
            std::string& errmes) {
  constexpr std::string_view me = "LSTHD2";
  if (!countonly && heads.len < 40) return raise_internal(me, "E-Strings in HEAD() array may be too short", errmes);
  count = 0;
  ovrew(iunit, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::string h(static_cast<std::size_t>(std::max<std::int32_t>(heads.len, 40)), ' ');
  for (;;) {
    std::int32_t found = 0, nback = 0, eof = 0;
    getnextheaderon4bfile(iunit, heads.len >= 40 ? 1 : 0, found, h, nback, eof, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (eof) {
      ovrew(iunit, errmes);
      if (failed(errmes)) return peret(me, errmes);
      return;
    }
    ++count;
    if (!countonly) {
      // count already includes this header, so a list with capacity 5 fails at the sixth header,
      // with count at 6.
      file_incpar(iunit, count, capacity, capname, errmes);
      if (failed(errmes)) return peret(me, errmes);
      // capacity is just what the caller states, so the real size of the array is tested too
      // before the element is written.
      if (static_cast<std::size_t>(count) > heads.items.size())
        return raise_internal(me, "E-Header list shorter than its capacity", errmes);
      heads.items[static_cast<std::size_t>(count - 1)] = pad(std::string_view(h).substr(0, 40), static_cast<std::size_t>(heads.len));
    }
  }
}

// Compares each header with those after it, ignoring case, and prints each group of equal ones
// with its positions, counted from 1. The lines are printed through the local e, so a failure to
// print does not reach errmes.
void duphd(std::int32_t /*iunit*/, std::int32_t /*capacity*/, std::int32_t count, StrArrayIn heads,
           std::int32_t& nodups, std::string& errmes) {
  constexpr std::string_view me = "DUPHD";
  nodups = 1;
  if (count < 2) return;
  std::int32_t n = std::min<std::int32_t>(count, static_cast<std::int32_t>(heads.items.size()));
  auto head = [&](std::int32_t i) { return str_at(heads, i - 1, heads.len); };
  bool any = false;
  std::string e;
  for (std::int32_t i = 1; i <= n - 1; ++i) {
    const std::string hi = head(i);
    bool earlier = false;
    // Passes over a header that an earlier group has listed. For headers A, B, a, A the group of
    // position 1 lists 1, 3 and 4; position 3 is then skipped because position 1 equals it.
    for (std::int32_t k = 1; k < i && !earlier; ++k) earlier = equal_nocase(head(k), hi);
    if (earlier) continue;
    bool first_of_i = true;
    for (std::int32_t j = i + 1; j <= n; ++j) {
      const std::string hj = head(j);
      if (!equal_nocase(hi, hj)) continue;
      if (!any) {
        any = true;
        ovto2(R"(\n \%\%WARNING.   This Header Array file contains two or more)",
              R"(\n  different arrays with headers which are identical (apart)", "", "", 0, 0, e);
        ovto2("   from possible differences between upper and lower case", R"(\n    letters).)", "", "", 0, 0, e);
        ovto2(R"(\n NOTE that a Header Array file should not contain two such)",
              R"(\n  headers because results of reading data from such a file)", "", "", 0, 0, e);
        ovto2("   are unpredictable.", R"(\n\n Details of such duplicate headers are displayed below.)", "", "", 0, 0, e);
        nb_warning_count_add(1);
        errmes = "W-Duplicate headers";
        nodups = 0;
      }
      if (first_of_i) {
        first_of_i = false;
        ovto1(R"(\n\n **** Below are details %s)", "of two (or more) identical headers. ***", 0, e);
        ovto(R"(\n   POSITION ON FILE        HEADER\n)", e);
        ovto1("       %i                  %s", hi, i, e);
      }
      ovto1("       %i                  %s", hj, j, e);
    }
  }
  if (any) ovto(R"(**** END OF WARNING about duplicate headers.  ********\n)", e);
  (void)me;
}

bool list_all_headers(std::int32_t iunit, std::vector<std::string>& heads, std::int32_t& listed,
                      std::string& errmes) {
  std::int32_t count = 0;
  // The counting run stores nothing, so an empty array will do, but its length of 40 matters:
  // lsthd2 derives longok from it.
  std::vector<std::string> none;
  lsthd2(iunit, 1, 0, "MMHEAD", StrArrayOut{none, 40}, count, errmes);
  if (failed(errmes)) return true;
  try {
    // A file without headers still gets one blank element, so callers must go by listed and not by
    // heads.size().
    heads.assign(static_cast<std::size_t>(std::max(1, count)), std::string(40, ' '));
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return false;
  }
  lsthd2(iunit, 0, std::max(1, count), "MMHEAD", StrArrayOut{heads, 40}, listed, errmes);
  return true;
}

// With "delete" the file is closed at once, as duplicates no longer matter. For any other action
// the headers are listed and compared first, and where some are equal nb_ovdphs settles whether
// that is an error.
void clnwhf(std::int32_t iunit, std::string_view action, std::string& errmes) {
  constexpr std::string_view me = "CLNWHF";
  if (equal_nocase(action, "delete")) {
    nb_clseq(iunit, "delete", errmes);
    if (failed(errmes)) return peret(me, errmes);
    return;
  }
  std::vector<std::string> heads;
  std::int32_t listed = 0;
  list_all_headers(iunit, heads, listed, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::int32_t nodups = 1;
  duphd(iunit, static_cast<std::int32_t>(heads.size()), listed, StrArrayIn{heads, 40}, nodups, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (!nodups) {
    nb_oviefn(iunit, "Headers above are on file");
    char policy = ' ';
    std::string pe;
    nb_ovdphs(iunit, policy, pe);
    if (pe == "E-Duplicate headers") {
      // 'k' keeps the file and any other value deletes it; in both cases action is not used and
      // the caller gets the duplicate error.
      if (policy == 'k') {
        ovtowe('t', 0, 'a', "This new Header Array file kept despite the above errors.");
        nb_clseq(iunit, "keep", pe);
      } else {
        ovtowe('t', 0, 'a', "This new Header Array file deleted because of the above errors.");
        nb_clseq(iunit, "delete", pe);
      }
      errmes = "E-Duplicate headers";
      return peret(me, errmes);
    }
    if (failed(pe)) {
      errmes = pe;
      return peret(me, errmes);
    }
  }
  // The close has its own status, started from errmes, so a warning left by duphd is still in
  // errmes when the close succeeds. Setting ce again below drops the outcome of nb_setishafile.
  std::string ce = errmes;
  nb_setishafile(iunit, 0, ce);
  ce = errmes;
  nb_clseq(iunit, action, ce);
  if (failed(ce)) {
    errmes = ce;
    return peret(me, errmes);
  }
}
