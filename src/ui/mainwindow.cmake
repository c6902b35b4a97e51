target_sources(orvinet_ui PRIVATE
    directorylistbox.cpp directorylistbox.h
    drivecombobox.cpp drivecombobox.h
    filelistbox.cpp filelistbox.h
    formmain.cpp formmain.h
    forms.h
    formsplash.cpp formsplash.h
    messageboxsink.cpp messageboxsink.h
    pictures.cpp pictures.h
    programwindows.cpp programwindows.h
)
