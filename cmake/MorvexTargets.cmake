# Shared compiler settings and small helpers that keep each folder's CMakeLists a few lines long.

add_library(morvex_settings INTERFACE)
target_compile_features(morvex_settings INTERFACE cxx_std_20)
target_compile_definitions(morvex_settings INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CONTEXTLESS_CONNECT QT_USE_QSTRINGBUILDER QT_NO_KEYWORDS)
target_compile_options(morvex_settings INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
  -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
if(MORVEX_WERROR)
  target_compile_options(morvex_settings INTERFACE -Werror)
endif()
target_include_directories(morvex_settings INTERFACE ${PROJECT_SOURCE_DIR}/src)

# Qt's test library defines the consumer's source and build folders (for QFINDTESTDATA, which
# nothing here uses); those absolute paths would keep ccache from sharing test objects between
# two checkouts.
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)

# Adds every subfolder of the current folder that has a CMakeLists.txt, so that a new
# component or test folder needs no edit of its parent. Without MORVEX_WITH_GUI a folder whose
# CMakeLists names a window library, Qt Widgets or a QTest executable is left out.
function(morvex_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    set(lists ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${lists})
      if(NOT MORVEX_WITH_GUI)
        file(STRINGS ${lists} gui_lines REGEX "morvex_qtest|morvex_gui|Qt6::Widgets")
        if(gui_lines)
          continue()
        endif()
      endif()
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Two shared precompiled headers, each built once and reused by every target of its kind: the
# GoogleTest one (QtCore and GoogleTest) and the window one (QtCore, QtGui, QtWidgets).
add_library(morvex_pch_gtest OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/pch.cpp)
target_link_libraries(morvex_pch_gtest PRIVATE morvex_settings Qt6::Core GTest::gtest GTest::gmock)
target_precompile_headers(morvex_pch_gtest PRIVATE
  <gtest/gtest.h> <gmock/gmock.h>
  <QByteArray> <QDateTime> <QDir> <QFile> <QList> <QObject> <QProcess> <QString> <QStringList> <QTemporaryDir>
  <QVariant>
  <functional> <map> <memory> <optional> <string> <vector>)
if(MORVEX_WITH_GUI)
  add_library(morvex_pch_widgets OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/pch.cpp)
  target_link_libraries(morvex_pch_widgets PRIVATE morvex_settings Qt6::Widgets)
  target_precompile_headers(morvex_pch_widgets PRIVATE
    <QApplication> <QCheckBox> <QDialog> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QMenu>
    <QPainter> <QPixmap> <QPointer> <QPushButton> <QTableView> <QTimer> <QToolButton> <QVBoxLayout> <QWidget>
    <QByteArray> <QDateTime> <QDir> <QFile> <QHash> <QList> <QLocale> <QString> <QStringList> <QVariant>
    <functional> <memory> <optional> <vector>)
endif()

# morvex_component(<target> DEPENDS <libs...>): a static library of every .cpp in the folder.
function(morvex_component target)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PUBLIC morvex_settings ${ARG_DEPENDS})
endfunction()

# The GoogleTest entry point sets the environment itself: gtest_discover_tests cannot pass
# more than one environment variable.
add_library(morvex_gtest_main OBJECT ${PROJECT_SOURCE_DIR}/tests/support/gtest_main.cpp)
target_link_libraries(morvex_gtest_main PUBLIC GTest::gtest Qt6::Core)
target_compile_definitions(morvex_gtest_main PRIVATE MORVEX_BINARY_DIR="${PROJECT_BINARY_DIR}")

# morvex_gtest(<name> DEPENDS <libs...>): one GoogleTest executable of every .cpp in the folder.
function(morvex_gtest name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE morvex_settings ${ARG_DEPENDS} morvex_test_support GTest::gtest GTest::gmock
                                        morvex_gtest_main)
  target_compile_definitions(${name} PRIVATE MORVEX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# morvex_qtest(<source.cpp> DEPENDS <libs...>): one QTest executable per source file, run offscreen.
function(morvex_qtest source)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE morvex_settings ${ARG_DEPENDS} morvex_test_support Qt6::Test)
  target_compile_definitions(${name} PRIVATE MORVEX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${PROJECT_BINARY_DIR}/xdg-runtime;MORVEX_BINARY_DIR=${PROJECT_BINARY_DIR}"
    TIMEOUT 600)
