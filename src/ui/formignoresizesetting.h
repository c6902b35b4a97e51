#pragma once

#include <QDialog>

namespace orvinet {

// The minimum-size dialog: edits the program-wide IgnoreX and IgnoreY.
class TformIgnoreSizeSetting : public QDialog
{
    Q_OBJECT
public:
    explicit TformIgnoreSizeSetting(QWidget* parent = nullptr);
};

} // namespace orvinet
