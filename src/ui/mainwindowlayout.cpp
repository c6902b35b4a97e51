#include "mainwindowlayout.h"

#include <algorithm>

#include <QWidget>

namespace orvinet {

namespace {

// The extra width: a little under a quarter widens the preview, the rest the lists, the file
// lists more than the folder lists, since file names are the longer ones. The extra height:
// the preview takes all of it, the two groups of lists half each.
struct Extra
{
    int preview;
    int folders;
    int files;
    int width;
    int upper;
    int lower;
    int height;

    Extra(int dx, int dy)
        : preview(dx * 2 / 9)
        , folders((dx - preview) * 2 / 5)
        , files(dx - preview - folders)
        , width(dx)
        , upper(dy / 2)
        , lower(dy - upper)
        , height(dy)
    { }

    int of(MainWindowLayout::Share share, bool vertical) const
    {
        using enum MainWindowLayout::Share;
        switch (share) {
        case None:
            return 0;
        case Preview:
            return vertical ? height : preview;
        case Folders:
            return folders;
        case Files:
            return files;
        case FoldersAndFiles:
            return folders + files;
        case All:
            return vertical ? height : width;
        case Upper:
            return upper;
        case Lower:
            return lower;
        }
        return 0;
    }
};

} // namespace

void MainWindowLayout::add(QWidget* control, Stretch stretch)
{
    m_entries.push_back({ control, control->geometry(), stretch });
}

void MainWindowLayout::apply(QSize size) const
{
    const Extra extra(std::max(0, size.width() - m_designedSize.width()),
        std::max(0, size.height() - m_designedSize.height()));
    for (const Entry& entry : m_entries) {
        const Stretch& s = entry.stretch;
        const QRect& r = entry.designed;
        entry.control->setGeometry(r.x() + extra.of(s.moveX, false), r.y() + extra.of(s.moveY, true),
            r.width() + extra.of(s.growX, false), r.height() + extra.of(s.growY, true));
    }
}

} // namespace orvinet
