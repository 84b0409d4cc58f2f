# The window opener (app/WindowOpen) keeps the one instance of each window: a window
# held by a global pointer that its constructor sets escapes the opener's reuse rules
# and lets other windows reach into it.
file(GLOB_RECURSE sources "${SRC}/*.h" "${SRC}/*.cpp")
set(found "")
foreach(f IN LISTS sources)
  file(STRINGS "${f}" hits REGEX "extern[ \t]+QPointer")
  if(hits)
    file(RELATIVE_PATH shown "${SRC}" "${f}")
    list(APPEND found "${shown}: ${hits}")
  endif()
endforeach()
if(found)
  list(JOIN found "\n" text)
  message(FATAL_ERROR "Windows held by global pointers instead of the opener:\n${text}")
endif()
