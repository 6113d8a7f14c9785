// Counted runs: one vector as records of [lead] [records to come] [N] [K] [K values].
#include <climits>

#include "headerarray/ha_internal.h"

using namespace hadetail;

namespace {

// The three kinds of values a run holds.
struct RealKind {
  // A kind serves one direction at a time: writers fill in and leave out empty, readers the
  // reverse.
  std::span<const float> in;
  std::span<float> out;
  // Offsets count from 0. For an empty run write_run leaves start unchecked, so at may lie outside
  // the data, and the k > 0 test keeps subspan from being formed there.
  void put(platform::RecordWriter& w, std::int64_t at, std::int64_t k) const {
    if (k > 0) w.put_f32s(in.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(k)));
  }
  int get(platform::RecordReader& r, std::int64_t at, std::int64_t k) const {
    return r.get_f32s(out.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(k)));
  }
  std::size_t in_size() const { return in.size(); }
  std::size_t out_size() const { return out.size(); }
  std::int32_t width() const { return 4; }
};
struct IntKind {
  std::span<const std::int32_t> in;
  std::span<std::int32_t> out;
  void put(platform::RecordWriter& w, std::int64_t at, std::int64_t k) const {
    if (k > 0) w.put_i32s(in.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(k)));
  }
  int get(platform::RecordReader& r, std::int64_t at, std::int64_t k) const {
    return r.get_i32s(out.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(k)));
  }
  std::size_t in_size() const { return in.size(); }
  std::size_t out_size() const { return out.size(); }
  std::int32_t width() const { return 4; }
};
struct StrKind {
  StrArrayIn in{};
  StrArrayOut out{};
  std::int32_t len = 1;
  void put(platform::RecordWriter& w, std::int64_t at, std::int64_t k) const {
    for (std::int64_t i = 0; i < k; ++i)
      w.put_text(in.items[static_cast<std::size_t>(at + i)], static_cast<std::size_t>(len));
  }
  // Strings are stored one by one, so a read that fails part way leaves the earlier elements
  // already changed.
  int get(platform::RecordReader& r, std::int64_t at, std::int64_t k) const {
    std::string s;
    for (std::int64_t i = 0; i < k; ++i) {
      int st = r.get_text(s, static_cast<std::size_t>(len));
      if (st) return st;
      store_str(out.items[static_cast<std::size_t>(at + i)], out.len, s);
    }
    return 0;
  }
  std::size_t in_size() const { return in.items.size(); }
  std::size_t out_size() const { return out.items.size(); }
  std::int32_t width() const { return len; }
};

// Checks the range, works out how many values fit in one record and leaves the loop over the
// records to write_chunks. start counts from 1 and dim is the declared size of the array. All
// checks come before the first write, so a call they reject puts nothing in the file.
template <class Kind>
void write_run(std::string_view name, std::int32_t iunit, std::int32_t dim, const Kind& kind,
               bool strings, std::int32_t start, std::int32_t n, std::int32_t mmrecl,
               const std::string_view* lead, std::string& errmes) {
  // An empty run takes no element, so start is left untested: start = dim + 1 with n = 0 is
  // accepted.
  if (n > 0) {
    file_tstlei(iunit, 1, start, "E 1 110", errmes);
    if (failed(errmes)) return peret(name, errmes);
    file_tstlei(iunit, start, dim, "E 1 120", errmes);
    if (failed(errmes)) return peret(name, errmes);
  }
  file_tstlei(iunit, 0, n, "E 1 130", errmes);
  if (failed(errmes)) return peret(name, errmes);
  if (n > 0) {
    // The last position is summed in 64 bits, because start + n - 1 can pass the 32-bit limit:
    // start 2147483647 with n = 2 gives 2147483648.
    file_tstlei(iunit, sat32(std::int64_t{start} + n - 1), dim, "E 1 140", errmes);
    if (failed(errmes)) return peret(name, errmes);
    // dim is only the caller's word, so the storage is measured as well; put would otherwise read
    // past the end of the span.
    if (static_cast<std::int64_t>(kind.in_size()) < std::int64_t{start} + n - 1)
      return raise_internal(name, "E-Array shorter than its declared size", errmes);
  }
  std::int32_t overhead = lead ? 4 : 3;
  // Numbers cost one unit of mmrecl each, strings len units each. With mmrecl 100 and no lead, the
  // overhead of 3 leaves room for 97 numbers, or 97 / 12 = 8 strings of length 12.
  std::int32_t cap = strings ? (mmrecl - overhead) / kind.width() : mmrecl - overhead;
  // A record without room for one value could not carry the run forward; mmrecl 3 without a lead
  // gives cap 0 and stops here.
  file_tstlei(iunit, 1, cap, "E 1 150", errmes);
  if (failed(errmes)) return peret(name, errmes);
  platform::RecordWriter w;
  write_chunks(name, iunit, lead, n, cap, std::int64_t{start} - 1, w,
               [&](platform::RecordWriter& rw, std::int64_t at, std::int64_t k) { kind.put(rw, at, k); }, errmes);
}

