// The command line: ovsetargs, ovcml, ovpcml, ovcbop, ovpncd.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Stores the program's arguments (argv[1..argc-1]) for the command-line parse; call once
// before ovstrt.
void ovsetargs(int argc, const char* const* argv);
void ovsetargs(const std::vector<std::string>& args);
void ovcml(std::string& line, std::string& errmes);
void ovpcml(std::string_view progid, std::string& errmes);
void ovcbop(std::string_view identification, std::int32_t fromcml, std::int32_t nomenu,
            std::string& errmes);
void ovpncd(std::string& errmes);
