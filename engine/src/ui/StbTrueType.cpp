// The one place stb_truetype is compiled.
#define STB_TRUETYPE_IMPLEMENTATION
#include "StbTrueType.hpp"
