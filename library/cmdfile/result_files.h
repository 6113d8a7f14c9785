// The run's result files named and opened from the Command file (Equations, Solution, SLC,
// UDC, AVC and CVL files, the Extrapolation Accuracy, Display, RDT and assertion-failure files)
// with the history headers of the new ones. Routines: kgunits, kgorfl (the file part of kgondf), kgntds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct KgSimulationCommandLine;
struct KgSimulationSettings;

// Model identification (dvinc1::model, vers, modid).
namespace dvinc1 {
inline std::string model = std::string(8, ' ');
inline std::int32_t vers = 1;
inline std::string modid = std::string(60, ' ');
}  // namespace dvinc1

// The names and choices the file part gives the main program.
struct KgRunFiles {
  std::string progid = std::string(70, ' ');
  std::int32_t cansimulate = 1;
  std::int32_t dodisplays = 0;
  std::int32_t isslave = 0;
  std::int32_t thisslavekmstsl = 0;
  std::string thisslaveoutputfile = std::string(512, ' ');
  std::string thisslaveslcinfofile = std::string(512, ' ');
  std::int32_t newtrptlog1 = 0;
  std::int32_t neweqfile = 0;
  std::string eqname = std::string(512, ' ');
  std::string ewkname = std::string(512, ' ');
  std::string slcexname = std::string(512, ' ');
  std::string slnname = std::string(512, ' ');
  std::string slnstem = std::string(512, ' ');
  std::string slcname = std::string(512, ' ');
  std::int32_t wantudc = 0, udcunit = 0;
  std::string udcname = std::string(512, ' ');
  std::int32_t wantavc = 0, avcunit = 0;
  std::string avcname = std::string(512, ' ');
  std::int32_t wrcvl = 0;
  std::string cvlname = std::string(512, ' ');
  // Inputs of the remaining files: the servant's work-file names, the choices of the options.
  std::string thisslavepwkfile = std::string(512, ' ');
  std::string thisslaveiwkfile = std::string(512, ' ');
  std::string thisslavepnsfile = std::string(512, ' ');
  std::string thisslaveensfile = std::string(512, ' ');
  std::string thisslavesbtfile = std::string(512, ' ');
  std::int32_t newtrptlog3 = 0;
  std::int32_t ewkmodelflag = 0;
  std::int32_t wrsvi = 0;
  std::int32_t cplog7 = 0;
  std::int32_t nzshm = 0;
  std::int32_t csshm = 0;
  std::int32_t wantcss = 0;
  // Names, units and flags of the remaining files.
  std::string xacname = std::string(512, ' ');
  std::string uwkname = std::string(512, ' ');
  std::string pnsname = std::string(512, ' ');
  std::string ensname = std::string(512, ' ');
  std::string cndwkfil = std::string(512, ' ');
  std::int32_t kgaal2 = 0;
  std::string kgaal1 = std::string(512, ' ');
  std::int32_t cssunit = 0, cssopen = 0;
  std::int32_t niouf = 0;
  std::string displayname = std::string(512, ' ');
  std::string rdtname = std::string(512, ' ');
  std::string assertfailfilename = std::string(512, ' ');
};
inline KgRunFiles kgrunfiles;

// The files that the Command file names for the run to read (the data files of its "file"
// statements, the Equations and SLC files it starts from), kept from the moment it is read so
// that no new file replaces one of them, not even the LOG file opened first. Nothing is written
// and no statement is marked as used.
void kg_keep_cmf_inputs();

// The Display file's name checked against every actual file name of the model's file slots
// (afn[slot-1][version-1], 9 versions each); slots after the model's nlogical ones hold the
// extra files.
void kgntds(std::int32_t mmnfl, std::int32_t nlogical, const std::vector<std::vector<std::string>>& afn,
            const std::vector<std::string>& fllnam, const std::vector<std::string>& fltyp,
            std::int32_t dspopen, std::string_view dspname, std::int32_t dsplen, std::string& errmes);
// kgntds for this run: the Display file against the files the model's data files are connected
// to, from the model's file tables. nlogical: the logical files the program has.
void kgntds_run(std::int32_t nlogical, std::string& errmes);

// Takes the units of the run's files from the unit table (kgun1, rdti, e2wk).
void kgunits(std::string& errmes);
// The files of the run after the simulation settings, as kgondf opens them.
void kgorfl(const KgSimulationCommandLine& cml, KgSimulationSettings& sim, KgRunFiles& files,
            std::string& errmes);
