#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace orvinet {

// A spinner attached to an edit box: two arrow buttons that step a position within a range and
// write it into the box. The box stays free text; its owner decides what typed text means and
// tells the spinner through setPosition.
class UpDown : public QWidget
{
    Q_OBJECT
public:
    UpDown(QLineEdit* associate, int minimum, int maximum, int position, QWidget* parent);

    int position() const { return m_position; }
    // Clamped to the range; the box is not touched.
    void setPosition(int position);
    // Clamped to the range, then written into the box as its text.
    void setPositionAndText(int position);
    void stepBy(int steps);

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_associate;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_minimum;
    int m_maximum;
    int m_position;
};

} // namespace orvinet
