// Text and print forms of data: text data files, labelled and spreadsheet output, set mappings,
// lists, printed pages and the read and write reports.
#pragma once

#include "headerarray/array_reports.h"
#include "text/data_format.h"
#include "text/headings.h"
#include "text/int_char_arrays.h"
#include "text/labelled_output.h"
#include "text/lists_ranges.h"
#include "text/printed_pages.h"
#include "text/real_arrays.h"
#include "text/set_mappings.h"
#include "text/text_tables.h"
