#pragma once
#include "blank_forms.h"
#include "form_options.h"
#include "form_pages.h"

namespace kestrane {

// The pages of discs, each with its UT above it and its numbers below.
FormPages BlankFormPages(const BlankFormsPlan& plan, const FormOptions& options);

}  // namespace kestrane
