// The one copy of stb_truetype's code (Debian's libstb-dev): it draws a title's letters from
// the fonts built into the program, never from a font given from outside.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
