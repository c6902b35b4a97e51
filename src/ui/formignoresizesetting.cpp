#include "formignoresizesetting.h"

namespace orvinet {

TformIgnoreSizeSetting::TformIgnoreSizeSetting(MessageSink& sink, QWidget* parent)
    : QDialog(parent)
    , m_sink(sink)
{ }

void TformIgnoreSizeSetting::bitbtnOKClick() { }
void TformIgnoreSizeSetting::bitbtnCancelClick() { }
void TformIgnoreSizeSetting::reject()
{
    QDialog::reject();
}

} // namespace orvinet
