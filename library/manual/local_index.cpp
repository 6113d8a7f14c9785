// Finding and reading the local manual index ovmanual.htm, and looking a topic up in it.
#include "manual/local_index.h"

#include <algorithm>
#include <vector>

#include "manual/manref.h"
#include "manual/ref_layout.h"
#include "messages/messages.h"
#include "messages/run.h"
#include "platform/fileio.h"
#include "utilities/closing.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/strings.h"
#include "utilities/unit_table.h"

// Empty: the programs' own ovmanual.htm (manual_url).
#ifndef ORVANTA_MANUAL_URL
#define ORVANTA_MANUAL_URL ""
#endif
#ifndef ORVANTA_MANUAL_ARCHIVE_URL
#define ORVANTA_MANUAL_ARCHIVE_URL ""
#endif
#ifndef ORVANTA_DATA_RELDIR
#define ORVANTA_DATA_RELDIR "../share/orvanta"
#endif
#ifndef ORVANTA_BUILD_DATA_RELDIR
#define ORVANTA_BUILD_DATA_RELDIR "../../share/orvanta"
#endif

namespace ovmanref {

namespace {

constexpr std::size_t line_width = 200;

// The directory of the running program, empty when unknown.
std::string program_directory() {
  std::string path(512, ' ');
  std::int32_t found = 0, relative = 0;
  ovjobs::ovgetprogrampathname(path, found, relative);
  path = trim(path);
  const std::size_t slash = path.rfind('/');
  if (found != 1 || slash == std::string::npos) return {};
  return path.substr(0, slash);
}

// dir followed by the relative path rel, with "." and ".." resolved in the text.
std::string joined(std::string dir, std::string_view rel) {
  while (!rel.empty()) {
    const std::size_t at = rel.find('/');
    const std::string_view part = rel.substr(0, at);
    rel = at == std::string_view::npos ? std::string_view() : rel.substr(at + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      const std::size_t up = dir.rfind('/');
      dir = up == std::string::npos || up == 0 ? std::string("/") : dir.substr(0, up);
    } else {
      if (dir.empty() || dir.back() != '/') dir += '/';
      dir += part;
    }
  }
  return dir;
}

// The data directories relative to the running program: where an installed tree has it
// (bin/../share/orvanta), then where the build tree writes it for the programs it builds. A
// program run from the build tree finds the build's copy without being installed.
std::vector<std::string> data_directories() {
  if (!trim(ovinstalleddatadir).empty()) return {trim(ovinstalleddatadir)};
  const std::string dir = program_directory();
  if (dir.empty()) return {};
  std::vector<std::string> out = {joined(dir, ORVANTA_DATA_RELDIR)};
  const std::string built = joined(dir, ORVANTA_BUILD_DATA_RELDIR);
  if (built != out.front()) out.push_back(built);
  return out;
}

// One line of the index: its first 200 characters, blank-filled.
bool next_line(std::int32_t unit, std::string& line) {
  std::string iomsg;
  if (platform::unit_read_line(unit, line, iomsg) != 0) return false;
  line = pad(line, line_width);
  return true;
}

// A field of the header line read as an integer: blanks ignored, a blank field 0, an optional
// sign, digits only otherwise.
bool header_field(std::string_view field, std::int32_t& value) {
  std::string s;
  for (char c : field)
    if (c != ' ') s += c;
  value = 0;
  if (s.empty()) return true;
  std::size_t k = 0;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    k = 1;
  }
  if (k == s.size()) return false;
  std::int64_t v = 0;
  for (; k < s.size(); ++k) {
    if (s[k] < '0' || s[k] > '9') return false;
    v = v * 10 + (s[k] - '0');
  }
  value = static_cast<std::int32_t>(negative ? -v : v);
  return true;
}

bool read_header(const std::string& line) {
  // Columns 1-4, 7-14, 17-18, 21-22, 25-26.
  return header_field(std::string_view(line).substr(0, 4), htm_nmanref) &&
         header_field(std::string_view(line).substr(6, 8), htm_manref_creation_date) &&
         header_field(std::string_view(line).substr(16, 2), htm_manref_id_fwidth) &&
         header_field(std::string_view(line).substr(20, 2), htm_manref_sectionno_fwidth) &&
         header_field(std::string_view(line).substr(24, 2), htm_manref_text_fwidth);
}

// Reads the open index; false when it is damaged.
bool read_index(std::int32_t unit) {
  std::string line;
  do {
    if (!next_line(unit, line)) return false;
  } while (line.find("BeginHelpIDs") == std::string::npos);
  if (!next_line(unit, line) || !read_header(line)) return false;
  if (htm_nmanref > maxmanref) return false;
  for (std::int32_t k = 1; k <= htm_nmanref; ++k) {
    if (!next_line(unit, line)) return false;
    if (klsll(line) <= 32) return false;
    htm_manref_id(k) = line.substr(0, 20);
    htm_manref_sectionno(k) = line.substr(20, 12);
    htm_manref_text(k) = line.substr(32, 70);
  }
  if (!next_line(unit, line) || line.find("EndHelpIDs") == std::string::npos) return false;
  // A date the printable form would refuse makes the index as unusable as a damaged one.
  return ovmrcdps_accepts(htm_manref_creation_date);
}

void warn_damaged(std::string& errmes) {
  ovto1(R"(\n %t Corrupt OVMANUAL.HTM file. An error occurred reading)", "%%WARNING.  ", 0,
        errmes);
  if (failed(errmes)) return;
  ovto2(R"(    %t.)",
        R"(  To fix this please re-install the manual using the ovmanual.exe install\n  program. You can download the ORVANTA manual from\n    %t.\n)",
        std::string_view(fullnameovhtmmanfile).substr(0, static_cast<std::size_t>(lenfullnameovhtm)),
        manual_url(false), 0, 0, errmes);
}

}  // namespace

