/*
 * Fixes how an error turns into a report: first the rule for the closing full stop, then the
 * wrapper that runs a handler and hands the text of what it throws to a sink.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "qtprinters.h"
#include "recordingmessagesink.h"
#include "base/error.h"
#include "base/messagesink.h"

using namespace orvinet;

TEST(GeneralErrorReport, FullStopFollowsCharactersThatSortAfterTheDot)
{
    EXPECT_EQ(generalErrorText(u"'abc' は整数ではありません"_qs), u"'abc' は整数ではありません."_qs);
    EXPECT_EQ(generalErrorText(u"disk full"_qs), u"disk full."_qs);
    EXPECT_EQ(generalErrorText(u"error 5"_qs), u"error 5."_qs);
    EXPECT_EQ(generalErrorText(u"done."_qs), u"done."_qs);
    EXPECT_EQ(generalErrorText(u"what?"_qs), u"what?."_qs); // any character above the dot, punctuation too
    // ")" is 0x29 and the dot 0x2E, so no dot is added; "done." stays as it is because a dot does
    // not sort after itself.
    EXPECT_EQ(generalErrorText(u"(a)"_qs), u"(a)"_qs);
    EXPECT_EQ(generalErrorText(QString()), QString());
}

TEST(GeneralErrorReport, HandlerErrorsBecomeOneReport)
{
    test::RecordingMessageSink sink;
    EXPECT_TRUE(runReportingErrors(sink, [] {}));
    EXPECT_FALSE(runReportingErrors(sink, [] { throw Error(u"範囲ﾁｪｯｸｴﾗｰ"_qs); }));
    EXPECT_FALSE(runReportingErrors(sink, [] { throw std::runtime_error("boom"); }));
    // Three runs leave two reports, as the first handler succeeds. The assertion also guards the
    // indexing below.
    ASSERT_EQ(sink.errorReports.size(), 2u);
    EXPECT_EQ(sink.errorReports[0], u"範囲ﾁｪｯｸｴﾗｰ."_qs);
    EXPECT_EQ(sink.errorReports[1], u"boom."_qs);
    EXPECT_TRUE(sink.boxes.empty());
}
