# The protection codes of a product variant: the code the updaters accept, which is also the
# product's code in "Ethernet_Update.xml" and the CAN updater's default text, and the second code
# that the Modbus TCP master's (variant 2) Ethernet updater document carries.
#
# The updaters this project builds are the 40510 product's, so a variant without an Ethernet
# updater document of its own takes their code when none is given. Variants 2 and 10 write that
# document for an updater outside this project with codes of their own: nobody can guess those,
# so configuring them without their codes stops with a message that names the setting.

set(WEAVER_DEFAULT_PROTECTION_CODE 0x00040510)

# `text` as the canonical code text ("0x" and eight upper-case hexadecimal digits) in `out`;
# stops when it is not "0x" followed by one to eight hexadecimal digits.
function(weaver_protection_code_text setting text out)
    set(digits "")
    if(text MATCHES "^0[xX]([0-9A-Fa-f]+)$")
        string(TOUPPER "${CMAKE_MATCH_1}" digits)
    endif()
    string(LENGTH "${digits}" length)
    if(length EQUAL 0 OR length GREATER 8)
        message(FATAL_ERROR "${setting} is \"${text}\": give it as 0x and one to eight "
                            "hexadecimal digits, e.g. -D${setting}=0x00040530.")
    endif()
    math(EXPR padding "8 - ${length}")
    string(REPEAT "0" ${padding} zeros)
    set(${out} "0x${zeros}${digits}" PARENT_SCOPE)
endfunction()

# Sets WEAVER_PROTECTION_CODE and WEAVER_PROTECTION_CODE2 (0 for variants other than 2) in the
# caller from the variant and the two settings as given (empty when not given).
function(weaver_protection_codes variant code code2)
    if(code STREQUAL "")
        if(variant EQUAL 2 OR variant EQUAL 10)
            message(FATAL_ERROR "DeviceVariant ${variant} needs the protection code of its "
                                "product: configure with -DExpectedProtectionCode=0x........ "
                                "(there is no default for this variant).")
        endif()
        set(code ${WEAVER_DEFAULT_PROTECTION_CODE})
    endif()
    weaver_protection_code_text(ExpectedProtectionCode "${code}" code)
    if(variant EQUAL 2)
        if(code2 STREQUAL "")
            message(FATAL_ERROR "DeviceVariant 2 needs the second protection code of its "
                                "Ethernet updater document: configure with "
                                "-DExpectedProtectionCode2=0x........ (there is no default).")
        endif()
        weaver_protection_code_text(ExpectedProtectionCode2 "${code2}" code2)
    else()
        if(NOT code2 STREQUAL "")
            message(WARNING "ExpectedProtectionCode2 serves DeviceVariant 2 only; "
                            "DeviceVariant ${variant} does not use it.")
        endif()
        set(code2 0)
    endif()
    set(WEAVER_PROTECTION_CODE ${code} PARENT_SCOPE)
    set(WEAVER_PROTECTION_CODE2 ${code2} PARENT_SCOPE)
endfunction()
