#pragma once

#include <QDialog>

#include "settings/optionssource.h"

namespace orvinet {

// The HTML settings dialog. Its controls hold the catalog options; readers ask it for a value
// at the moment they need it.
class TformHTML : public QDialog, public OptionsSource
{
    Q_OBJECT
public:
    explicit TformHTML(QWidget* parent = nullptr);
    QString optionText(const OptionField& field) const override;
};

} // namespace orvinet
