// Finding headers: ps4bfs, ps4bfsbs, getnextheaderon4bfile, psfils, posfil, fndarr, lsthd2, duphd,
// list_all_headers, clnwhf.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "headerarray/ha_types.h"

void ps4bfs(std::int32_t iunit, std::string_view header, std::int32_t& found, std::string& errmes);
void ps4bfsbs(std::int32_t iunit, std::string_view header, std::int32_t& found,
              std::string& errmes);
void getnextheaderon4bfile(std::int32_t iunit, std::int32_t longok, std::int32_t& found,
                           std::string& header, std::int32_t& nback, std::int32_t& eof,
                           std::string& errmes);
void psfils(std::int32_t iunit, std::string_view header, std::string& buffer, std::int32_t& found,
            std::string& errmes);
void posfil(std::int32_t iunit, std::string_view header, std::string& buffer,
            std::string& errmes);
void fndarr(std::int32_t iunit, std::string_view header, std::string& dtype, std::int32_t& n1,
            std::int32_t& n2, std::string& longname, std::int32_t& found, std::string& errmes);
void lsthd2(std::int32_t iunit, std::int32_t countonly, std::int32_t capacity,
            std::string_view capname, StrArrayOut heads, std::int32_t& count,
            std::string& errmes);
void duphd(std::int32_t iunit, std::int32_t capacity, std::int32_t count, StrArrayIn heads,
           std::int32_t& nodups, std::string& errmes);
// All headers of the file on iunit, in file order: heads sized for them (at least one, 40
// characters each), listed how many there are. False where memory for the list was refused
// (errmes set by ovaerr); other failures are left in errmes.
bool list_all_headers(std::int32_t iunit, std::vector<std::string>& heads, std::int32_t& listed,
                      std::string& errmes);
void clnwhf(std::int32_t iunit, std::string_view action, std::string& errmes);
