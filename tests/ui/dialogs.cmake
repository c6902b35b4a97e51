# The HTML settings dialog, the minimum-size dialog, the log viewer and the launches.
orvinet_add_test(dialog_tests GUI
    SOURCES dialogtestsupport.h
        formhtml_test.cpp formignoresizesetting_test.cpp formlogviewer_test.cpp launch_test.cpp
    LIBS orvinet_ui orvinet_jpegfixtures)
