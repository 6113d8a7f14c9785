// File identification and history headers: wrcref, ovflwt, ovflnb, wrtmdt, rdtmdt, wrhist, putcsha,
// rcrepw, ovwpri.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "headerarray/ha_types.h"

// Declares routines that write, read back or query records on a unit number iunit. They return
// nothing: results come back through the non-const reference arguments, and errmes is the one
// channel shared by the whole set for reporting failure, so a caller has to look at it after a
// call before relying on the other outputs.
void wrcref(std::int32_t iunit, std::string_view progid, std::string_view filetype,
            std::string& errmes);
void ovflwt(std::string_view action, std::int32_t iunit, std::string& wtype, std::string& errmes);
void ovflnb(std::string_view action, std::int32_t iunit, std::int32_t& nblank,
            std::string& errmes);
void wrtmdt(std::int32_t iunit, std::string_view filetype, std::string_view tmdate,
            std::string_view header, std::string_view longname, std::string& errmes);
// Unlike wrtmdt, which takes the same items as input views, this one returns tmdate and longname,
// with found as a separate output.
void rdtmdt(std::int32_t iunit, std::string_view filetype, std::string_view header,
            std::int32_t& found, std::string& tmdate, std::string& longname, std::string& errmes);
void wrhist(std::int32_t iunit, std::int32_t size, StrArrayIn lines, std::int32_t nlines,
            std::string& errmes);
void putcsha(std::string_view text, std::int32_t iunit, std::string_view header,
             std::string_view longname, std::int32_t piecelen, std::string& errmes);
void rcrepw(std::int32_t iunit, std::string_view filetype, std::int32_t report,
            std::int32_t repunit, std::string& errmes);
// Header "XXPR": the program version integer and the release integer.
void ovwpri(std::int32_t iunit, std::string& errmes);