// capname non-null: a run that does not fit is reported as a too-small size parameter.
template <class Kind>
void read_run(std::string_view name, std::int32_t iunit, std::int32_t dim, const Kind& kind,
              std::int32_t start, std::int32_t& ntot, const std::string_view* lead,
              std::string* leadbuf, const std::string_view* capname, std::string& errmes) {
  // The length of the run is not known until a record is read, so start must lie within 1 to dim
  // even if the run turns out empty.
  file_tstlei(iunit, 1, start, "E 1 110", errmes);
  if (failed(errmes)) return peret(name, errmes);
  file_tstlei(iunit, start, dim, "E 1 120", errmes);
  if (failed(errmes)) return peret(name, errmes);
  if (lead) {
    // leadbuf must already have the length of lead, since lead->size() is the width asked for when
    // it is filled.
    file_tsteqi(iunit, static_cast<std::int32_t>(lead->size()), static_cast<std::int32_t>(leadbuf->size()), "E 1 130",
           errmes);
    if (failed(errmes)) return peret(name, errmes);
  }
  // Never store beyond the smaller of the declared size and the storage itself.
  std::int64_t room_end = std::min<std::int64_t>(dim, static_cast<std::int64_t>(kind.out_size()));
  std::int64_t pos = start;  // next position, from 1
  RunCount run{iunit};
  Rec rec;
  for (;;) {
    std::int32_t rr = 0, nn = 0, kk = 0;
    // rr is the number of records to come with this one included, nn the total of the run and kk
    // the number of values in this record.
    int ios = read_chunk_head(iunit, rec, lead ? leadbuf : nullptr, lead ? lead->size() : 0, rr, nn, kk);
    auto& r = rec.rd;
    if (ios == 0) {
      // Values are stored before the counts are checked, so the cut is made here. With room_end 10
      // and pos 8, a record of 5 stores only 3; a take of 0 or less stores none.
      std::int64_t take = std::min<std::int64_t>(kk, room_end - pos + 1);
      if (take > 0) ios = kind.get(r, pos - 1, take);
    }
    if (ios != 0) {
      report_read(iunit, ios, errmes);
      return peretm(name, errmes);
    }
    // Handed to run.take as the size check. ntot is set before the test, so the caller learns the
    // size of the run even when it does not fit. With start 4 and total 10, need is 13.
    auto fits = [&](std::int32_t total) {
      ntot = total;
      std::int32_t need = sat32(std::int64_t{start} + total - 1);
      if (capname) {
        file_incpar(iunit, need, dim, *capname, errmes);
      } else {
        file_tstlei(iunit, need, dim, "E 3 240", errmes);
      }
    };
    if (!run.take(rr, nn, kk, lead != nullptr, lead ? std::string_view(*leadbuf) : std::string_view(),
                  lead ? *lead : std::string_view(), fits, errmes))
      return peret(name, errmes);
    // Advances by the full kk and not by take, so a cut record leaves pos past room_end and
    // nothing more can be stored.
    pos += kk;
    // The last record has 1 here, as it counts itself; a value of 0 or less also ends the loop.
    if (rr <= 1) break;
  }
  if (!run.complete(errmes)) return peret(name, errmes);
}

StrKind str_in(StrArrayIn a) {
  StrKind k;
  k.in = a;
  k.len = a.len;
  return k;
}
StrKind str_out(StrArrayOut a) {
  StrKind k;
  k.out = a;
  k.len = a.len;
  return k;
}

}  // namespace

