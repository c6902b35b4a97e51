/*
 * Lends a window's place to the settings store through an adapter that asks the live widget at
 * every call, so nothing is cached. Restoring and storing each build a short-lived adapter, which
 * must not outlive the window it refers to. Both first test that a registry key exists and leave
 * window and store alone if it does not.
 */
#include "widgetgeometry.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "settings/settingsstore.h"

namespace orvinet {

WidgetGeometry::WidgetGeometry(QWidget& window, QString name)
    : m_window(window)
    , m_name(std::move(name))
{ }

int WidgetGeometry::geometryLeft() const
{
    return m_window.x();
}

int WidgetGeometry::geometryTop() const
{
    return m_window.y();
}

int WidgetGeometry::geometryWidth() const
{
    return m_window.width();
}

int WidgetGeometry::geometryHeight() const
{
    return m_window.height();
}

void WidgetGeometry::setGeometryLeft(int value)
{
    // QWidget::move takes both coordinates, so the current top is passed back unchanged.
    m_window.move(value, m_window.y());
}

void WidgetGeometry::setGeometryTop(int value)
{
    m_window.move(m_window.x(), value);
}

void WidgetGeometry::setGeometryWidth(int value)
{
    m_window.resize(value, m_window.height());
}

void WidgetGeometry::setGeometryHeight(int value)
{
    m_window.resize(m_window.width(), value);
}

void centreOnScreen(QWidget& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window.frameGeometry().size();
    // On a screen 1920 wide, a frame of 800 starts 560 from the left edge; one of 2000 would start
    // at -40, which max raises to 0.
    window.move(area.x() + std::max(0, (area.width() - size.width()) / 2),
        area.y() + std::max(0, (area.height() - size.height()) / 2));
}

bool restoreWindowPlace(QWidget& window, const QString& name)
{
    const QString key = settingsKeyPath();
    // The window's own subkey is tested here, while storing tests just the parent key, because a
    // first store has no subkey yet.
    if (!RegKeyExists(key + u'\\' + name))
        return false;
    WidgetGeometry geometry(window, name);
    LoadFormGeometry(geometry, key);
    return true;
}

bool storeWindowPlace(QWidget& window, const QString& name)
{
    const QString key = settingsKeyPath();
    if (!RegKeyExists(key))
        return false;
    WidgetGeometry geometry(window, name);
    SaveFormGeometry(geometry, key);
    return true;
}

} // namespace orvinet
