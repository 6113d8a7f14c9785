// Taking a box out of a seven-dimensional real array (through subset maps) and writing it as
// FULL blocks or SPSE chunks, counting its nonzeros, or copying it into memory.
#include <bit>
#include <climits>
#include <cstring>
#include <new>

#include "headerarray/block_writing.h"
#include "headerarray/ha_internal.h"

using namespace hadetail;

namespace {

// Selects a box of a seven-dimensional array and sends it to one destination: a one-dimensional or
// seven-dimensional array in memory, a nonzero count, sparse chunks, or full blocks on a
// sequential file. The selection is first turned into a table of source indices per dimension,
// which the traversals then follow without checking bounds again. Full blocks are cut so that each
// fits one record, and a record number that falls to zero ties the writing steps together. Sparse
// output needs the number of nonzeros beforehand, as the counting mode delivers it. Errors travel
// in errmes and end the work early.
constexpr std::string_view kMe = "WR7RBSS";
// Limit on the maps of all seven dimensions added together, not of each one.
constexpr std::int32_t kMaxMaps = 60;

// Source index of each loop index of each dimension, worked out once before the traversal.
bool source_indices(const Sizes7& d, const Sizes7& starts, const Sizes7& sizes, const SubsetMaps& maps,
                    std::array<std::vector<std::int64_t>, 7>& idx, std::string& errmes) {
  // All dimensions share one list, so this must move on by each dimension's map count: with counts
  // 2, 0, -1 the third dimension reads the entry at position 2.
  std::size_t next = 0;  // position in the map list
  for (int k = 0; k < 7; ++k) {
    const std::int32_t c = maps.counts[static_cast<std::size_t>(k)];
    const std::int32_t n = sizes[static_cast<std::size_t>(k)];
    auto& v = idx[static_cast<std::size_t>(k)];
    v.resize(static_cast<std::size_t>(std::max(0, n)));
    std::int32_t nm = c < 0 ? -c : c;
    if (next + static_cast<std::size_t>(nm) > maps.list.size()) {
      raise_internal(kMe, "E-Subset map list shorter than its counts", errmes);
      return false;
    }
    // The offsets do not depend on the loop index, so they are summed once per dimension; offsets
    // 3 and 4 turn index 1 into 8.
    std::int64_t offset = 0;
    if (c < 0) {
      for (std::int32_t m = 0; m < nm; ++m) {
        std::int32_t t = maps.list[next + static_cast<std::size_t>(m)];
        if (t < 1 || static_cast<std::size_t>(t) > maps.offsets.size()) {
          raise_internal(kMe, "E-Subset map number out of range", errmes);
          return false;
        }
        offset += maps.offsets[static_cast<std::size_t>(t - 1)];
      }
    }
    for (std::int32_t i = 1; i <= n; ++i) {
      std::int64_t j;
      if (c == 0) {
        j = std::int64_t{starts[static_cast<std::size_t>(k)]} + i - 1;
      } else if (c > 0) {
        // The maps are applied in list order, the result of one being the index into the next. A
        // map starting at 5 in the pool takes index 2 to pool position 6.
        j = i;
        for (std::int32_t m = 0; m < nm; ++m) {
          std::int32_t t = maps.list[next + static_cast<std::size_t>(m)];
          if (t < 1 || static_cast<std::size_t>(t) > maps.starts.size()) {
            raise_internal(kMe, "E-Subset map number out of range", errmes);
            return false;
          }
          std::int64_t at = std::int64_t{maps.starts[static_cast<std::size_t>(t - 1)]} + j - 1;
          // Only the ends of the whole pool are tested here, since a map's own length is not
          // consulted.
          if (at < 1 || at > static_cast<std::int64_t>(maps.pool.size())) {
            raise_internal(kMe, "E-Subset map position outside the map values", errmes);
            return false;
          }
          j = maps.pool[static_cast<std::size_t>(at - 1)];
        }
      } else {
        j = i + offset;
      }
      if (j < 1 || j > d[static_cast<std::size_t>(k)]) {
        raise_internal(kMe, "E-Source index outside the array", errmes);
        return false;
      }
      v[static_cast<std::size_t>(i - 1)] = j;
    }
    next += static_cast<std::size_t>(nm);
  }
  return true;
}

// Visits the box in column-major order, one run of dimension 1 at a time. `fn(run, outer)` gets
// the run's values and the loop indices (from 1) of dimensions 2 to 7.
template <class Fn>
void for_each_run(std::span<const float> src, const Sizes7& d, const Sizes7& sizes,
                  const std::array<std::vector<std::int64_t>, 7>& idx, bool dim1_plain, Fn&& fn) {
  for (auto n : sizes)
    if (n <= 0) return;
  std::array<std::int64_t, 7> stride{};
  stride[0] = 1;
  for (int k = 1; k < 7; ++k) stride[static_cast<std::size_t>(k)] = stride[static_cast<std::size_t>(k - 1)] * d[static_cast<std::size_t>(k - 1)];
  const std::int32_t n1 = sizes[0];
  std::vector<float> gather(dim1_plain ? 0 : static_cast<std::size_t>(n1));
  std::array<std::int32_t, 7> i{1, 1, 1, 1, 1, 1, 1};
  for (;;) {
    // Zero-based distance from the start of src due to dimensions 2 to 7. With a first dimension
    // of 4 and source index 2 in dimension 2, base is 4.
    std::int64_t base = 0;
    for (int k = 1; k < 7; ++k)
      base += (idx[static_cast<std::size_t>(k)][static_cast<std::size_t>(i[static_cast<std::size_t>(k)] - 1)] - 1) *
              stride[static_cast<std::size_t>(k)];
    if (dim1_plain) {
      // Without maps in dimension 1 its source indices are consecutive, so the run can be viewed
      // in place. With base 4 and first index 2 it begins at zero-based position 5.
      fn(src.subspan(static_cast<std::size_t>(base + idx[0][0] - 1), static_cast<std::size_t>(n1)), i);
    } else {
      for (std::int32_t a = 0; a < n1; ++a) gather[static_cast<std::size_t>(a)] = src[static_cast<std::size_t>(base + idx[0][static_cast<std::size_t>(a)] - 1)];
      fn(std::span<const float>(gather), i);
    }
    // Advances like an odometer: an index that passes its size returns to 1 and carries into the
    // next dimension. A carry out of dimension 7 leaves k at 7 and ends the traversal.
    int k = 1;
    while (k < 7 && ++i[static_cast<std::size_t>(k)] > sizes[static_cast<std::size_t>(k)]) i[static_cast<std::size_t>(k++)] = 1;
    if (k == 7) return;
  }
}

// Element by element, with the source indices (for the copy modes).
template <class Fn>
void for_each_element(const Sizes7& sizes, const std::array<std::vector<std::int64_t>, 7>& idx, Fn&& fn) {
  for (auto n : sizes)
    if (n <= 0) return;
  std::array<std::int32_t, 7> i{1, 1, 1, 1, 1, 1, 1};
  std::array<std::int64_t, 7> j{};
  for (;;) {
    for (int k = 0; k < 7; ++k) j[static_cast<std::size_t>(k)] = idx[static_cast<std::size_t>(k)][static_cast<std::size_t>(i[static_cast<std::size_t>(k)] - 1)];
    fn(j);
    int k = 0;
    while (k < 7 && ++i[static_cast<std::size_t>(k)] > sizes[static_cast<std::size_t>(k)]) i[static_cast<std::size_t>(k++)] = 1;
    if (k == 7) return;
  }
}

// Bits of a value with its sign dropped: 0 for +0.0 and -0.0 only (a NaN is not zero).
inline std::uint32_t magnitude_bits(const float* p) {
  std::uint32_t b;
  std::memcpy(&b, p, 4);
  return b << 1;
}

std::int64_t count_nonzero(std::span<const float> run) {
  const float* p = run.data();
  const std::int64_t n = static_cast<std::int64_t>(run.size());
  std::int64_t c = 0;
#pragma omp simd reduction(+ : c)
  for (std::int64_t i = 0; i < n; ++i) c += magnitude_bits(p + i) != 0 ? 1 : 0;
  return c;
}

// Appends values to a record being built; on a little-endian host their bytes as they stand.
inline void put_values(platform::RecordWriter& w, std::span<const float> v) {
  if constexpr (std::endian::native == std::endian::little)
    w.put_bytes(std::as_bytes(v).size() ? std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(v.data()), 4 * v.size())
                                        : std::span<const std::uint8_t>());
  else
    w.put_f32s(v);
}

