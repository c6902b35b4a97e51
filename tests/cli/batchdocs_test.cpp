/*
 * Holds the hand-written packaging files against the program itself. The help text printed by a
 * real run gives the options and exit statuses, the option table gives the setting names, and both
 * are looked up in the manual page and the shell completion.
 */
#include <set>

#include <QFile>
#include <QRegularExpression>

#include "batchcommandfixture.h"
#include "settings/optiontable.h"

using namespace orvinet;
using test::BatchCommand;

namespace {

QString packagingFile(const char* name)
{
    QFile file(QStringLiteral(ORVINET_PACKAGING_DIR "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

std::set<QString> optionsNamedIn(const QString& text)
{
    std::set<QString> options;
    // The lookbehind keeps a hyphen inside a word from starting an option, so "read-only" yields
    // nothing. The second alternative takes a bare "--" only before white space or "]", as in
    // "[--]".
    static const QRegularExpression option(uR"((?<![\w-])(--?[a-z][a-z-]*|--(?=[\s\]])))"_qs);
    for (const auto& match : option.globalMatch(text))
        options.insert(match.captured(1));
    return options;
}

// The manual page is written by hand; it must name every option and exit status the program's
// own help names.
TEST_F(BatchCommand, ManualPageAndCompletionFollowTheHelpText)
{
    const QString help = run({ u"--help"_qs }).out;
    const std::set<QString> options = optionsNamedIn(help);
    ASSERT_TRUE(options.contains(u"--set"_qs));
    ASSERT_TRUE(options.contains(u"-h"_qs));
    ASSERT_TRUE(options.contains(u"--"_qs));

    const QString page = packagingFile("orvinet-batch.1");
    const QString completion = packagingFile("orvinet-batch.bash-completion");
    // The manual page writes hyphens as "\-", which the pattern would not match. Only a copy is
    // changed; the exit statuses are looked up in the page as it stands.
    const std::set<QString> pageOptions = optionsNamedIn(QString(page).replace(u"\\-"_qs, u"-"_qs));
    for (const QString& option : options) {
        EXPECT_TRUE(pageOptions.contains(option)) << option.toStdString() << " is not in the manual page";
        if (option.startsWith(u"--"_qs)) {
            EXPECT_TRUE(completion.contains(option)) << option.toStdString() << " is not completed";
        }
    }
    // Long options only: the examples also show options of find and GNU parallel.
    for (const QString& option : pageOptions) {
        if (option.startsWith(u"--"_qs) && option.size() > 2) {
            EXPECT_TRUE(options.contains(option)) << option.toStdString() << " is in the manual page, not in the help";
        }
    }

    static const QRegularExpression exitStatus(uR"((\d+) [a-z])"_qs);
    const QString statusLine = help.section(u"Exit status:"_qs, 1);
    int statuses = 0;
    for (const auto& match : exitStatus.globalMatch(statusLine)) {
        ++statuses;
        EXPECT_TRUE(page.contains(u".B "_qs + match.captured(1) + u'\n')) << match.captured(1).toStdString();
    }
    // Guards the loop above, which would pass without a single check if the help lost its "Exit
    // status:" section.
    EXPECT_EQ(statuses, 7);

    // The completion offers every setting by its stored name, and nothing else.
    static const QRegularExpression nameList(uR"re(local names="([^"]*)")re"_qs);
    const QStringList completed
        = nameList.match(completion).captured(1).split(QRegularExpression(u"\\s+"_qs), Qt::SkipEmptyParts);
    std::set<QString> settings;
    for (const OptionField& field : optionFields())
        settings.insert(optionName(field));
    // Compared as sets, so order and repeated names do not matter, but a name missing on either
    // side does.
    EXPECT_EQ(std::set<QString>(completed.cbegin(), completed.cend()), settings);
}

} // namespace
