// Recognising and copying binary files between the Fujitsu record layout (4-byte lengths around
// each record) and the Lahey layout (file mark 0xFD, length markers of 1 to 4 bytes).
#include "utilities/layout_conversion.h"

#include <array>
#include <cstdio>
#include <new>
#include <vector>

#include "messages/messages.h"
#include "platform/fileio.h"
#include "utilities/constants.h"
#include "utilities/opening_services.h"
#include "utilities/fixed_text.h"
#include "utilities/unit_table.h"

namespace {

// The mark alone proves nothing: a Fujitsu file whose first record has 253 bytes starts with the
// same byte, as its length is stored FD 00 00 00.
constexpr std::uint8_t lahey_mark = 0xFD;

// Compiler codes: the one that reads the Lahey layout, and those that read the Fujitsu layout.
enum class Native { lahey, fujitsu, unknown };
Native native_layout(const std::string& code) {
  const std::string c = trim(code);
  if (c == "LF90") return Native::lahey;
  // The match is exact, in capitals, after trailing blanks are dropped. An unknown code is an
  // error in test_code, but makes ovcvbf return quietly.
  static const std::array<std::string_view, 6> fujitsu{"LF95", "IF32", "IF64", "GF32", "GF64", "IF64IT"};
  for (auto f : fujitsu)
    if (c == f) return Native::fujitsu;
  return Native::unknown;
}

// The length out already has is kept, and empty_width counts only for an empty one. A longer text
// is cut without notice, so callers that take a name from outside compare the lengths right after.
void put_field(std::string& out, std::string_view text, std::size_t empty_width) {
  if (out.empty()) out.assign(empty_width, ' ');
  out = pad(text, out.size());
}

int read_byte(std::int32_t unit, std::uint8_t& b, bool& eof, std::string& iomsg) {
  std::size_t got = 0;
  eof = false;
  int s = platform::unit_read_bytes(unit, std::span<std::uint8_t>(&b, 1), got, iomsg);
  // End of file is handed back as status 0 with eof set, including a read that succeeds with no
  // byte; callers must test eof beside the status.
  if (s == platform::iostat_eof || (s == 0 && got == 0)) {
    eof = true;
    return 0;
  }
  return s;
}

int write_byte(std::int32_t unit, std::uint8_t b, std::string& iomsg) {
  return platform::unit_write_bytes(unit, std::span<const std::uint8_t>(&b, 1), iomsg);
}

// The bytes are joined as unsigned, so the top one may reach the sign bit: FF FF FF FF gives -1,
// which the callers refuse as a length.
std::int32_t le32(const std::uint8_t* b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) |
                                   (static_cast<std::uint32_t>(b[1]) << 8) |
                                   (static_cast<std::uint32_t>(b[2]) << 16) |
                                   (static_cast<std::uint32_t>(b[3]) << 24));
}

int write_le32(std::int32_t unit, std::int32_t v, std::string& iomsg) {
  const auto u = static_cast<std::uint32_t>(v);
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                             static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
  return platform::unit_write_bytes(unit, b, iomsg);
}

