// Tying the model's logical data files to their original, new, updated and intermediate real
// files at start-up: kgoadf; the settings it takes from the master/servant and post-simulation
// layers, and the report-file count niouf.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tables/table_array.h"

// Settings the start-up routine reads from other layers; the main program sets them before the
// call. A servant's kgoadf reads the master's Command-file name from its job file and leaves it
// in mastercmffile.
namespace kgdatafiles {
inline bool isslave = false;              // this program is a servant
inline std::string mastercmffile;         // the master's Command-file name (servants; set by kgoadf)
inline std::int32_t thisslavekmstsl = 0;  // the multi-step calculation a servant does
inline bool doraverazpass1 = false;       // first pass of the post-simulation job
inline bool debug174 = false;             // debug option 174: report intermediate names
inline bool cpapprox = false;             // the approximate run of a complementarity simulation
inline bool cpnoaccurate = false;         // no accurate run follows the approximate one
// "file" statements of a run started from Equations and BCV files: their names, gathered only
// for the name checks of the updated and intermediate files.
inline std::vector<std::string> bcvfilenames;
// By row: the updated file (version 2) that kgoadf made and left empty for the update to write.
// A run that fails before the update writes it leaves no empty file under the updated name.
inline std::vector<bool> updated_made_empty;
}  // namespace kgdatafiles

// The number of files written to the report file so far.
struct NioufRecord {
  std::int32_t count = 0;
};
inline NioufRecord niouf;

// Two file names that stand for one file: equal strings (ignoring case unless casesens), or,
// where both exist, one file on disk. Blank names are never the same file.
bool kg_same_file(std::string_view a, std::string_view b, bool casesens);

void kgoadf(std::int32_t mmnfl, std::int32_t numfl, TableArray<std::string, 2>& afn,
            TableArray<std::string, 2>& afs, std::int32_t& rdun, std::int32_t& wrun,
            std::int32_t kgun1w9, bool hasupd, bool doud, bool dowr, bool pgdsim, bool bcvstart,
            std::int32_t dmstsl, std::int32_t nmstsl, std::span<const std::int32_t> mstsl,
            std::string_view method, std::string_view progid, std::int32_t& lfnord,
            std::int32_t& lfnowr, std::string& lffowr, const TableArray<std::int32_t>& flrls,
            std::int32_t mmcmch, std::string_view cmch, std::int32_t mmcm,
            std::vector<std::int32_t>& cmst, const std::vector<std::int32_t>& cmen,
            std::int32_t ncm, const TableArray<std::int32_t>& flsm,
            const TableArray<std::string>& fltyp, const TableArray<std::string>& flstat,
            const TableArray<std::string>& flfm, const TableArray<std::string>& fllnam,
            const TableArray<std::string>& flanam, const TableArray<std::string>& fludst,
            TableArray<std::int32_t>& flntru, TableArray<std::string>& fltempcopy, bool termupd,
            bool extraupd, std::int32_t nsubint, bool autoacc, bool stepupd, bool& fiupd,
            bool& fiupdrpt, std::string& fiupnam, bool hasfi, std::string& errmes);
