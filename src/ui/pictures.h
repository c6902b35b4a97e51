#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;
class QRectF;

namespace orvinet {

// The program's own pictures, drawn in code so that no artwork file has to travel with it.

// The title picture of the splash and the main window, 182 x 65.
QPixmap titlePicture();
// The program icon, 32 x 32 (also the windows' icon); other sides for the desktop's icon theme.
QPixmap programIconPicture(int side = 32);
void paintProgramIcon(QPainter& painter, const QRectF& area);
QIcon programIcon();

// The 16 x 16 pictures on the buttons; the disabled state is drawn greyed.
QIcon selectAllPicture();
QIcon browserPicture();
QIcon savePicture();
QIcon exitPicture();

} // namespace orvinet