// True when the 8 values from p are all zero.
inline bool eight_zero(const float* p) {
  std::uint32_t any = 0;
  for (std::size_t k = 0; k < 8; ++k) any |= magnitude_bits(p + k);
  return any == 0;
}

}  // namespace

// Writes the record that opens a sparse array, then makes room for its positions and values. The
// record is already written if the allocation fails. Both vectors get at least one element even
// for nnz = 0, matching the buffer size of at least 1 that wr7rbss passes to wr1irb.
bool start_sparse_array(std::int32_t iunit, std::int32_t nnz, std::vector<std::int32_t>& pos,
                        std::vector<float>& val, std::string& errmes) {
  platform::RecordWriter w;
  w.put_text(kBlank4);
  w.put_i32(nnz);
  w.put_i32(4);
  w.put_i32(4);
  w.put_text("", 80);
  if (write_rec(iunit, w, errmes)) return false;
  try {
    pos.resize(static_cast<std::size_t>(std::max(1, nnz)));
    val.resize(static_cast<std::size_t>(std::max(1, nnz)));
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return false;
  }
  return true;
}

// Writes n position and value pairs, starting at the 1-based entry first, in chunks that fit a
// record. With n = 0 the checks on first are skipped, since no entry is read.
void wr1irb(std::int32_t iunit, std::int32_t bufsize, std::span<const std::int32_t> pos,
            std::span<const float> vals, std::int32_t first, std::int32_t n, std::string& errmes) {
  constexpr std::string_view me = "WR1IRB";
  if (n > 0) tstlei(1, first, "E 1 110", errmes);
  if (!failed(errmes) && n > 0) tstlei(first, bufsize, "E 1 120", errmes);
  if (!failed(errmes)) tstlei(0, n, "E 1 130", errmes);
  if (!failed(errmes) && n > 0)
    tstlei(static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{first} + n - 1, INT32_MAX)), bufsize, "E 1 140",
           errmes);
  const std::int32_t mi = limit_of("mmrli", errmes);
  const std::int32_t mr = limit_of("mmrlr", errmes);
  if (failed(errmes)) return peret(me, errmes);
  // Each pair uses one integer and one real, hence half of the smaller limit, less 4 for the other
  // contents of the record. A limit of 1000 gives 496 pairs per chunk.
  const std::int32_t l = std::min(mi, mr) / 2 - 4;
  if (!failed(errmes)) tstlei(1, l, "E 1 150", errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (n > 0 && (std::int64_t{first} - 1 + n > static_cast<std::int64_t>(pos.size()) ||
                std::int64_t{first} - 1 + n > static_cast<std::int64_t>(vals.size())))
    return raise_internal(me, "E-Array shorter than its declared size", errmes);
  platform::RecordWriter w;
  w.reserve(static_cast<std::size_t>(16 + 8 * l));
  const std::string_view lead = kBlank4;
  // The start is passed zero-based, and max keeps it from going negative when n is 0 and first was
  // not checked. Within a chunk all positions come before all values.
  write_chunks(me, iunit, &lead, n, l, std::max(first, 1) - 1, w,
               [&](platform::RecordWriter& rw, std::int64_t at, std::int32_t k) {
                 rw.put_i32s(pos.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(k)));
                 rw.put_f32s(vals.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(k)));
               },
               errmes);
}

