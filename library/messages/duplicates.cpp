// Duplicate-header policy: what a header-array file with two arrays under one header does to
// the run (OVRCON positions 16 and 18), and the end-of-run summary.
#include <string>

#include "messages/messages.h"
#include "messages/run.h"
#include "platform/fileio.h"
#include "utilities/fixed_text.h"
#include "utilities/strings_errors.h"

namespace {

std::string& first_file() {
  static std::string name(512, ' ');
  return name;
}

bool policy_ok(char c) { return c == 'd' || c == 'k' || c == 'w' || c == 'i'; }

}  // namespace

void ovdphs(char action, char& dupfat, char& dupocc, std::int32_t iunit, std::string& errmes) {
  std::string& pos = ovrun::OVRCON;
  switch (action) {
    case 's': {
      if (policy_ok(dupfat)) {
        pos[15] = dupfat;
      } else {
        pos[15] = 'd';
        if (!failed(errmes)) return raise_internal("OVDPHS", "E-Unexpected DUPFAT value to set", errmes);
      }
      first_file() = std::string(512, ' ');
      if (dupocc == 'y' || dupocc == 'n') {
        pos[17] = dupocc;
      } else if (dupocc != ' ') {
        pos[17] = 'n';
        if (!failed(errmes)) return raise_internal("OVDPHS", "E-Unexpected DUPOCC value to set", errmes);
      }
      return;
    }
    case 'o': {
      pos[17] = dupocc;
      if (trim(first_file()).empty() && platform::unit_connected(iunit)) {
        const std::string name = platform::unit_name(iunit);
        if (!trim(name).empty()) first_file() = pad(name, 512);
      }
      dupfat = pos[15];
      if ((pos[15] == 'k' || pos[15] == 'd') && !failed(errmes)) {
        raise_error("OVDPHS", "E-Duplicate headers", errmes);
      }
      return;
    }
    case '?': {
      dupfat = pos[15];
      dupocc = pos[17];
      if (!policy_ok(pos[15])) {
        pos[15] = 'd';
        if (!failed(errmes)) return raise_internal("OVDPHS", "E-Unexpected value in OVRCON(16:16)", errmes);
      }
      if (pos[17] != 'y' && pos[17] != 'n') {
        pos[17] = 'n';
        if (!failed(errmes)) return raise_internal("OVDPHS", "E-Unexpected value in OVRCON(18:18)", errmes);
      }
      return;
    }
    case 'm': {
      if (pos[17] != 'y' || pos[15] == 'd' || pos[15] == 'k') return;
      ovtowe('t', 0, 'x', "");
      ovtowe('t', 0, 'x', "%%WARNING. There have been duplicate headers on at least one file.");
      if (!trim(first_file()).empty()) {
        ovtowe('t', 0, 'x', "First such file is");
        ovtowe('t', 0, 'x', trim(first_file()));
      }
      ovtowe('t', 0, 'x', "See the LOG file (if is one) for details.");
      ovtowe('t', 0, 'x', "");
      ovwrn("in", 1);
      if (trim(errmes).empty()) errmes = "W-Have been duplicate headers";
      return;
    }
    default:
      if (!failed(errmes)) raise_internal("OVDPHS", std::string("E-Unexpected ACTION=") + action, errmes);
  }
}
