/*
 * Supports header-array writing and searching with three separate jobs: checking a header and its
 * long name, writing the nonzeros of a block as sparse records, and finding a record by its
 * opening text. Each routine passes its outcome back in errmes and stops at the first failure. The
 * sparse writer hands over to the common writer unless a debug option selects the loop here, which
 * makes its own bounds and count checks.
 */
#include "older/header_checks.h"

#include <vector>

#include "cmdfile/kgdebg.h"
#include "headerarray/block_writing.h"
#include "headerarray/ha_internal.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "utilities/fixed_text.h"
#include "utilities/strings.h"

using namespace hadetail;

namespace {
constexpr std::string_view but_in_call = "  but, in one call to subroutine '%t', the";

void long_name_line(std::string& errmes) {
  ovto1(R"(\n Long names on Header Array files must have exactly %i%s)", " characters,", 70, errmes);
}
}  // namespace

// Trailing blanks do not count: "AB" and "AB" with six blanks both become "AB" with two. Text of
// more than four characters comes back whole, so that the length test in ckhln refuses it instead
// of a cut header passing.
std::string header_field(std::string_view header) {
  std::size_t n = header.size();
  while (n > 0 && header[n - 1] == ' ') --n;
  return n <= 4 ? pad(header.substr(0, n), 4) : std::string(header);
}

