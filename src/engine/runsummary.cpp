/*
 * Turns the counts of one run into two single-line texts, English for the log and Japanese for the
 * status bar; written and skipped appear even at zero, the other counts only above zero.
 */
#include "runsummary.h"

namespace orvinet {

QString summaryLogLine(const RunSummary& summary)
{
    QString line = QStringLiteral("Result : %1 written, %2 skipped").arg(summary.written).arg(summary.skipped);
    if (summary.current > 0)
        line += QStringLiteral(", %1 current").arg(summary.current);
    if (summary.failed > 0)
        line += QStringLiteral(", %1 failed").arg(summary.failed);
    return line;
}

QString summaryStatusText(const RunSummary& summary)
{
    // The stopped flag alone picks the lead; summary.end is not consulted.
    QString text = summary.stopped ? QStringLiteral("中止：") : QStringLiteral("完了：");
    text += QStringLiteral("%1 枚作成、%2 枚は対象外").arg(summary.written).arg(summary.skipped);
    if (summary.current > 0)
        text += QStringLiteral("、%1 枚は変更なし").arg(summary.current);
    if (summary.failed > 0)
        text += QStringLiteral("、%1 枚は失敗").arg(summary.failed);
    return text;
}

} // namespace orvinet
