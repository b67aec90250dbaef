# The namespace check itself: a copy of src/ with planted files must fail, naming each file whose
# file-level namespace is not its folder's, and pass the free forms; the unchanged copy must pass.
# Use: cmake -DSRC=<src folder> -DWORK=<scratch folder> -P TestCheckNamespaces.cmake
include(${CMAKE_CURRENT_LIST_DIR}/CheckSelfTest.cmake)

run_check(CheckNamespaces.cmake result text)
expect_passes(${result} "${text}")

# Free: a nested namespace, an anonymous one, a forward declaration of another folder's class, a
# sub-folder's nested name, braces in strings and comments, the renamed send/ folder.
file(WRITE ${copy}/base/Free.h [=[
#pragma once
namespace platform {
class FlexGrid;
struct Port;
} // namespace platform
namespace base {
namespace inner { inline const char* brace = "}"; } // }
} // namespace base
namespace {
int hidden = '{';
}
namespace base::deeper {}
]=])
file(WRITE ${copy}/editors/keys/Free.h "namespace editors::keys { int k; }\n")
file(WRITE ${copy}/send/Free.h "namespace sending { int s; }\n")
# Not free: another folder's namespace, a folder's own name where the table renames it, a function
# beside a forward declaration, and a namespace after a closed one.
file(WRITE ${copy}/base/Wrong.h "namespace startup {\nint x;\n}\n")
file(WRITE ${copy}/send/Wrong.h "namespace send { int s; }\n")
file(WRITE ${copy}/runstate/Wrong.h "namespace platform {\nclass SerialControl;\nvoid open();\n}\n")
file(WRITE ${copy}/linkutil/Wrong.cpp "namespace linkutil {\nvoid f() {}\n}\nnamespace comms::inner {}\n")
run_check(CheckNamespaces.cmake result text)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a copy with namespaces that do not follow their folders")
endif()
expect_reported("${text}"
  "src/base/Wrong.h: opens namespace startup, not base"
  "src/send/Wrong.h: opens namespace send, not sending"
  "src/runstate/Wrong.h: opens namespace platform, not runstate"
  "src/linkutil/Wrong.cpp: opens namespace comms::inner, not linkutil")
foreach(free "src/base/Free.h" "src/editors/keys/Free.h" "src/send/Free.h")
  string(FIND "${text}" "${free}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check reports a free form in ${free}\nreport: ${text}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
