# Fails when FILE is LIMIT bytes or more; prints the size and the headroom.
file(SIZE "${FILE}" size)
math(EXPR headroom "${LIMIT} - ${size}")
math(EXPR limit_hex "${LIMIT}" OUTPUT_FORMAT HEXADECIMAL)
if(size GREATER_EQUAL LIMIT)
    message(FATAL_ERROR "zuvel.exe is ${size} bytes: it must end before ${limit_hex} (${LIMIT}), where the skin package starts (${headroom} bytes over)")
endif()
message(STATUS "zuvel.exe is ${size} bytes; ${headroom} bytes of headroom before the skin package at ${limit_hex}")
