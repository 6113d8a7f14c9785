// The run settings the result-file tests share, binary units, and a reader of header-array
// files written here from the record layout (framed records; a 4-byte header record; the
// description record; data records), independent of the library's readers.
#pragma once

#include "support/table_values.h"
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/run.h"
#include "messages/runcontrol.h"
#include "platform/fileio.h"
#include "tables/table_array.h"
#include "utilities/fixed_text.h"
#include "utilities/unit_table.h"
#include "support/ordinary_run.h"
#include "../messages/terminal_capture.h"

// Base fixture for the result-file tests. The base class is set up before the run settings and the
// message switches are applied, so a derived fixture that overrides SetUp must call this one first
// and change settings afterwards.
class ResultsTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    test_support::ordinary_run_settings();
    std::string e;
    ovscmf(0, e);
    ovsfpr(1, e);
    ovscmp(e);
  }
  std::int32_t open_binary(const std::string& name, bool fresh, bool ha = true) {
    return test_support::open_binary_unit(name, fresh, ha);
  }
  // The caller's unit number is replaced, so an old copy of it must not be used after this. The
  // file is opened again as an existing one, with fresh false.
  void reopen(std::int32_t& u, const std::string& name, bool ha = true) {
    close_unit(u);
    u = open_binary(name, false, ha);
  }
};

// Gives a one-dimensional table the values v.
template <class T>
void set(TableArray<T>& a, std::vector<T> v) {
  test_support::fill(a, std::move(v));
}

// One header of an "ha" file as the layout gives it.
struct HaArray {
  // Texts keep their full record width (4, 2, 4 and 70 characters), blanks included, so expected
  // values must be padded before they are compared.
  std::string header, type, storage, longname;
  std::vector<std::int32_t> dims;
  std::vector<std::string> strings;  // type 1C
  std::vector<std::int32_t> ints;    // type 2I
  // Takes the values of any type other than 1C and 2I.
  std::vector<float> reals;          // type 2R
};

// Parses the whole file in the constructor. next() hands over one framed record and moves pos_,
// while i32 and text move a cursor inside that record. Bad framing or a field running past its
// record throws std::runtime_error.
class LayoutReader {
 public:
  explicit LayoutReader(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    // A file that cannot be opened gives no bytes, so the result is an empty list of arrays and no
    // exception.
    bytes_.assign(std::istreambuf_iterator<char>(in), {});
    while (pos_ < bytes_.size()) {
      std::vector<std::uint8_t> r = next();
      if (r.size() != 4) throw std::runtime_error("expected a header record");
      HaArray a;
      a.header.assign(r.begin(), r.end());
      std::vector<std::uint8_t> d = next();
      std::size_t p = 4;  // the four blanks
      a.type = text(d, p, 2);
      a.storage = text(d, p, 4);
      a.longname = text(d, p, 70);
      const std::int32_t ndim = i32(d, p);
      for (std::int32_t k = 0; k < ndim; ++k) a.dims.push_back(i32(d, p));
      for (;;) {
        std::vector<std::uint8_t> b = next();
        std::size_t q = 4;
        // Counts down to 1 at the last data record of the array: records carrying 3, 2 and 1 make
        // three passes of this loop.
        const std::int32_t krec = i32(b, q);
        if (a.type == "1C") {
          // Read only to step over it; the next integer is the number of strings in this record.
          i32(b, q);
          const std::int32_t k = i32(b, q);
          for (std::int32_t s = 0; s < k; ++s) a.strings.push_back(text(b, q, static_cast<std::size_t>(a.dims[1])));
        } else {
          // With the blanks and the countdown (8 bytes) and these 24 bytes, the values start at
          // byte 32.
          q += 4 * 6;  // sizes and the row and column ranges of this block
          while (q + 4 <= b.size()) {
            if (a.type == "2I") {
              a.ints.push_back(i32(b, q));
            } else {
              std::int32_t v = i32(b, q);
              float f;
              std::memcpy(&f, &v, 4);
              a.reals.push_back(f);
            }
          }
        }
        if (krec <= 1) break;
      }
      arrays_.push_back(a);
    }
  }
  const std::vector<HaArray>& arrays() const { return arrays_; }
  // The pointer is into this reader and must not outlive it. An absent header gives null, and of
  // two equal headers the first is found.
  const HaArray* find(const std::string& h) const {
    for (const auto& a : arrays_)
      if (a.header == h) return &a;
    return nullptr;
  }
  std::vector<std::string> headers() const {
    std::vector<std::string> v;
    for (const auto& a : arrays_) v.push_back(a.header);
    return v;
  }

 private:
  std::vector<std::uint8_t> next() {
    std::size_t p = pos_;
    const std::int32_t len = i32(bytes_, p);
    std::vector<std::uint8_t> r(bytes_.begin() + static_cast<std::ptrdiff_t>(p),
                                bytes_.begin() + static_cast<std::ptrdiff_t>(p + static_cast<std::size_t>(len)));
    p += static_cast<std::size_t>(len);
    // The length is repeated after the data. pos_ moves only once both agree, so a 4-byte header
    // record advances it by 12.
    if (i32(bytes_, p) != len) throw std::runtime_error("record framing");
    pos_ = p;
    return r;
  }
  static std::int32_t i32(const std::vector<std::uint8_t>& b, std::size_t& p) {
    if (p + 4 > b.size()) throw std::runtime_error("short record");
    // Assembled low byte first, whatever the host's order: 3E 00 00 00 gives 62. The top byte is
    // made unsigned before the shift so that it cannot run into the sign bit of an int.
    const std::uint32_t v = b[p] | (b[p + 1] << 8) | (b[p + 2] << 16) | (static_cast<std::uint32_t>(b[p + 3]) << 24);
    p += 4;
    return static_cast<std::int32_t>(v);
  }
  static std::string text(const std::vector<std::uint8_t>& b, std::size_t& p, std::size_t n) {
    if (p + n > b.size()) throw std::runtime_error("short record");
    std::string s(b.begin() + static_cast<std::ptrdiff_t>(p), b.begin() + static_cast<std::ptrdiff_t>(p + n));
    p += n;
    return s;
  }
  std::vector<std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  std::vector<HaArray> arrays_;
};
