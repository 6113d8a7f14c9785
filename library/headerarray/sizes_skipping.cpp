// How much data an array holds, comparing amounts and types, and skipping whole arrays.
#include "headerarray/ha_internal.h"

using namespace hadetail;

// Optionally finds the header, reads the second header record with rdr2hav2 and turns its type,
// storage and sizes into type, sizes and total. With back set it then steps the file back. The
// type check comes last, so when a type is refused the outputs are already filled and the file has
// already been moved. A failure before the step back leaves the file where reading stopped.
void hahmd7(std::int32_t iunit, std::string_view header, std::int32_t find, std::int32_t back,
            std::int32_t check, char reqtype, char& type, std::int32_t& ndim, Sizes7& sizes,
            std::int64_t& total, std::string& errmes) {
  constexpr std::string_view me = "HAHMD7";
  if (find) {
    if (!find_header(me, iunit, header, errmes)) return;
  }
  std::string dt(2, ' '), st(4, ' '), ln(70, ' ');
  std::int32_t isv2 = 0;
  HaExtraInfo extra;
  Sizes7 s{1, 1, 1, 1, 1, 1, 1};
  rdr2hav2(iunit, dt, st, 7, ndim, s, ln, header, header.size() > 39 ? 1 : 0, 0, isv2, extra, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // A size below zero is a damaged file, never an amount of data.
  for (int k = 0; k < std::clamp(ndim, 0, 7); ++k)
    if (s[static_cast<std::size_t>(k)] < 0) return raise_error(me, "E-UNEXPECTED SIZE OF DATA", errmes);
  if (dt == "1C") {
    type = 'c';
    if (ndim != 2) return void(damaged(me, iunit, "E-Expect NSUM=2 for character data", errmes));
    // For character data only the first two sizes are set: the number of strings and the length of
    // each. The other five keep what the caller had. The total counts strings, not characters, so
    // 20 strings of length 12 give 20.
    sizes[0] = s[0];
    sizes[1] = s[1];
    total = s[0];
    // The strings are on the file, one byte a character.
    if (std::int64_t{s[0]} * std::max(s[1], 1) > bytes_left(iunit))
      return raise_error(me, "E-Array sizes larger than the file can hold", errmes);
  } else {
    // Every type code other than 1C and 2I is treated as real.
    type = dt == "2I" ? 'i' : 'r';
    // Dimensions beyond those on the file become 1, so all seven sizes can be multiplied or
    // compared without looking at ndim.
    for (int k = 0; k < 7; ++k) sizes[static_cast<std::size_t>(k)] = k < ndim ? s[static_cast<std::size_t>(k)] : 1;
    if (!checked_count(me, iunit, s, std::clamp(ndim, 0, 7), st == "FULL", total, errmes)) return;
  }
  if (back) {
    // The step back covers the two header records and the extra.nafter records that follow them: 2
    // records when nafter is 0, 5 when it is 3.
    ovbsp(iunit, 2 + extra.nafter, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  if (check) {
    std::int32_t match = 0;
    ovcdt(reqtype, type, match, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (!match) return raise_error(me, "E-Unexpected data type", errmes);
  }
}

// Finds the header itself and steps back afterwards. The 'r' is only a placeholder, because the
// type check is switched off.
void hahmd1(std::int32_t iunit, std::string_view header, std::int64_t& total, std::string& errmes) {
  char type = ' ';
  std::int32_t n = 0;
  Sizes7 s{};
  hahmd7(iunit, header, 1, 1, 0, 'r', type, n, s, total, errmes);
  if (failed(errmes)) return peret("HAHMD1", errmes);
}

// Reads at the current position instead of searching, so the caller must already have placed the
// file at the header; the blank name is not looked for.
void hahmd0(std::int32_t iunit, std::int64_t& total, std::string& errmes) {
  char type = ' ';
  std::int32_t n = 0;
  Sizes7 s{};
  hahmd7(iunit, "    ", 0, 1, 0, 'r', type, n, s, total, errmes);
  if (failed(errmes)) return peret("HAHMD0", errmes);
}

// Compares sizes in two grades. Exact means all seven agree once absent dimensions count as 1.
// Match alone means the sizes above 1 agree in the same order, so expected 3,1,4 against found 3,4
// gives match 1 and exact 0, while 4,3 gives 0 for both. A mismatch is told through match and two
// printed lines, and errmes is not touched.
void ovchmd2(const Sizes7& expected, std::int32_t nfound, Sizes7& found, std::string_view word,
             std::int32_t& match, std::int32_t& exact, std::string& errmes) {
  const int n = std::clamp(nfound, 0, 7);
  // The padding is written into the caller's array, which therefore holds seven usable sizes on
  // return.
  for (int k = n; k < 7; ++k) found[static_cast<std::size_t>(k)] = 1;
  bool ex = true;
  for (int k = 0; k < 7 && ex; ++k)
    ex = k < n ? found[static_cast<std::size_t>(k)] == expected[static_cast<std::size_t>(k)]
               : expected[static_cast<std::size_t>(k)] == 1;
  if (ex) {
    exact = 1;
    match = 1;
    return;
  }
  exact = 0;
  std::vector<std::int32_t> a, b;
  for (int k = 0; k < 7; ++k)
    if (expected[static_cast<std::size_t>(k)] > 1) a.push_back(expected[static_cast<std::size_t>(k)]);
  for (int k = 0; k < n; ++k)
    if (found[static_cast<std::size_t>(k)] > 1) b.push_back(found[static_cast<std::size_t>(k)]);
  if (a == b) {
    match = 1;
    return;
  }
  match = 0;
  // The expected sizes are printed without their 1s, whereas the found ones are printed with every
  // dimension on the file.
  Sizes7 ea{1, 1, 1, 1, 1, 1, 1};
  for (std::size_t k = 0; k < a.size(); ++k) ea[k] = a[k];
  std::string e;
  ovto2(R"(\n Expecting %t of size %s but found)", R"(\x)", word, size_text(static_cast<std::int32_t>(a.size()), ea),
        0, 0, e);
  // Once a line could not be written the next is not tried: the writer stops a run when it is
  // handed a failed status.
  if (!failed(e)) ovto2("     %t of size %s on the file.", R"(\x)", word, size_text(n, found), 0, 0, e);
  (void)errmes;
}

void ovchmd(const Sizes7& expected, std::int32_t nfound, Sizes7& found, std::int32_t& match,
            std::int32_t& exact, std::string& errmes) {
  ovchmd2(expected, nfound, found, "data", match, exact, errmes);
  if (failed(errmes)) return peret("OVCHMD", errmes);
}

// A difference between two known types is not an error: it prints a line and sets match to 0, and
// the caller decides. Only a type letter outside r, i and c fails, and then match is not set.
void ovcdt(char reqtype, char foundtype, std::int32_t& match, std::string& errmes) {
  auto name = [](char c) -> std::string_view {
    return c == 'r' ? "real" : c == 'i' ? "integer" : c == 'c' ? "character" : "";
  };
  if (name(reqtype).empty()) return raise_internal("OVCDT", "E-Unexpected EXTP", errmes);
  if (reqtype == foundtype) {
    match = 1;
    return;
  }
  if (name(foundtype).empty()) return raise_internal("OVCDT", "E-Unexpected NEWTP", errmes);
  ovto2(R"( \nExpected %t data but found %t data on the file.)", R"(\x)", name(reqtype), name(foundtype), 0, 0, quiet_status{});
  match = 0;
}

// Reads the amount from the first record of an array. With back set it returns to before that
// record; otherwise it passes the rest of the array, leaving the file after it.
void rhmd1v2(std::int32_t iunit, std::int32_t field, std::int32_t back, std::int32_t& total,
             std::string& errmes) {
  constexpr std::string_view me = "RHMD1V2";
  Rec rec;
  std::string lead;
  std::int32_t r = 0;
  // Taken before the read, so that the bytes of the first record itself are part of the limit.
  const std::int64_t left = bytes_left(iunit);
  int ios = read_rec(iunit, rec);
  if (ios == 0 && field) ios = rec.rd.get_text(lead, 4);
  if (ios == 0) ios = rec.rd.get_i32(r);
  if (ios == 0) ios = rec.rd.get_i32(total);
  if (ios != 0) {
    report_read(iunit, ios, errmes);
    return peretm(me, errmes);
  }
  // Every value takes at least a byte of this record and those that follow.
  if (total > left) return raise_error(me, "E-Array sizes larger than the file can hold", errmes);
  if (back) {
    ovbsp(iunit, 1, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return;
  }
  // The records left after the first carry the counts r-1 down to 1, which is the form of a whole
  // array, so one skip call passes them. With r = 3 the skip sees 2 and then 1; with r = 1 nothing
  // is left.
  if (r > 1) {
    if (field) {
      std::string buf(4, ' ');
      skarb(iunit, 1, kBlank4, buf, errmes);
    } else {
      skar(iunit, 1, errmes);
    }
    if (failed(errmes)) return peret(me, errmes);
  }
}

void rhmd1(std::int32_t iunit, std::int32_t field, std::int32_t& total, std::string& errmes) {
  rhmd1v2(iunit, field, 0, total, errmes);
  if (failed(errmes)) return peret("RHMD1", errmes);
}

// A header that is not found gives total -1, and is an error only when mustexist is not zero. The
// styles leave the file differently: "ha" steps back after looking, while "4b" moves past the
// array.
void rhmdv2(std::int32_t iunit, std::string_view style, std::string_view header,
            std::int32_t mustexist, std::int32_t& found, std::int32_t& total, std::string& errmes) {
  constexpr std::string_view me = "RHMDV2";
  ps4bfs(iunit, header, found, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (found) {
    if (style == "ha") {
      std::int64_t t = 0;
      hahmd0(iunit, t, errmes);
      // The 64-bit amount is held at the 32-bit limits instead of wrapping: 3000000000 becomes
      // 2147483647.
      total = static_cast<std::int32_t>(std::clamp<std::int64_t>(t, INT32_MIN, INT32_MAX));
    } else if (style == "4b") {
      rhmd1(iunit, 1, total, errmes);
    } else {
      return raise_internal(me, "E-Unexpected ReadStyle:" + std::string(style), errmes);
    }
    if (failed(errmes)) return peret(me, errmes);
    return;
  }
  total = -1;
  if (mustexist == 0) return;
  ovto1("Header \"%s\" not found.", header, 0, quiet_status{});
  return void(damaged(me, iunit, "E-Header not found", errmes));
}

// Takes the read style from the unit and insists that the header exists. On failure it prints the
// header name before passing the error up, since the lower routines may not have shown it.
void rhmd1h(std::int32_t iunit, std::string_view header, std::int32_t& total, std::string& errmes) {
  std::string wt(2, ' ');
  std::int32_t found = 0;
  ovflwt("rd", iunit, wt, errmes);
  if (!failed(errmes)) rhmdv2(iunit, wt, header, 1, found, total, errmes);
  if (failed(errmes)) {
    std::string iomsg;
    platform::unit_write_line(platform::unit_stdout, "Header is " + std::string(header), iomsg);
    return peret("RHMD1H", errmes);
  }
}

namespace {

// Passes whole arrays while checking their record counts. Each array starts with a count r, and
// every later record must hold one less, ending at 1. When lead is given, each record must also
// begin with that text; when it is null, the count comes first and buf is not used.
void skip_chains(std::string_view me, std::int32_t iunit, std::int32_t narrays, const std::string_view* lead,
                 std::string* buf, std::string& errmes) {
  if (lead) {
    file_tsteqi(iunit, static_cast<std::int32_t>(lead->size()), static_cast<std::int32_t>(buf->size()), "E 1 105", errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  file_tstlei(iunit, 1, narrays, "E 1 110", errmes);
  if (failed(errmes)) return peret(me, errmes);
  Rec rec;
  // On failure errmes is already set, so callers only return.
  auto read_one = [&](std::int32_t& r) -> bool {
    int ios = read_rec(iunit, rec);
    if (ios == 0 && lead) ios = rec.rd.get_text(*buf, lead->size());
    if (ios == 0) ios = rec.rd.get_i32(r);
    if (ios != 0) {
      std::string e;
      if (lead && ios != platform::iostat_eof) ovto1(R"(23700:tfilpb="%t")", *buf, 0, e);
      report_read(iunit, ios, errmes);
      peretm(me, errmes);
      return false;
    }
    return true;
  };
  for (std::int32_t a = 0; a < narrays; ++a) {
    std::int32_t r = 0;
    if (!read_one(r)) return;
    if (lead) file_tsteqc(iunit, *buf, *lead, "E 2 115", errmes);
    if (!failed(errmes)) file_tstlei(iunit, 1, r, "E 2 120", errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (r == 1) continue;
    std::int32_t prev = r;
    // Handles the records between the first and the last. For r = 4 it reads 3 and 2, leaving 1
    // for the final read; for r = 2 it does not run.
    for (std::int32_t k = 0; k < r - 2; ++k) {
      std::int32_t rr = 0;
      if (!read_one(rr)) return;
      if (lead) file_tsteqc(iunit, *buf, *lead, "E 2 125", errmes);
      if (!failed(errmes)) file_tsteqi(iunit, rr, prev - 1, "E 2 130", errmes);
      if (failed(errmes)) return peret(me, errmes);
      prev = rr;
    }
    std::int32_t rr = 0;
    if (!read_one(rr)) return;
    if (lead) file_tsteqc(iunit, *buf, *lead, "E 2 135", errmes);
    if (!failed(errmes)) file_tsteqi(iunit, rr, prev - 1, "E 2 140", errmes);
    if (!failed(errmes)) file_tsteqi(iunit, rr, 1, "E 2 150", errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
}

}  // namespace

// On success leadbuf holds the lead text of the last record read. It must come in with the same
// length as lead.
void skarb(std::int32_t iunit, std::int32_t narrays, std::string_view lead, std::string& leadbuf,
           std::string& errmes) {
  skip_chains("SKARB", iunit, narrays, &lead, &leadbuf, errmes);
}

void skar(std::int32_t iunit, std::int32_t narrays, std::string& errmes) {
  skip_chains("SKAR", iunit, narrays, nullptr, nullptr, errmes);
}

// Finds the number of set elements from one of two sources. A STEL header gives it directly, and
// flags is then left alone. Otherwise the ELST flags are read and the set sizes added up. With
// neither header, found and total are both 0, without an error.
void ovhmel(std::int32_t iunit, std::int32_t cap, std::int32_t numst,
            std::span<const std::int32_t> ssz, std::int32_t& found, StrArrayOut flags,
            std::int32_t& total, std::string& errmes) {
  constexpr std::string_view me = "OVHMEL";
  std::int32_t f = 0;
  ps4bfs(iunit, "STEL", f, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (f) {
    found = 1;
    std::int64_t t = 0;
    hahmd1(iunit, "STEL", t, errmes);
    if (failed(errmes)) return peret(me, errmes);
    total = static_cast<std::int32_t>(t);
    return;
  }
  ps4bfs(iunit, "ELST", f, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (!f) {
    found = 0;
    total = 0;
    return;
  }
  found = 1;
  std::int32_t n = 0;
  std::string buf(4, ' ');
  r1c1bd(iunit, cap, "MMNST", flags, 1, n, kBlank4, buf, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (n != numst) return raise_internal(me, "E-NUMST problem", errmes);
  total = 0;
  // Only sets flagged 'k' with a size of zero or more count: sizes 3, 5, 2 with flags k, u, k give
  // 5. The loop also stops at the end of the shorter array.
  for (std::int32_t s = 0; s < numst && static_cast<std::size_t>(s) < ssz.size() &&
                           static_cast<std::size_t>(s) < flags.items.size(); ++s)
    if (!flags.items[static_cast<std::size_t>(s)].empty() && flags.items[static_cast<std::size_t>(s)][0] == 'k' &&
        ssz[static_cast<std::size_t>(s)] >= 0)
      total += ssz[static_cast<std::size_t>(s)];
}
