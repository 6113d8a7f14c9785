// The statement templates of the Command file, one data table with the older release's variant
// and the form of the method template that accepts "path". Routines: kgtmpl.
#pragma once

#include <string>
#include <vector>

// The templates in their order, each 256 characters: 106 for this release, 104 for the older
// release (ovcm::olderrelease set); debug option 130 lets the method template take "path".
void kgtmpl(std::vector<std::string>& templates);
