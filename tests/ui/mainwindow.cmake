# tests of the main window, its lists and start-up
