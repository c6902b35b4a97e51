#include "formhtml.h"

namespace orvinet {

TformHTML::TformHTML(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("HTML"));
}

QString TformHTML::optionText(const OptionField& field) const
{
    return defaultText(field);
}

} // namespace orvinet