// Whether the whole file is framed consistently in the layout this program reads natively: then
// it is never taken for a file of the other layout, whatever its first bytes look like.
bool native_framing_consistent(Native native, const std::string& name) {
  if (native == Native::unknown) return false;
  std::int32_t unit = 0;
  std::string local;
  ovunit("new", unit, local);
  // When the check cannot be made, for want of a unit or because the file does not open, the
  // answer is false, and the callers then go by the first-record test alone.
  if (failed(local)) return false;
  platform::OpenRequest rq;
  rq.name = name;
  rq.status = platform::FileStatus::old_file;
  rq.access = platform::FileAccess::stream;
  rq.form = platform::FileForm::unformatted;
  rq.action = platform::FileAction::read;
  std::string iomsg;
  bool ok = false;
  if (platform::unit_open(unit, rq, iomsg) == 0) {
    std::int64_t size = 0, pos = 0;
    ok = platform::unit_size(unit, size, iomsg) == 0;
    auto read_at = [&](std::int64_t at, std::uint8_t* into, std::size_t n) {
      std::size_t got = 0;
      return platform::unit_seek(unit, at, iomsg) == 0 &&
             platform::unit_read_bytes(unit, std::span<std::uint8_t>(into, n), got, iomsg) == 0 &&
             got == n;
    };
    if (ok && native == Native::fujitsu) {
      std::uint8_t b[4];
      while (ok && pos < size) {
        if (size - pos < 8 || !read_at(pos, b, 4)) { ok = false; break; }
        const std::int64_t n = le32(b);
        // The length after the data must repeat the one before it. With n = 10 at position 0 the
        // second length lies at 14 and the next record starts at 18. An empty file passes, as no
        // record contradicts it.
        if (n < 0 || pos + 8 + n > size || !read_at(pos + 4 + n, b, 4) || le32(b) != n) {
          ok = false;
          break;
        }
        pos += 8 + n;
      }
    } else if (ok) {
      std::uint8_t b[4];
      ok = size >= 1 && read_at(0, b, 1) && b[0] == lahey_mark;
      pos = 1;
      while (ok && pos < size) {
        if (!read_at(pos, b, 1)) { ok = false; break; }
        // The low two bits of the first byte count the further length bytes, and the upper six
        // hold the lowest part of the length; further byte j weighs 64 * 256^j. A record of 1000
        // bytes starts with 161 and 15: k = 1 and n = 40 + 15 * 64.
        const int k = b[0] & 3;
        std::int64_t n = b[0] >> 2;
        std::uint8_t more[3];
        if (k > 0 && !read_at(pos + 1, more, static_cast<std::size_t>(k))) { ok = false; break; }
        for (int j = 0; j < k; ++j) n += static_cast<std::int64_t>(more[j]) * (64LL << (8 * j));
        // The closing marker counts the data and the opening marker together, and its own size
        // follows from that sum: one byte holds up to 63, two up to 64 * 256 - 1 = 16383, three up
        // to 4194303.
        const std::int64_t t = n + k + 1;
        const int p = t <= 63 ? 1 : t <= 16383 ? 2 : t <= 4194303 ? 3 : 4;
        std::uint8_t tail[4];
        if (pos + t + p > size || !read_at(pos + t, tail, static_cast<std::size_t>(p)) ||
            (tail[p - 1] & 3) != p - 1) {
          ok = false;
          break;
        }
        // The closing marker is stored mirrored, with the byte that has the count last. For 1000
        // bytes t is 1002, stored as 15 and 169: 169 >> 2 is 42, and 42 + 15 * 64 = 1002.
        std::int64_t tv = tail[p - 1] >> 2;
        for (int j = 1; j < p; ++j) tv += static_cast<std::int64_t>(tail[p - 1 - j]) * (64LL << (8 * (j - 1)));
        if (tv != t) { ok = false; break; }
        pos += t + p;
      }
    }
    platform::unit_close(unit, false, iomsg);
  }
  ovunit("end", unit, local);
  return ok;
}

// The test code for the foreign layout of this program's compiler.
bool test_code(const std::string& compiler, std::string& code, std::string_view caller,
               std::string& errmes) {
  const Native n = native_layout(compiler);
  if (n == Native::unknown) {
    raise_internal(caller, "E-Unexpected CMPILE", errmes);
    return false;
  }
  code = n == Native::lahey ? "fuq" : "laq";
  return true;
}

}  // namespace

void ovclf(std::int32_t& on, std::int32_t& report, std::string& errmes) {
  report = 0;
  on = 0;
  const char c = ovfileservices::rcon(12);
  if (c == 'y') {
    on = 1;
  } else if (c == 'Y') {
    on = 1;
    report = 1;
  } else if (c != 'n') {
    // An unexpected letter is reset to 'n', so the error is raised once and later calls find the
    // conversion off. A failure already in errmes is kept.
    ovfileservices::set_rcon(12, 'n');
    if (failed(errmes)) return;
    raise_internal("OVCLF", "E-Unexpected Report info in OVRCON(12:12)", errmes);
  }
}

void ovtlf(std::int32_t& on, std::string& errmes) {
  on = 0;
  const char c = ovfileservices::rcon(10);
  // The letter 'Y', which ovclf takes as a request for reports, is unexpected here and ends in the
  // error below.
  if (c == 'y') {
    on = 1;
  } else if (c != 'n') {
    ovfileservices::set_rcon(10, 'n');
    if (failed(errmes)) return;
    raise_internal("OVTLF", "E-Unexpected Report info in OVRCON(10:10)", errmes);
  }
}

