// Run control: start-up, the command line, release and system identification, the log file, the
// end of the run and elapsed time, clock and calendar, operating-system services, the
// duplicate-header policy, the basic options with their help, the debug options, and the
// program-options and display-options screens.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cmdfile/kgdebg.h"
#include "messages/status.h"

namespace ovbas1 {
// The command line as rebuilt for the history of the Solution file: the rebuilt line in
// characters 1 to 1024, blanks after.
inline std::string ovcommandline = std::string(2048, ' ');
inline std::int32_t cmfcml = 0;
inline std::string cmdfil = std::string(512, ' ');
inline std::int32_t sticml = 0;
inline std::string stifil = std::string(512, ' ');
inline std::int32_t logcml = 0;
inline std::int32_t loncml = 0;
inline std::string logfil = std::string(512, ' ');
inline std::array<std::string, 4> pginfiles = {std::string(512, ' '), std::string(512, ' '),
                                               std::string(512, ' '), std::string(512, ' ')};
inline std::int32_t pgnuminfiles = 0;
inline std::int32_t pgmaxallowedinfiles = 0;
inline std::array<std::string, 3> pgoutfiles = {std::string(512, ' '), std::string(512, ' '),
                                                std::string(512, ' ')};
inline std::int32_t pgnumoutfiles = 0;
inline std::int32_t pgmaxallowedoutfiles = 0;
// Words of the command line left for the main program, entries 1..20 at [0]..[19].
inline std::array<std::string, 20> pgotherwordscommandline = [] {
  std::array<std::string, 20> a;
  a.fill(std::string(512, ' '));
  return a;
}();
inline std::array<std::int32_t, 20> lenpgotherwordscmdline{};
inline std::int32_t pgnumotherwordscommandline = 0;
inline std::int32_t pgmaxotherwordscommandline = 0;
inline std::int32_t programfullpathnameknown = 0;
inline std::string programfullpathname = std::string(512, ' ');
inline std::int32_t currentdirectoryknown = 0;
inline std::string currentdirectory = std::string(512, ' ');

// The program's arguments (without the program name), stored once before start-up.
inline std::vector<std::string> programarguments;
inline bool programargumentsset = false;

// Start of the run's clock: year, day number in the year, seconds since midnight.
inline std::int32_t runstartyear = -1;
inline std::int32_t runstartdayno = -1;
inline std::int32_t runstartsecondsno = -1;
// Monotonic reading taken with the start reading, so elapsed times survive clock changes.
inline double runstartmonotonic = -1.0;

inline std::int32_t pgknowscputimes = 0;

// Package directory, read once from OVDIR.
inline std::int32_t envvalueovdirknown = 0;
inline std::string envvalueovdirasstring = std::string(512, ' ');
}  // namespace ovbas1

namespace klkgcom1 {
// The random generator's seed as recorded by ovsrnd.
inline std::vector<std::int32_t> origseedvalues;
inline bool origseedallocated = false;
}  // namespace klkgcom1

// ---- Start-up -------------------------------------------------------------------------------
// Stores the program's arguments (argv[1..argc-1]) for the command-line parse; call once
// before ovstrt.
void ovsetargs(int argc, const char* const* argv);
void ovsetargs(const std::vector<std::string>& args);
void ovstrt(std::string_view identification, std::int32_t askbop, std::string_view progid,
            std::int32_t progversion, std::string& errmes);

// ---- Command line ---------------------------------------------------------------------------
void ovcml(std::string& line, std::string& errmes);
void ovpcml(std::string_view progid, std::string& errmes);
void ovcbop(std::string_view identification, std::int32_t fromcml, std::int32_t nomenu,
            std::string& errmes);
void ovpncd(std::string& errmes);

// ---- Release, compiler, system --------------------------------------------------------------
void relinf(std::string& text, std::string& errmes);
void echprv(std::string_view identification, std::string& errmes);
void ovscmp(std::string& errmes);
void ovccmp(std::string& name, std::string& errmes);
void ovccver(std::string& text, std::string& errmes);
void ovwpri(std::int32_t iunit, std::string& errmes);
void oveopsys(std::string& errmes);
void ov_echo_omp_info(std::string& errmes);

