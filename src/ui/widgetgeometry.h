#pragma once

#include <QString>

#include "settings/regutl.h"

class QWidget;

namespace orvinet {

// A window's place for the settings store. Left and Top are the place of the whole window,
// frame included, as QWidget::pos() gives it. Width and Height are the size inside the frame:
// the desktop adds its frame only once the window is shown, so a size stored with the frame
// would come back one frame larger at every start.
class WidgetGeometry : public WindowGeometry
{
public:
    WidgetGeometry(QWidget& window, QString name);

    QString geometryName() const override { return m_name; }
    int geometryLeft() const override;
    int geometryTop() const override;
    int geometryWidth() const override;
    int geometryHeight() const override;
    void setGeometryLeft(int value) override;
    void setGeometryTop(int value) override;
    void setGeometryWidth(int value) override;
    void setGeometryHeight(int value) override;

private:
    QWidget& m_window;
    QString m_name;
};

// The window's place from the store, read under its name; false when the store holds no place
// for it, and the window then takes its own first place.
bool restoreWindowPlace(QWidget& window, const QString& name);
// The window's place into the store under its name; false, with nothing written, when there is
// no store.
bool storeWindowPlace(QWidget& window, const QString& name);

// The widget put at its place inside its parent and returned; with a name, known by it too.
template <typename W> W* placed(W* widget, int left, int top, int width, int height)
{
    widget->setGeometry(left, top, width, height);
    return widget;
}
template <typename W> W* placed(W* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    return placed(widget, left, top, width, height);
}

// Where a window goes when nothing is stored: the middle of the primary screen, never left of
// or above its corner.
void centreOnScreen(QWidget& window);

} // namespace orvinet