void ckhln(std::string_view header, std::string_view longname, std::string& longname70,
           std::string& errmes) {
  constexpr std::string_view me = "CKHLN";
  const auto hlen = static_cast<std::int32_t>(header.size());
  if (hlen != 4) {
    ovto1(R"(\n Headers on Header Array files must have exactly %i%s)", " characters,", 4, errmes);
    if (failed(errmes)) return peret(me, errmes);
    ovto2(but_in_call, R"(\n   header '%t' has %i characters.)", "CKHLN", header, hlen, 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E-UNEXPECTED HEADER LENGTH", errmes);
  }
  if (header == "    ") {
    ovto1("  ** ERROR in subroutine '%t'.", "CKHLN", 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
    ovto1(R"(   When called in that subroutine, the variable HEADER%s\n)",
          "    contained only blank characters.", 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
    ovto("   This is not a valid header.", errmes);
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E-INVALID HEADER", errmes);
  }
  // The size on entry stands for a declared length, so any size but 0 or 70 is refused below.
  if (longname70.empty()) longname70.assign(70, ' ');
  if (longname70.size() != 70) {
    long_name_line(errmes);
    if (failed(errmes)) return peret(me, errmes);
    ovto2(but_in_call, R"(\n   long name NDNAME has %i characters.)", "CKHLN", "",
          static_cast<std::int32_t>(longname70.size()), 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E-UNEXPECTED LONG NAME LENGTH", errmes);
  }
  // Done before the warning, which shows the cut text; a name of exactly 70 characters passes
  // without one.
  longname70 = pad(longname.substr(0, std::min<std::size_t>(longname.size(), 70)), 70);
  if (longname.size() > 70) {
    // The length as passed, trailing blanks included.
    const auto nlen = static_cast<std::int32_t>(std::min<std::size_t>(longname.size(), INT32_MAX));
    ovto(R"(\n  \%\%WARNING **)", errmes);
    if (failed(errmes)) return peret(me, errmes);
    long_name_line(errmes);
    if (failed(errmes)) return peret(me, errmes);
    ovto2(but_in_call, R"(\n   long name has %i characters.)", "CKHLN", "", nlen, 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
    ovto1(R"( It has been truncated to:\n   '%t'.)", longname70, 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
    ovto("  ** END OF WARNING **", errmes);
    if (failed(errmes)) return peret(me, errmes);
    ovwrn("in", 1);
    // Set last, because the message calls above use errmes for their own status. The caller gets a
    // warning status with longname70 already usable.
    errmes = "W-Long name truncated";
  }
}

void wr7rsp(std::int32_t iunit, const Sizes7& d, std::span<const float> array,
            const Sizes7& starts, const Sizes7& sizes, std::int32_t nnz, std::string& errmes) {
  constexpr std::string_view me = "WR7RSP";
  // Debug option 212: write the sparse records here, not through the common sparse writer.
  if (kgdebg::DEBG(212) == 0) {
    // A copy, because the common writer takes the count as a variable and nnz is const here.
    std::int32_t expected = nnz;
    const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
    wr7rbss(iunit, "seq", d, array, starts, sizes, OutArrayOpts{}, false, {}, ones, SubsetMaps{},
            false, true, expected, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return;
  }
  // The block must lie inside the declared array before a position is formed.
  std::int64_t total = 1;
  for (std::size_t k = 0; k < 7; ++k) {
    // Start 3 with size 4 ends at 2 + 4 = 6, which fits a declared size of 6 but not 5. The sum is
    // formed in 64 bits so that it cannot overflow.
    if (starts[k] < 1 || sizes[k] < 0 ||
        (sizes[k] > 0 && std::int64_t{starts[k]} - 1 + sizes[k] > d[k]))
      return raise_internal(me, "E-Block outside the array", errmes);
    total *= sizes[k];
  }
  std::int64_t declared = 1;
  for (auto n : d) declared *= n;
  // An empty block reads no element, so the array may then be shorter than declared.
  if (total > 0 && declared > static_cast<std::int64_t>(array.size()))
    return raise_internal(me, "E-Array shorter than its declared size", errmes);

  std::vector<std::int32_t> IposARRHA;
  std::vector<float> RealARRHA;
  if (!start_sparse_array(iunit, nnz, IposARRHA, RealARRHA, errmes)) return peretm(me, errmes);
  std::int64_t p = 0, k = 0;
  if (total > 0) {
    std::array<std::int64_t, 7> stride{};
    stride[0] = 1;
    // The first index runs fastest: declared sizes 2, 3, 4 give strides 1, 2, 6. Indices (2, 3, 1)
    // then lie at offset 1 + 4 + 0 = 5.
    for (std::size_t q = 1; q < 7; ++q) stride[q] = stride[q - 1] * d[q - 1];
    std::array<std::int32_t, 7> j{};
    for (std::size_t q = 0; q < 7; ++q) j[q] = starts[q];
    for (;;) {
      std::int64_t at = 0;
      for (std::size_t q = 0; q < 7; ++q) at += (j[q] - 1) * stride[q];
      const float v = array[static_cast<std::size_t>(at)];
      // The position written is the place within the block, counted from 1 and including zeros,
      // not the place in the whole array.
      ++p;
      // A value that is not a number compares equal here: neither counted nor written.
      if (v < 0.0f || v > 0.0f) {
        ++k;
        // Counting goes on past nnz but storing stops, so the vectors are not overrun and the test
        // after the loop still sees the mismatch.
        if (k <= nnz) {
          IposARRHA[static_cast<std::size_t>(k - 1)] = static_cast<std::int32_t>(p);
          RealARRHA[static_cast<std::size_t>(k - 1)] = v;
        }
      }
      std::size_t q = 0;
      // Steps the indices like an odometer: one that passes its end returns to its start and
      // carries to the next. When all seven have wrapped, q is 7 and the block is done.
      for (; q < 7; ++q) {
        if (++j[q] < starts[q] + sizes[q]) break;
        j[q] = starts[q];
      }
      if (q == 7) break;
    }
  }
  if (k != nnz) {
    // The message gets a status of its own, so its outcome cannot replace the error set next.
    std::string e;
    ovto(" Bad count of non-zero values", e);
    errmes = "E-Bad NUMNZThisHA count";
    ovpger(0, errmes);
    return peretm(me, errmes);
  }
  // The declared length passed on is at least 1 even when there are no nonzeros.
  wr1irb(iunit, std::max(nnz, 1), IposARRHA, RealARRHA, 1, nnz, errmes);
  if (failed(errmes)) return peret(me, errmes);
}

void psfil2(std::int32_t iunit, std::string_view header, std::string& record,
            std::int32_t ignorecase, std::int32_t report, std::int32_t& found,
            std::string& foundrecord, std::string& errmes) {
  constexpr std::string_view me = "PSFIL2";
  // Blanked but kept at its size, which is the length the found record is padded or cut to.
  foundrecord = std::string(foundrecord.size(), ' ');
  found = 0;
  if (header.size() != record.size()) return raise_internal(me, "E-LENCH problem", errmes);
  if (header.size() > 256) return raise_internal(me, "E-LENCH too large", errmes);
  // Header and record are both padded to 256 before the case change, so that the two can be
  // compared whole.
  std::string upheader = pad(header, 256);
  kltrcs(upheader, "UPPER", errmes);
  if (failed(errmes)) return peret(me, errmes);
  const std::size_t n = header.size();
  Rec rec;
  for (int pass = 1;;) {
    int ios = read_rec_prefix(iunit, rec, n);
    if (ios == platform::iostat_eof) {
      // Also done at the second end of file, so a failed search leaves the file at its start.
      ovrew(iunit, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (pass == 1) {
        // The second pass reads from the first record to the end, again including those seen in
        // the first pass. This finds a header lying before the entry position, and the loop stops
        // at the next end of file.
        pass = 2;
        continue;
      }
      found = 0;
      if (report == 0) return;
      ovto2(R"(\n \%\% while searching unit number %i,)", R"( unable to find header "%s".\n)",
            header, "", iunit, 0, errmes);
      if (failed(errmes)) return peret(me, errmes);
      // The three pieces, each cut to the room the 70-character status leaves.
      std::string text = "E-header \"";
      // The opening takes 10 characters, leaving 60 for the header. A header of 55 makes 65, so
      // only 5 characters of the tail fit.
      text += header.substr(0, std::min<std::size_t>(header.size(), 70 - text.size()));
      const std::string tail = "\" not found";
      text += tail.substr(0, std::min(tail.size(), 70 - text.size()));
      return raise_error(me, text, errmes);
    }
    // Only the first n characters of each record are compared, so a longer record matches by its
    // beginning.
    if (ios == 0) ios = rec.rd.get_text(record, n);
    if (ios != 0) {
      ovrerr(iunit, ios, errmes);
      return peretm(me, errmes);
    }
    bool match = false;
    if (ignorecase != 0) {
      std::string up = pad(record, 256);
      kltrcs(up, "UPPER", errmes);
      if (failed(errmes)) return peret(me, errmes);
      match = up == upheader;
    } else {
      match = record == header;
    }
    if (match) {
      found = 1;
      foundrecord = foundrecord.empty() ? record : pad(record, foundrecord.size());
      return;
    }
  }
}