// ---- Log file -------------------------------------------------------------------------------
void ovtlog(std::string_view identification, std::string& errmes);
void ovplog(std::int32_t iunit, std::string& errmes);
void ovtlg(std::int32_t& tmplog, std::int32_t keep, std::string& errmes);
void ovlfrp(std::string& errmes);

// ---- End of run and elapsed time ------------------------------------------------------------
[[noreturn]] void ovstop(std::string& errmes);
// Exit status of a run ending with this error text (4 internal error, 2 "E2", 1 "E", else 0).
int ovexitcode(const std::string& errmes);
void ovielaps(std::int32_t& year, std::int32_t& dayno, std::int32_t& secs, std::string& errmes);
void ovrelaps(std::string_view t1, std::string_view t2, std::string_view t3, std::string_view t4,
              std::int32_t year, std::int32_t dayno, std::int32_t secs, std::string& errmes);
void ovrelaps2(std::string_view t1, std::string_view t2, std::string_view t3,
               std::string_view t4, std::int32_t year, std::int32_t dayno, std::int32_t secs,
               std::string& elapsed, std::int32_t& elapsedlen, std::string& errmes);
// The elapsed-time text for S whole seconds and its length.
void ovelapsedtext(std::int64_t seconds, std::string& text, std::int32_t& len);

// ---- Clock and calendar ---------------------------------------------------------------------
// Output texts keep their length on entry (empty: the natural width).
void ovtime(std::string& text, std::string& errmes);
void ovdate(std::string& text, std::string& errmes);
void ovtdc(std::string& text, std::string& errmes);
void ovmnth(std::string_view mm, std::string& letters, std::string& errmes);
void ovcmn(std::string_view letters, std::int32_t& month, std::int32_t& valid, std::string& errmes);
std::int32_t ovdno(std::int32_t month, std::int32_t day, std::int32_t year);
void ovcpu(float& cpu, std::string& errmes);
void ovsrnd(std::int32_t iunit, std::int32_t reseed, std::string& errmes);

// ---- Operating-system services --------------------------------------------------------------
namespace ovjobs {
// The job is an argument vector started in the background (never a shell line).
std::int32_t ovlaunchjob(const std::vector<std::string>& command, std::int32_t unused1,
                         std::int32_t unused2, std::int32_t& prochandle,
                         std::int32_t& threadhandle);
// The same with standard input from /dev/null and standard output and error to outputfile; both
// handles receive the process id, which ovisjobdone takes.
std::int32_t ovlaunchjob(const std::vector<std::string>& command, const std::string& outputfile,
                         std::int32_t showcode, std::int32_t& prochandle,
                         std::int32_t& threadhandle);
// done 1 once the process of the handle (a process id from ovlaunchjob) has ended; asked without
// waiting. status receives its exit code (128 + signal) once ended.
std::int32_t ovisjobdone(std::int32_t prochandle, std::int32_t threadhandle, std::int32_t waitms,
                         std::int32_t& done);
std::int32_t ovisjobdone(std::int32_t prochandle, std::int32_t threadhandle, std::int32_t waitms,
                         std::int32_t& done, std::int32_t& status);
std::int32_t winexecwait();
void ovsleep(std::int32_t milliseconds);
void ovgetprogrampathname(std::string& path, std::int32_t& found, std::int32_t& relative);
void ovgetcurrentdirectory(std::string& dir, std::int32_t& found);
void ovfileexists(std::string_view name, std::int32_t& done, std::int32_t& exists,
                  std::string& errmes);
void ovdirexists(std::string_view name, std::int32_t& done, std::int32_t& exists);
void ovosversion(std::int32_t& platformid, std::int32_t& major, std::int32_t& minor,
                 std::int32_t& build, std::int32_t& found);
// Total physical memory in MB (a 4-byte count of bytes cannot hold it).
void ovgetphysicalram(std::int32_t& amount);
struct MemStatus {
  std::int64_t totalphys = 0;
  std::int64_t availphys = 0;
};
void mem_stat(MemStatus& status);
std::int32_t getnumlogicalproc();
void ovgetenvwin32(std::string_view name, std::string& value, std::int32_t& length,
                   std::int32_t& found);
}  // namespace ovjobs
void ovgetenv(std::string_view name, std::string& value, std::int32_t& length,
              std::string& errmes);