std::string manual_url(bool archive) {
  const std::string set = archive ? ORVANTA_MANUAL_ARCHIVE_URL : ORVANTA_MANUAL_URL;
  if (!set.empty()) return set;
  const std::vector<std::string> dirs = data_directories();
  if (dirs.empty()) return "ovmanual.htm";
  std::string dir = dirs.front();
  for (const std::string& d : dirs) {
    if (platform::inquire_name(d + "/ovmanual.htm").exists) {
      dir = d;
      break;
    }
  }
  return "file://" + dir + "/ovmanual.htm";
}

void ovreadhtmmanrefs(std::int32_t& found, std::string& errmes) {
  found = 0;
  fullnameovhtmmanfile = pad("???", 260);
  std::int32_t unit = 0;
  std::string desc = "MREFUN";
  ovuni2("new", unit, desc, errmes);
  if (failed(errmes)) return peret("OVReadHTMManRefs", errmes);

  std::string packagedir(512, ' ');
  if (ovbas1::envvalueovdirknown) {
    packagedir = ovbas1::envvalueovdirasstring;
  } else {
    std::int32_t length = 0;
    getovdir(packagedir, length, errmes);
    if (failed(errmes)) return peret("OVReadHTMManRefs", errmes);
  }
  // Without a package directory there is no first place (OVDIR unset).
  std::vector<std::string> places = data_directories();
  places.insert(places.begin(), trim(packagedir));
  bool opened = false;
  for (const std::string& dir : places) {
    if (dir.empty()) continue;
    std::string name(512, ' ');
    ovflfn(dir, "ovmanual.htm", name, errmes);
    if (failed(errmes)) return peret("OVReadHTMManRefs", errmes);
    fullnameovhtmmanfile = pad(trim(name), 260);
    std::int32_t done = 0, exists = 0;
    ovjobs::ovfileexists(name, done, exists, errmes);
    if (failed(errmes)) return peret("OVReadHTMManRefs", errmes);
    if (exists != 1) continue;
    std::int32_t reclused = 0, isopen = 0;
    opseq(unit, name, "old", "formatted", 0, reclused, isopen, errmes);
    if (failed(errmes)) return peret("OVReadHTMManRefs", errmes);
    if (isopen == 1) {
      opened = true;
      break;
    }
  }
  if (opened) {
    lenfullnameovhtm = klsll(fullnameovhtmmanfile);
    if (read_index(unit)) {
      found = 1;
    } else {
      warn_damaged(errmes);
      if (failed(errmes)) return peret("OVReadHTMManRefs", errmes);
    }
    clseq(unit, "keep", errmes);
    if (failed(errmes)) return peret("OVReadHTMManRefs", errmes);
  }
  ovunit("end", unit, errmes);
  if (failed(errmes)) return peret("OVReadHTMManRefs", errmes);
}

std::int32_t htm_row_of(std::string_view topicid) {
  const std::string want = trim(topicid);
  const std::int32_t n = std::min(htm_nmanref, maxmanref);
  for (std::int32_t k = 1; k <= n; ++k)
    if (trim(htm_manref_id(k)) == want) return k;
  return 0;
}

void ovfindhtmmanrefid(std::string_view topicid, std::int32_t& row, std::string& errmes) {
  row = htm_row_of(topicid);
  if (row == 0)
    raise_internal("OVFindHTMManRefID", "E-HTM_ManRef identifier not found:" + trim(topicid),
                   errmes);
}

}  // namespace ovmanref
