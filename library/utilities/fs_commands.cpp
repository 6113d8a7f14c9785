// Making directories, copying and deleting files, and running programs. Names go straight to the
// file system; nothing here is ever handed to a command interpreter, so no character of a name
// can change what is done.
#include "utilities/fs_commands.h"

#include "messages/messages.h"
#include "platform/file_system.h"
#include "platform/fileio.h"
#include "platform/process.h"
#include "platform/system.h"
#include "utilities/closing.h"
#include "utilities/opening_services.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

namespace {

// The name as the file system sees it: trailing blanks dropped, and one pair of enclosing double
// quotes removed, since callers may pass a name already quoted.
std::string plain_name(std::string_view name) {
  std::string n = trim(name);
  if (n.size() >= 2 && n.front() == '"' && n.back() == '"') n = n.substr(1, n.size() - 2);
  return n;
}

// One attempt to delete one file; false (with the reason) when it is still there.
bool delete_attempt(const std::string& name, std::string_view method, std::string& errmes) {
  if (method == "opsys") return !platform::is_own_directory(name) && platform::remove_name(name);
  // "unitio": open the file on a unit and close it with deletion.
  const bool echo = ovfileservices::echo_openings(quiet_status{});
  ovfileservices::set_echo_openings(false);
  std::int32_t unit = 0;
  std::string desc = "DELFIL";
  ovuni2("new", unit, desc, errmes);
  if (failed(errmes)) {
    ovfileservices::set_echo_openings(echo);
    return false;
  }
  std::int32_t opened = 0;
  opflpn(unit, name, "old", "formatted", opened, errmes);
  if (!failed(errmes)) {
    errmes.clear();  // a warning about the file's contents does not matter here
    if (platform::unit_connected(unit)) clseq(unit, "delete", errmes);
  }
  ovunit("end", unit, quiet_status{});
  ovfileservices::set_echo_openings(echo);
  if (failed(errmes)) return false;
  return !platform::name_present(name);
}

}  // namespace

void ovsyst(const std::vector<std::string>& argv, std::string& errmes) {
  std::string iomsg;
  for (std::int32_t u = ovbas1::ovfirstunit; u <= ovbas1::ovlastunit; ++u)
    if (platform::unit_connected(u)) platform::unit_flush(u, iomsg);
  platform::unit_flush(platform::unit_stdout, iomsg);
  platform::console_flush();
  if (argv.empty()) return raise_error("OVSYST", "E-Unable to run command", errmes);
  int exit_status = 0;
  std::string message;
  if (platform::spawn_program(argv, true, exit_status, message) != 0)
    return raise_error("OVSYST", "E-Unable to run command " + argv[0], errmes);
}

void ovmkdir(std::string_view dirname, std::string& errmes) {
  const std::string name = plain_name(dirname);
  // A directory that is already there counts as made.
  if (name.empty() || !platform::make_directory(name)) {
    return raise_error("OVMKDIR", "E-Unable to make directory " + name, errmes);
  }
}

void ovcpfl(std::string_view from, std::string_view to, std::string& errmes) {
  const std::string src = plain_name(from), dst = plain_name(to);
  const bool existed = platform::name_present(dst);
  const bool copied = !src.empty() && !dst.empty() && platform::is_regular_file(src) &&
                      platform::copy_file_replacing(src, dst);
  if (!copied) {
    if (!existed) platform::remove_name(dst);  // no partial copy is left behind
    return raise_error("OVCPFL", "E-Unable to copy file " + src, errmes);
  }
}

void ovdfld(std::string_view dirname, std::string& errmes) {
  const bool echo = ovfileservices::echo_openings(quiet_status{});
  ovfileservices::set_echo_openings(false);
  const std::string name = plain_name(dirname);
  const bool ok = !name.empty() && platform::is_directory(name) && platform::remove_files_in(name);
  ovfileservices::set_echo_openings(echo);
  if (!ok) return raise_error("OVDFLD", "E-Unable to delete the files in directory " + name, errmes);
}

void ovtd1fl(std::string_view filename, std::string_view method, std::string& errmes) {
  const std::string m = trim(method);
  if (m != "opsys" && m != "unitio") {
    return raise_internal("OVTD1FL", "E-Unexpected MethodToUse " + std::string(method), errmes);
  }
  const std::string name = plain_name(filename);
  if (!delete_attempt(name, m, errmes)) {
    if (failed(errmes)) return peret("OVTD1FL", errmes);
    return raise_error("OVTD1FL", "E-Unable to delete file", errmes);
  }
}

void ovd1fl(std::string_view filename, std::int32_t mustdelete, std::string& errmes) {
  const std::string name = plain_name(filename);
  for (int attempt = 1; attempt <= 6; ++attempt) {
    std::string local;
    ovtd1fl(filename, attempt % 2 == 1 ? "opsys" : "unitio", local);
    ovfileservices::pause(12);
    std::int32_t exists = 0;
    ovflexst(name, exists, errmes);
    if (failed(errmes)) return peret("OVD1FL", errmes);
    if (exists == 0) return;
    if (attempt < 6) ovfileservices::pause(28);
  }
  if (mustdelete == 0) return;
  ovto1(R"(\n Unable to delete file "%t")", name, 0, quiet_status{});
  raise_error("OVD1FL", "E-Unable to delete file", errmes);
}

void ovflexst(std::string_view filename, std::int32_t& exists, std::string& errmes) {
  bool known = false;
  exists = ovfileservices::file_exists(filename, known) ? 1 : 0;
  if (!known) {
    std::string e;
    ovto(R"(\n  Non-portable routine OVFileExists does not know how to test for file\n existence in this implementation.\n)",
         e);
    raise_internal("OVFLEXST", "E-OVFileExists not implemented", errmes);
  }
}
