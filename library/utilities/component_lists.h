// Component lists: the chosen components of each of m items (sizes, counts and one list of the
// component numbers of the partly chosen items), their character form ("y"/"n" per component),
// complements, copies, flags, and small search and sum routines.
//
// Arrays are spans over the caller's storage, element i (from 1) at [i-1]; the declared-length
// arguments are kept in their places. Every store is checked against the span it goes to: an
// index out of range gives an "E-" text and nothing is written outside the array. For that
// reason the copy and flag routines also take the error text last.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "utilities/strings.h"

void inttot(std::int32_t declen, std::int32_t n, std::span<const std::int32_t> array,
            std::int32_t& total, std::string& errmes);
void eqptr(std::int32_t m, std::span<const std::int32_t> counts, std::int32_t declen,
           std::int32_t listlen, std::span<const std::int32_t> list,
           std::span<std::int32_t> newcounts, std::int32_t& newlistlen,
           std::span<std::int32_t> newlist, std::string& errmes);
void zroptr(std::int32_t m, std::span<std::int32_t> counts, std::int32_t& listlen,
            std::span<std::int32_t> list, std::string& errmes);
void mcptr(std::int32_t m, std::span<const std::int32_t> sizes,
           std::span<const std::int32_t> counts, std::span<std::int32_t> newcounts,
           std::int32_t& newlistlen, std::int32_t& nchosen, std::string& errmes);
void opptr(std::int32_t m, std::span<const std::int32_t> sizes,
           std::span<const std::int32_t> counts, std::int32_t declen,
           std::span<const std::int32_t> list, std::int32_t capacity, std::int32_t declen2,
           std::span<std::int32_t> newcounts, std::int32_t& newlistlen,
           std::span<std::int32_t> newlist, std::span<std::int32_t> work, std::string& errmes);
void cntpos(std::int32_t size, std::int32_t count, std::int32_t declen1, std::int32_t declen2,
            std::span<const std::int32_t> list, std::int32_t& position,
            std::span<std::int32_t> places, std::string& errmes);
void vlset(std::int32_t size, std::int32_t count, std::int32_t value, std::int32_t declen1,
           std::int32_t declen2, std::span<const std::int32_t> list, std::int32_t& position,
           std::span<std::int32_t> flags, std::string& errmes);
void sbset(std::int32_t m, std::span<const std::int32_t> sizes,
           std::span<const std::int32_t> counts1, std::int32_t declen1, std::int32_t declen2,
           std::span<const std::int32_t> list1, std::span<const std::int32_t> counts2,
           std::int32_t declen3, std::span<const std::int32_t> list2, std::int32_t mostentries,
           std::int32_t largestsize, std::span<std::int32_t> flags, std::int32_t& nentries,
           std::int32_t& nones, std::span<std::int32_t> work, std::string& errmes);
// buffer positions are counted from 1; buffer's length must be at least buflen.
void ssltc(char mark, char fill, std::span<const std::int32_t> counts,
           std::span<const std::int32_t> list, std::span<const std::int32_t> sizes,
           std::int32_t total, std::int32_t m, std::int32_t declen, std::int32_t buflen,
           std::int32_t start, std::string& buffer, std::string& errmes);
void ssltc2(std::int32_t keep, char mark, char fill, std::span<const std::int32_t> counts,
            std::span<const std::int32_t> list, std::span<const std::int32_t> sizes,
            std::int32_t total, std::int32_t m, std::int32_t declen, std::int32_t buflen,
            std::int32_t start, std::string& buffer, std::string& errmes);
// The counts read are checked against expected(countoffset + i); the list goes to
// newlist(listoffset + 1 ...).
void ssctl(char mark, std::int32_t declen, std::int32_t start, std::string_view buffer,
           std::int32_t m, std::span<const std::int32_t> sizes, std::int32_t declen2,
           std::int32_t countoffset, std::span<const std::int32_t> expected,
           std::int32_t capacity, std::string_view capname, std::int32_t listoffset,
           std::span<std::int32_t> newlist, std::int32_t& newlistlen, std::string& errmes);
void iarfd(std::int32_t value, std::int32_t arraysize, std::span<const std::int32_t> array,
           std::int32_t start, std::int32_t count, std::int32_t& found, std::int32_t& position,
           std::string& errmes);
void gicfd(std::string_view name, std::int32_t arraysize, NamesIn names, std::int32_t start,
           std::int32_t count, std::int32_t& found, std::int32_t& position, std::string& errmes);
