target_sources(orvinet_ui PRIVATE
    formhtml.cpp formhtml.h
    formignoresizesetting.cpp formignoresizesetting.h
    formlogviewer.cpp formlogviewer.h
    launch.cpp launch.h
    dialogfonts.cpp dialogfonts.h
    updown.cpp updown.h
    widgetgeometry.cpp widgetgeometry.h
)
