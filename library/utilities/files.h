// Units, file names, suffixes, opening, closing, copying and deleting files, and the conversion
// of binary files between the two record layouts.
#pragma once

#include "utilities/closing.h"
#include "utilities/file_names.h"
#include "utilities/fs_commands.h"
#include "utilities/layout_conversion.h"
#include "utilities/opening.h"
#include "utilities/prompted_names.h"
#include "utilities/suffixes.h"
#include "utilities/unit_table.h"
