// The tool's --help text.
#pragma once

namespace install {

extern const char* const usageText;

}  // namespace install
