// Length and character rules of the names of model objects.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Kinds: "coefficient", "variable", "linear variable", "levels variable", "equation",
// "complementarity", "set", "set element", "logical file" (case and trailing blanks ignored).
// reason is written (cut or padded to its length; empty: natural length) only for an invalid name.
void ovchname(std::string_view typestring, std::string_view name, std::int32_t testrest,
              bool& valid, std::string& reason, std::string& errmes);
