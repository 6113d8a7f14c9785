// modelgen: checks a model description and writes the program's Auxiliary Statement and Table
// files, and on request the data file of its data section and a listing of the body records.
//
//   modelgen DESCRIPTION --axs FILE --axt FILE [--data FILE] [--listing FILE]
//            [--messages FILE] [--clock TEXT] [--identification TEXT]
//   modelgen DESCRIPTION --data-dir DIR  every data file of its data sections, into DIR
//            [--clock TEXT] [--identification TEXT]
//   modelgen DESCRIPTION --code DIR      the program's generated code, into DIR
//   modelgen DESCRIPTION --print-code    the same, on standard output, for reading
//   modelgen DESCRIPTION --catalogue FILE the storage catalogue of a simulating program
//   modelgen DESCRIPTION --condensation-code DIR  the routines of the condensation formulas
//   modelgen DESCRIPTION --submatrices FILE the compiled submatrix routines alone
//
// Nothing is written when the description has a fault; every fault is reported with its line.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "messages/runcontrol.h"
#include "model.h"
#include "utilities/unit_table.h"

namespace {

// Writes text whole into the file at path, or reports on standard error that it cannot: the
// file is closed before it is checked, so that a write that fails only when the last of the
// text goes out is seen too.
bool write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "modelgen: cannot write " << path << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string input, axs, axt, data, list, messages, code, datadir, catalogue, condcode, submatrices;
  bool print_code = false;
  modelgen::Clock clock;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        std::cerr << "modelgen: " << a << " needs a value\n";
        std::exit(2);
      }
      into = argv[++i];
    };
    if (a == "--axs") value(axs);
    else if (a == "--axt") value(axt);
    else if (a == "--data") value(data);
    else if (a == "--listing") value(list);
    else if (a == "--messages") value(messages);
    else if (a == "--clock") value(clock.time);
    else if (a == "--identification") value(clock.identification);
    else if (a == "--code") value(code);
    else if (a == "--data-dir") value(datadir);
    else if (a == "--catalogue") value(catalogue);
    else if (a == "--condensation-code") value(condcode);
    else if (a == "--submatrices") value(submatrices);
    else if (a == "--print-code") print_code = true;
    else if (input.empty()) input = a;
    else {
      std::cerr << "modelgen: unexpected argument " << a << "\n";
      return 2;
    }
  }
  const bool code_only =
      !code.empty() || print_code || !datadir.empty() || !catalogue.empty() || !condcode.empty() ||
      !submatrices.empty();
  if (input.empty() || (!code_only && (axs.empty() || axt.empty()))) {
    std::cerr << "usage: modelgen DESCRIPTION --axs FILE --axt FILE [--data FILE] [--listing FILE]"
                 " [--messages FILE] [--clock TEXT] [--identification TEXT]\n"
                 "       modelgen DESCRIPTION --code DIR | --print-code | --catalogue FILE |"
                 " --condensation-code DIR | --submatrices FILE\n";
    return 2;
  }
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::cerr << "modelgen: cannot read " << input << "\n";
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  modelgen::Model model;
  std::vector<modelgen::Fault> faults;
  modelgen::read_description(text.str(), model, faults);
  std::vector<std::pair<std::string, std::string>> generated;
  if (faults.empty() && (!code.empty() || print_code)) generated = modelgen::generate_code(model, faults);
  std::vector<std::pair<std::string, std::string>> condensed;
  if (faults.empty() && !condcode.empty()) condensed = modelgen::generate_condensation(model, faults);
  std::string catalogue_text;
  if (faults.empty() && !catalogue.empty()) catalogue_text = modelgen::generate_catalogue(model, faults);
  std::string submatrix_text;
  if (faults.empty() && !submatrices.empty()) submatrix_text = modelgen::generate_submatrices(model, faults);
  if (!data.empty() && model.data.empty())
    faults.push_back({0, "--data asks for a data file but the description has no data section"});
  std::ostringstream report;
  const std::string shown = std::filesystem::path(input).filename().string();
  for (const auto& f : faults) report << shown << ":" << f.line << ": " << f.text << "\n";
  if (!messages.empty() && !write_file(messages, report.str())) {
    std::cerr << report.str();
    return 1;
  }
  if (!faults.empty()) {
    std::cerr << report.str();
    return 1;
  }

  if (code_only) {
    for (const auto& [name, text] : generated) {
      if (print_code) {
        std::cout << "// ---- " << name << "\n" << text;
        continue;
      }
      if (!write_file((std::filesystem::path(code) / name).string(), text)) return 1;
    }
    if (print_code && !std::cout.flush()) {
      std::cerr << "modelgen: cannot write the standard output\n";
      return 1;
    }
    for (const auto& [name, text] : condensed)
      if (!write_file((std::filesystem::path(condcode) / name).string(), text)) return 1;
    if (!catalogue.empty() && !write_file(catalogue, catalogue_text)) return 1;
    if (!submatrices.empty() && !write_file(submatrices, submatrix_text)) return 1;
    if (axs.empty() && datadir.empty()) return 0;
  }

  // The run-control settings the library's writers consult: recovery, no LOG or Stored-input
  // file, header-array echo off.
  std::string& c = ovrun::OVRCON;
  c.assign(128, 'n');
  c[0] = 'r';
  c[15] = 'w';
  std::string e;
  std::int32_t u = 0;
  ovunit("begin", u, e);
  if (!datadir.empty()) {
    for (const std::string& f : model.datafiles) {
      const std::string p = (std::filesystem::path(datadir) / f).string();
      if (std::string err = modelgen::write_data(model, clock, p, f); !err.empty()) {
        std::cerr << "modelgen: writing " << p << " failed: " << err << "\n";
        return 1;
      }
    }
    if (axs.empty()) return 0;
  }

  // After a failed write none of the files stays; only what this run made is removed, never a
  // device or other special file an output was pointed at.
  auto remove_outputs = [&] {
    for (const std::string& p : {axs, axt, data, list}) {
      std::error_code ec;
      if (!p.empty() && std::filesystem::is_regular_file(p, ec)) std::filesystem::remove(p, ec);
    }
    return 1;
  };
  auto fail = [&](const std::string& what, const std::string& err) {
    std::cerr << "modelgen: writing " << what << " failed: " << err << "\n";
    return remove_outputs();
  };
  if (std::string err = modelgen::write_axs(model, axs); !err.empty()) return fail(axs, err);
  if (std::string err = modelgen::write_axt(model, clock, axt); !err.empty()) return fail(axt, err);
  if (!data.empty())
    if (std::string err = modelgen::write_data(model, clock, data); !err.empty()) return fail(data, err);
  if (!list.empty() && !write_file(list, modelgen::listing(model))) return remove_outputs();
  return 0;
}
