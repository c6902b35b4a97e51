# The main window, its lists, start-up and shutdown.
orvinet_add_test(mainwindow_tests GUI
    SOURCES mainwindowtestsupport.h formmain_test.cpp run_test.cpp startup_test.cpp thumbnailfolder_test.cpp
        messageboxsink_test.cpp
    LIBS orvinet_ui orvinet_jpegfixtures)
