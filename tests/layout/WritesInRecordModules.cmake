# Every INSERT, UPDATE and DELETE lives in a record module of its subsystem; a window
# file holds none. A window file is a source that defines members of a window class
# (a class of a Qt widget, or of another window class). Run as
#   cmake -DSRC=<src folder> -P WritesInRecordModules.cmake
# and fails naming each statement found in a window file.

cmake_minimum_required(VERSION 3.20)

if(NOT SRC)
  message(FATAL_ERROR "SRC (the src folder) is not set")
endif()

file(GLOB headers ${SRC}/*/*.h)
list(FILTER headers EXCLUDE REGEX "/platform/")
file(GLOB sources ${SRC}/*/*.cpp)
list(FILTER sources EXCLUDE REGEX "/platform/")

# Classes and their bases, from every header.
set(pairs)
foreach(h ${headers})
  file(READ ${h} text)
  string(REGEX MATCHALL "class[ \t]+[A-Za-z_0-9]+([ \t]+final)?[ \t]*:[ \t]*public[ \t]+[A-Za-z_0-9:]+" found "${text}")
  foreach(f ${found})
    string(REGEX REPLACE "class[ \t]+([A-Za-z_0-9]+).*public[ \t]+([A-Za-z_0-9:]+)" "\\1;\\2" pair "${f}")
    list(GET pair 0 cls)
    list(GET pair 1 base)
    list(APPEND pairs "${cls}=${base}")
  endforeach()
endforeach()

# Window classes: the widgets, then every class built on one of them.
set(windows QWidget QDialog QMainWindow QFrame QMdiArea QTableView)
set(grown TRUE)
while(grown)
  set(grown FALSE)
  foreach(p ${pairs})
    string(REPLACE "=" ";" p "${p}")
    list(GET p 0 cls)
    list(GET p 1 base)
    if(base IN_LIST windows AND NOT cls IN_LIST windows)
      list(APPEND windows ${cls})
      set(grown TRUE)
    endif()
  endforeach()
endwhile()
list(REMOVE_ITEM windows QWidget QDialog QMainWindow QFrame QMdiArea QTableView)

set(found_writes FALSE)
foreach(s ${sources})
  file(READ ${s} text)
  set(window_file FALSE)
  foreach(w ${windows})
    if(text MATCHES "(^|[^A-Za-z_0-9])${w}::[A-Za-z_0-9~]+\\(")
      set(window_file TRUE)
      break()
    endif()
  endforeach()
  if(NOT window_file)
    continue()
  endif()
  # One list element per line: the semicolons of C++ must not split them.
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    string(TOUPPER "${line}" upper)
    if(upper MATCHES "\"[^\"]*(INSERT +INTO|UPDATE +OR +INSERT|MERGE +INTO|DELETE +FROM|UPDATE +[A-Z_0-9%$]+ +SET )"
       OR upper MATCHES "\"(INSERT|UPDATE|DELETE) "
       OR line MATCHES "(executeRaw|\\.insertSql|\\.updateSql)\\(")
      string(STRIP "${line}" shown)
      string(REPLACE "<semicolon>" ";" shown "${shown}")
      message(NOTICE "${s}:${n}: ${shown}")
      set(found_writes TRUE)
    endif()
  endforeach()
endforeach()

if(found_writes)
  message(FATAL_ERROR "SQL writes in window files (above): they belong in a record module of the subsystem")
endif()
list(LENGTH windows count)
message(STATUS "no SQL write in the files of ${count} window classes")
