#pragma once

#include <QWidget>

class QFrame;
class QLabel;

namespace orvinet {

// The splash window shown while the program builds its windows. It has no owner and releases
// itself the next time the event queue is served: normally the first turn of the main loop, or
// earlier when a message box is shown during start-up.
class TformSplash : public QWidget
{
    Q_OBJECT
public:
    TformSplash();

    // Shows the window and paints it at once, so that it is seen while the other windows are
    // being built without their events being served.
    void showAndPaint();

    struct Controls
    {
        QFrame* panelSplash = nullptr;
        QLabel* imageIcon = nullptr;
        QLabel* imageTitle = nullptr;
        QLabel* labelCaption = nullptr;
    };
    const Controls& controls() const { return m_ui; }

private:
    void FormActivate();

    Controls m_ui;
};

} // namespace orvinet
