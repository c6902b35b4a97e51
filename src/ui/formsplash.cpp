#include "formsplash.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QWindow>

#include "dialogfonts.h"
#include "pictures.h"
#include "widgetgeometry.h"

namespace orvinet {

TformSplash::TformSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Splash"));
    setFixedSize(406, 152);
    setCursor(Qt::BusyCursor);

    m_ui.panelSplash = new QFrame(this);
    m_ui.panelSplash->setGeometry(0, 0, 406, 152);
    m_ui.panelSplash->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_ui.panelSplash->setLineWidth(1);
    m_ui.panelSplash->setAutoFillBackground(true);

    m_ui.imageIcon = new QLabel(m_ui.panelSplash);
    m_ui.imageIcon->setGeometry(96, 40, 32, 32);
    m_ui.imageIcon->setPixmap(programIconPicture());

    m_ui.imageTitle = new QLabel(m_ui.panelSplash);
    m_ui.imageTitle->setGeometry(144, 24, 182, 65);
    m_ui.imageTitle->setPixmap(titlePicture());

    m_ui.labelCaption = new QLabel(QStringLiteral("JPEG サムネイル・カタログ作成"), m_ui.panelSplash);
    m_ui.labelCaption->setFont(serifFont(true));
    m_ui.labelCaption->setAlignment(Qt::AlignCenter);
    m_ui.labelCaption->setGeometry(88, 98, 241, 20);

    centreOnScreen(*this);
}

void TformSplash::showAndPaint()
{
    show();
    // The window can be drawn only once the display has mapped it; until then only the
    // window system's own events are taken, never the user's.
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    repaint();
    FormActivate();
}

void TformSplash::FormActivate()
{
    // Released by whichever event loop runs first: the main loop, or a start-up message box.
    deleteLater();
}

} // namespace orvinet