// mmrecl matters to the writers only; the readers follow the counts in each record, so they need
// not know it.
void wr1r1(std::int32_t iunit, std::int32_t dim, std::span<const float> arr, std::int32_t start,
           std::int32_t n, std::int32_t mmrecl, std::string& errmes) {
  write_run("WR1R1", iunit, dim, RealKind{arr, {}}, false, start, n, mmrecl, nullptr, errmes);
}
void wr1i1(std::int32_t iunit, std::int32_t dim, std::span<const std::int32_t> arr,
           std::int32_t start, std::int32_t n, std::int32_t mmrecl, std::string& errmes) {
  write_run("WR1I1", iunit, dim, IntKind{arr, {}}, false, start, n, mmrecl, nullptr, errmes);
}
void wr1c1(std::int32_t iunit, std::int32_t dim, StrArrayIn arr, std::int32_t start,
           std::int32_t n, std::int32_t mmrecl, std::string& errmes) {
  write_run("WR1C1", iunit, dim, str_in(arr), true, start, n, mmrecl, nullptr, errmes);
}
void wr1r1b(std::int32_t iunit, std::int32_t dim, std::span<const float> arr, std::int32_t start,
            std::int32_t n, std::int32_t mmrecl, std::string_view lead, std::string& errmes) {
  write_run("WR1R1B", iunit, dim, RealKind{arr, {}}, false, start, n, mmrecl, &lead, errmes);
}
void wr1i1b(std::int32_t iunit, std::int32_t dim, std::span<const std::int32_t> arr,
            std::int32_t start, std::int32_t n, std::int32_t mmrecl, std::string_view lead,
            std::string& errmes) {
  write_run("WR1I1B", iunit, dim, IntKind{arr, {}}, false, start, n, mmrecl, &lead, errmes);
}
void wr1c1b(std::int32_t iunit, std::int32_t dim, StrArrayIn arr, std::int32_t start,
            std::int32_t n, std::int32_t mmrecl, std::string_view lead, std::string& errmes) {
  write_run("WR1C1B", iunit, dim, str_in(arr), true, start, n, mmrecl, &lead, errmes);
}

void rd1r1(std::int32_t iunit, std::int32_t dim, std::span<float> arr, std::int32_t start,
           std::int32_t& ntot, std::string& errmes) {
  read_run("RD1R1", iunit, dim, RealKind{{}, arr}, start, ntot, nullptr, nullptr, nullptr, errmes);
}
void rd1i1(std::int32_t iunit, std::int32_t dim, std::span<std::int32_t> arr, std::int32_t start,
           std::int32_t& ntot, std::string& errmes) {
  read_run("RD1I1", iunit, dim, IntKind{{}, arr}, start, ntot, nullptr, nullptr, nullptr, errmes);
}
void rd1c1(std::int32_t iunit, std::int32_t dim, StrArrayOut arr, std::int32_t start,
           std::int32_t& ntot, std::string& errmes) {
  read_run("RD1C1", iunit, dim, str_out(arr), start, ntot, nullptr, nullptr, nullptr, errmes);
}
// leadbuf must come in with the same length as lead, and it receives the lead read from the file.
void rd1i1b(std::int32_t iunit, std::int32_t dim, std::span<std::int32_t> arr, std::int32_t start,
            std::int32_t& ntot, std::string_view lead, std::string& leadbuf, std::string& errmes) {
  read_run("RD1I1B", iunit, dim, IntKind{{}, arr}, start, ntot, &lead, &leadbuf, nullptr, errmes);
}
void rd1c1b(std::int32_t iunit, std::int32_t dim, StrArrayOut arr, std::int32_t start,
            std::int32_t& ntot, std::string_view lead, std::string& leadbuf, std::string& errmes) {
  read_run("RD1C1B", iunit, dim, str_out(arr), start, ntot, &lead, &leadbuf, nullptr, errmes);
}
// Passing capname changes only how an overlong run is reported: file_incpar gets the name and the
// size needed, in place of the plain size test.
void r1r1bd(std::int32_t iunit, std::int32_t dim, std::string_view capname, std::span<float> arr,
            std::int32_t start, std::int32_t& ntot, std::string_view lead, std::string& leadbuf,
            std::string& errmes) {
  read_run("R1R1BD", iunit, dim, RealKind{{}, arr}, start, ntot, &lead, &leadbuf, &capname, errmes);
}
void r1i1bd(std::int32_t iunit, std::int32_t dim, std::string_view capname,
            std::span<std::int32_t> arr, std::int32_t start, std::int32_t& ntot,
            std::string_view lead, std::string& leadbuf, std::string& errmes) {
  read_run("R1I1BD", iunit, dim, IntKind{{}, arr}, start, ntot, &lead, &leadbuf, &capname, errmes);
}
void r1c1bd(std::int32_t iunit, std::int32_t dim, std::string_view capname, StrArrayOut arr,
            std::int32_t start, std::int32_t& ntot, std::string_view lead, std::string& leadbuf,
            std::string& errmes) {
  read_run("R1C1BD", iunit, dim, str_out(arr), start, ntot, &lead, &leadbuf, &capname, errmes);
}
