/*
 * A pair of arrow buttons that steps a number and writes it to a line edit. Clicks and the box's
 * Up and Down keys meet in stepBy, which goes through setPositionAndText to the clamping in
 * setPosition. Text typed into the box does not alter the held position; that takes a call to
 * setPosition.
 */
#include "updown.h"

#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace orvinet {

UpDown::UpDown(QLineEdit* associate, int minimum, int maximum, int position, QWidget* parent)
    : QWidget(parent)
    , m_associate(associate)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_position(std::clamp(position, minimum, maximum))
{
    for (QToolButton* button : { m_up, m_down }) {
        button->setAutoRepeat(true);
        // Clicking an arrow leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
    // The arrow keys in the box step the spinner, as its arrows do.
    m_associate->installEventFilter(this);
}

void UpDown::setPosition(int position)
{
    // std::clamp requires that the minimum does not exceed the maximum.
    m_position = std::clamp(position, m_minimum, m_maximum);
}

void UpDown::setPositionAndText(int position)
{
    setPosition(position);
    m_associate->setText(QString::number(m_position));
}

void UpDown::stepBy(int steps)
{
    // At a maximum of 100 a step up gives 101, is clamped to 100 and writes "100" again.
    setPositionAndText(m_position + steps);
}

void UpDown::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int upper = height() / 2;
    m_up->setGeometry(0, 0, width(), upper);
    // The lower button takes the odd pixel: a height of 21 splits into 10 and 11.
    m_down->setGeometry(0, upper, width(), height() - upper);
}

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_associate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            // Keeps the key from reaching the line edit.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orvinet
