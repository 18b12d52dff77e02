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
