// Writing character arrays and integer and real matrices: header, description, then the data
// records cut to the record-length limit.
#include <climits>

#include "headerarray/ha_internal.h"
#if ORVANTA_OLDER_RELEASE
#include "older/header_checks.h"
#endif

using namespace hadetail;

namespace {

// Writes string arrays and integer and real matrices to a header-array file. A put routine goes
// through put_full, which fetches the record limit, writes the description, calls back to write
// the data records, flushes them and reports. The data writers check their arguments and cut the
// values into numbered records that count down to 1, the form that the rectangle and string
// readers expect. Vectors and matrix blocks share one cutting routine, told apart by a base index
// and a stride. Errors travel in errmes, and a failed step stops those after it.
void put_vals(platform::RecordWriter& w, std::span<const float> v) { w.put_f32s(v); }
void put_vals(platform::RecordWriter& w, std::span<const std::int32_t> v) { w.put_i32s(v); }

// Cuts a rows x cols matrix into rectangle records. Column j (from 1) starts at index
// base + (j - 1) * stride of the values.
template <class T>
void write_rectangles(std::string_view me, std::int32_t iunit, std::span<const T> vals,
                      std::int64_t base, std::int64_t stride, std::int32_t rows, std::int32_t cols,
                      std::int32_t limit, std::string_view lead, std::string& errmes) {
  platform::RecordWriter w;
  // Starts a fresh record in the shared writer: the lead text, the record number, the total rows
  // and columns, then the block's row and column bounds. The order must match what read_rectangles
  // takes apart.
  auto head = [&](std::int64_t krec, std::int32_t r1, std::int32_t r2, std::int32_t c1, std::int32_t c2) {
    w.clear();
    w.put_text(lead);
    w.put_i32(static_cast<std::int32_t>(krec));
    w.put_i32(rows);
    w.put_i32(cols);
    w.put_i32(r1);
    w.put_i32(r2);
    w.put_i32(c1);
    w.put_i32(c2);
  };
  // An empty matrix still needs one record, so that a reader finds the totals. For 0 x 5 the
  // bounds are rows 1 to 0 and columns 1 to 5, with no values after them.
  if (rows == 0 || cols == 0) {
    head(1, 1, rows, 1, cols);
    if (write_rec(iunit, w, errmes)) return peretm(me, errmes);
    return;
  }
  // The number of values that one record may hold. Callers have checked that it is at least 1,
  // which the division and the loop steps below rely on.
  const std::int32_t l = limit - 9;
  // Whole columns fit, so each record takes as many as it can. With l = 1000, 300 rows and 10
  // columns, c is 3 and krec is 9 / 3 + 1 = 4, giving columns 1-3, 4-6, 7-9 and 10.
  if (rows <= l) {
    std::int32_t c = l / rows;
    std::int64_t krec = (cols - 1) / c + 1;
    for (std::int32_t c1 = 1; c1 <= cols; c1 += c) {
      std::int32_t c2 = std::min(cols, c1 + c - 1);
      head(krec, 1, rows, c1, c2);
      // When the stride equals the row count the columns touch and go out as one span. Otherwise
      // the rows between them belong to the larger matrix and must be left out, so each column is
      // copied by itself.
      if (stride == rows) {
        put_vals(w, vals.subspan(static_cast<std::size_t>(base + (c1 - 1) * stride),
                                 static_cast<std::size_t>(std::int64_t{rows} * (c2 - c1 + 1))));
      } else {
        for (std::int32_t j = c1; j <= c2; ++j)
          put_vals(w, vals.subspan(static_cast<std::size_t>(base + (j - 1) * stride), static_cast<std::size_t>(rows)));
      }
      if (write_rec(iunit, w, errmes)) return peretm(me, errmes);
      --krec;
    }
    // The records written must use up the number worked out beforehand; a reader takes number 1 as
    // the end of the run.
    tsteqi(sat32(krec), 0, "E 4 210", errmes);
    if (failed(errmes)) return peret(me, errmes);
    return;
  }
  // A column is longer than a record, so each is cut into pieces and no record spans two columns.
  // With l = 1000, 2500 rows and 2 columns, there are 2499 / 1000 + 1 = 3 pieces per column and
  // krec is 6.
  std::int64_t krec = (std::int64_t{rows - 1} / l + 1) * cols;
  if (krec > INT32_MAX) {
    ovto1("KREC=%i", "", static_cast<std::int32_t>(static_cast<std::uint32_t>(krec)), quiet_status{});
  }
  for (std::int32_t j = 1; j <= cols; ++j) {
    for (std::int32_t r1 = 1; r1 <= rows; r1 += l) {
      // The end of the piece is worked out in 64 bits, as r1 + l - 1 can pass the 32-bit range
      // near the last row.
      std::int32_t r2 = static_cast<std::int32_t>(std::min<std::int64_t>(rows, std::int64_t{r1} + l - 1));
      head(krec, r1, r2, j, j);
      put_vals(w, vals.subspan(static_cast<std::size_t>(base + (j - 1) * stride + (r1 - 1)),
                               static_cast<std::size_t>(r2 - r1 + 1)));
      if (write_rec(iunit, w, errmes)) return peretm(me, errmes);
      --krec;
      // Leaving here keeps r1 += l from running past the 32-bit range after the last piece.
      if (r2 == rows) break;
    }
  }
  tsteqi(sat32(krec), 0, "E 4 310", errmes);
  if (failed(errmes)) return peret(me, errmes);
}

// Writes rows x cols values lying end to end in a vector from position first. With first = 5 and a
// 4 x 3 matrix, the last position is 5 + 12 - 1 = 16, which must not exceed dim.
template <class T>
void xw1(std::string_view me, std::int32_t iunit, std::int32_t dim, std::span<const T> vals,
         std::int32_t first, std::int32_t rows, std::int32_t cols, std::int32_t limit,
         std::string_view lead, std::string& errmes) {
  tstlei(0, rows, "E 1 120", errmes);
  if (!failed(errmes)) tstlei(0, cols, "E 1 130", errmes);
  // An empty matrix takes nothing from the vector, so its start and extent are not tested.
  if (!failed(errmes) && rows > 0 && cols > 0) {
    tstlei(1, first, "E 1 110", errmes);
    if (!failed(errmes)) tstlei(sat32(std::int64_t{first} + std::int64_t{rows} * cols - 1), dim, "E 1 140", errmes);
  }
  if (!failed(errmes)) tstlei(1, limit - 9, "E 1 150", errmes);
  if (failed(errmes)) return peret(me, errmes);
  // dim is only what the caller declares; this compares the need with the real length of the span
  // before subspan is used on it.
  if (rows > 0 && cols > 0 && std::int64_t{first} - 1 + std::int64_t{rows} * cols > static_cast<std::int64_t>(vals.size()))
    return raise_internal(me, "E-Array shorter than its declared size", errmes);
  write_rectangles(me, iunit, vals, std::int64_t{first} - 1, rows, rows, cols, limit, lead, errmes);
}

// Writes a block of a larger d1 x d2 matrix, starting at (row0, col0). Row bounds are tested only
// when there are rows, and column bounds only when there are columns.
template <class T>
void xw2(std::string_view me, std::int32_t iunit, std::int32_t d1, std::int32_t d2,
         std::span<const T> vals, std::int32_t row0, std::int32_t col0, std::int32_t rows,
         std::int32_t cols, std::int32_t limit, std::string_view lead, std::string& errmes) {
  tstlei(0, rows, "E 1 150", errmes);
  if (!failed(errmes)) tstlei(0, cols, "E 1 160", errmes);
  if (!failed(errmes) && rows > 0) {
    tstlei(1, row0, "E 1 110", errmes);
    if (!failed(errmes)) tstlei(row0, d1, "E 1 130", errmes);
    if (!failed(errmes)) tstlei(sat32(std::int64_t{row0} + rows - 1), d1, "E 1 170", errmes);
  }
  if (!failed(errmes) && cols > 0) {
    tstlei(1, col0, "E 1 120", errmes);
    if (!failed(errmes)) tstlei(col0, d2, "E 1 140", errmes);
    if (!failed(errmes)) tstlei(sat32(std::int64_t{col0} + cols - 1), d2, "E 1 180", errmes);
  }
  if (!failed(errmes)) tstlei(1, limit - 9, "E 1 190", errmes);
  if (failed(errmes)) return peret(me, errmes);
  // The span has to cover the whole d1 x d2 matrix, even when the block to be written is a small
  // part of it.
  if (rows > 0 && cols > 0 && std::int64_t{d1} * d2 > static_cast<std::int64_t>(vals.size()))
    return raise_internal(me, "E-Array shorter than its declared size", errmes);
  // Base is the zero-based index of the block's first element and the stride is the full column
  // length. With d1 = 10, row0 = 3 and col0 = 2, base is 2 + 10 = 12.
  write_rectangles(me, iunit, vals, std::int64_t{row0 - 1} + std::int64_t{col0 - 1} * d1, d1, rows, cols, limit,
                   lead, errmes);
}

void report(std::string_view me, std::string_view header, std::string_view first, std::int32_t i1,
            std::int32_t i2, std::string& errmes) {
  if (starts_xx(header)) return;
  bool on = echo_on(errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (!on) return;
  ovto2(first, R"( written. Header '%s'))", header, "", i1, i2, errmes);
  if (failed(errmes)) return peret(me, errmes);
}

// One FULL array by header: its description (sizes i1 x i2), its data records cut at the limit
// named `key` (written by `data(limit)`), the records sent to the file, and the one-line report.
template <class Data>
void put_full(std::string_view me, std::int32_t iunit, std::string_view header, std::string_view key,
              std::string_view dtype, std::string_view longname, std::int32_t i1, std::int32_t i2,
              std::string_view what, Data&& data, std::string& errmes) {
  std::int32_t v = 0;
#if ORVANTA_OLDER_RELEASE
  // Version 1 only: the header and long name are checked before anything is written.
  std::string ln70(70, ' ');
  // header is a view, so the padded or altered text must live in field until the function ends.
  // ln70 serves longname in the same way.
  const std::string field = header_field(header);
  header = field;
  ckhln(header, longname, ln70, errmes);
  if (failed(errmes)) return peret(me, errmes);
  longname = ln70;
#endif
  const std::int32_t lim = limit_of(key, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // The description goes out before the data records, as a reader looks at the type and sizes
  // first. data reports only through the errmes it has captured, so the caller must capture the
  // same string that it passes here.
  writer2ham(iunit, header, dtype, "FULL", longname, i1, i2, v, errmes);
  if (!failed(errmes)) data(lim);
  if (failed(errmes)) return peret(me, errmes);
  // The one-line report comes after a successful flush, so it is not printed for an array that
  // failed to reach the file.
  if (!flush_array(me, iunit, errmes)) return;
  report(me, header, what, i1, i2, errmes);
  if (failed(errmes)) return peret(me, errmes);
}

}  // namespace

void xw1r2b(std::int32_t iunit, std::int32_t dim, std::span<const float> vals,
            std::int32_t first, std::int32_t rows, std::int32_t cols, std::int32_t limit,
            std::string_view lead, std::string& errmes) {
  xw1("XW1R2B", iunit, dim, vals, first, rows, cols, limit, lead, errmes);
}
void xw1i2b(std::int32_t iunit, std::int32_t dim, std::span<const std::int32_t> vals,
            std::int32_t first, std::int32_t rows, std::int32_t cols, std::int32_t limit,
            std::string_view lead, std::string& errmes) {
  xw1("XW1I2B", iunit, dim, vals, first, rows, cols, limit, lead, errmes);
}
void xw2r2b(std::int32_t iunit, std::int32_t d1, std::int32_t d2, std::span<const float> vals,
            std::int32_t row0, std::int32_t col0, std::int32_t rows, std::int32_t cols,
            std::int32_t limit, std::string_view lead, std::string& errmes) {
  xw2("XW2R2B", iunit, d1, d2, vals, row0, col0, rows, cols, limit, lead, errmes);
}
void xw2i2b(std::int32_t iunit, std::int32_t d1, std::int32_t d2,
            std::span<const std::int32_t> vals, std::int32_t row0, std::int32_t col0,
            std::int32_t rows, std::int32_t cols, std::int32_t limit, std::string_view lead,
            std::string& errmes) {
  xw2("XW2I2B", iunit, d1, d2, vals, row0, col0, rows, cols, limit, lead, errmes);
}

// Writes n strings from position first, each wlen characters wide on the file. first must lie
// within dim even when n is 0, unlike in the matrix writers.
void xmpwcb(std::int32_t iunit, std::int32_t dim, StrArrayIn strings, std::int32_t first,
            std::int32_t n, std::int32_t wlen, std::int32_t limit, std::string_view lead,
            std::string& errmes) {
  constexpr std::string_view me = "XMPWCB";
  tstlei(1, first, "E 1 110", errmes);
  if (!failed(errmes)) tstlei(first, dim, "E 1 120", errmes);
  if (!failed(errmes)) tstlei(0, n, "E 1 130", errmes);
  if (!failed(errmes)) tstlei(sat32(std::int64_t{first} + n - 1), dim, "E 1 140", errmes);
  if (!failed(errmes)) tstlei(1, wlen, "E 1 142", errmes);
  if (!failed(errmes)) tstlei(wlen, strings.len, "E 1 145", errmes);
  if (!failed(errmes)) tstlei(1, strings.len > 0 ? (limit - 4) / strings.len : 0, "E 1 150", errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (std::int64_t{first} - 1 + n > static_cast<std::int64_t>(strings.items.size()))
    return raise_internal(me, "E-Array shorter than its declared size", errmes);
  // Strings per record, reckoned from the length in memory, not wlen. With limit 2000 and length
  // 12 this is 1996 / 12 = 166. The checks above have made it at least 1 and ruled out a zero
  // length.
  const std::int32_t s = (limit - 4) / strings.len;
  platform::RecordWriter w;
  write_chunks(me, iunit, &lead, n, s, std::int64_t{first} - 1, w,
               [&](platform::RecordWriter& rw, std::int64_t at, std::int32_t k) {
                 for (std::int32_t i = 0; i < k; ++i) {
                   const auto& item = strings.items[static_cast<std::size_t>(at + i)];
                   // An item may be shorter or longer than the declared length, so only the
                   // characters present, up to strings.len, are taken; wlen is then given as the
                   // field width.
                   const std::size_t used = std::min<std::size_t>(static_cast<std::size_t>(strings.len), item.size());
                   rw.put_text(std::string_view(item).substr(0, used), static_cast<std::size_t>(wlen));
                 }
               },
               errmes);
}

// A vector is recorded as a rows x cols real matrix, so getrvn or getrsc can read it back. The
// limit comes from mmrlr, while integers use mmrli and strings mmrlch.
void putrv(std::int32_t iunit, std::string_view header, std::span<const float> vals,
           std::int32_t dim, std::int32_t first, std::int32_t rows, std::int32_t cols,
           std::string_view longname, std::string& errmes) {
  put_full("PUTRV", iunit, header, "mmrlr", "2R", longname, rows, cols, "  (Real matrix with %i rows and %i columns",
           [&](std::int32_t lim) { xw1r2b(iunit, dim, vals, first, rows, cols, lim, kBlank4, errmes); }, errmes);
}
void putrs(std::int32_t iunit, std::string_view header, std::span<const float> vals,
           std::int32_t d1, std::int32_t d2, std::int32_t row0, std::int32_t col0,
           std::int32_t rows, std::int32_t cols, std::string_view longname, std::string& errmes) {
  put_full("PUTRS", iunit, header, "mmrlr", "2R", longname, rows, cols, "  (Real matrix with %i rows and %i columns",
           [&](std::int32_t lim) { xw2r2b(iunit, d1, d2, vals, row0, col0, rows, cols, lim, kBlank4, errmes); },
           errmes);
}
// Writes from row 1, column 1, with d1 still the column length in memory, so rows may be fewer
// than d1.
void putrm(std::int32_t iunit, std::string_view header, std::span<const float> vals,
           std::int32_t d1, std::int32_t d2, std::int32_t rows, std::int32_t cols,
           std::string_view longname, std::string& errmes) {
  putrs(iunit, header, vals, d1, d2, 1, 1, rows, cols, longname, errmes);
  if (failed(errmes)) return peret("PUTRM", errmes);
}
void putiv(std::int32_t iunit, std::string_view header, std::span<const std::int32_t> vals,
           std::int32_t dim, std::int32_t first, std::int32_t rows, std::int32_t cols,
           std::string_view longname, std::string& errmes) {
  put_full("PUTIV", iunit, header, "mmrli", "2I", longname, rows, cols, "  (Integer matrix with %i rows and %i columns",
           [&](std::int32_t lim) { xw1i2b(iunit, dim, vals, first, rows, cols, lim, kBlank4, errmes); }, errmes);
}
void putis(std::int32_t iunit, std::string_view header, std::span<const std::int32_t> vals,
           std::int32_t d1, std::int32_t d2, std::int32_t row0, std::int32_t col0,
           std::int32_t rows, std::int32_t cols, std::string_view longname, std::string& errmes) {
  put_full("PUTIS", iunit, header, "mmrli", "2I", longname, rows, cols, "  (Integer matrix with %i rows and %i columns",
           [&](std::int32_t lim) { xw2i2b(iunit, d1, d2, vals, row0, col0, rows, cols, lim, kBlank4, errmes); },
           errmes);
}
void putim(std::int32_t iunit, std::string_view header, std::span<const std::int32_t> vals,
           std::int32_t d1, std::int32_t d2, std::int32_t rows, std::int32_t cols,
           std::string_view longname, std::string& errmes) {
  putis(iunit, header, vals, d1, d2, 1, 1, rows, cols, longname, errmes);
  if (failed(errmes)) return peret("PUTIM", errmes);
}
void putcv(std::int32_t iunit, std::string_view header, StrArrayIn strings, std::int32_t dim,
           std::int32_t first, std::int32_t n, std::int32_t wlen, std::string_view longname,
           std::string& errmes) {
  constexpr std::string_view me = "PUTCV";
  // wlen is tested here as well as in xmpwcb, because put_full writes it into the description
  // before xmpwcb runs.
  tstlei(1, wlen, "E 1 110", errmes);
  if (!failed(errmes)) tstlei(wlen, strings.len, "E 1 120", errmes);
  if (failed(errmes)) return peret(me, errmes);
  put_full(me, iunit, header, "mmrlch", "1C", longname, n, wlen, "  (%i character strings, each of length %i",
           [&](std::int32_t lim) { xmpwcb(iunit, dim, strings, first, n, wlen, lim, kBlank4, errmes); }, errmes);
}
