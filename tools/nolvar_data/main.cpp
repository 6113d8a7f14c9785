// nolvar_data: writes a balanced sample database of nolvar into a directory, made when it is not
// there yet.
//   nolvar_data DIR [--regions N] [--commodities N] [--blocs N] [--unequal-trade] [--unequal-parameters]
#include <iostream>
#include <string>

#include "messages/runcontrol.h"
#include "nolvar_database.h"
#include "platform/file_system.h"
#include "utilities/unit_table.h"

int main(int argc, char** argv) {
  std::string dir;
  nolvar_data::Sizes sz;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    auto number = [&](std::int32_t& v) {
      if (k + 1 >= argc) return false;
      try {
        v = std::stoi(argv[++k]);
      } catch (...) {
        return false;
      }
      return true;
    };
    bool ok = true;
    if (a == "--regions") ok = number(sz.regions);
    else if (a == "--commodities") ok = number(sz.commodities);
    else if (a == "--blocs") ok = number(sz.blocs);
    else if (a == "--unequal-trade") sz.unequal_trade = true;
    else if (a == "--unequal-parameters") sz.unequal_parameters = true;
    else if (dir.empty() && !a.empty() && a[0] != '-') dir = a;  // "-h" is no folder
    else ok = false;
    if (!ok) dir.clear(), k = argc;
  }
  if (dir.empty()) {
    std::cerr << "usage: nolvar_data DIR [--regions N] [--commodities N] [--blocs N] [--unequal-trade] [--unequal-parameters]\n";
    return 2;
  }
  // The run-control settings the library's writers consult: recovery, no LOG file, header-array
  // echo off.
  std::string& c = ovrun::OVRCON;
  c.assign(128, 'n');
  c[0] = 'r';
  c[15] = 'w';
  std::string e;
  std::int32_t u = 0;
  ovunit("begin", u, e);
  // The sizes are checked before anything is made.
  const nolvar_data::Database db = nolvar_data::nolvar_database(sz, e);
  if (!e.empty()) {
    std::cerr << "nolvar_data: " << e << "\n";
    return 1;
  }
  // The folder is made when it is not there; one that cannot be made is said to be so here,
  // before any writer fails on its files.
  if (!platform::is_own_directory(dir)) {
    if (platform::name_present(dir)) {
      std::cerr << "nolvar_data: '" << dir << "' is there but is not a folder\n";
      return 1;
    }
    if (!platform::make_directory(dir)) {
      std::cerr << "nolvar_data: the folder '" << dir << "' does not exist and cannot be made\n";
      return 1;
    }
  }
  nolvar_data::write_nolvar_database(db, dir, e);
  if (!e.empty()) {
    std::cerr << "nolvar_data: " << e << "\n";
    return 1;
  }
  return 0;
}
