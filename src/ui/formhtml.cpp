#include "formhtml.h"

namespace orvinet {

TformHTML::TformHTML(MessageSink& sink, QWidget* parent)
    : QDialog(parent)
    , m_sink(sink)
{
    setWindowTitle(QStringLiteral("HTMLの詳細設定"));
}

TformHTML::~TformHTML() = default;

QString TformHTML::optionText(const OptionField& field) const
{
    return defaultText(field);
}

void TformHTML::FormDestroy() { }
void TformHTML::LoadHtmlOptions() { }
void TformHTML::SaveHtmlOptions() { }
int TformHTML::pageModeIndex() const
{
    return 0;
}
void TformHTML::setPageModeIndex(int) { }

} // namespace orvinet
