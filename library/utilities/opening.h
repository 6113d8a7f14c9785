// Opening files on units: status words "old", "new", "wro", "nwk"; type words "header",
// "formatted", "unformatted", "print". A file that cannot be opened is no error: opened 0, a blank
// error text and a report of why; only misuse sets "E".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ovbas1 {
// Message text of the I/O layer for the last failed open.
inline std::string iomsgstring;
}  // namespace ovbas1

// A new file replaces only a regular file or a symbolic link (the link itself), and never a file
// that this run reads. Any other name is refused here, before anything is opened or deleted:
// true, with the reason written (the routine named in the traceback) and errmes set.
bool refuse_replacing(const std::string& name, std::string_view routine, std::string& errmes);

// Open-result record, set by opseq2 and read by opsfpn.
struct OseqRecord {
  std::int32_t omess = 0;         // failure code: 0, 1, 2, 3, 4, 21, 22
  std::int32_t iostat = 0;        // I/O status of the failing operation
  std::int32_t iostatset = 0;     // 1 when iostat was recorded
  std::int32_t iostatinquire = 0; // 1 when that status came from an inquiry
};
inline OseqRecord oseq;

// Converted-name record: what opsfpn actually opened.
struct OvcvnmRecord {
  char flag = 'n';                      // 'y' when a converted temporary copy was opened
  std::string openedname = std::string(512, ' ');
  std::string givenname = std::string(512, ' ');
};
inline OvcvnmRecord ovcvnm;

void opsfpn(std::int32_t iunit, std::string_view filename, std::string_view status,
            std::string_view type, std::int32_t recl, std::int32_t& reclused,
            std::int32_t& opened, std::string& errmes);
void opflpn(std::int32_t iunit, std::string_view filename, std::string_view status,
            std::string_view type, std::int32_t& opened, std::string& errmes);
void opseq(std::int32_t iunit, std::string_view filename, std::string_view status,
           std::string_view form, std::int32_t recl, std::int32_t& reclused,
           std::int32_t& opened, std::string& errmes);
void opseq2(std::int32_t iunit, std::string_view filename, std::string_view status,
            std::string_view form, std::int32_t recl, std::int32_t& reclused,
            std::int32_t& opened, std::int32_t unused, std::string& errmes);
void opdir(std::int32_t iunit, std::string_view filename, std::string_view status,
           std::string_view form, std::int32_t nchar, std::int32_t nint, std::int32_t nreal,
           std::int32_t& opened, std::string& errmes);
void opdpfn(std::int32_t iunit, std::string_view filename, std::string_view status,
            std::string_view form, std::int32_t nchar, std::int32_t nint, std::int32_t nreal,
            std::int32_t& opened, std::string& errmes);
void opnofh(std::string_view filename, std::int32_t namelen, std::int32_t iostat,
            std::string& errmes);

namespace ovopening {
// Reads the creation information of an old file just opened on iunit, as a file of the given type,
// and reports it when report is 1; errmes "E" when it cannot be read.
using CreationReader = void (*)(std::int32_t iunit, std::string_view filetype, std::int32_t report,
                                std::int32_t repunit, std::string& errmes);
// The reader opsfpn calls for every old file it opens. The Header Array layer, which knows the
// files' layouts, installs its own (rcrepw) when any program (nolvar, fendro, quilma) starts;
// opening an old file while it is not set is an internal error naming it.
inline CreationReader read_creation = nullptr;

// Pause between tries of opens, closes and deletions, in milliseconds times this factor (tests
// set 0 so that four failing tries take no time).
inline std::int32_t pausefactor = 1;
}  // namespace ovopening
