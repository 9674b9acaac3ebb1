#include "app/FontConfigPreload.h"

#include <fontconfig/fontconfig.h>

// The toolkit's own initialisation later finds the configuration in place;
// should it get there first, the library keeps one of the two and frees the
// other.
FontConfigPreload::FontConfigPreload()
    : m_thread([] { FcInit(); })
{
}