void ovcvbf(std::string_view filename, std::int32_t& converted, std::string& convname,
            std::string& errmes) {
  converted = 0;
  // convname starts as the name given, so the caller can open convname whether or not a conversion
  // takes place.
  put_field(convname, filename, 512);
  if (convname.size() < trim(filename).size()) {
    return raise_internal("OVCVBF", "E-CONVNM not long enough", errmes);
  }
  const std::string compiler = ovfileservices::compiler_code(errmes);
  if (failed(errmes)) return peret("OVCVBF", errmes);
  if (native_layout(compiler) == Native::unknown) return;
  std::int32_t on = 0, report = 0;
  ovclf(on, report, errmes);
  if (failed(errmes)) return peret("OVCVBF", errmes);
  if (on == 0) return;
  ovlahcvb(filename, report, converted, convname, errmes);
  if (failed(errmes)) return peret("OVCVBF", errmes);
}

void ovlahtbf(std::string_view filename, std::int32_t& kind, std::string& errmes) {
  std::int32_t on = 0;
  ovtlf(on, errmes);
  if (failed(errmes)) return peret("OVLAHTBF", errmes);
  if (on == 0) return;
  const std::string compiler = ovfileservices::compiler_code(errmes);
  if (failed(errmes)) return peret("OVLAHTBF", errmes);
  std::string code;
  if (!test_code(compiler, code, "OVLAHTBF", errmes)) return;
  std::int32_t finished = 0, inlayout = 0;
  ovtclf(code, filename, " ", " ", 1, finished, inlayout, errmes);
  if (failed(errmes)) return peret("OVLAHTBF", errmes);
  // finished says only that nothing failed; inlayout carries the verdict. At each return before
  // the last line kind stays as the caller set it.
  if (finished != 1 || inlayout != 1) return;
  // The first record only looked foreign; a file framed throughout as read here is not.
  if (native_framing_consistent(native_layout(compiler), trim(filename))) return;
  kind = code == "fuq" ? 21 : 22;
}

void ovlahcvb(std::string_view filename, std::int32_t report, std::int32_t& converted,
              std::string& convname, std::string& errmes) {
  converted = 0;
  put_field(convname, filename, 512);
  if (convname.size() < trim(filename).size()) {
    return raise_internal("OVLAHCVB", "E-CONVNM not long enough", errmes);
  }
  const std::string compiler = ovfileservices::compiler_code(errmes);
  if (failed(errmes)) return peret("OVLAHCVB", errmes);
  std::string code;
  if (!test_code(compiler, code, "OVLAHCVB", errmes)) return;
  const Native native = native_layout(compiler);
  std::int32_t finished = 0, inlayout = 0;
  ovtclf(code, filename, " ", " ", 1, finished, inlayout, errmes);
  if (failed(errmes)) return peret("OVLAHCVB", errmes);
  if (finished != 1 || inlayout != 1) return;
  // A native Fujitsu file with a first record of 4349 bytes starts FD 10 00 00, which the test
  // reads as the mark and a Lahey record of 4 bytes. Walking the whole file settles such cases
  // before a copy is made.
  if (native_framing_consistent(native, trim(filename))) return;
  const std::string from = native == Native::lahey ? "fuj" : "lah";
  const std::string to = native == Native::lahey ? "lah" : "fuj";
  for (std::int32_t attempt = 1; attempt <= 30; ++attempt) {
    std::string tmpname(512, ' ');
    // ovlahtmn hands back a name that is free again, since ovtclf opens its output as a new file.
    // A copy that did not complete is removed by ovtclf, and the next attempt asks for a name
    // again.
    ovlahtmn(".tmg", tmpname, errmes);
    if (failed(errmes)) return peret("OVLAHCVB", errmes);
    ovtclf(from, filename, to, tmpname, 1, finished, inlayout, errmes);
    if (failed(errmes)) return peret("OVLAHCVB", errmes);
    if (finished == 1 && inlayout == 1) {
      converted = 1;
      // The original is only read; the converted copy is a separate file whose name convname now
      // holds, and it is not removed here.
      put_field(convname, trim(tmpname), 512);
      if (report != 0) {
        std::string local;
        if (native == Native::lahey)
          ovto2(R"([Converted Fujitsu file \b"%t")", R"( to Lahey file \b"%t".])", trim(filename),
                trim(tmpname), 0, 0, local);
        else
          ovto2(R"([Converted Lahey file \b"%t")", R"( to Fujitsu file \b"%t".])", trim(filename),
                trim(tmpname), 0, 0, local);
      }
      return;
    }
  }
  ovto1("ThisTry=%i", "", 31, quiet_status{});
  raise_internal("OVLAHCVB", "E-Could not do file conversion", errmes);
}

