# Two ways to install the programs:
# - the default, system layout (`cmake --install`, the Debian package): programs in bin, desktop
#   entry, icon and metainfo in share; each user's workspace is then ~/Weaver;
# - the component "workspace" (`cmake --install --component workspace --prefix DIR`, used by
#   scripts/run.sh): programs flat in DIR, beside the workspace folders, as in a portable copy.
include(GNUInstallDirs)

# Builds every program and nothing else: scripts/run.sh builds this target only.
add_custom_target(programs)

function(weaver_install_program target)
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT system)
    install(TARGETS ${target} RUNTIME DESTINATION . COMPONENT workspace EXCLUDE_FROM_ALL)
    add_dependencies(programs ${target})
    set_property(GLOBAL APPEND PROPERTY WEAVER_PROGRAMS ${target})
endfunction()
