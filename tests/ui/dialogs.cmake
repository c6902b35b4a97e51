# tests of the dialogs, the log viewer and the launches
