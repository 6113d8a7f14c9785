// Starting, watching and stopping servants: the master's side (kgstsl, kgmsse, kgmwsf, kgcssf,
// kgaslf, masterfatalstopslaves) and the servant's side (kgslst, kgcmsf).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mslave {

// The path a master starts its servants with, on the operating system opsys ("windows": the full
// path start-up recorded; "unix   ": the system's name for the running program). Traceback
// "KGSTSL".
void servant_program_path(std::string_view opsys, std::string& path, std::string& errmes);
// Starts the servant of calculation N and returns once its running marker exists.
void kgstsl(std::int32_t n, std::int32_t showcode, std::int32_t autoacc, std::int32_t transpose,
            std::string& errmes);
// Reads the Master Stop file of every started servant. stopreason receives "fatal" or
// "outrange", jumpcode "8260" after an out-of-range stop.
void kgmsse(std::int32_t nmstsl, std::int32_t autac0, std::int32_t& stopped,
            std::string& stopreason, std::string& jumpcode, std::int32_t& rtsiok,
            std::int32_t& contsi, std::string& errmes);
// Waits until every started servant of calculations 1 to nmstsl has finished.
void kgmwsf(std::int32_t nmstsl, std::int32_t autac0, std::int32_t reportelapsed,
            std::int32_t& stopped, std::string& stopreason, std::string& jumpcode,
            std::int32_t& rtsiok, std::int32_t& contsi, std::string& errmes);
void kgcssf(std::int32_t i, std::string& errmes);
void kgaslf(std::int32_t i, std::string& errmes);

// Every fatal exit of a master: a Servant Stop file for every servant it started, a bounded
// wait for them to end, then SIGTERM for the survivors. Never fails and prints nothing.
void masterfatalstopslaves();

// Servant side.
void kgslst(std::int32_t& stop, std::string& errmes);
void kgcmsf(std::string_view stopreason, std::string& errmes);

}  // namespace mslave
