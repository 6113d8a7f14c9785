// Files named at a prompt (or given), with a default suffix and a default name, and appending a
// text file to a unit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// name (out) keeps its length on entry as its declared length (empty: 512).
void opsfl(std::int32_t iunit, std::int32_t usegiven, std::string_view givenname,
           std::string_view status, std::string_view type, std::int32_t hassuffix,
           std::string_view suffix, std::int32_t hasdefault, std::string_view defname,
           std::int32_t recl, std::int32_t& reclused, std::string& name, std::int32_t& namelen,
           std::int32_t essential, std::int32_t& opened, std::string& errmes);
void opfile(std::int32_t iunit, std::string_view status, std::string_view type, std::string& name,
            std::int32_t& opened, std::string& errmes);
void opflps(std::int32_t iunit, std::string_view status, std::string_view type,
            std::string_view givenname, std::string_view suffix, std::string& name,
            std::int32_t& opened, std::string& errmes);
void opapps(std::int32_t iunit, std::string_view status, std::string_view type,
            std::string_view suffix, std::string& name, std::int32_t& opened, std::string& errmes);
void ovdfnm(std::int32_t& again, std::string& errmes);
void ovaptf(std::int32_t outunit, std::string_view filename, std::string& errmes);
