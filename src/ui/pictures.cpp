/*
 * Draws the title picture, the program icon and the button icons with QPainter on transparent
 * pixmaps. The pieces build on each other: drawPhoto paints one framed landscape, drawPhotoStack
 * places three of them, and the title and program icon contain that stack. The button pictures are
 * drawn at 16 x 16 and go through iconFrom, which adds the disabled state. QPixmap needs a running
 * QGuiApplication, so none of this can be called before the application object exists.
 */
#include "pictures.h"

#include <algorithm>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace orvinet {

namespace {

QPixmap blankPixmap(int width, int height)
{
    QPixmap pixmap(width, height);
    // A new pixmap holds undefined pixels, so it is filled before anything is painted; what stays
    // undrawn is then see-through.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// One photograph: a white frame around a small landscape (sky, hills, sun).
void drawPhoto(QPainter& p, const QRectF& frame)
{
    // Pen and brush are restored at the end, so a caller's own settings survive the call.
    p.save();
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(frame);
    // A tenth of the width, but at least 1.5 so that small frames stay visible: a 10 x 8 frame
    // gets 1.5 instead of 1, which leaves a 7 x 5 landscape.
    const qreal margin = std::max<qreal>(1.5, frame.width() / 10);
    const QRectF picture = frame.adjusted(margin, margin, -margin, -margin);
    QLinearGradient sky(picture.topLeft(), picture.bottomLeft());
    sky.setColorAt(0, QColor(90, 160, 230));
    sky.setColorAt(1, QColor(190, 225, 250));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(picture);
    p.setBrush(QColor(250, 210, 60));
    const qreal sun = picture.height() / 4;
    // The left edge lies 1.6 diameters in from the right, which leaves a gap of 0.6 diameters
    // beside the sun and 0.4 above it.
    p.drawEllipse(QRectF(picture.right() - sun * 1.6, picture.top() + sun * 0.4, sun, sun));
    // The outline runs from the bottom left corner over the hilltops to the bottom right. Since y
    // grows downwards, heights are subtracted from the bottom; the highest top, 0.4 of the height
    // below the upper edge, is at 0.35 of the width.
    QPainterPath hills;
    hills.moveTo(picture.bottomLeft());
    hills.lineTo(picture.left(), picture.bottom() - picture.height() * 0.35);
    hills.lineTo(picture.left() + picture.width() * 0.35, picture.top() + picture.height() * 0.4);
    hills.lineTo(picture.left() + picture.width() * 0.6, picture.bottom() - picture.height() * 0.3);
    hills.lineTo(picture.left() + picture.width() * 0.8, picture.bottom() - picture.height() * 0.45);
    hills.lineTo(picture.right(), picture.bottom() - picture.height() * 0.25);
    hills.lineTo(picture.bottomRight());
    hills.closeSubpath();
    p.setBrush(QColor(60, 140, 70));
    p.drawPath(hills);
    p.restore();
}

// A small stack of photographs, the program's emblem.
void drawPhotoStack(QPainter& p, const QRectF& area)
{
    const QPointF centre = area.center();
    const qreal w = area.width() * 0.72;
    const qreal h = area.height() * 0.56;
    // Centred on the origin, so that each photograph turns about its own middle.
    const QRectF frame(-w / 2, -h / 2, w, h);
    const qreal angles[] = { -14, 8, -3 };
    const QPointF shifts[] = { { -area.width() * 0.08, -area.height() * 0.12 },
        { area.width() * 0.08, -area.height() * 0.03 }, { 0, area.height() * 0.12 } };
    // Later photographs cover earlier ones, so the last, lowest and nearly upright one lies in
    // front. Positive angles turn clockwise. For an area of side 32 the frame is 23.04 x 17.92 and
    // the first shift is 2.56 left and 3.84 up.
    for (int i = 0; i < 3; ++i) {
        p.save();
        // The shift comes before the turn; the other way round it would follow the tilted axes.
        p.translate(centre + shifts[i]);
        p.rotate(angles[i]);
        drawPhoto(p, frame);
        p.restore();
    }
}

QIcon iconFrom(const QPixmap& normal)
{
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    // The disabled state: the same picture in pale grey.
    QImage grey = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        // The conversion to ARGB32 above makes each pixel one QRgb with colours not multiplied by
        // alpha, as this cast and qRgba need.
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            // Maps grey 0..255 to 128..255: black becomes 128 and white 128 + 127 = 255. Alpha is
            // halved as well, so opaque 255 becomes 127 and clear pixels stay clear.
            const int g = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(g, g, g, qAlpha(line[x]) / 2);
        }
    }
    icon.addPixmap(QPixmap::fromImage(grey), QIcon::Disabled);
    return icon;
}

} // namespace

