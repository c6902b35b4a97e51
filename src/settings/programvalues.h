#pragma once

#include <QtGlobal>

namespace orvinet {

// The values the whole windowed program shares and stores with the main window's options: the
// minimum picture size and the warning switch. One object, owned where the program is put
// together and handed by reference to the windows that show or change it.
struct ProgramValues
{
    qint32 IgnoreX = 0;
    qint32 IgnoreY = 0;
    bool Warning = false;
};

} // namespace orvinet
