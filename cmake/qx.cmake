# Sources of one folder: every .cpp below it except a program's main.cpp.
function(qx_sources out dir)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(FILTER found EXCLUDE REGEX "/main\\.cpp$")
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Every test of the calling folder runs between the two looks at the source tree (top-level CMakeLists.txt).
function(qx_guard_source_tree)
    get_property(names DIRECTORY PROPERTY TESTS)
    if(QX_TREE_CHECK AND names)
        set_tests_properties(${names} PROPERTIES FIXTURES_REQUIRED source_tree)
    endif()
endfunction()

# The tests of the calling folder that tests/test_costs.txt lists get its figure as their cost: ctest starts the
# costliest first, which a fresh build has no record of its own to go by. A test keeps two of ctest's slots busy
# unless its folder said otherwise: scripts/test gives ctest two slots a processor, so that tests which wait on a
# program's own pace (the played flows, one slot each) leave no processor idle.
function(qx_test_schedule)
    get_property(names DIRECTORY PROPERTY TESTS)
    foreach(name ${names})
        get_test_property(${name} PROCESSORS slots)
        if(NOT slots)
            set_tests_properties(${name} PROPERTIES PROCESSORS 2)
        endif()
    endforeach()
    file(STRINGS ${CMAKE_SOURCE_DIR}/tests/test_costs.txt rows REGEX "^[^#]")
    foreach(row ${rows})
        string(REPLACE " " ";" row ${row})
        list(GET row 0 name)
        list(GET row 1 cost)
        if(name IN_LIST names)
            set_tests_properties(${name} PROPERTIES COST ${cost})
        endif()
    endforeach()
endfunction()
