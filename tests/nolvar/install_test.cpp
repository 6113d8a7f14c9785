// cmake --install of the build tree: nolvar and fendro with their Auxiliary files in bin and the
// manual index in share/orvanta. Each installed program, run from a folder of its own, reads the
// Auxiliary files beside it and writes what the program of the build tree writes.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/process.h"
#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class InstalledPrograms : public SimtoyProgram {
 protected:
  fs::path prefix() const { return fs::path(dir_) / "prefix"; }
  void install() {
    int status = -1;
    std::string message;
    ASSERT_EQ(platform::spawn_program({ORVANTA_CMAKE, "--install", ORVANTA_BINARY_DIR, "--prefix",
                                       prefix().string()},
                                      true, status, message),
              0)
        << message;
    ASSERT_EQ(status, 0);
  }
};

TEST_F(InstalledPrograms, TheProgramsTheirAuxiliaryFilesAndTheIndex) {
  install();
  std::set<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(prefix()))
    if (!e.is_directory()) found.insert(fs::relative(e.path(), prefix()).string());
  // The 64-bit quilma of this tree is built for its tests only; the program is the 32-bit one.
  EXPECT_EQ(found, (std::set<std::string>{"bin/fendro", "bin/fendro.axs", "bin/fendro.axt", "bin/nolvar",
                                          "bin/nolvar.axs", "bin/nolvar.axt", "share/orvanta/ovmanual.htm"}));
  const struct {
    const char* installed;
    std::string built;
  } copies[] = {
      {"bin/nolvar.axs", std::string(NOLVAR_AUX_DIR) + "/nolvar.axs"},
      {"bin/nolvar.axt", std::string(NOLVAR_AUX_DIR) + "/nolvar.axt"},
      {"bin/fendro.axs", std::string(FENDRO_AUX_DIR) + "/fendro.axs"},
      {"bin/fendro.axt", std::string(FENDRO_AUX_DIR) + "/fendro.axt"},
      {"share/orvanta/ovmanual.htm", std::string(ORVANTA_BINARY_DIR) + "/share/orvanta/ovmanual.htm"},
  };
  for (const auto& c : copies) EXPECT_EQ(text_of(prefix() / c.installed), text_of(c.built)) << c.installed;
  for (const char* p : {"bin/nolvar", "bin/fendro"})
    EXPECT_NE(fs::status(prefix() / p).permissions() & fs::perms::owner_exec, fs::perms::none) << p;
}

