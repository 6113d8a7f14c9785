// Files connected to integer unit numbers: the I/O layer every file of the system goes through.
//
// Units 0 (standard error), 5 (standard input) and 6 (standard output) are preconnected
// formatted units. Any other non-negative number can be connected to a file.
//
// Every operation returns an I/O status (0 success) and clears the message text it is given,
// setting it again when the operation fails:
//   -1    end of file            -2    end of record
//   5001  formatted/unformatted access to a file of the other form
//   5002  direct-access record that does not exist
//   5008  read past the end-of-file record (a second read after end of file)
//   5016  attempt to read more data than a record holds
//   5020  damaged record framing (negative length, lengths that differ, record past end of file)
//   5021  file already connected to another unit
//   5022  operation not allowed on this unit (not connected, wrong access, read-only)
//   otherwise the errno value of the failing system call.
// Writes go through a stream buffer, so a full disk may show only at the next flush; after a
// failed write or flush every later write, flush or read on the unit fails with that status, so
// lost data is never followed by success. unit_flush pushes the buffer out.
//
// Unformatted sequential records are framed by a 4-byte little-endian signed length before and
// after their contents. Text lines are written with LF and read accepting LF, CRLF and a missing
// final newline.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr int iostat_eof = -1;
inline constexpr int iostat_eor = -2;
inline constexpr int iostat_wrong_form = 5001;
inline constexpr int iostat_no_record = 5002;
inline constexpr int iostat_past_endfile = 5008;
inline constexpr int iostat_past_record = 5016;
inline constexpr int iostat_bad_framing = 5020;
inline constexpr int iostat_already_connected = 5021;
inline constexpr int iostat_not_allowed = 5022;

inline constexpr int unit_stderr = 0;
inline constexpr int unit_stdin = 5;
inline constexpr int unit_stdout = 6;

enum class FileStatus { old_file, new_file, replace, unknown, scratch };
enum class FileAccess { sequential, direct, stream };
enum class FileForm { formatted, unformatted };
enum class FileAction { readwrite, read, write };
enum class FilePosition { rewind, append };

struct OpenRequest {
  std::string name;
  FileStatus status = FileStatus::unknown;
  FileAccess access = FileAccess::sequential;
  FileForm form = FileForm::formatted;
  FileAction action = FileAction::readwrite;
  FilePosition position = FilePosition::rewind;
  std::int64_t recl = 0;  // record length in bytes, direct access only
};

// Opening a unit that is already connected closes it first.
int unit_open(int unit, const OpenRequest& request, std::string& iomsg);
int unit_close(int unit, bool delete_file, std::string& iomsg);
void unit_close_all();

bool unit_connected(int unit);
// Name as given at open; empty when not connected.
std::string unit_name(int unit);
bool unit_readonly(int unit);
// Gives the file connected to the unit a new name, replacing what stood under that name; the
// unit stays connected and keeps its position. 0, or the errno value of the failed rename.
int unit_rename(int unit, const std::string& new_name, std::string& iomsg);

struct NameInquiry {
  bool exists = false;
  bool connected = false;
  int unit = -1;
  int iostat = 0;  // the errno value of an inquiry that could not be made (a name too long ...)
};
NameInquiry inquire_name(const std::string& name);

int unit_rewind(int unit, std::string& iomsg);
int unit_backspace(int unit, std::string& iomsg);
int unit_endfile(int unit, std::string& iomsg);
int unit_flush(int unit, std::string& iomsg);

// Formatted sequential.
int unit_write_line(int unit, std::string_view line, std::string& iomsg);
int unit_read_line(int unit, std::string& line, std::string& iomsg);

// Unformatted sequential.
int unit_write_record(int unit, std::span<const std::uint8_t> contents, std::string& iomsg);
int unit_read_record(int unit, std::vector<std::uint8_t>& contents, std::string& iomsg);
// Skips one record without keeping its contents; length receives its length.
int unit_skip_record(int unit, std::int64_t& length, std::string& iomsg);
// Reads at most max_bytes of the next record (the whole record when it is shorter) and passes
// over the rest; length receives the record's full length. The framing is checked as in a full read.
int unit_read_record_prefix(int unit, std::size_t max_bytes, std::vector<std::uint8_t>& contents,
                            std::int64_t& length, std::string& iomsg);

// Direct access: records numbered from 1, each recl bytes.
int unit_write_direct(int unit, std::int64_t record, std::span<const std::uint8_t> contents,
                      std::string& iomsg);
int unit_read_direct(int unit, std::int64_t record, std::vector<std::uint8_t>& contents,
                     std::string& iomsg);

// Stream access: bytes at a position.
int unit_seek(int unit, std::int64_t offset, std::string& iomsg);
int unit_tell(int unit, std::int64_t& offset, std::string& iomsg);
int unit_size(int unit, std::int64_t& size, std::string& iomsg);
int unit_read_bytes(int unit, std::span<std::uint8_t> into, std::size_t& got, std::string& iomsg);
int unit_write_bytes(int unit, std::span<const std::uint8_t> bytes, std::string& iomsg);

}  // namespace platform
