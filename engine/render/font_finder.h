#pragma once
// Finds the font file the texts are drawn with: the CJK font of Debian's
// fonts-wqy-microhei by its path, else whatever fontconfig matches for
// simplified Chinese.
#include <string>

namespace engine {

// The font file to use, or "" when none is found.
std::string FindTextFont();

}  // namespace engine
