# Projects kept as text in packed/<folder>/<name>/ become project files of the install tree, packed by
# lmbtool the way the studio saves a project, so no binary project is kept in the repository:
# packed/Samples/Welcome/ -> dist/Samples/Welcome.lmb; packed/data/<name>/ -> dist/data/<name>.dat (the
# empty project of ShellNew.dat, the slide show of slideshow.dat).
set(lmb_packed_outputs)
set(lmb_template_projects)
set(lmb_template_pictures)
file(GLOB lmb_packed_dirs LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/packed/*/*)
foreach(dir ${lmb_packed_dirs})
    if(NOT IS_DIRECTORY ${dir})
        continue()
    endif()
    get_filename_component(name ${dir} NAME)
    get_filename_component(parent ${dir} DIRECTORY)
    get_filename_component(folder ${parent} NAME)
    if(folder STREQUAL "data")
        set(out ${LMB_DIST_DIR}/data/${name}.dat)
    else()
        set(out ${LMB_DIST_DIR}/${folder}/${name}.lmb)
    endif()
    file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${dir}/*)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${LMB_DIST_DIR}/${folder}
        COMMAND $<TARGET_FILE:lmbtool> pack ${dir} ${out}
        DEPENDS lmbtool ${inputs}
        COMMENT "Packing ${folder}/${name}")
    list(APPEND lmb_packed_outputs ${out})
    if(folder STREQUAL "Templates")
        list(APPEND lmb_template_projects ${out})
        list(APPEND lmb_template_pictures ${out}.bmp)
    endif()
endforeach()
add_custom_target(lmb_packed ALL DEPENDS ${lmb_packed_outputs})

# The templates' pictures (Templates/<name>.lmb.bmp), drawn from their packed forms by the code that
# draws them for Save As Template.
if(TARGET lmb_templatepictures AND lmb_template_pictures)
    add_custom_command(OUTPUT ${lmb_template_pictures}
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                $<TARGET_FILE:lmb_templatepictures> ${LMB_DIST_DIR}/Templates
        DEPENDS lmb_templatepictures ${lmb_template_projects}
        COMMENT "Drawing the templates' pictures")
    add_custom_target(lmb_template_pictures ALL DEPENDS ${lmb_template_pictures})
    add_dependencies(lmb_template_pictures lmb_packed)
endif()