void wr_lse(std::int32_t iunit, char action, std::int32_t value, std::int32_t& further,
            std::string& errmes) {
  further = 0;
  if (action != 's' && action != 'e') {
    return raise_internal("WR_LSE", "E-Unexpected ACTION", errmes);
  }
  // Six bits go into the head byte and up to 24 into the groups, so a marker holds at most 2^30 -
  // 1.
  const auto v = static_cast<std::uint32_t>(value) & 0x3FFFFFFFu;
  std::uint8_t groups[3] = {};
  std::uint32_t rest = v >> 6;
  int k = 0;
  while (rest != 0 && k < 3) {
    groups[k++] = static_cast<std::uint8_t>(rest & 0xFF);
    rest >>= 8;
  }
  const auto head = static_cast<std::uint8_t>(((v & 63u) << 2) | static_cast<std::uint32_t>(k));
  further = k;
  std::string iomsg;
  int s = 0;
  if (action == 's') {
    s = write_byte(iunit, head, iomsg);
    for (int j = 0; j < k && s == 0; ++j) s = write_byte(iunit, groups[j], iomsg);
  } else {
    // The closing marker has its bytes mirrored, so that a reader moving backwards meets the head
    // with its count first. For a record of 1000 bytes, 161 and 15 stand in front, and 1002 is
    // written as 15 and 169 behind.
    for (int j = k - 1; j >= 0 && s == 0; --j) s = write_byte(iunit, groups[j], iomsg);
    if (s == 0) s = write_byte(iunit, head, iomsg);
  }
  if (s != 0) {
    ovwerr(iunit, s, iomsg, errmes);
    return peretm("WR_LSE", errmes);
  }
}

void get_rl(std::int32_t iunit, std::int32_t, std::int32_t& length, std::int32_t& further,
            std::int32_t& endoffile, std::string& errmes) {
  length = -1;
  further = -1;
  endoffile = 0;
  std::uint8_t b = 0;
  bool eof = false;
  std::string iomsg;
  int s = read_byte(iunit, b, eof, iomsg);
  if (s != 0) {
    ovrerr(iunit, s, iomsg, errmes);
    return peretm("GET_RL", errmes);
  }
  // Only an end of file before the first byte is a clean end. One inside the marker is an error,
  // as a record has begun.
  if (eof) {
    endoffile = 1;
    return;
  }
  const int k = b & 3;
  std::int64_t n = b >> 2;
  for (int j = 0; j < k; ++j) {
    std::uint8_t g = 0;
    s = read_byte(iunit, g, eof, iomsg);
    if (s != 0 || eof) {
      oveofe(iunit, errmes);
      return peretm("GET_RL", errmes);
    }
    // With the bytes 161 and 15 the length is 40 + 15 * 64 = 1000 and further is 1. The largest
    // sum, 2^30 - 1, fits the 32-bit length.
    n += static_cast<std::int64_t>(g) * (64LL << (8 * j));
  }
  length = static_cast<std::int32_t>(n);
  further = k;
}

