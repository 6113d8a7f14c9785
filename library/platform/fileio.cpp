/*
 * Keeps a process-wide table from unit numbers to open C streams and carries out all text, record,
 * direct and byte I/O through it. Each public call clears the message if it takes one, looks its
 * unit up, checks form and access, then moves data with the stream helpers. These share the unit's
 * own byte offset, its known size and the direction of the last transfer, and they seek or flush
 * when the direction changes. A failed write on a file unit is remembered and reported again by
 * later writes and flushes. The table has no locking, so callers on several threads must serialise
 * their calls.
 */
#include "platform/fileio.h"

#include "platform/file_locks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

namespace platform {
namespace {

// Stream buffer of a file unit: large enough that the records of data files go out in few calls.
constexpr std::size_t kStreamBuffer = std::size_t{1} << 20;

// State of one connected unit. The table owns it through a pointer, so its address stays the same
// while other units come and go.
struct Unit {
  std::FILE* fp = nullptr;
  // Also the path that deletion and renaming act on, so it has to follow a rename.
  std::string name;       // as given
  // Device and inode together identify the file itself, so a second open through a link or another
  // spelling of the path is recognised.
  dev_t dev = 0;
  ino_t ino = 0;
  FileAccess access = FileAccess::sequential;
  FileForm form = FileForm::formatted;
  bool readonly = false;
  bool scratch = false;
  // Set for the three standard streams: they are not positioned, not truncated and not closed
  // here, and pos and size mean nothing for them.
  bool preconnected = false;
  std::int64_t recl = 0;
  std::int64_t pos = 0;    // current byte offset
  // Includes bytes still waiting in the stream buffer, so it can be ahead of what the file system
  // reports.
  std::int64_t size = 0;   // file size as known to us
  bool after_eof = false;  // an end of file has been read
  // Direction of the last transfer. A C update stream needs a flush or seek between writing and
  // reading, and this flag tells when one is due.
  bool last_was_write = false;
  // The first failed write or flush: a stream that lost data stays failed, so no later write on
  // the unit can report success.
  int write_error = 0;
  std::string write_error_msg;
  // Memory lent to the stream by setvbuf; it must outlive fp, so the stream is closed before the
  // Unit is destroyed.
  std::vector<char> buffer;
};

// The table is built on first use, which makes it independent of the order in which static objects
// are initialised. The first call also enters the standard streams.
std::map<int, std::unique_ptr<Unit>>& units() {
  static std::map<int, std::unique_ptr<Unit>> table;
  static bool initialised = false;
  if (!initialised) {
    initialised = true;
    // Works on table directly, since the function has not returned it yet.
    auto pre = [&](int n, std::FILE* fp, bool ro) {
      auto u = std::make_unique<Unit>();
      u->fp = fp;
      u->name = n == unit_stdin ? "stdin" : (n == unit_stdout ? "stdout" : "stderr");
      u->preconnected = true;
      u->readonly = ro;
      table[n] = std::move(u);
    };
    pre(unit_stderr, stderr, false);
    pre(unit_stdin, stdin, true);
    pre(unit_stdout, stdout, false);
  }
  return table;
}

// The pointer is borrowed from the table and becomes invalid once the unit is closed.
Unit* find(int unit) {
  auto& t = units();
  auto it = t.find(unit);
  return it == t.end() ? nullptr : it->second.get();
}

// Takes errno before building the text, because later library calls may change it. An errno of 0
// becomes EIO, so a failure is never returned as status 0.
int sys_error(std::string& iomsg, const std::string& what) {
  int e = errno ? errno : EIO;
  iomsg = what + ": " + std::strerror(e);
  return e;
}

int fail(std::string& iomsg, int status, const std::string& text) {
  iomsg = text;
  return status;
}

// Records only the first failure of a file unit, so later calls repeat the original cause.
// Standard streams are left out: an error there is reported once and does not block later output.
int write_failed(Unit& u, std::string& iomsg, const std::string& what) {
  int e = sys_error(iomsg, what + u.name);
  if (!u.preconnected && u.write_error == 0) {
    u.write_error = e;
    u.write_error_msg = iomsg;
  }
  return e;
}

// Leaves iomsg alone when there is no recorded failure; otherwise returns the stored status with
// its stored text.
int earlier_write_error(const Unit& u, std::string& iomsg) {
  if (u.write_error) iomsg = u.write_error_msg;
  return u.write_error;
}

// Pushes buffered writes out to the file.
int flush_stream(Unit& u, std::string& iomsg) {
  // Checked first because a later fflush may succeed although earlier bytes were lost.
  if (int e = earlier_write_error(u, iomsg)) return e;
  if (std::fflush(u.fp) != 0) return write_failed(u, iomsg, "flush failed on ");
  return 0;
}

// Moves the stream to the unit's own position, switching between reading and writing safely.
int position_stream(Unit& u, std::string& iomsg) {
  if (u.preconnected) return 0;
  // Besides moving, a successful fseeko writes out pending output and drops the end-of-file mark,
  // which makes the change between reading and writing legal.
  if (::fseeko(u.fp, static_cast<off_t>(u.pos), SEEK_SET) != 0) return sys_error(iomsg, "seek failed on " + u.name);
  return 0;
}

// A sequential write makes the record written the last one of the file.
int truncate_here(Unit& u, std::string& iomsg) {
  // After the first write pos equals size, so a run of consecutive writes passes here without a
  // system call. Direct and stream units keep what lies behind the written bytes.
  if (u.preconnected || u.access != FileAccess::sequential || u.pos >= u.size) return 0;
  // ftruncate acts on the descriptor and knows nothing of the stream buffer, so pending bytes must
  // reach the file before it is cut.
  if (int e = flush_stream(u, iomsg)) return e;
  if (::ftruncate(::fileno(u.fp), static_cast<off_t>(u.pos)) != 0) return sys_error(iomsg, "truncate failed on " + u.name);
  u.size = u.pos;
  return 0;
}

// Advances pos and, when the end is passed, size as soon as the stream accepts the bytes, not when
// they reach the disk. The caller must have positioned the stream already.
int write_raw(Unit& u, const void* p, std::size_t n, std::string& iomsg) {
  if (n == 0) return 0;
  if (int e = earlier_write_error(u, iomsg)) return e;
  if (std::fwrite(p, 1, n, u.fp) != n) return write_failed(u, iomsg, "write failed on ");
  u.pos += static_cast<std::int64_t>(n);
  if (u.pos > u.size) u.size = u.pos;
  return 0;
}

// Prepares a sequential write: refuses read-only units and units with an earlier failure, then
// seeks if the last transfer was not a write, and cuts off what follows. In a 100-byte file
// rewound to 0, the first line written therefore removes all 100 old bytes.
int begin_write(Unit& u, std::string& iomsg) {
  if (u.readonly) return fail(iomsg, iostat_not_allowed, "unit " + u.name + " is open for reading only");
  if (int e = earlier_write_error(u, iomsg)) return e;
  u.after_eof = false;
  int s = 0;
  // Between consecutive writes the stream already stands at pos; a seek each time would defeat the
  // large buffer.
  if (!u.last_was_write) s = position_stream(u, iomsg);
  u.last_was_write = true;
  if (s == 0) s = truncate_here(u, iomsg);
  return s;
}

// Prepares a read. Only a preceding write needs work: its bytes are flushed, so that a write error
// surfaces here, and the stream is then put back at pos.
int begin_read(Unit& u, std::string& iomsg) {
  int s = 0;
  if (u.last_was_write) {
    if (!u.preconnected) {
      if (int e = flush_stream(u, iomsg)) return e;
    }
    s = position_stream(u, iomsg);
  }
  u.last_was_write = false;
  return s;
}

// Shifts give the same byte order on any host; 258 is stored as 2, 1, 0, 0. The unsigned copy
// keeps the shifts well defined for negative values.
void le32(std::uint8_t* b, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  b[0] = static_cast<std::uint8_t>(u);
  b[1] = static_cast<std::uint8_t>(u >> 8);
  b[2] = static_cast<std::uint8_t>(u >> 16);
  b[3] = static_cast<std::uint8_t>(u >> 24);
}
std::int32_t from_le32(const std::uint8_t* b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                                   (static_cast<std::uint32_t>(b[2]) << 16) |
                                   (static_cast<std::uint32_t>(b[3]) << 24));
}

// Reads exactly n bytes or fails. pos moves by what was really read, so it still matches the
// stream after a short read, which counts as damaged framing and not as end of file.
int read_exact(Unit& u, void* p, std::size_t n, std::string& iomsg) {
  if (n == 0) return 0;
  std::size_t got = std::fread(p, 1, n, u.fp);
  u.pos += static_cast<std::int64_t>(got);
  if (got != n) {
    if (std::ferror(u.fp)) return sys_error(iomsg, "read failed on " + u.name);
    return fail(iomsg, iostat_bad_framing, "record runs past the end of file " + u.name);
  }
  return 0;
}

// Reads the leading length of the next record; -1 at a clean end of file.
int read_record_head(Unit& u, std::int32_t& len, std::string& iomsg) {
  if (u.form != FileForm::unformatted) return fail(iomsg, iostat_wrong_form, "Tried formatted or unf read from opposite file type");
  if (u.access != FileAccess::sequential) return fail(iomsg, iostat_not_allowed, "not a sequential unit: " + u.name);
  // A first read at the end yields iostat_eof and sets the flag; a second without repositioning
  // stops here with iostat_past_endfile.
  if (u.after_eof) return fail(iomsg, iostat_past_endfile, "Tried to read past end-of-file record");
  int s = begin_read(u, iomsg);
  if (s) return s;
  // The end is judged by the tracked size, so only a position exactly behind the last record, or
  // beyond it, is a clean end of file.
  if (u.pos >= u.size) {
    u.after_eof = true;
    return fail(iomsg, iostat_eof, "end-of-file condition occurred");
  }
  std::uint8_t b[4];
  if (u.size - u.pos < 4) return fail(iomsg, iostat_bad_framing, "damaged record length at the end of file " + u.name);
  s = read_exact(u, b, 4, iomsg);
  if (s) return s;
  len = from_le32(b);
  if (len < 0) return fail(iomsg, iostat_bad_framing, "negative record length in file " + u.name);
  // pos is now behind the leading length, so contents and trailing length must still fit. For len
  // 10 at least 14 bytes have to remain. The sum is made in 64 bits and cannot overflow, and a
  // damaged length is refused before memory is allocated for it.
  if (static_cast<std::int64_t>(len) + 4 > u.size - u.pos)
    return fail(iomsg, iostat_bad_framing, "record runs past the end of file " + u.name);
  return 0;
}

// Must be called with pos directly behind the contents. A trailing length that differs from the
// leading one shows a damaged record.
int read_record_tail(Unit& u, std::int32_t len, std::string& iomsg) {
  std::uint8_t b[4];
  int s = read_exact(u, b, 4, iomsg);
  if (s) return s;
  if (from_le32(b) != len) return fail(iomsg, iostat_bad_framing, "record lengths differ in file " + u.name);
  return 0;
}

}  // namespace