void getovdir(std::string& dir, std::int32_t& length, std::string& errmes);
void ovhmem(std::string_view description, float& amount, std::string& errmes);

// ---- Duplicate headers ----------------------------------------------------------------------
void ovdphs(char action, char& dupfat, char& dupocc, std::int32_t iunit, std::string& errmes);

// ---- Basic options --------------------------------------------------------------------------
void ovbop(std::string_view opt, std::int32_t& isbop, std::string& errmes);
void ovpbop(char onoff, std::string_view opt, std::int32_t& batch, std::int32_t& brief,
            char& stist, std::int32_t& sifon, std::int32_t& logon, std::string& result,
            std::string_view progid, std::int32_t& tmplog, std::int32_t& rpton,
            std::int32_t& klg, std::string& errmes);
void ovdbop(std::string_view title, std::string_view part, std::int32_t batch, std::int32_t brief,
            char stist, std::int32_t sifon, std::int32_t logon, std::string& errmes);
void ovsbop(std::int32_t batch, std::int32_t brief, std::string& errmes);

// ---- Help on basic options ------------------------------------------------------------------
void ovibop(std::string& line, std::int32_t maxlen, std::string& opt, std::int32_t& isbop,
            std::int32_t& all, std::string& errmes);
void ovhop(std::string& line, std::int32_t maxlen, std::string& opt, std::string& errmes);
void ovbhop(std::string_view opt, std::int32_t all, std::string& errmes);
// lines: the page, each line `width` characters; lines 1 to 3 are filled.
void ovbhm(std::string_view code, std::string_view title, std::int32_t width,
           std::vector<std::string>& lines, std::string& errmes);
void ovbbm(std::int32_t& stop, std::string& errmes);

// ---- Debug options --------------------------------------------------------------------------
// cmch: the Command file's characters; cmst/cmen: start and end of statement k at [k-1].
void cmdbop(std::int32_t mmcmch, std::string_view cmch, std::int32_t mmcm,
            std::vector<std::int32_t>& cmst, const std::vector<std::int32_t>& cmen,
            std::int32_t ncm, std::int32_t maxdbg, OvArray<std::int32_t, 1>& debg,
            std::string& errmes);
void ovdbsl(std::int32_t maxdbg, OvArray<std::int32_t, 1>& debg, std::string& errmes);

// ---- Program options screen -----------------------------------------------------------------
void kgdop(std::string_view caller, char eaa, std::int32_t rqf, std::int32_t iz1, std::int32_t kz2,
           std::int32_t cmf, std::int32_t cpu, std::int32_t svx, std::int32_t neq,
           std::int32_t nds, std::int32_t nwr, std::int32_t nud, std::int32_t nrp,
           std::int32_t nir, std::int32_t bat, std::int32_t bpr, char stist, std::int32_t sif,
           std::int32_t log, std::int32_t nsm, std::int32_t nwe, std::int32_t ssi,
           std::int32_t m28, std::int32_t nwt, std::int32_t nas, std::int32_t sui,
           std::int32_t cr, std::string& errmes);
void kghop(std::string_view text, std::string& errmes);

// ---- Display and terminal options -----------------------------------------------------------
void kgcxo1(std::int32_t bat, char stist, std::int32_t& dws, std::int32_t& twc,
            std::int32_t& dplchanged, std::int32_t& pagelength, std::int32_t defpagelength,
            std::int32_t& dpwchanged, std::int32_t& pagewidth, std::int32_t defpagewidth,
            std::int32_t& ddcchanged, std::int32_t& decimals, std::int32_t defdecimals,
            std::int32_t& dpn, std::int32_t& d1c, std::int32_t& doi, std::int32_t& nel,
            std::string& errmes);
void kgdxo1(std::int32_t dws, std::int32_t twc, std::int32_t dpwchanged, std::int32_t dplchanged,
            std::int32_t ddcchanged, std::int32_t dpn, std::int32_t d1c, std::int32_t doi,
            std::int32_t nel, std::string& errmes);
void kghxo1(std::string_view text, std::string& errmes);
