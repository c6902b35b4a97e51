#include "formignoresizesetting.h"

namespace orvinet {

TformIgnoreSizeSetting::TformIgnoreSizeSetting(QWidget* parent)
    : QDialog(parent)
{
}

} // namespace orvinet
