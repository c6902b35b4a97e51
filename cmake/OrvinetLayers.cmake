# The source folders are layers, each a static library orvinet_<folder>. A layer names the
# layers it uses, which must be declared before it; that is the one statement of their order.
# It may include its own headers and those of every layer below it (what it uses, and what
# those use), and nothing else: every folder shares the src include path, so the compiler does
# not keep the order, scripts/check-layers.sh does, from the table written here.
#
#   orvinet_add_layer(NAME [USES layer...] [LINKS target...] [PRIVATE_LINKS target...] SOURCES file...)
#
# LINKS are the outside libraries its headers expose; PRIVATE_LINKS those only its own files use.
function(orvinet_add_layer name)
    cmake_parse_arguments(ARG "" "" "USES;LINKS;PRIVATE_LINKS;SOURCES" ${ARGN})
    set(target orvinet_${name})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_features(${target} PUBLIC cxx_std_20)
    set(below ${name})
    set(used)
    foreach(layer IN LISTS ARG_USES)
        get_property(reach GLOBAL PROPERTY ORVINET_LAYER_REACH_${layer})
        if(NOT reach)
            message(FATAL_ERROR "layer ${name} uses ${layer}, which is not declared before it")
        endif()
        list(APPEND below ${reach})
        list(APPEND used orvinet_${layer})
    endforeach()
    list(REMOVE_DUPLICATES below)
    target_link_libraries(${target} PUBLIC ${used} ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
    set_property(GLOBAL PROPERTY ORVINET_LAYER_REACH_${name} "${below}")
    set_property(GLOBAL APPEND PROPERTY ORVINET_LAYERS ${name})
endfunction()

# Writes the table check-layers.sh reads: a line per layer, its name, a colon, then every
# folder its files may include.
function(orvinet_write_layer_table path)
    get_property(layers GLOBAL PROPERTY ORVINET_LAYERS)
    set(text "# Written by cmake/OrvinetLayers.cmake: layer: the folders of src/ it may include\n")
    foreach(layer IN LISTS layers)
        get_property(reach GLOBAL PROPERTY ORVINET_LAYER_REACH_${layer})
        list(JOIN reach " " folders)
        string(APPEND text "${layer}: ${folders}\n")
    endforeach()
    file(CONFIGURE OUTPUT ${path} CONTENT "${text}" @ONLY)
endfunction()
