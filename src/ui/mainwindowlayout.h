#pragma once

#include <vector>

#include <QRect>
#include <QSize>

class QWidget;

namespace orvinet {

// The main window's controls at any size at least the designed one. At the designed size every
// control is exactly where the window was drawn; the extra width and height go to the preview
// and to the folder and file lists, and the controls below or beside them move along.
class MainWindowLayout
{
public:
    // The share of the extra space a control moves or grows by, on each axis.
    enum class Share {
        None,
        Preview, // the preview's column
        Folders, // the folder lists' column
        Files, // the file lists' column
        FoldersAndFiles, // both list columns
        All, // all of it
        Upper, // the source folder group's lists (height)
        Lower, // the thumbnail folder group's lists (height)
    };
    struct Stretch
    {
        Share moveX = Share::None;
        Share moveY = Share::None;
        Share growX = Share::None;
        Share growY = Share::None;
    };

    explicit MainWindowLayout(QSize designedSize)
        : m_designedSize(designedSize)
    { }

    // The control's present geometry is its designed one.
    void add(QWidget* control, Stretch stretch);
    // Puts every control at its place for a client area of this size.
    void apply(QSize size) const;

    QSize designedSize() const { return m_designedSize; }

private:
    struct Entry
    {
        QWidget* control;
        QRect designed;
        Stretch stretch;
    };

    QSize m_designedSize;
    std::vector<Entry> m_entries;
};

} // namespace orvinet