QPixmap titlePicture()
{
    QPixmap pixmap = blankPixmap(182, 65);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient background(0, 0, 182, 65);
    background.setColorAt(0, QColor(20, 50, 110));
    background.setColorAt(1, QColor(30, 120, 140));
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    // Inset by half a pixel on each side, from 0.5 to 181.5 across; outside the rounded corners
    // the pixmap stays transparent.
    p.drawRoundedRect(QRectF(0.5, 0.5, 181, 64), 6, 6);

    drawPhotoStack(p, QRectF(4, 6, 54, 54));

    QFont title(QStringLiteral("serif"));
    title.setStyleHint(QFont::Serif);
    // Sizes in pixels, unlike points, do not vary with the screen's resolution, so the text keeps
    // its proportion to the fixed area.
    title.setPixelSize(30);
    title.setBold(true);
    title.setItalic(true);
    p.setFont(title);
    const QRectF titleArea(58, 4, 120, 40);
    // The shadow, translucent black and 1.5 pixels down and to the right, has to be drawn before
    // the light text that covers it.
    p.setPen(QColor(0, 0, 0, 110));
    p.drawText(titleArea.translated(1.5, 1.5), Qt::AlignCenter, QStringLiteral("Orvinet"));
    p.setPen(QColor(255, 250, 235));
    p.drawText(titleArea, Qt::AlignCenter, QStringLiteral("Orvinet"));

    QFont version(QStringLiteral("sans-serif"));
    version.setStyleHint(QFont::SansSerif);
    version.setPixelSize(12);
    version.setBold(true);
    p.setFont(version);
    p.setPen(QColor(250, 210, 60));
    p.drawText(QRectF(58, 42, 120, 18), Qt::AlignCenter, QStringLiteral("Thumbnails 2.0J"));
    return pixmap;
}

void paintProgramIcon(QPainter& p, const QRectF& area)
{
    // Stays switched on in the caller's painter afterwards.
    p.setRenderHint(QPainter::Antialiasing);
    drawPhotoStack(p, area);
}

QPixmap programIconPicture(int side)
{
    QPixmap pixmap = blankPixmap(side, side);
    QPainter p(&pixmap);
    paintProgramIcon(p, QRectF(0, 0, side, side));
    return pixmap;
}

QIcon programIcon()
{
    // QIcon scales this one picture down for smaller sizes but does not enlarge it.
    return QIcon(programIconPicture());
}

QIcon selectAllPicture()
{
    QPixmap pixmap = blankPixmap(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Three files, each with a tick.
    for (int i = 0; i < 3; ++i) {
        // Each box lies 1.5 further right and 4.5 lower than the one before, with tops at 1.5, 6
        // and 10.5; the last ends at 15.5, just inside the 16 pixels.
        const QRectF box(1.5 + i * 1.5, 1.5 + i * 4.5, 8, 5);
        p.setPen(QPen(QColor(40, 60, 120), 1));
        p.setBrush(QColor(220, 232, 255));
        p.drawRect(box);
        p.setPen(QPen(QColor(20, 150, 40), 1.6));
        p.drawPolyline(QPolygonF({ QPointF(box.right() + 1.5, box.top() + 2.5),
            QPointF(box.right() + 3.5, box.bottom() + 0.5), QPointF(box.right() + 6.5, box.top() - 2) }));
    }
    return iconFrom(pixmap);
}

QIcon browserPicture()
{
    QPixmap pixmap = blankPixmap(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A globe.
    const QRectF globe(1.5, 1.5, 13, 13);
    // The light centre (6, 5) lies up and left of the globe's middle (8, 8), which makes the disc
    // look round.
    QRadialGradient sea(QPointF(6, 5), 10);
    sea.setColorAt(0, QColor(140, 200, 255));
    sea.setColorAt(1, QColor(30, 90, 190));
    p.setPen(QPen(QColor(20, 50, 120), 1));
    p.setBrush(sea);
    p.drawEllipse(globe);
    p.setPen(QPen(QColor(230, 240, 255), 0.8));
    // Without this the ellipse of the meridians would be filled with the sea's gradient.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5, 1.5, 6, 13));
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
    // The parallels lie 3.2 above and below the middle, where the circle of radius 6.5 reaches
    // about 5.7 to each side; at 5 to each side they end inside it.
    p.drawLine(QPointF(3, 4.8), QPointF(13, 4.8));
    p.drawLine(QPointF(3, 11.2), QPointF(13, 11.2));
    return iconFrom(pixmap);
}

QIcon savePicture()
{
    QPixmap pixmap = blankPixmap(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A large photograph becoming a small one.
    drawPhoto(p, QRectF(0.5, 0.5, 10, 8));
    p.setPen(QPen(QColor(200, 60, 30), 1.6));
    p.drawLine(QPointF(6, 9.5), QPointF(9.5, 13));
    p.drawLine(QPointF(9.5, 13), QPointF(9.5, 10.5));
    p.drawLine(QPointF(9.5, 13), QPointF(7, 13));
    // Here the smallest margin applies, leaving a landscape of 2 x 2.
    drawPhoto(p, QRectF(10.5, 9.5, 5, 5));
    return iconFrom(pixmap);
}

QIcon exitPicture()
{
    QPixmap pixmap = blankPixmap(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // An open door in its frame.
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(QColor(40, 40, 40));
    p.drawRect(QRectF(3.5, 1.5, 9, 13));
    // The hinge side shares the frame's left edge and the free side sits lower, as if swung
    // forward. The frame's dark strip from 9.5 to 12.5 stays visible as the opening.
    QPolygonF door({ QPointF(3.5, 1.5), QPointF(9.5, 3), QPointF(9.5, 15.5), QPointF(3.5, 14.5) });
    p.setPen(QPen(QColor(90, 50, 20), 1));
    p.setBrush(QColor(190, 120, 60));
    p.drawPolygon(door);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 210, 60));
    p.drawEllipse(QRectF(7.2, 8, 1.6, 1.6));
    return iconFrom(pixmap);
}

} // namespace orvinet
