# Runs the protection-code rule of the build for -DVARIANT, -DCODE and -DCODE2 (cmake -P) and
# prints what the build would use.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/WeaverProtectionCodes.cmake)
weaver_protection_codes("${VARIANT}" "${CODE}" "${CODE2}")
message("codes ${WEAVER_PROTECTION_CODE} ${WEAVER_PROTECTION_CODE2}.")