endfunction()

# Runs once every target is declared (end of the top-level CMakeLists).
# - AUTOMOC only on targets with a source that declares Q_OBJECT, Q_GADGET, Q_NAMESPACE or a
#   plugin: moc's scan and its extra source cost every other target time for nothing.
# - Definitions that carry a path (MORVEX_...="/...") go only to the sources that use them: an
#   absolute path on every compile line keeps ccache from sharing objects between checkouts.
# - Tests, windows and the client reuse the shared precompiled headers.
function(morvex_finish_targets)
  morvex_targets_below(${PROJECT_SOURCE_DIR} targets)
  # Macros some header uses stay on the whole target: the sources that include it are not known.
  file(GLOB_RECURSE headers ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/tests/*.h ${PROJECT_SOURCE_DIR}/bench/*.h)
  set(header_macros "")
  foreach(header IN LISTS headers)
    file(STRINGS ${header} lines REGEX "MORVEX_[A-Z_]+")
    string(REGEX MATCHALL "MORVEX_[A-Z_]+" names "${lines}")
    list(APPEND header_macros ${names})
  endforeach()
  list(REMOVE_DUPLICATES header_macros)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(cpp_files "")
    set(all_files "")
    foreach(source IN LISTS sources)
      if(source MATCHES "\\$<" OR source MATCHES "/generated/")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} OUTPUT_VARIABLE path)
      if(EXISTS ${path})
        list(APPEND all_files ${path})
        if(path MATCHES "\\.cpp$")
          list(APPEND cpp_files ${path})
        endif()
      endif()
    endforeach()

    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc STREQUAL "OFF")
      set(needs_moc OFF)
      foreach(path IN LISTS all_files)
        file(STRINGS ${path} moc_lines REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA")
        if(moc_lines)
          set(needs_moc ON)
          break()
        endif()
      endforeach()
      set_target_properties(${target} PROPERTIES AUTOMOC ${needs_moc})
    endif()

    morvex_localise_path_definitions(${target} "${cpp_files}" "${header_macros}")

    if(target MATCHES "^morvex_pch_")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    if(NOT rel MATCHES "^(src/gui|src/app|tests)(/|$)")
      continue()
    endif()
    if(TARGET morvex_pch_widgets AND links MATCHES "morvex_gui|Qt6::Widgets")
      target_precompile_headers(${target} REUSE_FROM morvex_pch_widgets)
    elseif(links MATCHES "GTest::gtest")
      target_precompile_headers(${target} REUSE_FROM morvex_pch_gtest)
    endif()
  endforeach()
endfunction()

function(morvex_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    morvex_targets_below(${child} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(morvex_localise_path_definitions target cpp_files header_macros)
  get_target_property(definitions ${target} COMPILE_DEFINITIONS)
  if(NOT definitions)
    return()
  endif()
  set(kept "")
  foreach(definition IN LISTS definitions)
    if(NOT definition MATCHES "^(MORVEX_[A-Z_]+)=\"(/|\\$<)")
      list(APPEND kept "${definition}")
      continue()
    endif()
    set(name ${CMAKE_MATCH_1})
    if(name IN_LIST header_macros)
      list(APPEND kept "${definition}")
      continue()
    endif()
    set(users "")
    foreach(path IN LISTS cpp_files)
      file(STRINGS ${path} uses REGEX "${name}")
      if(uses)
        list(APPEND users ${path})
      endif()
    endforeach()
    if(users)
      set_property(SOURCE ${users} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_DEFINITIONS "${definition}")
    else()
      list(APPEND kept "${definition}")
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY COMPILE_DEFINITIONS "${kept}")
endfunction()

file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/xdg-runtime)
file(CHMOD ${PROJECT_BINARY_DIR}/xdg-runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