void ovtclf(std::string_view inlayout_in, std::string_view infile, std::string_view outlayout_in,
            std::string_view outfile, std::int32_t quiet, std::int32_t& finished,
            std::int32_t& inlayoutok, std::string& errmes) {
  finished = 0;
  inlayoutok = 0;
  std::string message;
  const std::string inl = trim(inlayout_in), outl = trim(outlayout_in);
  if (inl != "laq" && inl != "lah" && inl != "fuq" && inl != "fuj") {
    return raise_internal("OVTCLF", "E-Unexpected RDFLTP", errmes);
  }
  if (!outl.empty() && outl != "lah" && outl != "fuj") {
    return raise_internal("OVTCLF", "E-Unexpected WRFLTP", errmes);
  }
  const bool lahey_in = inl[0] == 'l';
  // The codes ending in q look at the first record only and copy no record; "lah" and "fuj" read
  // to the end, and without an output layout merely check the framing.
  const bool test_only = inl == "laq" || inl == "fuq";
  const bool has_out = !outl.empty();
  const bool lahey_out = outl == "lah";
  const std::string inname = trim(infile), outname = trim(outfile);

  std::int32_t uin = 0, uout = 0;
  ovunit("new", uin, errmes);
  if (failed(errmes)) return peret("OVTCLF", errmes);
  ovunit("new", uout, errmes);
  if (failed(errmes)) return peret("OVTCLF", errmes);

  bool in_open = false, out_open = false, complete = false;
  // A failure of get_rl or wr_lse comes with its own report; any other is found here.
  bool passed_up = false;
  std::string iomsg, local;
  // Closes what is open and gives the units back; a copy that did not complete is removed.
  auto finish = [&]() {
    if (in_open) platform::unit_close(uin, false, iomsg);
    if (out_open) platform::unit_close(uout, !complete, iomsg);
    std::string e;
    ovunit("end", uin, e);
    ovunit("end", uout, e);
  };
  auto say = [&](std::string_view fmt, std::string_view name) {
    if (quiet == 0) ovto1(fmt, name, 0, local);
  };

  // The work sits in a lambda called on the spot, so that each early return leads to the same
  // closing steps below, with complete, passed_up and errmes telling how it ended.
  [&] {
    platform::OpenRequest rq;
    rq.name = inname;
    rq.status = platform::FileStatus::old_file;
    rq.access = platform::FileAccess::stream;
    rq.form = platform::FileForm::unformatted;
    rq.action = platform::FileAction::read;
    if (platform::unit_open(uin, rq, iomsg) != 0) {
      say(R"(Unable to open old file \b%t)", inname);
      return;
    }
    in_open = true;
    if (has_out) {
      // The output is opened with status new, so an existing file of that name must go first;
      // closing it with deletion does that.
      if (platform::inquire_name(outname).exists) {
        platform::OpenRequest del;
        del.name = outname;
        del.status = platform::FileStatus::old_file;
        del.access = platform::FileAccess::stream;
        del.form = platform::FileForm::unformatted;
        if (platform::unit_open(uout, del, iomsg) != 0 ||
            platform::unit_close(uout, true, iomsg) != 0) {
          say(R"(Unable to delete existing version of file \b%t)", outname);
          return;
        }
      }
      platform::OpenRequest out;
      out.name = outname;
      out.status = platform::FileStatus::new_file;
      out.access = platform::FileAccess::stream;
      out.form = platform::FileForm::unformatted;
      if (platform::unit_open(uout, out, iomsg) != 0) {
        say(R"(Unable to open new file \b%t)", outname);
        return;
      }
      out_open = true;
      if (const int s = lahey_out ? write_byte(uout, lahey_mark, iomsg) : 0; s != 0) {
        ovwerr(uout, s, iomsg, errmes);
        return;
      }
    }
    std::uint8_t b = 0;
    bool eof = false;
    bool began_with_mark = false;
    // An empty file is no failure: errmes stays clear, finished becomes 1 and inlayoutok stays 0.
    if (read_byte(uin, b, eof, iomsg) != 0 || eof) return;
    if (lahey_in) {
      if (b != lahey_mark) {
        message = "This is not a Lahey file";
        return;
      }
    } else {
      began_with_mark = b == lahey_mark;
      // A Fujitsu file has no mark, and the byte just read belongs to its first length, so reading
      // starts over.
      const int s = platform::unit_seek(uin, 0, iomsg);
      if (s != 0) {
        ovto2i(R"(\n Error rewinding unit %i.)", " IOSTAT=%i.", uin, s, quiet_status{});
        errmes = "E-Rewind error";
        return;
      }
    }
    std::int64_t insize = 0;
    if (const int s = platform::unit_size(uin, insize, iomsg); s != 0) {
      ovrerr(uin, s, iomsg, errmes);
      return;
    }
    for (;;) {
      std::int32_t n = 0, k = 0;
      if (lahey_in) {
        std::int32_t end = 0;
        get_rl(uin, 0, n, k, end, errmes);
        if (failed(errmes)) {
          passed_up = true;
          return;
        }
        if (end == 1) break;
      } else {
        std::uint8_t lb[4];
        std::size_t got = 0;
        if (platform::unit_read_bytes(uin, lb, got, iomsg) != 0 || got < 4) break;
        n = le32(lb);
      }
      if (test_only) {
        // The test accepts only a file whose first record is 4 bytes long: 04 00 00 00 at the
        // start, or FD 10 for Lahey, as 10 hexadecimal is 4 << 2.
        inlayoutok = n == 4 ? 1 : 0;
        if (n != 4) message = lahey_in ? "This is not a Lahey file" : "This is not a Fujitsu file";
        return;
      }
      if (n < 0) {  // no length of either layout is negative
        message = lahey_in ? "This is not a Lahey file" : "This is not a Fujitsu file";
        return;
      }
      std::int32_t kout = 0;
      if (has_out) {
        if (lahey_out) {
          wr_lse(uout, 's', n, kout, errmes);
          if (failed(errmes)) {
            passed_up = true;
            return;
          }
        } else if (const int s = write_le32(uout, n, iomsg); s != 0) {
          ovwerr(uout, s, iomsg, errmes);
          return;
        }
      }
      std::int64_t at = 0;
      if (const int s = platform::unit_tell(uin, at, iomsg); s != 0) {
        ovrerr(uin, s, iomsg, errmes);
        return;
      }
      // The check comes before the buffer is sized, so that a senseless length in a file of
      // another kind ends as an error and not as a huge allocation.
      if (static_cast<std::int64_t>(n) > insize - at) {  // the file ends inside this record
        oveofe(uin, errmes);
        return;
      }
      std::vector<std::uint8_t> buffer;
      try {
        buffer.resize(static_cast<std::size_t>(n > 0 ? n : 1));
      } catch (const std::bad_alloc&) {
        ovaerr(5014, errmes);
        if (quiet == 0 && !lahey_in && began_with_mark) {
          ovtowe('t', 0, 'x', "");
          ovtowe('t', 0, 'a', " ?? Is the file being read in fact a Lahey file");
          ovtowe('t', 0, 'a', "  rather than a Fujitsu file ??");
          ovtowe('t', 0, 'x', "");
        }
        return;
      }
      std::size_t got = 0;
      if (n > 0) {
        const int s = platform::unit_read_bytes(
            uin, std::span<std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)), got, iomsg);
        if (s != 0 || got < static_cast<std::size_t>(n)) {
          oveofe(uin, errmes);
          return;
        }
        if (has_out) {
          if (const int w = platform::unit_write_bytes(
                  uout, std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)),
                  iomsg);
              w != 0) {
            ovwerr(uout, w, iomsg, errmes);
            return;
          }
        }
      }
      buffer.clear();
      buffer.shrink_to_fit();
      if (lahey_in) {
        const std::int64_t nk = static_cast<std::int64_t>(n) + k;
        // These are the limits of native_framing_consistent less one, because nk leaves out the
        // head byte. For n = 1000 and k = 1, nk is 1001 and p is 2, and t = 1002 gives back 1002 -
        // 1 - 1 = 1000.
        const int p = nk < 63 ? 1 : nk <= 16382 ? 2 : nk <= 4194302 ? 3 : 4;
        std::uint8_t tail[4];
        const int s = platform::unit_read_bytes(
            uin, std::span<std::uint8_t>(tail, static_cast<std::size_t>(p)), got, iomsg);
        if (s != 0 || got < static_cast<std::size_t>(p)) {
          oveofe(uin, errmes);
          return;
        }
        bool match = (tail[p - 1] & 3) == p - 1;
        std::int64_t t = tail[p - 1] >> 2;
        for (int j = 1; j < p; ++j) t += static_cast<std::int64_t>(tail[p - 1 - j]) * (64LL << (8 * (j - 1)));
        if (!match || t - k - 1 != n) {
          message = "This is not a Lahey file";
          return;
        }
      } else {
        std::uint8_t tb[4];
        const int s = platform::unit_read_bytes(uin, tb, got, iomsg);
        if (s != 0 || got < 4) {
          oveofe(uin, errmes);
          return;
        }
        // Unequal lengths mean another layout, not a failure: errmes stays clear, inlayoutok stays
        // 0, and the part copied so far is removed.
        if (le32(tb) != n) {
          message = "This is not a Fujitsu file";
          return;
        }
      }
      if (has_out) {
        if (lahey_out) {
          std::int32_t unused = 0;
          // The closing value adds the opening marker as written, its kout group bytes and the
          // head: 1000 + 1 + 1 = 1002.
          wr_lse(uout, 'e', n + kout + 1, unused, errmes);
          if (failed(errmes)) {
            passed_up = true;
            return;
          }
        } else if (const int s = write_le32(uout, n, iomsg); s != 0) {
          ovwerr(uout, s, iomsg, errmes);
          return;
        }
      }
    }
    // Reached only by a break from the loop, when no further record begins; complete then keeps
    // finish from deleting the output.
    complete = true;
    inlayoutok = 1;
  }();
  if (failed(errmes)) {
    finish();
    if (passed_up) return peret("OVTCLF", errmes);
    return peretm("OVTCLF", errmes);
  }
  // A value of 1 means that no error arose, not that the layout fits: a file that could not be
  // opened also gets here with inlayoutok = 0, so callers test both.
  finished = 1;
  if (inlayoutok == 0 && quiet == 0 && !message.empty()) ovto1(R"(\n %t.\n)", message, 0, local);
  finish();
}