// Connects a file in stages: frees the number, settles the name, checks existence and double
// connection, maps the status to open flags, then fills a Unit. The unit enters the table only at
// the end, so a failed open leaves the number unconnected, even if it was connected before.
int unit_open(int unit, const OpenRequest& rq, std::string& iomsg) {
  iomsg.clear();
  if (unit < 0) return fail(iomsg, iostat_not_allowed, "negative unit number");
  if (Unit* old = find(unit)) {
    if (old->preconnected) return fail(iomsg, iostat_not_allowed, "unit " + std::to_string(unit) + " is a terminal unit");
    std::string ignored;
    unit_close(unit, false, ignored);
  }
  std::string name = rq.name;
  bool scratch = rq.status == FileStatus::scratch;
  if (scratch && name.empty()) {
    // mkstemp replaces the six X characters in place and creates the file, which reserves the
    // name. The descriptor is not kept, as the file is opened again below by name like any other.
    char tmpl[] = "/tmp/ovscratchXXXXXX";
    int fd = ::mkstemp(tmpl);
    if (fd < 0) return sys_error(iomsg, "cannot create scratch file");
    ::close(fd);
    name = tmpl;
  }
  if (name.empty()) return fail(iomsg, ENOENT, "no file name given");

  struct stat st {};
  bool exists = ::stat(name.c_str(), &st) == 0;
  if (exists) {
    if (S_ISDIR(st.st_mode)) return fail(iomsg, EISDIR, "'" + name + "' is a directory");
    // Done before the open, because O_TRUNC would otherwise empty a file that another unit is
    // still using. Standard streams are skipped, as their identity is not recorded.
    for (auto& [n, u] : units()) {
      if (!u->preconnected && u->dev == st.st_dev && u->ino == st.st_ino)
        return fail(iomsg, iostat_already_connected,
                    "File '" + name + "' already connected to unit " + std::to_string(n));
    }
  }
  bool ro = rq.action == FileAction::read;
  int flags = ro ? O_RDONLY : O_RDWR;
  switch (rq.status) {
    case FileStatus::old_file:
      if (!exists) return fail(iomsg, ENOENT, "Cannot open file '" + name + "': No such file or directory");
      break;
    case FileStatus::new_file:
      if (exists) return fail(iomsg, EEXIST, "Cannot open file '" + name + "': File exists");
      // O_EXCL makes the creation fail if the file appears between the stat above and the open.
      flags |= O_CREAT | O_EXCL;
      break;
    case FileStatus::replace:
    case FileStatus::scratch:
      flags |= O_CREAT | O_TRUNC;
      break;
    case FileStatus::unknown:
      flags |= O_CREAT;
      break;
  }
  // Opening for reading never creates a file, so replace, unknown or scratch on a missing name
  // ends as a missing file.
  if (ro && (flags & (O_CREAT | O_TRUNC)) && !exists)
    return fail(iomsg, ENOENT, "Cannot open file '" + name + "' for reading: No such file or directory");
  // With read-only access an existing file keeps its contents, even under status replace.
  if (ro) flags &= ~(O_CREAT | O_TRUNC | O_EXCL);
  int fd = ::open(name.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return sys_error(iomsg, "Cannot open file '" + name + "'");
  // Held until it is closed: another run opening it new finds it in use (held_by_another_run).
  if (rq.status == FileStatus::new_file && !ro) hold_new_file(fd);
  // Once fdopen succeeds the stream owns the descriptor, and fclose closes both; only on failure
  // is the descriptor closed by itself.
  std::FILE* fp = ::fdopen(fd, ro ? "rb" : "r+b");
  if (!fp) {
    int e = sys_error(iomsg, "Cannot open file '" + name + "'");
    ::close(fd);
    return e;
  }
  auto u = std::make_unique<Unit>();
  u->fp = fp;
  u->buffer.resize(kStreamBuffer);
  // The buffer has to be installed before any other operation on the stream. Moving the unique_ptr
  // into the table later does not move the buffer.
  std::setvbuf(fp, u->buffer.data(), _IOFBF, u->buffer.size());
  u->name = name;
  // Asked again on the open descriptor, since the earlier stat predates a creation or truncation
  // and may have found nothing at all.
  struct stat fst {};
  ::fstat(fd, &fst);
  u->dev = fst.st_dev;
  u->ino = fst.st_ino;
  u->size = static_cast<std::int64_t>(fst.st_size);
  u->access = rq.access;
  u->form = rq.form;
  u->readonly = ro;
  u->scratch = scratch;
  u->recl = rq.recl;
  u->pos = rq.position == FilePosition::append ? u->size : 0;
  // Record offsets are multiples of recl, so zero or a negative length cannot address anything.
  if (rq.access == FileAccess::direct && rq.recl <= 0) {
    std::fclose(fp);
    return fail(iomsg, iostat_not_allowed, "direct access needs a positive record length");
  }
  position_stream(*u, iomsg);
  units()[unit] = std::move(u);
  return 0;
}

// Closes the stream, deletes the file if asked or if it is a scratch file, and drops the entry
// whatever the outcome. For a standard stream it only flushes, and the unit stays connected.
int unit_close(int unit, bool delete_file, std::string& iomsg) {
  iomsg.clear();
  auto& t = units();
  auto it = t.find(unit);
  if (it == t.end()) return 0;  // closing an unconnected unit does nothing
  Unit& u = *it->second;
  if (u.preconnected) {
    std::fflush(u.fp);
    return 0;
  }
  int status = 0;
  // fclose writes out the remaining buffer, so a full disk may first show here. It must run before
  // the entry is erased, because the buffer belongs to the Unit.
  if (std::fclose(u.fp) != 0) status = sys_error(iomsg, "close failed on " + u.name);
  // The unlink is tried even after a failed close; the test of status comes last so that the first
  // error is the one returned.
  if ((delete_file || u.scratch) && ::unlink(u.name.c_str()) != 0 && status == 0)
    status = sys_error(iomsg, "cannot delete " + u.name);
  t.erase(it);
  return status;
}

void unit_close_all() {
  // The numbers are gathered first because unit_close erases entries, which would invalidate the
  // loop over the table.
  std::vector<int> open;
  for (auto& [n, u] : units())
    if (!u->preconnected) open.push_back(n);
  std::string ignored;
  for (int n : open) unit_close(n, false, ignored);
  std::fflush(stdout);
}

bool unit_connected(int unit) { return find(unit) != nullptr; }

std::string unit_name(int unit) {
  Unit* u = find(unit);
  return u ? u->name : std::string();
}

// The open stream follows the file and not its name, so pos, buffer and identity stay valid. Only
// the stored name changes, and only after the rename succeeded.
int unit_rename(int unit, const std::string& new_name, std::string& iomsg) {
  iomsg.clear();
  Unit* u = find(unit);
  if (!u || u->preconnected) {
    iomsg = "unit not connected";
    return iostat_not_allowed;
  }
  if (::rename(u->name.c_str(), new_name.c_str()) != 0) {
    const int e = errno;
    iomsg = std::strerror(e);
    return e;
  }
  u->name = new_name;
  return 0;
}

// An unconnected unit gives false, standard input gives true.
bool unit_readonly(int unit) {
  Unit* u = find(unit);
  return u && u->readonly;
}

// Compares the file behind the name with the open units by device and inode, so a unit is found
// even if it was opened under another path. An empty name gives the default answer without an
// error.
NameInquiry inquire_name(const std::string& name) {
  NameInquiry q;
  struct stat st {};
  if (name.empty()) return q;
  if (::stat(name.c_str(), &st) != 0) {
    // A name that is simply not there is an answer; any other failure leaves the question open.
    if (errno != ENOENT && errno != ENOTDIR) q.iostat = errno;
    return q;
  }
  q.exists = true;
  for (auto& [n, u] : units()) {
    if (!u->preconnected && u->dev == st.st_dev && u->ino == st.st_ino) {
      q.connected = true;
      q.unit = n;
      break;
    }
  }
  return q;
}

int unit_rewind(int unit, std::string& iomsg) {
  iomsg.clear();
  Unit* u = find(unit);
  if (!u) return 0;
  if (u->preconnected) return 0;
  if (u->last_was_write) {
    if (int e = flush_stream(*u, iomsg)) return e;
  }
  // With the write flag cleared below, the next sequential write seeks to 0 and truncates there,
  // so rewinding and writing replaces the whole file.
  u->pos = 0;
  u->after_eof = false;
  u->last_was_write = false;
  return position_stream(*u, iomsg);
}

int unit_backspace(int unit, std::string& iomsg) {
  iomsg.clear();
  Unit* u = find(unit);
  if (!u || u->preconnected) return fail(iomsg, iostat_not_allowed, "cannot backspace unit " + std::to_string(unit));
  if (u->access != FileAccess::sequential) return fail(iomsg, iostat_not_allowed, "cannot backspace a non-sequential unit");
  if (u->last_was_write) {
    if (int e = flush_stream(*u, iomsg)) return e;
  }
  u->last_was_write = false;
  // The end-of-file record counts as a record of its own: the first backspace after it only clears
  // the flag and leaves pos where it is.
  if (u->after_eof) {  // stepping back over the end of file
    u->after_eof = false;
    return position_stream(*u, iomsg);
  }
  if (u->pos == 0) return 0;
  if (u->form == FileForm::unformatted) {
    // The smallest record, an empty one, takes 8 bytes for its two lengths, so a smaller offset
    // cannot be the end of a record.
    if (u->pos < 8) return fail(iomsg, iostat_bad_framing, "damaged record framing before backspace in " + u->name);
    std::uint8_t b[4];
    if (::fseeko(u->fp, static_cast<off_t>(u->pos - 4), SEEK_SET) != 0 || std::fread(b, 1, 4, u->fp) != 4)
      return sys_error(iomsg, "backspace failed on " + u->name);
    std::int32_t len = from_le32(b);
    // Uses the trailing length to find the start. At offset 26 with a trailing length of 10, the
    // record begins at 26 - 8 - 10 = 8.
    std::int64_t start = u->pos - 8 - static_cast<std::int64_t>(len);
    if (len < 0 || start < 0) return fail(iomsg, iostat_bad_framing, "damaged record framing before backspace in " + u->name);
    u->pos = start;
    return position_stream(*u, iomsg);
  }
  // Formatted: back to the start of the line that ends just before the current position.
  std::int64_t p = u->pos - 1;
  // Seeks for each byte, which disturbs the stream position; hence the success paths end in
  // position_stream.
  auto byte_at = [&](std::int64_t at, int& c) {
    if (::fseeko(u->fp, static_cast<off_t>(at), SEEK_SET) != 0) return false;
    c = std::fgetc(u->fp);
    return c != EOF;
  };
  int c = 0;
  if (!byte_at(p, c)) return sys_error(iomsg, "backspace failed on " + u->name);
  // Steps over the newline that ends the line itself, so the search finds the one before it. In
  // "ab\ncd\n" at offset 6 the scan starts at 4, stops at the newline at 2 and sets pos to 3.
  // Without a final newline nothing is skipped.
  if (c == '\n') --p;
  while (p >= 0) {
    if (!byte_at(p, c)) return sys_error(iomsg, "backspace failed on " + u->name);
    if (c == '\n') break;
    --p;
  }
  // If no earlier newline exists p has reached -1, which gives offset 0, the start of the first
  // line.
  u->pos = p + 1;
  return position_stream(*u, iomsg);
}

int unit_endfile(int unit, std::string& iomsg) {
  iomsg.clear();
  Unit* u = find(unit);
  if (!u || u->preconnected) return 0;
  if (u->readonly) return fail(iomsg, iostat_not_allowed, "unit " + u->name + " is open for reading only");
  // The file is cut through the descriptor next, so buffered bytes must be in it first.
  if (int e = flush_stream(*u, iomsg)) return e;
  if (u->pos < u->size) {
    if (::ftruncate(::fileno(u->fp), static_cast<off_t>(u->pos)) != 0) return sys_error(iomsg, "endfile failed on " + u->name);
    u->size = u->pos;
  }
  // The unit now stands behind the end-of-file record: a line or record read is refused until a
  // backspace, rewind, seek or write clears the flag.
  u->after_eof = true;
  return 0;
}

int unit_flush(int unit, std::string& iomsg) {
  iomsg.clear();
  Unit* u = find(unit);
  if (!u) return 0;
  // Standard streams bypass the recorded error, so each flush is judged by its own result.
  if (u->preconnected) return std::fflush(u->fp) != 0 ? sys_error(iomsg, "flush failed on " + u->name) : 0;
  return flush_stream(*u, iomsg);
}

// Appends the newline itself, so line is passed without one. A newline inside the text would be
// read back as two lines.
int unit_write_line(int unit, std::string_view line, std::string& iomsg) {
  iomsg.clear();
  Unit* u = find(unit);
  if (!u) return fail(iomsg, iostat_not_allowed, "unit " + std::to_string(unit) + " is not connected");
  if (u->form != FileForm::formatted) return fail(iomsg, iostat_wrong_form, "Tried formatted write to unformatted file");
  if (u->preconnected) {
    if (unit == unit_stdin) return fail(iomsg, iostat_not_allowed, "cannot write to standard input");
    if (std::fwrite(line.data(), 1, line.size(), u->fp) != line.size() || std::fputc('\n', u->fp) == EOF)
      return sys_error(iomsg, "write failed on " + u->name);
    return 0;
  }
  if (u->access != FileAccess::sequential) return fail(iomsg, iostat_not_allowed, "not a sequential unit: " + u->name);
  int s = begin_write(*u, iomsg);
  if (s == 0) s = write_raw(*u, line.data(), line.size(), iomsg);
  if (s == 0) s = write_raw(*u, "\n", 1, iomsg);
  return s;
}

// Reads byte by byte up to a newline and counts each raw byte in pos, including the CR and LF that
// are not returned. For "ab\r\n" pos grows by 4 and line is "ab".
int unit_read_line(int unit, std::string& line, std::string& iomsg) {
  iomsg.clear();
  line.clear();
  Unit* u = find(unit);
  if (!u) return fail(iomsg, iostat_not_allowed, "unit " + std::to_string(unit) + " is not connected");
  if (u->form != FileForm::formatted) return fail(iomsg, iostat_wrong_form, "Tried formatted or unf read from opposite file type");
  if (u->preconnected && unit != unit_stdin) return fail(iomsg, iostat_not_allowed, "cannot read from " + u->name);
  if (u->after_eof) return fail(iomsg, iostat_past_endfile, "Tried to read past end-of-file record");
  if (!u->preconnected) {
    if (u->access != FileAccess::sequential) return fail(iomsg, iostat_not_allowed, "not a sequential unit: " + u->name);
    int s = begin_read(*u, iomsg);
    if (s) return s;
  } else {
    // Pushes out a prompt written without a flush before the program waits for input.
    std::fflush(stdout);
  }
  bool any = false;
  for (;;) {
    int c = std::getc(u->fp);
    if (c == EOF) {
      if (std::ferror(u->fp)) {
        std::clearerr(u->fp);
        return sys_error(iomsg, "read failed on " + u->name);
      }
      // Clears the stream's end-of-file mark, so that standard input can be tried again; for file
      // units after_eof keeps the state instead.
      std::clearerr(u->fp);
      if (!any) {
        if (!u->preconnected) u->after_eof = true;
        return fail(iomsg, iostat_eof, "end-of-file condition occurred");
      }
      // Text before the end of file counts as a full line and succeeds; the next call then finds
      // no byte and reports the end.
      break;  // last line without a newline
    }
    any = true;
    ++u->pos;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return 0;
}

int unit_write_record(int unit, std::span<const std::uint8_t> contents, std::string& iomsg) {
  iomsg.clear();
  Unit* u = find(unit);
  if (!u || u->preconnected) return fail(iomsg, iostat_not_allowed, "unit " + std::to_string(unit) + " is not connected to a file");
  if (u->form != FileForm::unformatted) return fail(iomsg, iostat_wrong_form, "Tried unformatted write to formatted file");
  if (u->access != FileAccess::sequential) return fail(iomsg, iostat_not_allowed, "not a sequential unit: " + u->name);
  // The limit of 2147483639 bytes keeps contents plus both length fields within the signed 32-bit
  // range.
  if (contents.size() > 0x7fffffffu - 8) return fail(iomsg, iostat_not_allowed, "record too long for " + u->name);
  int s = begin_write(*u, iomsg);
  if (s) return s;
  std::uint8_t b[4];
  le32(b, static_cast<std::int32_t>(contents.size()));
  s = write_raw(*u, b, 4, iomsg);
  if (s == 0) s = write_raw(*u, contents.data(), contents.size(), iomsg);
  // The same four bytes close the record, which lets unit_backspace find its start from the end.
  // An empty record is thus 8 bytes long.
  if (s == 0) s = write_raw(*u, b, 4, iomsg);
  return s;
}

namespace {
// Reads the leading max_bytes of the next record into contents and passes over the rest.
int read_record_part(int unit, std::size_t max_bytes, std::vector<std::uint8_t>& contents,
                     std::int64_t& length, std::string& iomsg) {
  iomsg.clear();
  contents.clear();
  length = 0;
  Unit* u = find(unit);
  if (!u || u->preconnected) return fail(iomsg, iostat_not_allowed, "unit " + std::to_string(unit) + " is not connected to a file");
  std::int32_t len = 0;
  int s = read_record_head(*u, len, iomsg);
  if (s) return s;
  length = len;
  // A skip passes 0 and a full read passes the largest size_t, which the minimum reduces to len.
  std::size_t keep = std::min<std::size_t>(max_bytes, static_cast<std::size_t>(len));
  try {
    contents.resize(keep);
  } catch (const std::bad_alloc&) {
    return fail(iomsg, ENOMEM, "no memory for a record of " + std::to_string(len) + " bytes");
  }
  s = read_exact(*u, contents.data(), keep, iomsg);
  if (s) return s;
  if (keep < static_cast<std::size_t>(len)) {
    // Jumps over the unread part to the trailing length. With len 10 and keep 4, pos advances by 6
    // more.
    u->pos += len - static_cast<std::int64_t>(keep);
    s = position_stream(*u, iomsg);
    if (s) return s;
  }
  return read_record_tail(*u, len, iomsg);
}
}  // namespace

int unit_read_record(int unit, std::vector<std::uint8_t>& contents, std::string& iomsg) {
  std::int64_t length = 0;
  return read_record_part(unit, static_cast<std::size_t>(-1), contents, length, iomsg);
}

int unit_skip_record(int unit, std::int64_t& length, std::string& iomsg) {
  std::vector<std::uint8_t> none;
  return read_record_part(unit, 0, none, length, iomsg);
}

int unit_read_record_prefix(int unit, std::size_t max_bytes, std::vector<std::uint8_t>& contents,
                            std::int64_t& length, std::string& iomsg) {
  return read_record_part(unit, max_bytes, contents, length, iomsg);
}

int unit_write_direct(int unit, std::int64_t record, std::span<const std::uint8_t> contents, std::string& iomsg) {
  iomsg.clear();
  Unit* u = find(unit);
  if (!u || u->preconnected || u->access != FileAccess::direct)
    return fail(iomsg, iostat_not_allowed, "unit " + std::to_string(unit) + " is not a direct-access unit");
  if (u->readonly) return fail(iomsg, iostat_not_allowed, "unit " + u->name + " is open for reading only");
  if (record < 1) return fail(iomsg, iostat_no_record, "record number must be positive");
  // Also guards the padding size computed below, which is unsigned and would wrap for longer
  // contents.
  if (static_cast<std::int64_t>(contents.size()) > u->recl)
    return fail(iomsg, iostat_past_record, "record longer than the record length of " + u->name);
  // Records count from 1: with recl 80, record 3 starts at byte 160. Writing beyond the end is
  // allowed and extends the file.
  u->pos = (record - 1) * u->recl;
  u->last_was_write = true;
  int s = position_stream(*u, iomsg);
  if (s) return s;
  s = write_raw(*u, contents.data(), contents.size(), iomsg);
  // Short contents are filled up to recl, with blanks in formatted files and zero bytes in
  // unformatted ones, so no old bytes of the record survive.
  std::vector<std::uint8_t> pad(static_cast<std::size_t>(u->recl) - contents.size(),
                                u->form == FileForm::formatted ? ' ' : 0);
  if (s == 0) s = write_raw(*u, pad.data(), pad.size(), iomsg);
  return s;
}

int unit_read_direct(int unit, std::int64_t record, std::vector<std::uint8_t>& contents, std::string& iomsg) {
  iomsg.clear();
  contents.clear();
  Unit* u = find(unit);
  if (!u || u->preconnected || u->access != FileAccess::direct)
    return fail(iomsg, iostat_not_allowed, "unit " + std::to_string(unit) + " is not a direct-access unit");
  // The record must lie wholly within the known size: with recl 80 and 240 bytes, record 3 is
  // readable and record 4 does not exist.
  if (record < 1 || record * u->recl > u->size)
    return fail(iomsg, iostat_no_record, "Non-existing record number " + std::to_string(record));
  if (u->last_was_write) {
    if (int e = flush_stream(*u, iomsg)) return e;
  }
  u->last_was_write = false;
  u->pos = (record - 1) * u->recl;
  int s = position_stream(*u, iomsg);
  if (s) return s;
  contents.resize(static_cast<std::size_t>(u->recl));
  return read_exact(*u, contents.data(), contents.size(), iomsg);
}

// The offset is not compared with the size, so a position beyond the end is accepted; a later read
// there meets the end of file, and a write extends the file.
int unit_seek(int unit, std::int64_t offset, std::string& iomsg) {
  iomsg.clear();
  Unit* u = find(unit);
  if (!u || u->preconnected) return fail(iomsg, iostat_not_allowed, "unit " + std::to_string(unit) + " is not connected to a file");
  if (offset < 0) return fail(iomsg, EINVAL, "negative file position");
  if (u->last_was_write) {
    if (int e = flush_stream(*u, iomsg)) return e;
  }
  u->last_was_write = false;
  u->after_eof = false;
  u->pos = offset;
  return position_stream(*u, iomsg);
}

int unit_tell(int unit, std::int64_t& offset, std::string& iomsg) {
  iomsg.clear();
  Unit* u = find(unit);
  if (!u || u->preconnected) return fail(iomsg, iostat_not_allowed, "unit " + std::to_string(unit) + " is not connected to a file");
  offset = u->pos;
  return 0;
}

int unit_size(int unit, std::int64_t& size, std::string& iomsg) {
  iomsg.clear();
  Unit* u = find(unit);
  if (!u || u->preconnected) return fail(iomsg, iostat_not_allowed, "unit " + std::to_string(unit) + " is not connected to a file");
  size = u->size;
  return 0;
}

// A short read is a success with got below the requested size; end of file is reported only when
// nothing was read into a non-empty span. after_eof stays unset, so the call can be repeated.
int unit_read_bytes(int unit, std::span<std::uint8_t> into, std::size_t& got, std::string& iomsg) {
  iomsg.clear();
  got = 0;
  Unit* u = find(unit);
  if (!u || u->preconnected) return fail(iomsg, iostat_not_allowed, "unit " + std::to_string(unit) + " is not connected to a file");
  int s = begin_read(*u, iomsg);
  if (s) return s;
  got = std::fread(into.data(), 1, into.size(), u->fp);
  u->pos += static_cast<std::int64_t>(got);
  if (got < into.size()) {
    if (std::ferror(u->fp)) return sys_error(iomsg, "read failed on " + u->name);
    std::clearerr(u->fp);
    if (got == 0 && !into.empty()) return fail(iomsg, iostat_eof, "end-of-file condition occurred");
  }
  return 0;
}

// Does not go through begin_write, because that would truncate sequential units; here bytes are
// overwritten in place and what follows them stays.
int unit_write_bytes(int unit, std::span<const std::uint8_t> bytes, std::string& iomsg) {
  iomsg.clear();
  Unit* u = find(unit);
  if (!u || u->preconnected) return fail(iomsg, iostat_not_allowed, "unit " + std::to_string(unit) + " is not connected to a file");
  if (u->readonly) return fail(iomsg, iostat_not_allowed, "unit " + u->name + " is open for reading only");
  u->after_eof = false;
  if (!u->last_was_write) {
    int s = position_stream(*u, iomsg);
    if (s) return s;
  }
  u->last_was_write = true;
  return write_raw(*u, bytes.data(), bytes.size(), iomsg);
}

}  // namespace platform
