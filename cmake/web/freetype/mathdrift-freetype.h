/* The browser build's FreeType: the game reads one TrueType font (DejaVu Sans, cut down) and
 * draws it in grey levels, so FreeType keeps only what that takes. build-libs.sh puts this
 * file before every FreeType source; the library's public headers are unchanged. */
#define FT_CONFIG_MODULES_H "mathdrift-ftmodule.h"
#define FT_CONFIG_OPTIONS_H "mathdrift-ftoption.h"
