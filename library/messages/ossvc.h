// Operating-system services: ovjobs (ovlaunchjob, ovisjobdone, winexecwait, ovsleep,
// ovgetprogrampathname, ovgetcurrentdirectory, ovfileexists, ovdirexists, ovosversion,
// ovgetphysicalram, mem_stat, getnumlogicalproc, ovgetenvwin32), ovgetenv, getovdir, ovhmem.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
