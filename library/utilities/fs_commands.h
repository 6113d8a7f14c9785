// Whole-file and directory operations: making directories, copying and deleting files, running a
// program. All of it goes through the file system directly; no command line is built from names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Writes out every open unit, then runs the program argv[0] with its arguments and waits.
void ovsyst(const std::vector<std::string>& argv, std::string& errmes);
void ovmkdir(std::string_view dirname, std::string& errmes);
void ovcpfl(std::string_view from, std::string_view to, std::string& errmes);
// Deletes every file (not the subdirectories) in the directory.
void ovdfld(std::string_view dirname, std::string& errmes);
// method "opsys" (the file system) or "unitio" (open on a unit, close with delete).
void ovtd1fl(std::string_view filename, std::string_view method, std::string& errmes);
void ovd1fl(std::string_view filename, std::int32_t mustdelete, std::string& errmes);
void ovflexst(std::string_view filename, std::int32_t& exists, std::string& errmes);
