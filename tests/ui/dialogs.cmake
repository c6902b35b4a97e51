# The HTML settings dialog, the minimum-size dialog, the log viewer and the launches.
orvinet_add_test(dialog_tests GUI
    SOURCES dialogtestsupport.h
        formhtml_test.cpp formignoresizesetting_test.cpp formlogviewer_test.cpp launch_test.cpp
    LIBS orvinet_ui orvinet_jpegfixtures)

# Not a test: prints how long a very long WorkLog takes to append, read back, scroll and clear.
add_executable(logviewer_bench logviewer_bench.cpp)
target_link_libraries(logviewer_bench PRIVATE orvinet_ui)

# Not a test: takes the pictures of the dialogs for the manual (scripts/manual-screenshots.sh).
add_executable(dialog_screenshots dialogscreenshots.cpp)
target_link_libraries(dialog_screenshots PRIVATE orvinet_ui)
