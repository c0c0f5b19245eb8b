# SPDX-License-Identifier: GPL-3.0-or-later
# One manual page, run as "cmake -DSOURCE=... -DOUTPUT=... -P make_manual.cmake":
# SOURCE translated with PO through po4a-translate (PO4A) when PO is given, @DATE@ and
# @VERSION@ filled in with DATE and VERSION, written to OUTPUT and compressed to OUTPUT.gz.
# A translation that is not complete (an entry missing, or fuzzy because the English changed)
# stops the build with po4a's word on it.
cmake_minimum_required(VERSION 3.25)
get_filename_component(directory ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${directory})
if(DEFINED PO)
    set(translated ${OUTPUT}.po4a)
    file(REMOVE ${translated})
    execute_process(
        COMMAND ${PO4A} -f man -m ${SOURCE} -p ${PO} -l ${translated} -M UTF-8 -L UTF-8 -k 100
        OUTPUT_VARIABLE po4a_output ERROR_VARIABLE po4a_output RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT EXISTS ${translated})
        string(REPLACE "po4a-translate is deprecated. The unified po4a(1) program is more convenient and less error prone.\n"
                       "" po4a_output "${po4a_output}")
        message(FATAL_ERROR "${PO} does not translate ${SOURCE} whole: ${po4a_output}"
                            "Bring it up to date with: po4a --no-translations man/po4a.cfg")
    endif()
    file(READ ${translated} page)
    file(REMOVE ${translated})
else()
    file(READ ${SOURCE} page)
endif()
string(REPLACE "@DATE@" "${DATE}" page "${page}")
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
execute_process(COMMAND gzip -9nf ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${OUTPUT} failed")
endif()
