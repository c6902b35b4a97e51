#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvinet {

class MessageSink;
struct ProgramValues;

// The minimum-size dialog: edits the program-wide IgnoreX and IgnoreY. Its boxes keep what the
// user last typed; they are never filled from the values.
class TformIgnoreSizeSetting : public QDialog
{
    Q_OBJECT
public:
    TformIgnoreSizeSetting(MessageSink& sink, ProgramValues& values, QWidget* parent = nullptr);

    struct Controls
    {
        QLabel* labelUsage = nullptr;
        QLabel* labelX = nullptr;
        QLineEdit* editX = nullptr;
        QLabel* labelY = nullptr;
        QLineEdit* editY = nullptr;
        QPushButton* bitbtnOK = nullptr;
        QPushButton* bitbtnCancel = nullptr;
    };
    const Controls& controls() const { return m_ui; }

    // OK: both texts become IgnoreX and IgnoreY, valuesAccepted() is emitted and the dialog hides;
    // a text that is not an integer gives "値が不正です！" and changes nothing.
    void bitbtnOKClick();
    // Cancel, Esc and the close box: the dialog hides, nothing changes.
    void bitbtnCancelClick();

signals:
    // The new minimum size was taken; the main window brings its Options menu up to date.
    void valuesAccepted();

protected:
    void reject() override;

private:
    void fitUsageLine();

    MessageSink& m_sink;
    ProgramValues& m_values;
    Controls m_ui;
};

} // namespace orvinet
