#include <QApplication>

#include <gtest/gtest.h>

// Widget tests: GoogleTest first (test discovery runs this program at build time), then the
// application object, offscreen unless told otherwise.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
