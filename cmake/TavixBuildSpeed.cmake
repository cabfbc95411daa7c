# Build-time helpers applied per target: precompiled headers, unity builds and
# the ccache settings they need. Both can be switched off to check that every
# file includes what it uses:
#   cmake --preset default -DTAVIX_PRECOMPILED_HEADERS=OFF -DTAVIX_UNITY_BUILD=OFF
option(TAVIX_PRECOMPILED_HEADERS "Precompile the heavy Qt, QCoro and standard headers per target" ON)
option(TAVIX_UNITY_BUILD "Compile the core library and the test programs as unity builds" ON)

set(TAVIX_PCH_DIR ${PROJECT_SOURCE_DIR}/cmake/pch)

# Every test program links the whole core library with its debug information;
# LLVM's linker does that in a third of the time of the default one.
option(TAVIX_FAST_LINKER "Link with lld when it is installed" ON)
find_program(TAVIX_LLD_LINKER NAMES ld.lld)
if(TAVIX_FAST_LINKER AND TAVIX_LLD_LINKER AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_link_options(-fuse-ld=lld)
endif()

# The everyday build (RelWithDebInfo) keeps line tables and function names
# only (-g1): backtraces and a debugger's stack still name files and lines,
# and each compile is about a fifth shorter than with full debug information
# (variables and types). A Debug build, as the sanitizer preset uses, keeps it.
option(TAVIX_LINE_TABLES_ONLY "Line tables and function names only (-g1) in RelWithDebInfo builds" ON)
if(TAVIX_LINE_TABLES_ONLY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_RELWITHDEBINFO
        "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
endif()

# ccache caches compiles that use a precompiled header only when told that the
# header's timestamps and the macros it defines may be trusted. The settings go
# through the launcher so that a shared ccache.conf needs no change.
if(TAVIX_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
        ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# tavix_precompile(<target> <core|test|quick>): the target builds its own
# precompiled header from cmake/pch/tavix_pch_<set>.h. The header is named by
# an include path rather than by its absolute path so that the generated
# cmake_pch.hxx is the same in every checkout and ccache shares it.
function(tavix_precompile target set)
    if(NOT TAVIX_PRECOMPILED_HEADERS)
        return()
    endif()
    target_include_directories(${target} PRIVATE ${TAVIX_PCH_DIR})
    target_precompile_headers(${target} PRIVATE "<tavix_pch_${set}.h>")
endfunction()

# tavix_reuse_precompiled(<target> <from>): the target uses the header another
# target built; both must have the same compile flags and definitions (GCC
# refuses a header built with others, and -Winvalid-pch says so).
function(tavix_reuse_precompiled target from)
    if(NOT TAVIX_PRECOMPILED_HEADERS)
        return()
    endif()
    target_include_directories(${target} PRIVATE ${TAVIX_PCH_DIR})
    target_precompile_headers(${target} REUSE_FROM ${from})
endfunction()

# tavix_unity(<target> <batch size>): the target's sources compile in batches
# of the given size (0 puts them all in one), each batch one translation unit.
# Names in anonymous namespaces must then be unique across the target's files.
# GCC takes every file of a batch for a header and warns about
# anonymous-namespace types inside coroutine frames, which is only true of
# real headers.
function(tavix_unity target batch_size)
    if(NOT TAVIX_UNITY_BUILD)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch_size})
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
endfunction()

# tavix_unoptimised(<target>): test programs are compiled without optimisation,
# which halves their compile time; what they exercise (the core library, the
# fakes) is built optimised as usual.
function(tavix_unoptimised target)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-O0>)
endfunction()

# tavix_moc_without_pch(<target>): the target's AUTOMOC collection file
# compiles without the precompiled header. In the test programs that file is
# empty (their moc output is included by their own sources), and loading a
# header of some 200 MB to compile nothing took a second or two per program.
function(tavix_moc_without_pch target)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set_source_files_properties("${binary_dir}/${target}_autogen/mocs_compilation.cpp"
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# tavix_moc_only_if_needed(<target> <sources...>): the target runs Qt's
# code generators (moc; uic has no forms here) only when one of its own files
# declares a meta-object (the classes of the libraries it links are moc'ed
# there). Most test programs declare none, and each moc step still ran the
# compiler for its predefined macros and compiled an empty collection file: a
# few seconds per program.
function(tavix_moc_only_if_needed target)
    foreach(source ${ARGN})
        file(STRINGS ${source} meta_lines REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
        if(meta_lines)
            return()
        endif()
    endforeach()
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
endfunction()