// Handles the two events of a block. "st" sets the first range of the cut dimension and empties
// the buffer; "end" writes the block and moves the range on. The state between calls lives in the
// caller's variables, so "st" must come before the first "end" of each pass over the cut
// dimension. kdim is the zero-based cut dimension.
void wr7rbss1(std::string_view action, std::int32_t iunit, std::int32_t kdim, std::int32_t runlen,
              std::int32_t& first, std::int32_t& last, std::int64_t& krec, std::int32_t& remaining,
              std::int32_t& count, std::int32_t capacity, std::span<const float> buffer,
              std::int32_t& nbuf, const Sizes7& sizes, const Sizes7& current, const Sizes7& /*starts*/,
              std::string& errmes) {
  constexpr std::string_view me = "WR7RBSS1";
  const bool open = action == "st";
  if (!open && action != "end") return raise_internal(me, "E-Unexpected ACTION: " + std::string(action), errmes);
  if (kdim < 0 || kdim > 6) return raise_internal(me, "E-Unexpected KDIM for " + std::string(action), errmes);
  const auto cut = static_cast<std::size_t>(kdim);
  const std::int32_t size = sizes[cut];
  if (open) {
    // With size 10 and runlen 4 the ranges are 1 to 4, 5 to 8 and 9 to 10, while remaining goes 6,
    // 2, 0.
    const std::int32_t take = std::min(runlen, size);
    first = current[cut];
    last = first + take - 1;
    remaining = size - take;
    count = 0;
    nbuf = 0;
    return;
  }
  // The caller's append goes on counting values that it could not store, so an overfull block
  // shows up here before either of its records is written.
  if (nbuf > capacity || static_cast<std::size_t>(nbuf) > buffer.size())
    return raise_internal(me, "E-TempAPos too large", errmes);
  platform::RecordWriter w;
  w.put_text(kBlank4);
  w.put_i32(static_cast<std::int32_t>(krec));
  // The first record of a block gives its range in each dimension: whole below the cut, first to
  // last at the cut, and a single index above it.
  for (std::size_t k = 0; k < 7; ++k) {
    if (k < cut) {
      w.put_i32(1);
      w.put_i32(sizes[k]);
    } else if (k == cut) {
      w.put_i32(first);
      w.put_i32(last);
    } else {
      w.put_i32(current[k]);
      w.put_i32(current[k]);
    }
  }
  if (write_rec(iunit, w, errmes)) return peretm(me, errmes);
  // Each record carries its own number, so krec must drop after each write: the ranges and the
  // values of one block have consecutive numbers.
  --krec;
  w.clear();
  w.put_text(kBlank4);
  w.put_i32(static_cast<std::int32_t>(krec));
  put_values(w, buffer.first(static_cast<std::size_t>(nbuf)));
  if (write_rec(iunit, w, errmes)) return peretm(me, errmes);
  --krec;
  nbuf = 0;
  ++count;
  // The next range is prepared here, so blocks after the first in a pass need no "st" of their
  // own.
  if (remaining > 0) {
    const std::int32_t take = std::min(runlen, remaining);
    first = last + 1;
    last = first + take - 1;
    remaining -= take;
    return;
  }
  // The last run of the cut dimension ends on its last index.
  if (current[cut] != size) {
    const std::string k = std::to_string(kdim + 1);
    return raise_internal(me, "E-I" + k + "/EN" + k + " error", errmes);
  }
}