void ovlahtmn(std::string_view suffix, std::string& tmpname, std::string& errmes) {
  using namespace ovbas1;
  // TEMP is read once and kept in the shared variables; while envvaluetempknown is set, a later
  // change of the environment has no effect here.
  if (envvaluetempknown == 0) {
    const std::string temp = ovfileservices::environment_value("TEMP", errmes);
    if (failed(errmes)) return peret("OVLAHTMN", errmes);
    envvaluetempasstring = pad(temp, 512);
    envvaluetempknown = 1;
  }
  std::string directory = trim(envvaluetempasstring);
  if (directory.empty()) directory = ".";
  // The directory and the name are joined by the system's own separator.
  std::int32_t sep = 0;
  ovbnf1("dirsep", sep, errmes);
  if (failed(errmes)) return peret("OVLAHTMN", errmes);
  const std::int32_t day = ovfileservices::day_number();
  if (day < 1 || day > 366) {
    return raise_internal("OVLAHTMN", "E-Unexpected DAYNO", errmes);
  }
  char digits[16];
  for (int counter = 1; counter <= 999999; ++counter) {
    // Day 45 with counter 12 and suffix ".tmg" gives g0450012.tmg. From 10000 on the counter takes
    // more than four digits and the name grows; three and six digits still fit the buffer.
    std::snprintf(digits, sizeof digits, "%03d%04d", static_cast<int>(day), counter);
    std::string name = directory + static_cast<char>(sep) + "g" + digits + std::string(suffix);
    if (name.size() > 512) name.resize(512);
    const std::string path = trim(name);
    if (platform::inquire_name(path).exists) continue;
    const ovfileservices::NameClaim claim = ovfileservices::claim_new_name(path);
    if (claim.no_unit) break;
    // A name is given back only when the claim reports it both made and removed, so that it is
    // free for the caller to open as new. One made but not removed is passed over for the next
    // counter.
    if (claim.made && claim.removed) {
      put_field(tmpname, path, path.size());
      return;
    }
    // A free name the directory would not take: no later name fares better.
    if (!claim.made && !platform::inquire_name(path).exists) break;
  }
  std::string local;
  ovto1(R"( \n \%\% Unable to find a suitable name to use when\n%t)",
        "    converting binary file - see section 15.2.1 of OVD-4.", 0, local);
  ovto1(R"( Please set Environment variable TEMP to point to a\n%t)",
        R"(   simple place such as C:\TEMP and try again.)", 0, local);
  const std::string temp = trim(envvaluetempasstring);
  if (!temp.empty()) ovto1(R"( [At present, it seems that TEMP points to\n   %t]\n)", temp, 0, local);
  else ovto(R"( [At present, it seems that TEMP is not set.]\n)", local);
  raise_error("OVLAHTMN", "E-Cannot find new temporary file name", errmes);
}