// Each program's sample run, by the build's program and by the installed one, each from a
// folder of its own: the same files, but for the records that say when, where and by which
// program they were made; the installed program reads the Auxiliary files beside it.
TEST_F(InstalledPrograms, EachRunsFromAnotherFolder) {
  install();
  const struct {
    std::string program, built, datadir, cmf, data;
    std::vector<std::string> more_inputs, outputs;
  } runs[] = {
      {"nolvar", ORVANTA_NOLVAR, NOLVAR_DATA_DIR, "nolvar_tariff.cmf", "nolvar_data.har",
       {"nolvar_sets.har", "nolvar_par.har", "nolvar_map.har"}, {"nolvar_tariff.sl4", "nolvar_tariff_upd.har"}},
      {"fendro", ORVANTA_FENDRO, FENDRO_DATA_DIR, "fendro.cmf", "fendro_post.har", {"fendro_pre.har"},
       {"fendro_out.har"}},
  };
  for (const auto& r : runs) {
    const std::string installed = (prefix() / "bin" / r.program).string();
    const std::string built_dir = "built-" + r.program, installed_dir = "installed-" + r.program;
    for (const auto& [where, program] : {std::pair{built_dir, r.built}, std::pair{installed_dir, installed}}) {
      fs::create_directories(where);
      for (const auto& f : r.more_inputs) fs::copy_file(fs::path(r.datadir) / f, fs::path(where) / f);
      const Outcome o = run_in(where, text_of(fs::path(r.datadir) / r.cmf), {"-cmf", "s.cmf"}, r.data, program, r.datadir);
      ASSERT_EQ(o.rc, 0) << where << "\n" << o.out;
    }
    const std::string terminal = text_of(fs::path(installed_dir) / "terminal.txt");
    EXPECT_NE(terminal.find("existing file '" + installed + ".axs'"), std::string::npos) << terminal.substr(0, 3000);
    EXPECT_NE(terminal.find("existing file '" + installed + ".axt'"), std::string::npos);
    for (const auto& out : r.outputs) {
      const auto ra = records_of(fs::path(built_dir) / out), rb = records_of(fs::path(installed_dir) / out);
      ASSERT_EQ(ra.size(), rb.size()) << out;
      ASSERT_FALSE(ra.empty()) << out;
      for (std::size_t j = 0; j < ra.size(); ++j) {
        ASSERT_EQ(ra[j].header, rb[j].header) << out << " record " << j;
        if (run_identity_headers().count(ra[j].header) != 0) continue;
        if (ra[j].header == "PGNM") {
          // The Solution file names the program that wrote it, in the array's last record.
          if (j + 1 < ra.size() && ra[j + 1].header == "PGNM") continue;
          EXPECT_NE(ra[j].bytes.find(r.built + " "), std::string::npos) << out;
          EXPECT_NE(rb[j].bytes.find(installed + " "), std::string::npos) << out;
          continue;
        }
        EXPECT_EQ(ra[j].bytes, rb[j].bytes) << out << " record " << j << " of header " << ra[j].header;
      }
    }
  }
}

// The manual named in the notes after a reference and in the damaged-index warning is the index
// installed with the programs, under the prefix of the install, not the one of the configure.
TEST_F(InstalledPrograms, TheManualNamedIsTheInstalledIndex) {
  install();
  const std::string fendro = (prefix() / "bin" / "fendro").string();
  const std::string url = "file://" + (prefix() / "share" / "orvanta" / "ovmanual.htm").string();
  fs::create_directories("run");
  for (const char* f : {"fendro_pre.har", "fendro_post.har"})
    fs::copy_file(fs::path(FENDRO_DATA_DIR) / f, fs::path("run") / f);
  // A refused extra statement ends with a reference into the manual.
  const std::string cmf = text_of(fs::path(FENDRO_DATA_DIR) / "fendro.cmf") + "xset (intertemporal) T size 10 ;\n";
  // OVDIR's index of another date: the notes tell where the programs' own version is.
  fs::create_directories("pkg");
  std::ofstream("pkg/ovmanual.htm") << "<html><pre>\n<!-- BeginHelpIDs -->\n   1  20200101  20  12  70\n"
                                       "ovd2.3.1            10.9        SET statements\n"
                                       "<!-- EndHelpIDs -->\n</pre></html>\n";
  ::setenv("OVDIR", (fs::current_path() / "pkg").c_str(), 1);
  Outcome o = run_in("run", cmf, {"-cmf", "s.cmf"}, "fendro_post.har", fendro, FENDRO_DATA_DIR);
  EXPECT_EQ(o.rc, 1) << o.out;
  EXPECT_NE(o.out.find("   given reference. Download the appropriate version at:\n     " + url + ".\n"),
            std::string::npos)
      << o.out;
  // The installed index damaged: the warning names it and the place to download it from.
  ::unsetenv("OVDIR");
  std::ofstream(prefix() / "share" / "orvanta" / "ovmanual.htm") << "<html>no index</html>\n";
  o = run_in("run", cmf, {"-cmf", "s.cmf"}, "fendro_post.har", fendro, FENDRO_DATA_DIR);
  EXPECT_EQ(o.rc, 1) << o.out;
  EXPECT_NE(o.out.find("Corrupt OVMANUAL.HTM"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("    " + url + ".\n"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("/usr/local/share"), std::string::npos) << o.out;
}

}  // namespace