// Checks the request, builds the source indices and carries out one mode: copy to out, copy to
// out7, count, sparse or, with no option set, full blocks. nnz is a result when counting but an
// input in sparse mode, where it must equal the number of nonzeros found.
void wr7rbss(std::int32_t iunit, std::string_view access, const Sizes7& d,
             std::span<const float> src, const Sizes7& starts, const Sizes7& sizes,
             const OutArrayOpts& out, bool copy7, std::span<float> out7, const Sizes7& out7d,
             const SubsetMaps& maps, bool countflag, bool sparseflag, std::int32_t& nnz,
             std::string& errmes) {
  if (access != "seq") return raise_internal(kMe, "E-Unexpected access type. Expect sequential here", errmes);
  if (int(out.flag) + int(copy7) + int(countflag) + int(sparseflag) > 1)
    return raise_internal(kMe, "E-Conflicting options selected", errmes);
  if (countflag) nnz = 0;
  const bool plainmode = !out.flag && !copy7 && !countflag && !sparseflag;
  const std::int32_t mmrlr = limit_of("mmrlr", errmes);
  if (failed(errmes)) return peret(kMe, errmes);
  const std::int64_t total = prod(sizes);
  // One record holds at most mmrlr - 4 values, so a limit of 1000 allows 996. An empty box gets 1
  // so that the capacity stays positive.
  std::int64_t cap = total == 0 ? 1 : std::min<std::int64_t>(total, mmrlr - 4);
  if ((plainmode || sparseflag) && (total > INT32_MAX || total < 0 || cap < 1)) {
    std::string e;
    ovto2("SizeToWrite=%i, MMRECL=%i", R"(\x)", "", "", static_cast<std::int32_t>(static_cast<std::uint32_t>(total)), mmrlr,
          e);
    return raise_internal(kMe, "E-MMRECL too small", errmes);
  }
  std::int32_t nmaps = 0;
  for (int k = 0; k < 7; ++k) {
    std::int32_t c = maps.counts[static_cast<std::size_t>(k)];
    // A mapped dimension takes its indices entirely from the maps, so a start other than 1 would
    // have no effect and is refused.
    if (c != 0 && starts[static_cast<std::size_t>(k)] != 1) return raise_internal(kMe, "E-Unexpected STx value", errmes);
    nmaps += c < 0 ? -c : c;
  }
  if (nmaps > kMaxMaps) {
    std::string e;
    ovto2("DimSSMPSK=%i, Number of subset maps is %i", R"(\x)", "", "", kMaxMaps, nmaps, e);
    return raise_internal(kMe, "E-DimSSMPSK in WR7RBSS is too small", errmes);
  }
  // The box must lie in the source, whose storage must hold its declared sizes.
  if (total > 0) {
    if (prod(d) > static_cast<std::int64_t>(src.size())) return raise_internal(kMe, "E-Array shorter than its declared size", errmes);
    for (int k = 0; k < 7; ++k)
      if (maps.counts[static_cast<std::size_t>(k)] == 0 &&
          (starts[static_cast<std::size_t>(k)] < 1 ||
           std::int64_t{starts[static_cast<std::size_t>(k)]} + sizes[static_cast<std::size_t>(k)] - 1 > d[static_cast<std::size_t>(k)]))
        return raise_internal(kMe, "E-Box outside the array", errmes);
  }
  std::array<std::vector<std::int64_t>, 7> idx;
  try {
    if (total > 0 && !source_indices(d, starts, sizes, maps, idx, errmes)) return;
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peret(kMe, errmes);
  }
  const bool dim1_plain = maps.counts[0] == 0;

  if (out.flag) {
    // Number of elements the destination must offer from startpos on: the whole outad array with
    // "gaps", only the box with "nogaps". With startpos 11 and room 20, dimout must be at least
    // 30.
    std::int64_t room = 0;
    if (out.copystyle == "gaps") {
      for (int k = 0; k < 7; ++k)
        if (sizes[static_cast<std::size_t>(k)] > out.outad[static_cast<std::size_t>(k)] ||
            out.outad[static_cast<std::size_t>(k)] > d[static_cast<std::size_t>(k)])
          return raise_internal(kMe, "E-OutAD size problem", errmes);
      room = prod(out.outad);
    } else if (out.copystyle == "nogaps") {
      room = total;
    } else {
      return raise_internal(kMe, "E-Unexpected CopyStyle: " + out.copystyle, errmes);
    }
    if (total > 0 && (std::int64_t{out.dimout} < std::int64_t{out.startpos} + room - 1)) {
      std::string e;
      ovto2("DimOutArray=%i and OutArrayStartPos=%i", R"(\x)", "", "", out.dimout, out.startpos, e);
      ovto1(" So not enough room for array of size %i.", "", static_cast<std::int32_t>(std::min<std::int64_t>(room, INT32_MAX)), e);
      return raise_internal(kMe, "E-DimOutArray is too small", errmes);
    }
    if (total > 0 && (out.startpos < 1 || std::int64_t{out.startpos} - 1 + room > static_cast<std::int64_t>(out.out.size())))
      return raise_internal(kMe, "E-Array shorter than its declared size", errmes);
    if (out.copystyle == "nogaps") {
      std::size_t at = static_cast<std::size_t>(out.startpos - 1);
      for_each_run(src, d, sizes, idx, dim1_plain, [&](std::span<const float> run, const std::array<std::int32_t, 7>&) {
        std::copy(run.begin(), run.end(), out.out.begin() + static_cast<std::ptrdiff_t>(at));
        at += run.size();
      });
    } else {
      // Each element keeps its source indices, so it needs two offsets: one with strides from
      // outad for the destination, one with strides from d for the source.
      std::array<std::int64_t, 7> ostride{};
      ostride[0] = 1;
      for (int k = 1; k < 7; ++k) ostride[static_cast<std::size_t>(k)] = ostride[static_cast<std::size_t>(k - 1)] * out.outad[static_cast<std::size_t>(k - 1)];
      std::array<std::int64_t, 7> stride{};
      stride[0] = 1;
      for (int k = 1; k < 7; ++k) stride[static_cast<std::size_t>(k)] = stride[static_cast<std::size_t>(k - 1)] * d[static_cast<std::size_t>(k - 1)];
      // An index can exceed outad although the size fits, for example index 5 chosen alone when
      // outad is 4. The flag stays set and stops all later copying; elements copied before it
      // remain.
      bool bad = false;
      for_each_element(sizes, idx, [&](const std::array<std::int64_t, 7>& j) {
        std::int64_t o = 0, s = 0;
        for (int k = 0; k < 7; ++k) {
          if (j[static_cast<std::size_t>(k)] > out.outad[static_cast<std::size_t>(k)]) bad = true;
          o += (j[static_cast<std::size_t>(k)] - 1) * ostride[static_cast<std::size_t>(k)];
          s += (j[static_cast<std::size_t>(k)] - 1) * stride[static_cast<std::size_t>(k)];
        }
        if (!bad) out.out[static_cast<std::size_t>(out.startpos - 1 + o)] = src[static_cast<std::size_t>(s)];
      });
      if (bad) return raise_internal(kMe, "E-OutAD size problem", errmes);
    }
    return;
  }
  if (copy7) {
    // Equal dimensions make one offset valid for both arrays. Elements of out7 outside the box are
    // left as they are.
    if (out7d != d) return raise_internal(kMe, "E-Dims do not matck - CopyTo7DimArray case", errmes);
    if (total > 0 && prod(d) > static_cast<std::int64_t>(out7.size()))
      return raise_internal(kMe, "E-Array shorter than its declared size", errmes);
    std::array<std::int64_t, 7> stride{};
    stride[0] = 1;
    for (int k = 1; k < 7; ++k) stride[static_cast<std::size_t>(k)] = stride[static_cast<std::size_t>(k - 1)] * d[static_cast<std::size_t>(k - 1)];
    for_each_element(sizes, idx, [&](const std::array<std::int64_t, 7>& j) {
      std::int64_t s = 0;
      for (int k = 0; k < 7; ++k) s += (j[static_cast<std::size_t>(k)] - 1) * stride[static_cast<std::size_t>(k)];
      out7[static_cast<std::size_t>(s)] = src[static_cast<std::size_t>(s)];
    });
    return;
  }
  if (countflag) {
    std::int64_t c = 0;
    for_each_run(src, d, sizes, idx, dim1_plain, [&](std::span<const float> run, const std::array<std::int32_t, 7>&) {
      c += count_nonzero(run);  // a value that is not a number counts
    });
    nnz = static_cast<std::int32_t>(std::min<std::int64_t>(c, INT32_MAX));
    return;
  }
  if (sparseflag) {
    std::vector<std::int32_t> pos;
    std::vector<float> val;
    if (!start_sparse_array(iunit, nnz, pos, val, errmes)) return peretm(kMe, errmes);
    // p is the 1-based position within the box, not within src, and continues across runs: with
    // runs of 10, the third value of the second run has position 13.
    std::int64_t p = 0, found = 0;
    for_each_run(src, d, sizes, idx, dim1_plain, [&](std::span<const float> run, const std::array<std::int32_t, 7>&) {
      const float* r = run.data();
      const std::size_t n = run.size();
      for (std::size_t i = 0; i < n;) {
        // Skips zeros eight at a time, with p moving along so later positions stay right. The
        // length test comes first and keeps the look-ahead inside the run.
        if (i + 8 <= n && eight_zero(r + i)) {
          i += 8;
          p += 8;
          continue;
        }
        const float v = r[i++];
        ++p;
        if (magnitude_bits(&v) != 0) {
          if (found < nnz) {
            pos[static_cast<std::size_t>(found)] = static_cast<std::int32_t>(p);
            val[static_cast<std::size_t>(found)] = v;
          }
          // Counting goes on after the arrays are full, so that the message can give the real
          // number found, while the test above prevents a store past nnz.
          ++found;
        }
      }
    });
    if (found != nnz) {
      std::string e;
      ovto2(" Bad count of non-zero values. Found %i but expected %i.", R"(\x)", "", "",
            static_cast<std::int32_t>(std::min<std::int64_t>(found, INT32_MAX)), nnz, e);
      return raise_internal(kMe, "E-Bad NUMNZThisHA count", errmes);
    }
    wr1irb(iunit, std::max(1, nnz), pos, val, 1, nnz, errmes);
    if (failed(errmes)) return peret(kMe, errmes);
    return;
  }

  // Plain mode: the cut level, the size record, then the blocks in traversal order.
  int level = 7;
  std::int64_t runlen = 1;
  bool anyzero = false;
  for (auto n : sizes) anyzero = anyzero || n == 0;
  if (!anyzero && total > cap) {
    // Finds the most leading dimensions whose product fits cap, then how many indices of the next
    // one fit with them. For sizes 10, 20, 30 and cap 996, p reaches 200 with level 2, and runlen
    // is 996 / 200 = 4.
    std::int64_t p = 1;
    level = 0;
    for (int k = 1; k <= 6; ++k) {
      if (p * sizes[static_cast<std::size_t>(k - 1)] > cap) break;
      p *= sizes[static_cast<std::size_t>(k - 1)];
      level = k;
    }
    runlen = cap / p;
  }
  // Debug options 214 to 218: blocks cut at level 0 to 4 at most; the first set decides.
  for (int opt = 214; opt <= 218; ++opt)
    if (nb_debug(opt)) {
      // Lowering the level keeps runlen, which still fits because fewer whole dimensions make a
      // block smaller. If the box was not cut before, runlen is still 1.
      level = std::min(level, opt - 214);
      break;
    }
  std::int64_t blocks = 1, below = 1, runs_per_cycle = 1;
  int cut = level;  // 0-based index of the cut dimension
  if (level < 7) {
    for (int k = 0; k < cut; ++k) below *= sizes[static_cast<std::size_t>(k)];
    // Rounds up, so a shorter last range counts as a block: size 30 with runlen 4 gives 8. Every
    // index combination of the dimensions above the cut repeats that number.
    runs_per_cycle = (sizes[static_cast<std::size_t>(cut)] + runlen - 1) / runlen;
    blocks = runs_per_cycle;
    for (int k = cut + 1; k < 7; ++k) blocks *= sizes[static_cast<std::size_t>(k)];
  }
  // One size record plus two records per block; 8 blocks give 17. The number falls by one with
  // each record, so the last carries 1 and krec ends at 0.
  std::int64_t krec = 2 * blocks + 1;
  platform::RecordWriter w;
  w.put_text(kBlank4);
  w.put_i32(static_cast<std::int32_t>(krec));
  w.put_i32(7);
  for (auto n : sizes) w.put_i32(n);
  if (write_rec(iunit, w, errmes)) return peretm(kMe, errmes);
  --krec;
  bool ok = true;
  if (level == 7) {
    // One block, written after the traversal.
    w.clear();
    w.put_text(kBlank4);
    w.put_i32(static_cast<std::int32_t>(krec));
    for (auto n : sizes) {
      w.put_i32(1);
      w.put_i32(n);
    }
    if (write_rec(iunit, w, errmes)) return peretm(kMe, errmes);
    --krec;
    platform::RecordWriter vw;
    vw.reserve(static_cast<std::size_t>(8 + 4 * cap));
    vw.put_text(kBlank4);
    vw.put_i32(static_cast<std::int32_t>(krec));
    for_each_run(src, d, sizes, idx, dim1_plain,
                 [&](std::span<const float> run, const std::array<std::int32_t, 7>&) { put_values(vw, run); });
    if (write_rec(iunit, vw, errmes)) return peretm(kMe, errmes);
    --krec;
  } else {
    // Runs of the cut dimension, each block written by wr7rbss1 once its last index is passed.
    std::vector<float> buf;
    try {
      buf.resize(static_cast<std::size_t>(cap));
    } catch (const std::bad_alloc&) {
      ovaerr(5014, errmes);
      return peret(kMe, errmes);
    }
    const auto capacity = static_cast<std::int32_t>(cap);
    const auto runlen32 = static_cast<std::int32_t>(std::min<std::int64_t>(runlen, INT32_MAX));
    std::int32_t first = 0, last = 0, remaining = 0, count = 0, nbuf = 0;
    Sizes7 cur{1, 1, 1, 1, 1, 1, 1};
    auto step = [&](std::string_view action) {
      wr7rbss1(action, iunit, level, runlen32, first, last, krec, remaining, count, capacity, buf, nbuf,
               sizes, cur, starts, errmes);
      ok = !failed(errmes);
    };
    // Values that do not fit are counted but not stored, which lets the next "end" report the
    // overflow instead of writing past buf.
    auto append = [&](std::span<const float> v) {
      if (static_cast<std::int64_t>(nbuf) + static_cast<std::int64_t>(v.size()) <= capacity)
        std::copy(v.begin(), v.end(), buf.begin() + nbuf);
      nbuf = sat32(std::int64_t{nbuf} + static_cast<std::int64_t>(v.size()));
    };
    for_each_run(src, d, sizes, idx, dim1_plain, [&](std::span<const float> run, const std::array<std::int32_t, 7>& i) {
      // The traversal cannot be broken off from here, so after a failure the remaining runs are
      // passed over without further writing.
      if (!ok) return;
      for (int k = 1; k < 7; ++k) cur[static_cast<std::size_t>(k)] = i[static_cast<std::size_t>(k)];
      // Dimension 1 itself is cut, so one run spans several blocks. With 10 values and runlen 4
      // the pieces end at 4, 8 and 10; each "end" moves last on for the next piece.
      if (level == 0) {
        std::int32_t at = 0;
        const auto n = static_cast<std::int32_t>(run.size());
        while (ok && at < n) {
          cur[0] = at + 1;
          if (at == 0) step("st");
          if (!ok) return;
          const std::int32_t upto = std::min(last, n);
          append(run.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(upto - at)));
          at = upto;
          cur[0] = at;
          step("end");
        }
        return;
      }
      bool opening = true, closing = true;
      // A pass over the cut dimension opens when dimensions 2 up to the cut one are all at index
      // 1, which happens again for each index combination above the cut.
      for (int k = 1; k <= level; ++k) opening = opening && i[static_cast<std::size_t>(k)] == 1;
      cur[0] = 1;
      if (opening) step("st");
      if (!ok) return;
      append(run);
      cur[0] = sizes[0];
      for (int k = 1; k < level; ++k)
        closing = closing && i[static_cast<std::size_t>(k)] == sizes[static_cast<std::size_t>(k)];
      // The block is full once the dimensions below the cut are at their ends and the cut index
      // has reached last. For sizes 10, 20, 30 and runlen 4, that is first at indices 20 and 4,
      // after 800 values.
      if (closing && i[static_cast<std::size_t>(level)] == last) step("end");
    });
  }
  if (!ok) return peret(kMe, errmes);
  // A nonzero remainder means that the number of records written differs from the number announced
  // in the first one.
  if (krec != 0) {
    std::string e;
    ovto1("Expect KREC=0 but KREC=%i.", "", static_cast<std::int32_t>(krec), e);
    return raise_internal(kMe, "E-Unexpected KREC", errmes);
  }
}
