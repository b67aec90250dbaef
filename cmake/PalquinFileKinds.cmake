# Which library a file of src/ belongs to, by its path relative to src/: "app" for main() and the tools,
# "gui" for the forms (frm*, fr followed by a capital), the Qt-only seams (Qt*) and whatever lies in a
# gui/ folder, "core" for everything else. The build and the check on core includes share this rule.
function(palquin_file_kind rel out)
  get_filename_component(base ${rel} NAME)
  if(rel MATCHES "^app/")
    set(${out} app PARENT_SCOPE)
  elseif(base MATCHES "^(frm|fr[A-Z]|Qt)" OR rel MATCHES "/gui/")
    set(${out} gui PARENT_SCOPE)
  else()
    set(${out} core PARENT_SCOPE)
  endif()
endfunction()
