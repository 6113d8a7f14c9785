// Servant directories, the names of the exchange files and the two marker files. Routines:
// mslave::masterslavefilenames, slaveshortnames, thisslavefilenames, mastermakeslaveworkdir,
// masterdeleteslaveworkfiles,
// writeslaverunningfile, writeslavefinishedfile, isslavejobrunning, ovisslavejobfinished,
// writeonerecordfile, slavesleep.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "servants/mslave.h"

namespace mslave {

// Master side: every servant directory and master-side name for calculations 1 to 3.
void masterslavefilenames(std::string_view caller, std::string_view slnfile, std::string& errmes);
void slaveshortnames(std::string& errmes);
// Servant start-up: names every servant-side file from thisslaveworkdir and points the
// nonzero-store work file into the directory.
void thisslavefilenames(std::string& errmes);

// Master side: makes the directory of calculation i, recording it as made by this run when it
// did not exist before; removes a directory so recorded at the end of the run, quietly. The
// main program empties each directory before it writes a subinterval's exchange files (ovdfld).
void mastermakeslaveworkdir(std::int32_t i, std::string& errmes);
void masterdeleteslaveworkfiles(std::int32_t i);

void writeslaverunningfile(std::string& errmes);
void writeslavefinishedfile(std::string& errmes);
void isslavejobrunning(std::int32_t i, std::int32_t& running, std::string& errmes);
void ovisslavejobfinished(std::int32_t i, std::int32_t& finished, std::string& errmes);

// One text record written to a temporary name beside name and renamed into place, so that the
// other process never sees a partial file. Returns 0 when written, 1 when the file could not be
// made (nothing reported), 2 when the write failed (reported into errmes).
int writeonerecordfile(std::string_view name, std::string_view record, std::string& errmes);

// The master's poll pause (sleephook, else ovjobs::ovsleep).
void slavesleep(std::int32_t milliseconds);

}  // namespace mslave
