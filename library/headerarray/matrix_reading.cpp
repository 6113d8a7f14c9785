// Reading character arrays and integer and real matrices by header, and the readers of their
// data records (counted runs of strings, rectangle records).
#include <climits>

#include "headerarray/ha_internal.h"

using namespace hadetail;

namespace {

// Reads matrices, vectors and string arrays from a header-array file into storage owned by the
// caller. A getter finds the header, reads its description, refuses a wrong type, storage method
// or size, and then hands the data records to a lower reader, which checks their numbering and
// extents. The totals from the records are compared with the description afterwards. Positions
// count from 1 and matrices are stored column by column. Errors travel in errmes: checks are
// chained on failed(errmes), so the first failure skips the later ones and the routine returns
// with its own name passed to peret or a raising helper.
int get_val(platform::RecordReader& r, float& v) { return r.get_f32(v); }
int get_val(platform::RecordReader& r, std::int32_t& v) { return r.get_i32(v); }

// One run of rectangle records. `vector_mode`: the destination is a vector from `start` of
// capacity `cap`; otherwise a d1 x d2 matrix from (s1, s2).
template <class T>
void read_rectangles(std::string_view me, std::int32_t iunit, bool vector_mode, std::int32_t cap,
                     std::int32_t d1, std::int32_t d2, std::span<T> dest, std::int32_t s1,
                     std::int32_t s2, std::int32_t& rows, std::int32_t& cols, std::string_view lead,
                     std::string& leadbuf, std::string& errmes) {
  // Start positions count from 1. In vector mode s2 is not tested, since it plays no part in the
  // position of an element there.
  file_tstlei(iunit, 1, s1, "E 1 110", errmes);
  if (!failed(errmes) && !vector_mode) file_tstlei(iunit, 1, s2, "E 1 120", errmes);
  // lead and leadbuf must have the same length, because lead.size() characters are read into
  // leadbuf for each record and the two are then compared.
  if (!failed(errmes))
    file_tsteqi(iunit, static_cast<std::int32_t>(lead.size()), static_cast<std::int32_t>(leadbuf.size()), "E 1 150", errmes);
  if (failed(errmes)) return peret(me, errmes);
  Rec rec;
  // Record numbers count down to 1, so a run of three records carries 3, 2, 1. prev holds the last
  // number seen, and count adds up the elements met so that the end of the run can be checked
  // against rows x cols.
  std::int32_t prev = 0;
  std::int64_t count = 0;
  bool first = true;
  // Never store beyond the storage itself, whatever the declared sizes say.
  const std::int64_t room = static_cast<std::int64_t>(dest.size());
  for (;;) {
    // Each record holds the lead text, then seven integers: the record number r, the total rows
    // and columns, the first and last row, and the first and last column of its block. The block's
    // values follow, column by column.
    std::int32_t r = 0, tr = 0, tc = 0, fr = 0, lr = 0, fc = 0, lc = 0;
    int ios = read_rec(iunit, rec);
    auto& rd = rec.rd;
    if (ios == 0) ios = rd.get_text(leadbuf, lead.size());
    for (std::int32_t* p : {&r, &tr, &tc, &fr, &lr, &fc, &lc})
      if (ios == 0) ios = rd.get_i32(*p);
    // The extents are widened to 64 bits before the subtraction and held at 0 or more. An empty
    // block with rows 1 to 0 gives 0 - 1 + 1 = 0 values.
    std::int64_t nr = std::max<std::int64_t>(0, std::int64_t{lr} - fr + 1);
    std::int64_t nc = std::max<std::int64_t>(0, std::int64_t{lc} - fc + 1);
    // Values take 4 bytes each, so a block of rows 1 to 3 and columns 4 to 5 needs 6 values, or 24
    // bytes. This test is what lets the storing loop ignore the status returned by get_val.
    if (ios == 0 && static_cast<std::int64_t>(rd.remaining() / 4) < nr * nc) ios = platform::iostat_past_record;
    if (ios != 0) {
      report_read_stop(iunit, ios, errmes);
      return peret(me, errmes);
    }
    file_tsteqc(iunit, leadbuf, lead, "E 2 205", errmes);
    // The first record has no predecessor, so its number is taken as it stands; after that each
    // number must be one less than the one before.
    if (!failed(errmes) && !first) file_tsteqi(iunit, r, prev - 1, "E 2 210", errmes);
    if (!failed(errmes)) file_tstlei(iunit, 1, fr, "E 2 220", errmes);
    if (!failed(errmes)) file_tstlei(iunit, 1, fc, "E 2 230", errmes);
    // An empty matrix arrives as a single record whose last row or last column is 0, below the
    // first, so the order of the bounds is tested only where the total is positive.
    if (!failed(errmes) && tr > 0) file_tstlei(iunit, fr, lr, "E 2 240", errmes);
    if (!failed(errmes) && tc > 0) file_tstlei(iunit, fc, lc, "E 2 250", errmes);
    if (!failed(errmes)) file_tstlei(iunit, lr, tr, "E 2 260", errmes);
    if (!failed(errmes)) file_tstlei(iunit, lc, tc, "E 2 270", errmes);
    if (failed(errmes)) return peret(me, errmes);
    // The first record fixes the totals for the whole run, and the fit is tested here before any
    // value is stored. rows and cols are already set when that test fails.
    if (first) {
      rows = tr;
      cols = tc;
      if (vector_mode) {
        // A 4 x 3 matrix starting at position 5 needs 12 + 5 - 1 = 16 places. The sum is formed in
        // 64 bits so that it cannot wrap before sat32 narrows it.
        file_tstlei(iunit, sat32(std::int64_t{tr} * tc + s1 - 1), cap, "E 3 310", errmes);
      } else {
        file_tstlei(iunit, sat32(std::int64_t{tr} + s1 - 1), d1, "E 3 310", errmes);
        if (!failed(errmes)) file_tstlei(iunit, sat32(std::int64_t{tc} + s2 - 1), d2, "E 3 320", errmes);
      }
      if (failed(errmes)) return peret(me, errmes);
      first = false;
    }
    // Later records must repeat the totals of the first, since tr is also the column length used
    // to place values in vector mode.
    file_tsteqi(iunit, tr, rows, "E 3 330", errmes);
    if (!failed(errmes)) file_tsteqi(iunit, tc, cols, "E 3 340", errmes);
    if (failed(errmes)) return peret(me, errmes);
    // The indices are 64 bits wide, so stepping past a last row or column equal to the largest
    // 32-bit integer does not overflow.
    for (std::int64_t j = fc; j <= lc; ++j) {
      for (std::int64_t i = fr; i <= lr; ++i) {
        T v{};
        // The value is taken before the position is tested, so an element that is skipped still
        // uses up its 4 bytes and those after it stay in step.
        get_val(rd, v);
        std::int64_t at;
        if (vector_mode) {
          // Columns lie end to end. With s1 = 1 and tr = 3, element (2, 2) goes to 0 + 2 + 3 = 5.
          at = s1 - 1 + i + (j - 1) * tr;  // from 1
          if (at > cap) continue;
        } else {
          // The block is shifted to (s1, s2) and placed by the destination's column length d1, not
          // the file's. With s1 = 2, s2 = 1 and d1 = 4, file element (1, 2) lands in row 2, column
          // 2, at position 2 + 4 = 6. The row test keeps a value from running over into the next
          // column.
          std::int64_t ri = s1 - 1 + i, ci = s2 - 1 + j;
          if (ri > d1 || ci > d2) continue;
          at = ri + (ci - 1) * d1;
        }
        if (at >= 1 && at <= room) dest[static_cast<std::size_t>(at - 1)] = v;
      }
    }
    count += nr * nc;
    prev = r;
    // Number 1 marks the last record. The element count is compared only after the loop, which
    // catches a run whose blocks add up to too few or too many elements.
    if (r <= 1) break;
  }
  file_tsteqi(iunit, sat32(count), sat32(std::int64_t{rows} * cols), "E 4 360", errmes);
  if (failed(errmes)) return peret(me, errmes);
}

// Headers matched by starts_xx are not echoed, and echo_on is not consulted for them. Callers test
// errmes again afterwards, because echo_on is given it too.
bool echo(std::string_view header, std::string& errmes) {
  if (starts_xx(header)) return false;
  return echo_on(errmes);
}

// The opening lines for an r x c matrix on the file that does not fit where it is to be read.
void say_too_big(std::string_view header, char kind, std::int32_t r, std::int32_t c, std::string& e) {
  // Gives part (i) of the message only. The caller adds part (ii), about its own storage, and the
  // remedy, and then raises the error; it must test errmes first, as a line that could not be
  // printed stops the rest.
  ovto1(R"(\n  ** Unable to read matrix with header '%s'.)", header, 0, e);
  if (!failed(e))
    ovto1(R"(\n Insufficient memory has been allocated to read this\n%s)",
          kind == 'i' ? "  integer matrix, because" : "  real matrix, because", 0, e);
  if (!failed(e)) ovto2("    (i) the matrix on the file has %i rows", R"(\n        and %i columns, but)", "", "", r, c, e);
}

const std::string kYouMay1 = R"(   (You may be able to do this by increasing one or more\n%s)";
const std::string kYouMay2 = "    parameter values, as declared in the main program.)";

// Type refusals of the matrix and vector getters; `wanted` 'i' or 'r'. Returns true when refused.
bool refuse_type(std::string_view me, std::string_view header, std::string_view dt, char wanted,
                 bool mark_unexpected, std::string& errmes) {
  // Prints the two lines and then raises the type error. If the printing itself fails, that
  // failure is passed on instead. The caller returns true in either case, so the getter stops.
  auto refuse = [&](std::string_view line, std::string_view text) {
    ovto(line, errmes);
    if (!failed(errmes)) ovto1("  at header '%s'.", header, 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
    raise_error(me, text, errmes);
  };
  if (wanted == 'i') {
    if (dt == "2I") return false;
    if (dt == "2R" || dt == "RL" || dt == "RE") {
      refuse(R"(\n Expected integer data, found real data)", "E-Expected integer data, found real data");
      return true;
    }
    if (dt == "1C") {
      refuse(R"(\n Expected integer data, found character data)", "E-Expected integer data, found character data");
      return true;
    }
  } else {
    // The two sides differ: an integer getter reports 2R, RL and RE alike as real data, but a real
    // getter accepts 2R alone, and RL or RE falls through to the unexpected type below.
    if (dt == "2R") return false;
    if (dt == "2I") {
      refuse(R"(\n Expected real data, found integer data)", "E-Expected real data, found integer data");
      return true;
    }
    if (dt == "1C") {
      refuse(R"(\n Expected real data, found character data)", "E-Expected real data, found character data");
      return true;
    }
  }
  ovto(R"(\n Unexpected data type)", errmes);
  if (!failed(errmes)) ovto1("  at header '%s'.", header, 0, errmes);
  if (failed(errmes)) {
    peret(me, errmes);
    return true;
  }
  errmes = "E-Unexpected data type: " + std::string(dt);
  // get_matrix asks for this extra call for both kinds, get_vector only for integers, so the same
  // bad type is handled differently by a real vector read.
  if (mark_unexpected) ovpger(0, errmes);
  peretm(me, errmes);
  return true;
}

// Finds the header and reads its description; false when the caller must return.
bool find_and_describe(std::string_view me, std::int32_t iunit, std::string_view header,
                       std::string& dt, std::string& st, Sizes7& sizes, std::string& longname,
                       std::string& errmes) {
  // A header that is not found returns at once without peret, since find_header has already been
  // given the routine name and errmes.
  if (!find_header(me, iunit, header, errmes)) return false;
  std::int32_t ndim = 0, isv2 = 0;
  HaExtraInfo extra;
  // dt and st are given the widths of the codes they are later compared with, 2 characters as in
  // 2I and 4 as in FULL, before rdr2hav2 receives them.
  dt.assign(2, ' ');
  st.assign(4, ' ');
  rdr2hav2(iunit, dt, st, 7, ndim, sizes, longname, header, header.size() >= 40 ? 1 : 0, 0, isv2, extra, errmes);
  if (failed(errmes)) {
    peret(me, errmes);
    return false;
  }
  return true;
}

// Reads a matrix whose size the caller already knows: the file must hold exactly rows x cols, and
// its first element goes to (row0, col0) of a drows x dcols matrix. T picks the record reader,
// while kind picks the accepted data type and the wording of messages, so the two must agree: 'i'
// with int32, 'r' with float.
template <class T>
void get_matrix(std::string_view me, char kind, std::int32_t iunit, std::string_view header,
                std::span<T> m, std::int32_t drows, std::int32_t dcols, std::int32_t row0,
                std::int32_t col0, std::int32_t rows, std::int32_t cols, std::string& longname,
                std::string& errmes) {
  file_tstlei(iunit, 0, rows, "E 1 110", errmes);
  if (!failed(errmes)) file_tstlei(iunit, 0, cols, "E 1 120", errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::string dt, st;
  Sizes7 sz{};
  if (!find_and_describe(me, iunit, header, dt, st, sz, longname, errmes)) return;
  if (refuse_type(me, header, dt, kind, true, errmes)) return;
  if (st != "FULL") return void(damaged(me, iunit, "E-UNEXPECTED STORAGE METHOD", errmes));
  const std::string_view what = kind == 'i' ? "integer" : "real";
  std::int32_t r = sz[0], c = sz[1];
  // The size is compared before the fit, so a matrix of the wrong shape is reported as such and
  // not as a lack of memory. Past this point r and c are known to be 0 or more, as rows and cols
  // were tested at the start.
  if (r != rows || c != cols) {
    ovto1(R"(\n  ** Unable to read matrix with header '%s'.)", header, 0, errmes);
    if (!failed(errmes))
      ovto2(kind == 'i' ? "  The integer matrix on the file has " : "  The real matrix on the file has ",
            R"(\n    %i rows and %i columns.)", "", "", r, c, errmes);
    if (!failed(errmes))
      ovto2("  This does not match the specified size of", R"(\n    %i rows and %i columns.)", "", "", rows, cols, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E-SIZES DO NOT MATCH", errmes);
  }
  // With 10 rows on the file, row0 = 5 and drows = 12, the last row would be 10 + 5 - 1 = 14,
  // which is refused; 14 is then the row count named in the remedy. The sums use 64 bits to avoid
  // wrapping.
  if (std::int64_t{r} + row0 - 1 > drows || std::int64_t{c} + col0 - 1 > dcols) {
    say_too_big(header, kind, r, c, errmes);
    if (!failed(errmes))
      ovto2(kind == 'i' ? "   (ii) you are attempting to read into an integer matrix in "
                        : "   (ii) you are attempting to read into an real matrix in ",
            R"(\n        memory with %i rows and %i %s)", "columns altogether,", "", drows, dcols, errmes);
    if (!failed(errmes)) ovto2("        starting in row %i and column %i.", R"(\x)", "", "", row0, col0, errmes);
    if (!failed(errmes)) ovto(" This can only be remedied by increasing the size of the", errmes);
    if (!failed(errmes))
      ovto2("  matrix in (ii) to at least %i rows and %i columns.", R"(\x)", "", "", sat32(std::int64_t{r} + row0 - 1),
            sat32(std::int64_t{c} + col0 - 1), errmes);
    if (!failed(errmes)) ovto1(kYouMay1, kYouMay2, 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return raise_internal(me, "E-INSUFFICIENT MEMORY TO READ DATA", errmes);
  }
  std::int32_t rr = 0, cc = 0;
  // Four characters to match the length of kBlank4, as read_rectangles refuses a lead and a buffer
  // of different lengths.
  std::string buf(4, ' ');
  if constexpr (std::is_same_v<T, float>)
    xr2r2b(iunit, drows, dcols, m, row0, col0, rr, cc, kBlank4, buf, errmes);
  else
    xr2i2b(iunit, drows, dcols, m, row0, col0, rr, cc, kBlank4, buf, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // The data records carry their own totals, separate from those in the description, so the two
  // are compared once the values are in. A mismatch is thus found after the destination has been
  // filled.
  file_tsteqi(iunit, rr, r, "E 3 510", errmes);
  if (!failed(errmes)) file_tsteqi(iunit, cc, c, "E 3 520", errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (echo(header, errmes)) {
    ovto2(kind == 'i' ? "  (Integer matrix with %i rows and %i columns" : "  (Real matrix with %i rows and %i columns",
          R"( read. Header '%s'))", header, "", rr, cc, errmes);
  }
  (void)what;
  if (failed(errmes)) return peret(me, errmes);
}

// Reads a matrix of any size into a vector, column after column from position start, and returns
// the size found on the file. Here the caller states no expected size, only the capacity cap. As
// in get_matrix, kind and T must agree.
template <class T>
void get_vector(std::string_view me, char kind, std::int32_t iunit, std::string_view header,
                std::span<T> v, std::int32_t cap, std::int32_t start, std::int32_t& rows,
                std::int32_t& cols, std::string& longname, std::string& errmes) {
  std::string dt, st;
  Sizes7 sz{};
  if (!find_and_describe(me, iunit, header, dt, st, sz, longname, errmes)) return;
  if (refuse_type(me, header, dt, kind, kind == 'i', errmes)) return;
  if (st != "FULL") return raise_error(me, "E-UNEXPECTED STORAGE METHOD", errmes);
  std::int32_t r = sz[0], c = sz[1];
  // These sizes come straight from the file with no expected size to compare them with, so
  // negative ones are refused before they are multiplied.
  file_tstlei(iunit, 0, r, "E 3 340", errmes);
  if (!failed(errmes)) file_tstlei(iunit, 0, c, "E 3 350", errmes);
  if (failed(errmes)) return peret(me, errmes);
  // A 6 x 5 matrix read from position 11 needs 30 + 11 - 1 = 40 places. need stays in 64 bits,
  // where the product of two 32-bit sizes fits.
  std::int64_t need = std::int64_t{r} * c + start - 1;
  if (need > cap) {
    say_too_big(header, kind, r, c, errmes);
    if (!failed(errmes))
      ovto2(kind == 'i' ? "   (ii) you are attempting to read into an integer vector in "
                        : "   (ii) you are attempting to read into a real vector in ",
            R"(\n        memory of total size %i,)", "", "", cap, 0, errmes);
    if (!failed(errmes)) ovto1("        starting in position %i.", "", start, errmes);
    if (!failed(errmes)) ovto(" This can only be remedied by increasing the size of the", errmes);
    if (!failed(errmes)) ovto1("  vector in (ii) to at least %i.", "", sat32(need), errmes);
    if (!failed(errmes)) ovto1(kYouMay1, kYouMay2, 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return raise_internal(me, "E-INSUFFICIENT MEMORY TO READ DATA", errmes);
  }
  std::int32_t rr = 0, cc = 0;
  std::string buf(4, ' ');
  if constexpr (std::is_same_v<T, float>)
    xr2r1b(iunit, cap, v, start, rr, cc, kBlank4, buf, errmes);
  else
    xr2i1b(iunit, cap, v, start, rr, cc, kBlank4, buf, errmes);
  if (failed(errmes)) return peret(me, errmes);
  file_tsteqi(iunit, rr, r, "E 3 510", errmes);
  if (!failed(errmes)) file_tsteqi(iunit, cc, c, "E 3 520", errmes);
  if (failed(errmes)) return peret(me, errmes);
  // The caller's rows and cols are set only after both totals agree, so a read refused earlier
  // leaves them as they were.
  rows = rr;
  cols = cc;
  if (echo(header, errmes)) {
    ovto2(kind == 'i' ? "  (Integer matrix with %i rows and %i columns" : "  (Real matrix with %i rows and %i columns",
          R"( read. Header '%s'))", header, "", rr, cc, errmes);
  }
  if (failed(errmes)) return peret(me, errmes);
}

}  // namespace

// Vector form of the rectangle reader: the zero matrix extents and the s2 of 1 are fillers that
// vector mode does not use.
void xr2r1b(std::int32_t iunit, std::int32_t worklen, std::span<float> work,
            std::int32_t workstart, std::int32_t& rows, std::int32_t& cols, std::string_view lead,
            std::string& leadbuf, std::string& errmes) {
  read_rectangles<float>("XR2R1B", iunit, true, worklen, 0, 0, work, workstart, 1, rows, cols, lead, leadbuf,
                         errmes);
}
// Matrix form: the capacity of 0 is a filler, as the fit is tested against d1 and d2 separately.
void xr2r2b(std::int32_t iunit, std::int32_t d1, std::int32_t d2, std::span<float> arr,
            std::int32_t s1, std::int32_t s2, std::int32_t& rows, std::int32_t& cols,
            std::string_view lead, std::string& leadbuf, std::string& errmes) {
  read_rectangles<float>("XR2R2B", iunit, false, 0, d1, d2, arr, s1, s2, rows, cols, lead, leadbuf, errmes);
}
void xr2i1b(std::int32_t iunit, std::int32_t cap, std::span<std::int32_t> v, std::int32_t start,
            std::int32_t& rows, std::int32_t& cols, std::string_view lead, std::string& leadbuf,
            std::string& errmes) {
  read_rectangles<std::int32_t>("XR2I1B", iunit, true, cap, 0, 0, v, start, 1, rows, cols, lead, leadbuf, errmes);
}
void xr2i2b(std::int32_t iunit, std::int32_t drows, std::int32_t dcols, std::span<std::int32_t> m,
            std::int32_t row0, std::int32_t col0, std::int32_t& rows, std::int32_t& cols,
            std::string_view lead, std::string& leadbuf, std::string& errmes) {
  read_rectangles<std::int32_t>("XR2I2B", iunit, false, 0, drows, dcols, m, row0, col0, rows, cols, lead, leadbuf,
                                errmes);
}

// Reads a run of records holding strings of k characters each and stores them from position start.
// nread receives the total stated by the records. capname is used only in the message about too
// small a capacity.
void xmrcbd(std::int32_t iunit, std::int32_t cap, std::string_view capname, StrArrayOut strings,
            std::int32_t start, std::int32_t k, std::int32_t& nread, std::string_view lead,
            std::string& leadbuf, std::string& errmes) {
  constexpr std::string_view me = "XMRCBD";
  file_tstlei(iunit, 1, start, "E 1 110", errmes);
  if (!failed(errmes))
    file_tsteqi(iunit, static_cast<std::int32_t>(lead.size()), static_cast<std::int32_t>(leadbuf.size()), "E 1 130", errmes);
  if (!failed(errmes)) file_tstlei(iunit, 1, k, "E 1 140", errmes);
  if (failed(errmes)) return peret(me, errmes);
  // With cap at 0 or less nothing can be stored, so the element length does not matter and is not
  // tested.
  if (cap > 0 && strings.len < k) {
    ovto(R"(\n  **STOP because of attempt to read)", errmes);
    if (!failed(errmes)) ovto1("  more characters from unit %i", "", iunit, errmes);
    if (!failed(errmes)) ovto("   than there is room for in the receiving", errmes);
    if (!failed(errmes)) ovto("    character variables.", errmes);
    if (!failed(errmes)) ovto1("    LENTOREAD = %i", "", k, errmes);
    if (!failed(errmes)) ovto1("    LEN(ARR(1)) = %i", "", strings.len, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E-ATTEMPT TO READ TOO MANY CHARACTERS", errmes);
  }
  // Storing stops at the declared capacity or the real number of items, whichever is smaller. With
  // cap = 100 and 80 items, room is 80.
  const std::int64_t room = std::min<std::int64_t>(cap, static_cast<std::int64_t>(strings.items.size()));
  std::int64_t p = start;
  RunCount run{iunit};
  Rec rec;
  std::string s;
  for (;;) {
    std::int32_t r = 0, t = 0, m = 0;
    int ios = read_chunk_head(iunit, rec, &leadbuf, lead.size(), r, t, m);
    auto& rd = rec.rd;
    // Each string is read from the record even when its place lies beyond room, so the reading
    // position stays right. p counts from 1, hence the index p + i - 1.
    for (std::int64_t i = 0; ios == 0 && i < m; ++i) {
      ios = rd.get_text(s, static_cast<std::size_t>(k));
      if (ios == 0 && p + i <= room) store_str(strings.items[static_cast<std::size_t>(p + i - 1)], strings.len, s);
    }
    if (ios != 0) {
      report_read_stop(iunit, ios, errmes);
      return peret(me, errmes);
    }
    // Handed to run.take as the capacity check. It records the total in nread before testing it,
    // so nread is set even on refusal. With total 10 and start 6, the last position is 15, which
    // must not exceed cap.
    auto fits = [&](std::int32_t total) {
      nread = total;
      if (std::int64_t{total} + start - 1 > cap) {
        file_incpar(iunit, sat32(std::int64_t{total} + start - 1), cap, capname, errmes);
        if (!failed(errmes)) errmes = "E-Parameter value problem";
      }
    };
    // The strings of this record are already stored when its head is checked here, so a refused
    // record may have changed the array. p moves on only after the record is accepted.
    if (!run.take(r, t, m, true, leadbuf, lead, fits, errmes)) return peret(me, errmes);
    p += m;
    if (r <= 1) break;
  }
  if (!run.complete(errmes)) return peret(me, errmes);
}

// Reads n strings of length l, both of which must equal what the file holds. The checks run from
// arguments to data type, storage method, count, length and capacity, and the first that fails
// decides the message.
void getcvc(std::int32_t iunit, std::string_view header, StrArrayOut strings, std::int32_t cap,
            std::int32_t start, std::int32_t n, std::int32_t l, std::string& longname,
            std::string& errmes) {
  constexpr std::string_view me = "GETCVC";
  file_tstlei(iunit, 0, n, "E 1 110", errmes);
  if (!failed(errmes)) file_tstlei(iunit, 1, l, "E 1 120", errmes);
  if (failed(errmes)) return peret(me, errmes);
  const std::string unable = R"(\n  ** Unable to read character data with header '%s'.)";
  // With no strings to read, the element length is irrelevant and is not tested.
  if (n > 0 && strings.len < l) {
    if (!failed(errmes)) ovto1(unable, header, 0, errmes);
    if (!failed(errmes)) ovto1("  The length of the strings to be read is specified as %i%s", " but", l, errmes);
    if (!failed(errmes)) ovto2("   you are attempting to read them into memory as  ",
          "    substrings of an array of strings of length %i.", "", "", strings.len, 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E-LENGTH ERROR IN SUBROUTINE GETCVC", errmes);
  }
  std::string dt, st;
  Sizes7 sz{};
  if (!find_and_describe(me, iunit, header, dt, st, sz, longname, errmes)) return;
  if (dt != "1C") {
    if (dt == "2R" || dt == "RL" || dt == "RE") {
      if (!failed(errmes)) ovto(R"(\n Expected character data, found real data)", errmes);
      if (!failed(errmes)) ovto1("  at header '%s'.", header, 0, errmes);
      if (failed(errmes)) return peret(me, errmes);
      return raise_error(me, "E-Expected character data, found real data", errmes);
    }
    if (dt == "2I") {
      if (!failed(errmes)) ovto(R"(\n Expected character data, found integer data)", errmes);
      if (!failed(errmes)) ovto1("  at header '%s'.", header, 0, errmes);
      if (failed(errmes)) return peret(me, errmes);
      return raise_error(me, "E-Expected character data, found integer data", errmes);
    }
    if (!failed(errmes)) ovto(R"(\n Unexpected data type)", errmes);
    if (!failed(errmes)) ovto1("  at header '%s'.", header, 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return void(damaged(me, iunit, "E-Unexpected data type: " + dt, errmes));
  }
  if (st != "FULL") return raise_error(me, "E-UNEXPECTED STORAGE METHOD", errmes);
  std::int32_t fn = sz[0], fl = sz[1];
  // A count of 0 strings is allowed, but a string length has to be at least 1, the same limits as
  // were put on n and l.
  file_tstlei(iunit, 0, fn, "E 3 340", errmes);
  if (!failed(errmes)) file_tstlei(iunit, 1, fl, "E 3 350", errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (n != fn) {
    if (!failed(errmes)) ovto1(unable, header, 0, errmes);
    if (!failed(errmes)) ovto(R"(\n  ** Unexpected number of strings.)", errmes);
    if (!failed(errmes)) ovto2("  Array on file contains %i strings but", R"(\n   number of strings specified is %i.)", "", "", fn, n, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E-UNEXPECTED NUMBER OF STRINGS", errmes);
  }
  if (l != fl) {
    if (!failed(errmes)) ovto1(unable, header, 0, errmes);
    if (!failed(errmes)) ovto2("  The strings on the file have length %i but", R"(\n   the length of the strings was specified as %i.)",
          "", "", fl, l, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E-UNEXPECTED LENGTH OF STRINGS", errmes);
  }
  // Ten strings from position 6 need 10 + 6 - 1 = 15 places. This catches a short array before
  // xmrcbd starts reading, so its own capacity test acts as a second guard.
  if (std::int64_t{n} + start - 1 > cap) {
    if (!failed(errmes)) ovto1(unable, header, 0, errmes);
    if (!failed(errmes)) ovto1(R"(\n Insufficient memory has been allocated to read these\n%s)", "  character strings, because", 0, errmes);
    if (!failed(errmes)) ovto1(R"(    (i) there are %i strings on the file but\n%s)", "   (ii) you are attempting to read them into a character",
          fn, errmes);
    if (!failed(errmes)) ovto2("        vector of total size %i,", R"(\n        starting in position %i.)", "", "", cap, start, errmes);
    if (!failed(errmes)) ovto(R"(\n This can only be remedied by increasing the size of the)", errmes);
    if (!failed(errmes)) ovto1("  vector in (ii) to at least %i.", "", sat32(std::int64_t{n} + start - 1), errmes);
    if (!failed(errmes)) ovto1(kYouMay1, kYouMay2, 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E-INSUFFICIENT MEMORY TO READ DATA", errmes);
  }
  std::int32_t nread = 0;
  std::string buf(4, ' ');
  // fl equals l by now, and it has been compared with strings.len whenever there are strings to
  // store. buf has 4 characters to match kBlank4, which xmrcbd requires.
  xmrcbd(iunit, cap, pad(" DIMARR in call to subroutine GETCVC", 40), strings, start, fl, nread, kBlank4, buf,
         errmes);
  if (failed(errmes)) return peret(me, errmes);
  file_tsteqi(iunit, nread, fn, "E 3 510", errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (echo(header, errmes))
    ovto2("  (%i character strings, each of length %i", R"( read. Header '%s'))", header, "", nread, l, errmes);
  if (failed(errmes)) return peret(me, errmes);
}

// For callers who do not know the size: fndarr supplies n and l from the file, and getcvc then
// looks up the same header again and reads with them. The data type is not tested here, as getcvc
// does that.
void getcvn(std::int32_t iunit, std::string_view header, StrArrayOut strings, std::int32_t cap,
            std::int32_t start, std::int32_t& n, std::int32_t& l, std::string& longname,
            std::string& errmes) {
  std::string dt(2, ' ');
  std::int32_t found = 0;
  fndarr(iunit, header, dt, n, l, longname, found, errmes);
  if (failed(errmes)) return peret("GETCVN", errmes);
  if (!found) return not_found("GETCVN", header, errmes);
  getcvc(iunit, header, strings, cap, start, n, l, longname, errmes);
  if (failed(errmes)) return peret("GETCVN", errmes);
}

void getisc(std::int32_t iunit, std::string_view header, std::span<std::int32_t> m,
            std::int32_t drows, std::int32_t dcols, std::int32_t row0, std::int32_t col0,
            std::int32_t rows, std::int32_t cols, std::string& longname, std::string& errmes) {
  get_matrix<std::int32_t>("GETISC", 'i', iunit, header, m, drows, dcols, row0, col0, rows, cols, longname, errmes);
}
// Whole-matrix form of getisc, starting at row 1, column 1. An error has already passed through
// GETISC when GETIMC is added by the second peret.
void getimc(std::int32_t iunit, std::string_view header, std::span<std::int32_t> m,
            std::int32_t drows, std::int32_t dcols, std::int32_t rows, std::int32_t cols,
            std::string& longname, std::string& errmes) {
  getisc(iunit, header, m, drows, dcols, 1, 1, rows, cols, longname, errmes);
  if (failed(errmes)) return peret("GETIMC", errmes);
}
void getrsc(std::int32_t iunit, std::string_view header, std::span<float> m, std::int32_t drows,
            std::int32_t dcols, std::int32_t row0, std::int32_t col0, std::int32_t rows,
            std::int32_t cols, std::string& longname, std::string& errmes) {
  get_matrix<float>("GETRSC", 'r', iunit, header, m, drows, dcols, row0, col0, rows, cols, longname, errmes);
}
void getrmc(std::int32_t iunit, std::string_view header, std::span<float> m, std::int32_t drows,
            std::int32_t dcols, std::int32_t rows, std::int32_t cols, std::string& longname,
            std::string& errmes) {
  getrsc(iunit, header, m, drows, dcols, 1, 1, rows, cols, longname, errmes);
  if (failed(errmes)) return peret("GETRMC", errmes);
}
// rows and cols are outputs, whereas getisc takes them as the size to insist on.
void getivn(std::int32_t iunit, std::string_view header, std::span<std::int32_t> v,
            std::int32_t cap, std::int32_t start, std::int32_t& rows, std::int32_t& cols,
            std::string& longname, std::string& errmes) {
  get_vector<std::int32_t>("GETIVN", 'i', iunit, header, v, cap, start, rows, cols, longname, errmes);
}
void getrvn(std::int32_t iunit, std::string_view header, std::span<float> v, std::int32_t cap,
            std::int32_t start, std::int32_t& rows, std::int32_t& cols, std::string& longname,
            std::string& errmes) {
  get_vector<float>("GETRVN", 'r', iunit, header, v, cap, start, rows, cols, longname, errmes);
}
